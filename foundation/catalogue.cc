/*
 * Searches HELP.DAT's EOF records by name, copies the one found into the unit table, and writes
 * changed pointers back when the unit is released. The data form opens the file, searches and
 * closes it inside one Register call, and Release opens it again only for a modified unit. The
 * configuration form leaves it open in help_ from RegisterConfig until ReleaseConfig, and ReadEof
 * and WriteEof work only in between. Both forms share Find, WriteBack and the table, where the
 * record number kept at registration says later which record to write.
 */
#include "foundation/catalogue.h"

#include <algorithm>

#include "foundation/record_io.h"

namespace checkbook {

namespace {

// Units 0 to 5 pass. Number 6 has a slot in the table but is refused here, so no caller can
// register over it.
bool ValidUnit(int u) { return u >= 0 && u < kHelpUnit; }

Status BadUnit(int u) {
  return Status::InvalidArgument("logical unit " + std::to_string(u) + " does not exist");
}

// Whether the EOF record's whole name is `name` blank-filled, not merely
// begins with it.
bool WholeName(const std::string& record, std::string_view name) {
  // The caller has already matched the first name.size() characters, so only the rest of the field
  // is tested. For CHOME that is positions 5 to 7. A name that fills the field leaves nothing to
  // test and counts as whole.
  for (size_t i = name.size(); i < EofRecord::kNameWidth; ++i) {
    if (record[EofRecord::kNameOffset + i] != ' ') return false;
  }
  return true;
}

}  // namespace

std::string CatalogueName(char prefix, std::string_view account) {
  return std::string(1, prefix) + std::string(account);
}

Registration Registration::Refused(std::string_view name, std::string_view why,
                                   std::vector<std::string> lines) {
  // The status carries the name and the reason, while the screen lines travel separately. refused_
  // is what tells this failure from a plain fault, since ok() is false for both.
  Registration r(Status::InvalidArgument(std::string(name) + ": " + std::string(why)));
  r.lines_ = std::move(lines);
  r.refused_ = true;
  return r;
}

Registration Registration::NotFound(std::string_view name) {
  // The default status stays ok, so a caller must look at lines() or at its own found flag to
  // notice the miss.
  Registration r;
  r.lines_ = {std::string(name) + kNotFoundSuffix};
  return r;
}

void ShowRegistration(LineOutput& out, const Registration& r) {
  // A fatal message starts a line of its own, never behind a prompt.
  if (!r.lines().empty() && out.column() != 1) out.EndLine();
  for (const std::string& line : r.lines()) out.Line(line);
}

Catalogue::Catalogue(Files& files, std::string current_date)
    : files_(files), current_date_(std::move(current_date)) {}

// Ends either form by letting go of HELP.DAT. After a refusal in the configuration form, units
// registered earlier can no longer be read or written through help_.
Registration Catalogue::Refuse(std::string_view name, const char* why,
                               std::vector<std::string> lines) {
  if (help_) {
    // Nothing was written; a failure to close changes nothing the user must know.
    (void)help_->Close();
    help_.reset();
  }
  return Registration::Refused(name, why, std::move(lines));
}

Status Catalogue::SearchRange(int first, int last, std::string_view name, Match* match) {
  // Clamping keeps a damaged range from reading outside the valid record numbers. A range of -5 to
  // -1 becomes 1 to -1, and the loop does not run.
  first = std::max(first, 1);
  last = std::min(last, kRecordLimit);
  std::string bytes;
  for (int r = first; r <= last; ++r) {
    Status s = help_->Read(r, &bytes);
    if (!s.ok()) {
      return Status::Corruption("The catalogue range of HELP.DAT points past its end: " +
                                s.message());
    }
    if (bytes.compare(0, name.size(), name) != 0) continue;
    // Only the first prefix match is kept, and the scan goes on because a whole name may still
    // follow. The match is shared by both ranges, so a prefix from the first range also beats one
    // from the second.
    if (!match->prefix) {
      match->prefix = r;
      match->prefix_record = EofRecord(bytes);
    }
    if (WholeName(bytes, name)) {
      match->exact = r;
      match->exact_record = EofRecord(bytes);
      return Status::Ok();
    }
  }
  return Status::Ok();
}

Status Catalogue::SearchBoth(std::string_view name, Form form, Match* match) {
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
  RangesRecord ranges(bytes);
  CHECKBOOK_RETURN_IF_ERROR(SearchRange(ranges.first_first(), ranges.first_last(), name, match));
  // A whole name in the first range ends the search. A mere prefix does not, so the second range
  // is still read.
  if (match->exact) return Status::Ok();
  int first = ranges.second_first(), last = ranges.second_last();
  // The data form takes the second range from the drive record instead of the ranges record, so a
  // change to that range has to reach both records.
  if (form == Form::kData) {
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kDriveRecord, &bytes));
    DriveRecord drives(bytes);
    first = drives.second_first();
    last = drives.second_last();
  }
  // This test must come before SearchRange, which would raise 0 to 1. A range of 0 to 62 would
  // then scan records 1 to 62 instead of none.
  if (first == 0) return Status::Ok();  // an empty second range
  return SearchRange(first, last, name, match);
}

