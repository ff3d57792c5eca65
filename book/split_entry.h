// A split entry: one entry over several ledger accounts, one check to the
// supermarket that is part groceries, part household goods, or a paycheck
// that is salary less the tax withheld. It is stored in the check file as it
// is, as consecutive records: the first is the entry; each record after it
// with kSplitPartMark as the second byte of its kind field is one of its
// parts. All of them share the check number, the date, the payee, the
// reconcile mark and the customer account; each has its own kind, amount,
// ledger code and description, so that every amount stays positive and every
// ledger total keeps its meaning (a paycheck is a deposit of the gross salary
// with a withdrawal part for the tax). The entry's amount is the signed sum.
// Every program reads a part by its kind letter as it reads any entry: each
// is indexed, chained, counted in the balances and posted to its ledger
// account. A ghost entry is never split: SPLIT knows a ghost by the two bytes
// "G" and blank only, so its parts would stay behind.
#ifndef CHECKBOOK_BOOK_SPLIT_ENTRY_H_
#define CHECKBOOK_BOOK_SPLIT_ENTRY_H_

#include <string>
#include <vector>

#include "book/account_records.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/mbf.h"
#include "foundation/status.h"

namespace checkbook {

constexpr char kSplitPartMark = '+';

// The most parts an entry has, its first record included.
constexpr int kMaxSplitLines = 30;

// A record that is a part of the entry before it.
bool IsSplitPart(const CheckEntry& entry);
bool IsSplitPart(CheckEntryView entry);

// The records of one entry, first to last.
struct EntrySpan {
  int first = 0, last = 0;
  bool split() const { return last > first; }
  int records() const { return last - first + 1; }
};

// The entry that record `record` (2 to the pointer) belongs to: a part's is
// the nearest record before it that is no part, from record 3 on (the
// balance forward has none); a part with none before it is an entry alone.
EntrySpan EntryAt(const AccountRecords& records, int record);
// Every entry of the register in record order, from record 2.
std::vector<EntrySpan> Entries(const AccountRecords& records);

// The entry's records as they are now.
std::vector<CheckEntry> EntryRecords(const AccountRecords& records, EntrySpan span);
// What the entry moves the balance by: its records' signed amounts in record
// order, the ghosts' none.
Amount EntrySignedAmount(const AccountRecords& records, EntrySpan span);

// One line of a split: its kind letter, ledger code (4 bytes, as stored),
// amount and description.
struct SplitLine {
  char kind = 0;
  std::string ledger;
  MbfBytes amount{};
  std::string description;
};

// The lines of a split entry's records.
std::vector<SplitLine> SplitLines(const std::vector<CheckEntry>& records);

// The records of `entry` split over `lines`: the first record is `entry`
// with the first line's kind, ledger code, amount and description, and each
// further line a part with the entry's shared fields. InvalidArgument, one
// screen line, for fewer than two lines or more than kMaxSplitLines, a ghost
// (kind G) entry or line, or a kind that is none of C, D, P, W, S.
Status MakeSplit(const CheckEntry& entry, const std::vector<SplitLine>& lines,
                 std::vector<CheckEntry>* records);

// The shared fields of the first record (number, date, payee, reconcile
// mark, customer account) written into every part: a change of them is a
// change of the whole entry.
void ShareFields(std::vector<CheckEntry>* records);

// The signed sum of the lines, as the entry's amount; the kinds' signs.
Amount SplitTotal(const std::vector<SplitLine>& lines);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_SPLIT_ENTRY_H_
