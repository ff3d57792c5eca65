// The checks printed onto forms, kept in the printed-checks file beside the
// check file (B:CHOME.PCK, doc/formats.md), since the check record has no
// room for it. A check is found again by its bytes, not its record number,
// so that it keeps its printing while entries before it come and go: by its
// kind, number, date and payee and the amount printed. A check changed to
// another amount is a check not yet printed, as its form shows the old one;
// a check voided after printing keeps its printing, found by the four alone.
#ifndef CHECKBOOK_BOOK_PRINTED_CHECKS_H_
#define CHECKBOOK_BOOK_PRINTED_CHECKS_H_

#include <map>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/split_entry.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// The entry's first record's bytes 0-32 (kind, number, date, payee), then
// the amount printed as an MBF double: the entry's own, a split entry's
// total. 41 bytes.
std::string PrintedKey(const AccountRecords& records, EntrySpan span);

// One check printed: its key, the day (MMDDYY) and the record it was then.
struct PrintedCheck {
  std::string key;
  std::string date;
  int record = 0;
};

class PrintedChecks {
 public:
  // What the account's file holds; a book without the file has printed
  // nothing. A record of another type is passed over.
  Status Read(Files& files, const AccountBook& book);
  // The day entry `span` was last printed; "" when it has not been.
  std::string PrintedOn(const AccountRecords& records, EntrySpan span) const;
  bool empty() const { return by_key_.empty(); }

 private:
  std::map<std::string, std::string> by_key_;       // the last day of each key
  std::map<std::string, std::string> by_identity_;  // the same by bytes 0-32
};

// The record of `check` as the file holds it.
std::string EncodePrintedCheck(const PrintedCheck& check);

// Appends `checks` to the account's file in one change of the book, so
// that a run cut off leaves all of them or none. Past 32,767 records the
// file is written from record 1 again, over its oldest.
Status RecordPrinted(BookFiles& files, const AccountBook& book,
                     const std::vector<PrintedCheck>& checks);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_PRINTED_CHECKS_H_