Status Catalogue::Find(std::string_view name, Form form, int* record, EofRecord* found) {
  Match match;
  Status s = SearchBoth(name, form, &match);
  // HOME must not take HOMEX's records: the whole name wins wherever it
  // stands in the ranges. Where the search broke off, a name found before the
  // break that begins with it is what the look-up always took.
  if (!s.ok() && !match.prefix) return s;
  *record = match.exact ? match.exact : match.prefix;
  // With no match *record is 0, the result is still ok and *found is left as it was, so callers
  // test the record number first.
  if (*record) *found = match.exact ? match.exact_record : match.prefix_record;
  return Status::Ok();
}

Registration Catalogue::Register(int unit, std::string_view name) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files_, &help_));
  int record = 0;
  EofRecord found;
  Status s = Find(name, Form::kData, &record, &found);
  if (s.ok() && record == 0) {
    return Refuse(name, kSeriouslyWrong, {std::string(name) + kNotFoundSuffix, kSeriouslyWrong});
  }
  // The open check follows the look-up, so an unknown name is reported as not found even when the
  // unit is open.
  if (s.ok() && units_[unit].open) return Refuse(name, kUnitOpen, {kUnitOpen, kContactDealer});
  Status c = help_->Close();
  help_.reset();
  // HELP.DAT is closed by now whatever the search gave. The search's fault is returned ahead of a
  // failure to close, and the unit is filled only when both went well.
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(c);
  units_[unit] = Unit{std::string(name),    found.buffer(), found.eof_pointer(),
                      found.free_pointer(), true,           false,
                      found.lrl(),          record};
  return Registration();
}

Registration Catalogue::RegisterConfig(int unit, std::string_view name, bool* found) {
  *found = false;
  if (!ValidUnit(unit)) return BadUnit(unit);
  // A file already held is reused, so several units can be registered one after another on one
  // open HELP.DAT.
  if (!help_) CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files_, &help_));
  int record = 0;
  EofRecord eof;
  Status s = Find(name, Form::kConfig, &record, &eof);
  if (!s.ok()) {
    // The look-up's own fault is the one to say.
    (void)help_->Close();
    help_.reset();
    return s;
  }
  if (record == 0) return Registration::NotFound(name);
  if (units_[unit].open) return Refuse(name, kUnitOpen, {kUnitOpen, kContactDealer});
  units_[unit] =
      Unit{std::string(name), eof.buffer(), eof.eof_pointer(), eof.free_pointer(), true, false,
           eof.lrl(),         record};
  *found = true;
  return Registration();
}

Status Catalogue::ConfigRecord(int unit, int* record) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  // An open unit alone is not enough, because one filled by the data form has its flag set while
  // HELP.DAT is closed.
  if (!help_ || !units_[unit].open) {
    return Status::InvalidArgument("logical unit " + std::to_string(unit) + " is not registered");
  }
  *record = units_[unit].record;
  return Status::Ok();
}

Status Catalogue::ReadEof(int unit, EofRecord* record) {
  int r = 0;
  CHECKBOOK_RETURN_IF_ERROR(ConfigRecord(unit, &r));
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(r, &bytes));
  *record = EofRecord(bytes);
  return Status::Ok();
}

Status Catalogue::WriteEof(int unit, const EofRecord& record) {
  int r = 0;
  CHECKBOOK_RETURN_IF_ERROR(ConfigRecord(unit, &r));
  return help_->Write(r, record.bytes());
}

Status Catalogue::WriteBack(const Unit& u, bool* wrote) {
  std::string bytes;
  // The record is read afresh, so bytes the unit table does not hold go back as they stand in the
  // file now.
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(u.record, &bytes));
  EofRecord eof(bytes);
  eof.set_eof_pointer(u.eof_pointer);
  eof.set_free_pointer(u.free_pointer);
  eof.set_mod_date(current_date_);
  if (wrote) *wrote = true;
  return help_->Write(u.record, eof.bytes());
}

Status Catalogue::Release(int unit, bool* wrote) {
  if (wrote) *wrote = false;
  if (!ValidUnit(unit)) return BadUnit(unit);
  Unit& u = units_[unit];
  bool was_open = u.open;
  // Cleared before any file work, so a failed release still leaves the unit closed. The modified
  // flag stays set until the next registration.
  u.open = false;
  if (!was_open || !u.modified) return Status::Ok();
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files_, &help_));
  Status s = WriteBack(u, wrote);
  // The flush is tried only after a good write, but the close happens in every case. The earlier
  // failure is the one returned.
  if (s.ok()) s = help_->Flush();
  Status c = help_->Close();
  help_.reset();
  CHECKBOOK_RETURN_IF_ERROR(s);
  return c;
}

Status Catalogue::ReleaseConfig(int unit) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  Unit& u = units_[unit];
  // Worked out before the open flag is cleared, since afterwards the unit would never count as
  // needing a write.
  bool write = u.open && u.modified;
  u.open = false;
  if (!help_) return Status::Ok();
  Status s = write ? WriteBack(u) : Status::Ok();
  Status c = help_->Close();
  help_.reset();
  CHECKBOOK_RETURN_IF_ERROR(s);
  return c;
}

}  // namespace checkbook
