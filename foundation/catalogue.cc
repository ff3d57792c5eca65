#include "foundation/catalogue.h"

#include <algorithm>

namespace checkbook {

namespace {

constexpr int kMaxRecord = 32767;

bool ValidUnit(int u) { return u >= 0 && u < kHelpUnit; }

Status BadUnit(int u) {
  return Status::InvalidArgument("logical unit " + std::to_string(u) + " does not exist");
}

}  // namespace

Catalogue::Catalogue(Files& files, LineOutput& screen, std::string current_date)
    : files_(files), screen_(screen), current_date_(std::move(current_date)) {}

Status Catalogue::Fatal(const char* line1, const char* line2, std::string_view name) {
  fatal_ = true;
  if (help_) {
    (void)help_->Close();
    help_.reset();
  }
  // A fatal message starts a line of its own, never behind a prompt.
  if (screen_.column() != 1) screen_.EndLine();
  screen_.Line(line1);
  if (line2) screen_.Line(line2);
  return Status::InvalidArgument(std::string(name) + ": " + line1);
}

Status Catalogue::SearchRange(int first, int last, std::string_view name, int* record,
                              EofRecord* found) {
  first = std::max(first, 1);
  last = std::min(last, kMaxRecord);
  std::string bytes;
  for (int r = first; r <= last; ++r) {
    Status s = help_->Read(r, &bytes);
    if (!s.ok()) {
      return Status::Corruption("The catalogue range of HELP.DAT points past its end: " +
                                s.message());
    }
    if (bytes.compare(0, name.size(), name) == 0) {
      *record = r;
      *found = EofRecord(bytes);
      return Status::Ok();
    }
  }
  return Status::Ok();
}

Status Catalogue::Find(std::string_view name, Form form, int* record, EofRecord* found) {
  *record = 0;
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
  RangesRecord ranges(bytes);
  CHECKBOOK_RETURN_IF_ERROR(
      SearchRange(ranges.first_first(), ranges.first_last(), name, record, found));
  if (*record) return Status::Ok();
  int first = ranges.second_first(), last = ranges.second_last();
  if (form == Form::kData) {
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kDriveRecord, &bytes));
    DriveRecord drives(bytes);
    first = drives.second_first();
    last = drives.second_last();
  }
  if (first == 0) return Status::Ok();  // an empty second range
  return SearchRange(first, last, name, record, found);
}

Status Catalogue::Register(int unit, std::string_view name) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files_, &help_));
  int record = 0;
  EofRecord found;
  Status s = Find(name, Form::kData, &record, &found);
  if (s.ok() && record == 0) {
    if (screen_.column() != 1) screen_.EndLine();
    screen_.Line(std::string(name) + kNotFoundSuffix);
    return Fatal(kSeriouslyWrong, nullptr, name);
  }
  if (s.ok() && units_[unit].open) return Fatal(kUnitOpen, kContactDealer, name);
  Status c = help_->Close();
  help_.reset();
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(c);
  units_[unit] = Unit{std::string(name),    found.buffer(), found.eof_pointer(),
                      found.free_pointer(), true,           false,
                      found.lrl(),          record};
  return Status::Ok();
}

Status Catalogue::RegisterConfig(int unit, std::string_view name, bool* found) {
  *found = false;
  if (!ValidUnit(unit)) return BadUnit(unit);
  if (!help_) CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files_, &help_));
  int record = 0;
  EofRecord eof;
  Status s = Find(name, Form::kConfig, &record, &eof);
  if (!s.ok()) {
    (void)help_->Close();
    help_.reset();
    return s;
  }
  if (record == 0) {
    screen_.Line(std::string(name) + kNotFoundSuffix);
    return Status::Ok();
  }
  if (units_[unit].open) return Fatal(kUnitOpen, kContactDealer, name);
  units_[unit] =
      Unit{std::string(name), eof.buffer(), eof.eof_pointer(), eof.free_pointer(), true, false,
           eof.lrl(),         record};
  *found = true;
  return Status::Ok();
}

Status Catalogue::WriteBack(const Unit& u) {
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(u.record, &bytes));
  EofRecord eof(bytes);
  eof.set_eof_pointer(u.eof_pointer);
  eof.set_free_pointer(u.free_pointer);
  eof.set_mod_date(current_date_);
  return help_->Write(u.record, eof.bytes());
}

Status Catalogue::Release(int unit) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  Unit& u = units_[unit];
  bool was_open = u.open;
  u.open = false;
  if (!was_open || !u.modified) return Status::Ok();
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files_, &help_));
  Status s = WriteBack(u);
  Status c = help_->Close();
  help_.reset();
  CHECKBOOK_RETURN_IF_ERROR(s);
  return c;
}

Status Catalogue::ReleaseConfig(int unit) {
  if (!ValidUnit(unit)) return BadUnit(unit);
  Unit& u = units_[unit];
  bool write = u.open && u.modified;
  u.open = false;
  if (!help_) return Status::Ok();
  Status s = write ? WriteBack(u) : Status::Ok();
  Status c = help_->Close();
  help_.reset();
  CHECKBOOK_RETURN_IF_ERROR(s);
  return c;
}

int ScanEnd(int eof_pointer, int64_t physical_records) {
  int64_t end = std::min<int64_t>({eof_pointer, physical_records, kMaxRecord});
  return static_cast<int>(std::max<int64_t>(end, 0));
}

}  // namespace checkbook
