/*
 * Gathers a book's old entry files and its current register into one list of sources, and works
 * out balances, years and periods from that list. LoadArchive reads the filed years and the
 * unfiled file in year order, BookSources turns them into sources with the register last, and the
 * period and year functions walk those sources. The opening balance comes from the first source
 * that has a forward record, so the order of the sources matters. FileUnfiled is the one function
 * here that changes files, and it relies on FilingOf to settle where the unfiled records may go.
 */
#include "book/archive.h"

#include <algorithm>
#include <map>

#include "book/date.h"
#include "book/report_figures.h"
#include "foundation/record_io.h"

namespace checkbook {

namespace {

// A fragment begins with an entry, whose first byte is its kind letter; a
// whole file begins with its header, whose first byte is a digit of its
// balance date or a blank.
bool BeginsWithEntry(std::string_view records) {
  // Empty input counts as a blank, so it is not taken for an entry.
  const char c = records.empty() ? ' ' : records[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The year most of the file's entries carry; the later of two as many.
int YearMostCarried(const ArchiveFile& file) {
  // Entries whose date does not parse are not counted; if none parses, the result is 0, which
  // FilingOf refuses.
  std::map<int, int> count;
  for (int r = file.first_entry(); r <= file.record_count(); ++r) {
    if (std::optional<Date> d = Date::FromMmddyy(file.record(r).date())) ++count[d->year()];
  }
  int year = 0, most = 0;
  for (auto [y, n] : count) {
    // The map runs in ascending years, so >= lets a later year win a tie: with 3 entries in 1986
    // and 3 in 1987, the result is 1987.
    if (n >= most) {
      year = y;
      most = n;
    }
  }
  return year;
}

Status ReadWhole(Files& files, const FileSpec& file, std::string* records) {
  return ReadRecords(files, file, 1, kRecordLimit, IfMissing::kEmpty, records);
}

// Ghost entries add nothing and debits are subtracted: from 100.00, a debit of 30.00 gives 70.00.
void AddSigned(Amount* sum, CheckEntryView e) {
  if (e.IsGhost()) return;
  const Amount a = e.amount();
  AddAmount(sum, e.IsDebit() ? -a : a);
}

std::string Label(const EntrySource& source, int record) {
  return "entry " + std::to_string(record) + (source.in_register ? "" : " of " + source.name);
}

}  // namespace

CheckEntryView ArchiveFile::record(int n) const {
  return CheckEntryView(RecordAt(records, kCheckRecordLength, n));
}

// A missing or empty file is no error: `unfiled` is then left without a value. It is filled only
// after the read has succeeded.
Status LoadUnfiled(Files& files, const AccountBook& book, std::optional<ArchiveFile>* unfiled) {
  unfiled->reset();
  ArchiveFile f;
  f.file = book.old_checks_file();
  CHECKBOOK_RETURN_IF_ERROR(ReadWhole(files, f.file, &f.records));
  if (f.records.empty()) return Status::Ok();
  f.kind = BeginsWithEntry(f.records) ? ArchiveFile::Kind::kFragment : ArchiveFile::Kind::kUnfiled;
  f.year = YearMostCarried(f);
  *unfiled = std::move(f);
  return Status::Ok();
}

Status LoadArchive(Files& files, const AccountBook& book, std::vector<ArchiveFile>* archive) {
  archive->clear();
  // No listing of folders is needed: a year's folder has one name.
  for (int year = Date::kFirstYear; year <= Date::kLastYear; ++year) {
    ArchiveFile f;
    f.file = book.archived_old_checks_file(year);
    // ReadWhole is told to treat a missing file as empty, so existence is asked first. A year's
    // file that exists but is empty still goes into the archive and still occupies its year.
    bool exists = false;
    CHECKBOOK_RETURN_IF_ERROR(files.Exists(f.file.name, &exists));
    if (!exists) continue;
    CHECKBOOK_RETURN_IF_ERROR(ReadWhole(files, f.file, &f.records));
    f.year = year;
    archive->push_back(std::move(f));
  }
  std::optional<ArchiveFile> unfiled;
  CHECKBOOK_RETURN_IF_ERROR(LoadUnfiled(files, book, &unfiled));
  if (unfiled) {
    // The unfiled file goes before the first later year, so after a filed file of its own year.
    // With 1985, 1986 and 1988 filed, an unfiled 1986 becomes the third. Year 0 puts it first.
    auto at = std::find_if(archive->begin(), archive->end(),
                           [&](const ArchiveFile& f) { return f.year > unfiled->year; });
    archive->insert(at, std::move(*unfiled));
  }
  return Status::Ok();
}

// Null when the year has no filed file; an unfiled file of that year does not count. The pointer
// is into `archive` and lasts only while that vector is unchanged.
const ArchiveFile* FiledYear(const std::vector<ArchiveFile>& archive, int year) {
  for (const ArchiveFile& f : archive) {
    if (f.kind == ArchiveFile::Kind::kFiled && f.year == year) return &f;
  }
  return nullptr;
}

// The two kinds need opposite things: a fragment needs its year's file to exist, a whole file
// needs it not to. `to` is already set when either of those is refused.
Status FilingOf(const ArchiveFile& unfiled, const std::vector<ArchiveFile>& archive,
                const AccountBook& book, FileSpec* to) {
  const std::string& name = unfiled.file.name;
  if (unfiled.year == 0) {
    return Status::InvalidArgument(name + " HOLDS NO ENTRY WITH A DATE: ITS YEAR CANNOT BE TOLD.");
  }
  *to = book.archived_old_checks_file(unfiled.year);
  const bool there = FiledYear(archive, unfiled.year) != nullptr;
  if (unfiled.kind == ArchiveFile::Kind::kFragment) {
    if (there) return Status::Ok();
    return Status::InvalidArgument(name + " HOLDS ONLY ENTRIES OF A SECONDARY SPLIT OF " +
                                   std::to_string(unfiled.year) + ", AND THERE IS NO " + to->name +
                                   " TO APPEND THEM TO.");
  }
  if (!there) return Status::Ok();
  return Status::InvalidArgument(to->name + " IS THERE ALREADY: " + name +
                                 " CANNOT BE FILED IN ITS PLACE.");
}

Status FileUnfiled(BookFiles& files, const AccountBook& book, std::string* said) {
  said->clear();
  Change change(files, "OLD CHECKS FILED");
  CHECKBOOK_RETURN_IF_ERROR(change.begun());
  // Judged under the book's lock, on the files as they are now.
  std::vector<ArchiveFile> archive;
  CHECKBOOK_RETURN_IF_ERROR(LoadArchive(files, book, &archive));
  auto unfiled = std::find_if(archive.begin(), archive.end(), [](const ArchiveFile& f) {
    return f.kind != ArchiveFile::Kind::kFiled;
  });
  const std::string from = book.old_checks_file().name;
  if (unfiled == archive.end()) return Status::NotFound("THERE IS NO " + from + " TO FILE.");
  FileSpec to;
  CHECKBOOK_RETURN_IF_ERROR(FilingOf(*unfiled, archive, book, &to));
  if (unfiled->kind == ArchiveFile::Kind::kUnfiled) {
    CHECKBOOK_RETURN_IF_ERROR(files.Replace(from, to.name));
    *said = from + " IS FILED AS " + to.name + ".";
  } else {
    // Not null here, since FilingOf has refused a fragment whose year has no filed file.
    const FileSpec& target = FiledYear(archive, unfiled->year)->file;
    // The fragment goes straight after the last record: with 120 records there, writing starts at
    // 121. The source is deleted only once that write has succeeded.
    const int after = FiledYear(archive, unfiled->year)->record_count();
    CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, target, after + 1, unfiled->records));
    CHECKBOOK_RETURN_IF_ERROR(files.Delete(from));
    *said = "THE " + std::to_string(unfiled->record_count()) + " ENTRIES OF " + from +
            " ARE APPENDED TO " + target.name + ", AND " + from + " IS REMOVED.";
  }
  Status s = change.Commit();
  // The message must not report a filing that was not committed.
  if (!s.ok()) said->clear();
  return s;
}

// The entries are views into the bytes held by `archive` and behind `register_entries`, so both
// must outlive the sources.
std::vector<EntrySource> BookSources(const std::vector<ArchiveFile>& archive,
                                     const std::string& register_name,
                                     const std::vector<CheckEntryView>& register_entries) {
  std::vector<EntrySource> sources;
  for (const ArchiveFile& f : archive) {
    EntrySource s;
    s.name = f.file.name;
    s.year = f.year;
    // A fragment has no forward record, and a file of fewer than two records has none to give.
    if (f.kind != ArchiveFile::Kind::kFragment && f.record_count() >= 2) s.forward = f.record(2);
    for (int r = f.first_entry(); r <= f.record_count(); ++r) s.entries.push_back({r, f.record(r)});
    sources.push_back(std::move(s));
  }
  EntrySource reg;
  reg.name = register_name;
  reg.in_register = true;
  if (!register_entries.empty()) reg.forward = register_entries.front();
  for (size_t i = 1; i < register_entries.size(); ++i) {
    // Index 0 is the forward record, which is record 2 of the register, so index 1 is record 3.
    reg.entries.push_back({static_cast<int>(i) + 2, register_entries[i]});
  }
  sources.push_back(std::move(reg));
  return sources;
}

// Entries come in source order, not sorted by date, and forward records are not among them.
std::vector<CheckEntryView> PeriodEntries(const std::vector<EntrySource>& sources,
                                          const Period& period) {
  std::vector<CheckEntryView> out;
  for (const EntrySource& s : sources) {
    for (const EntrySource::Entry& e : s.entries) {
      if (period.Holds(e.entry.date())) out.push_back(e.entry);
    }
  }
  return out;
}

const EntrySource* OpeningSource(const std::vector<EntrySource>& sources) {
  for (const EntrySource& s : sources) {
    if (s.forward) return &s;
  }
  return nullptr;
}

// `where` gets one label for each record put into `entries`, in the same order, so the two must be
// extended together. Without an opening source there is no balance entry, even if the period has a
// start.
PeriodRegister BuildPeriodRegister(const AccountRecords& current,
                                   const std::vector<EntrySource>& sources, const Period& period) {
  PeriodRegister out;
  out.records.header = current.header;
  out.records.ledger = current.ledger;
  out.records.groups = current.groups;
  if (const EntrySource* opening = OpeningSource(sources)) {
    CheckEntry forward{std::string(opening->forward->bytes())};
    if (period.from) {
      // What the book held the day before the period: the opening balance
      // and every entry dated earlier.
      Amount balance;
      AddSigned(&balance, *opening->forward);
      for (const EntrySource& s : sources) {
        for (const EntrySource::Entry& e : s.entries) {
          std::optional<Date> d = Date::FromMmddyy(e.entry.date());
          // Entries dated on the first day itself, and those without a valid date, stay out of
          // this balance.
          if (d && *d < *period.from) AddSigned(&balance, e.entry);
        }
      }
      // A balance, no transaction of the account the book's first was
      // posted to.
      forward.set_kind("D ");
      forward.set_date(period.from->Mmddyy());
      forward.set_amount(balance);
      forward.set_ledger_account("");
      forward.set_description("BALANCE BEFORE " + period.from->Iso());
      out.where.push_back("the balance brought forward to " + period.from->Iso());
    } else {
      out.where.push_back(Label(*opening, 2));
    }
    out.records.entries.push_back(std::move(forward));
  }
  for (const EntrySource& s : sources) {
    for (const EntrySource::Entry& e : s.entries) {
      if (!period.Holds(e.entry.date())) continue;
      // The bytes are copied, so the result does not depend on the sources staying alive.
      out.records.entries.emplace_back(std::string(e.entry.bytes()));
      out.where.push_back(Label(s, e.record));
    }
  }
  return out;
}

// Balances run on from year to year, starting at zero if there is no opening. Opening 500.00 with
// nets of -200.00 and 50.00 gives 300.00, then 350.00.
BookYears CountYears(const std::vector<EntrySource>& sources) {
  BookYears out;
  if (const EntrySource* opening = OpeningSource(sources)) {
    Amount a;
    AddSigned(&a, *opening->forward);
    out.opening = a;
    out.opening_from = opening->name;
  }
  std::map<int, YearFigures> years;  // the undated under 0, put last below
  for (const EntrySource& s : sources) {
    for (const EntrySource::Entry& e : s.entries) {
      std::optional<Date> d = Date::FromMmddyy(e.entry.date());
      YearFigures& y = years[d ? d->year() : 0];
      y.year = d ? d->year() : 0;
      // Ghost entries are counted here, though AddSigned leaves them out of the net.
      ++(s.in_register ? y.in_register : y.archived);
      AddSigned(&y.net, e.entry);
    }
  }
  Amount balance = out.opening.value_or(Amount());
  for (auto& [year, figures] : years) {
    // Key 0 sorts first, so it is passed over here; otherwise undated amounts would enter every
    // dated year's balance.
    if (year == 0) continue;
    AddAmount(&balance, figures.net);
    figures.balance = balance;
    out.years.push_back(figures);
  }
  // Tested with count, because indexing would create an undated row in a book that has none.
  if (years.count(0)) {
    YearFigures undated = years[0];
    AddAmount(&balance, undated.net);
    undated.balance = balance;
    out.years.push_back(undated);
  }
  return out;
}

}  // namespace checkbook
