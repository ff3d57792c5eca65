// The archive of past years. A first year-end split of year YY leaves the
// year's old checks file filed in a folder named by the four-digit year on
// the old checks drive ("D:1986/OHOME.TXT"): a check file of its own (header,
// the balance brought forward, the year's entries), which a secondary split
// of the year appends to. An old checks file where SPLIT writes it first
// ("D:OHOME.TXT", outside any folder), left by a split from before the
// archive or put back by hand, is read as well, as the year most of its
// entries carry, until it is filed.
//
// Everything the reports, the exports and `checkbook years` read over past
// years comes from here: the files read whole, and their entries with the
// register's as one list in order of year.
#ifndef CHECKBOOK_BOOK_ARCHIVE_H_
#define CHECKBOOK_BOOK_ARCHIVE_H_

#include <optional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/period.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// One file of the archive, read whole.
struct ArchiveFile {
  enum class Kind {
    kFiled,     // in its year's folder
    kUnfiled,   // a whole old checks file in SPLIT's place, not filed yet
    kFragment,  // a secondary split's entries alone, from record 1, in SPLIT's place
  };
  Kind kind = Kind::kFiled;
  FileSpec file;
  // The folder's year; for a file in SPLIT's place the year most of its
  // entries carry (the later of two as many), 0 when none has a date.
  int year = 0;
  std::string records;  // whole records from record 1

  int record_count() const { return static_cast<int>(records.size() / kCheckRecordLength); }
  CheckEntryView record(int n) const;
  // Its first entry of the year: after the header and the balance brought
  // forward, or record 1 of a fragment.
  int first_entry() const { return kind == Kind::kFragment ? 1 : 3; }
};

// Every file of the archive, in order of year; a file in SPLIT's place comes
// after the folder's of its year. A folder without its file is none. An
// error when the old checks drive cannot be used or a file not read.
Status LoadArchive(Files& files, const AccountBook& book, std::vector<ArchiveFile>* archive);

// The file in SPLIT's place as the archive reads it; none when there is no
// such file or it holds no whole record.
Status LoadUnfiled(Files& files, const AccountBook& book, std::optional<ArchiveFile>* unfiled);

// The year's file in its folder, or null.
const ArchiveFile* FiledYear(const std::vector<ArchiveFile>& archive, int year);

// Where `checkbook years --file` and SPLIT put the file in SPLIT's place:
// a whole one is moved into its year's folder, which must not hold a file
// yet; a fragment's entries are appended to the year's file, which must be
// there, and the fragment removed. InvalidArgument, one line, when it
// cannot be filed so.
Status FilingOf(const ArchiveFile& unfiled, const std::vector<ArchiveFile>& archive,
                const AccountBook& book, FileSpec* to);

// Files it (as FilingOf says) in one change of the book. `*said` gets the
// line that says what became of it.
Status FileUnfiled(BookFiles& files, const AccountBook& book, std::string* said);

// One file's entries, as a period and `checkbook years` read them.
struct EntrySource {
  std::string name;  // the file's
  bool in_register = false;
  int year = 0;  // an archive file's year; 0 for the register
  // Record 2 of a whole file: the balance brought forward to its entries.
  std::optional<CheckEntryView> forward;
  struct Entry {
    int record = 0;
    CheckEntryView entry;
  };
  std::vector<Entry> entries;  // from its first entry on, in record order
};

// The archive's files in order of year, then the register. `register_entries`
// are the register's records from 2 to its end-of-file pointer; they and
// `archive` must outlive the result.
std::vector<EntrySource> BookSources(const std::vector<ArchiveFile>& archive,
                                     const std::string& register_name,
                                     const std::vector<CheckEntryView>& register_entries);

// The entries dated in `period`, source after source, each in record order.
// A balance brought forward is no transaction of any period.
std::vector<CheckEntryView> PeriodEntries(const std::vector<EntrySource>& sources,
                                          const Period& period);

// The balance brought forward to the book's first entries: the oldest
// source's record 2, and its file's name; none when no source has one.
const EntrySource* OpeningSource(const std::vector<EntrySource>& sources);

// A period's entries as a register of their own, for the exports: record 2
// the balance brought forward to the period's first day (the oldest
// source's record 2 as it is when the period has no first day, else dated
// that day with the balance before it and posted to no ledger account), then
// the period's entries in order.
struct PeriodRegister {
  AccountRecords records;          // the current account's header, ledger and groups
  std::vector<std::string> where;  // from record 2: "entry 12 of D:1986/OHOME.TXT"
};
PeriodRegister BuildPeriodRegister(const AccountRecords& current,
                                   const std::vector<EntrySource>& sources, const Period& period);

// The years the book holds, for `checkbook years`.
struct YearFigures {
  int year = 0;  // 0: the entries whose date names no day
  int archived = 0, in_register = 0;
  Amount net;      // the signed Amounts, ghost entries not counted
  Amount balance;  // at the year's end: the opening balance and each net so far
};
struct BookYears {
  std::optional<Amount> opening;   // signed, as the balance counts record 2
  std::string opening_from;        // the file that holds it
  std::vector<YearFigures> years;  // in order; the undated last
};
BookYears CountYears(const std::vector<EntrySource>& sources);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ARCHIVE_H_
