// The current account's records read whole, as REGISTER and the data
// commands hold them between two changes: read when they start and again
// after every saved change, so that nothing shown or written back is what the
// files no longer hold. What is derived from them (running balance, ledger
// totals, the payees typed before, the next check number, what a class code
// means) is computed here.
#ifndef CHECKBOOK_BOOK_ACCOUNT_RECORDS_H_
#define CHECKBOOK_BOOK_ACCOUNT_RECORDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/startup_settings.h"
#include "foundation/status.h"

namespace checkbook {

// What the rules of a new entry need of a register whose entries were not
// read: its numbers, as its indices hold them (a book its last update left
// whole), so that an entry added costs the same whatever the book's size.
struct EntryNumbers {
  int last_record = 1;
  int highest_check = 0, highest_ghost = 0, highest_phone = 0;
  // (number, record) of every check record, split parts among them.
  std::vector<std::pair<int, int>> checks;
};

struct AccountRecords {
  CheckHeader header;
  std::vector<CheckEntry> entries;   // record r at entries[r - 2], to the end-of-file pointer
  std::vector<LedgerRecord> ledger;  // record r at ledger[r - 1], to the end-of-file pointer
  std::vector<GroupRecord> groups;   // record r at groups[r - 2], to the file's own pointer
  // Instead of `entries`, for a command that only adds.
  std::optional<EntryNumbers> numbers;

  int last_record() const {
    return numbers ? numbers->last_record : static_cast<int>(entries.size()) + 1;
  }
  const CheckEntry& entry(int record) const { return entries[static_cast<size_t>(record - 2)]; }
  bool has_balance_forward() const { return last_record() >= 2; }
};

// The running balance as REBUILD computes the account balance: the signed
// Amounts of every entry but the ghosts, in record order.
struct Tally {
  std::vector<Amount> after;  // the balance after entry i (record i + 2)
  Amount balance;             // after the last entry
  Amount reconciled;          // the same over the reconciled entries
  int outstanding = 0;        // entries not reconciled, ghosts left out; a split one once
};
Tally Count(const AccountRecords& records);

// The Amount as stored, and as it moves the balance: negative for C, W, S
// and P.
Amount EntryAmount(const CheckEntry& entry);
Amount SignedAmount(const CheckEntry& entry);

// Ok when `now`, record `record` as the files hold it now (null when they no
// longer hold it), is the entry `was` read before, its chain link aside (a
// rebuild sets it); else that another session changed it meanwhile.
Status StillAsRead(const CheckEntry* now, int record, const CheckEntry& was);

// The ledger record (from 1) with this code, all four bytes compared; 0 for none.
int FindLedger(const AccountRecords& records, std::string_view code);
// The same, made once for a pass over many entries (an export): a walk of
// the ledger file for each entry costs more than the rest of the pass.
class LedgerCodes {
 public:
  explicit LedgerCodes(const AccountRecords& records);
  int Find(std::string_view code) const;

 private:
  // The four bytes of a code as one number, to compare at once.
  static uint32_t Key(std::string_view code);
  size_t Slot(uint32_t key) const;
  std::vector<std::pair<uint32_t, int>> first_;  // the first record of each code, by key
  std::vector<std::pair<uint32_t, int>> slots_;  // the same by hash; record 0: an empty slot
};
// The entries posted to a code, and the sum of their Amounts (no sign for the
// kind, ghosts included), as REBUILD makes the ledger total.
struct Posting {
  int entries = 0;
  Amount total;
};
Posting Posted(const AccountRecords& records, std::string_view code);

// The group record (from 2) with this code; 0 for none.
int FindGroup(const AccountRecords& records, std::string_view code);

// The default number of a new entry of this kind: the highest check number
// plus one for a check, the highest check or ghost number plus one for a
// ghost (a check planned ahead), the highest phone number plus one for a
// phone payment; blank for the other kinds and when there is none before.
std::string NextNumber(const AccountRecords& records, char kind);

// The value of a number field ("  124" is 124); 0 for one that is none.
int NumberValue(std::string_view field);

// The check entries (kind C), in record order, whose number is the value of
// `number_field` (as stored, "  124", or as typed): what a new or changed
// check would share its number with. Record `except_record` (the entry being
// changed; 0 for a new one) is left out, and so is every other kind: phone
// payments repeat their numbers, and a ghost plans a check ahead. A split
// check is its first record alone (book/split_entry.h). None for a blank
// field or one that holds no number.
std::vector<int> EntriesWithCheckNumber(const AccountRecords& records,
                                        std::string_view number_field, int except_record);

// Entries (records) whose payee begins with `typed`, small and capital letters
// alike, newest first and one per payee; at most `limit`.
std::vector<int> PayeesStartingWith(const AccountRecords& records, std::string_view typed,
                                    size_t limit);
// The newest entry with exactly this payee (trailing blanks aside); 0 for none.
int LastWithPayee(const AccountRecords& records, std::string_view payee);
// The same, made once for many payees (an import): a walk of the register
// for each would cost more than the rest of the import.
class LastPayees {
 public:
  explicit LastPayees(const AccountRecords& records);
  int Find(std::string_view payee) const;

 private:
  std::unordered_map<std::string, int> last_;  // by the payee, blanks at its ends aside
};

// The record (from 2) of the next entry at or before `from`, going back and
// then round from the end, that matches a find answer: 1 to 5 digits a check
// number, a date (MMDDYY, MM/DD/YY, YYYY-MM-DD) that date, anything else a
// part of the payee, small and capital letters alike. 0 when none does.
int FindEntry(const AccountRecords& records, std::string_view answer, int from);

// What a class code makes of a ledger account, in at most 28 characters:
// "INCOME", "EXPENSE: FOOD", "CAPITAL ITEM, RATE 1", ... and in full for the
// detail line (the rates of a capital item in per cent).
std::string ClassMeaning(const AccountRecords& records, std::string_view class_code);
std::string ClassDetail(const AccountRecords& records, const StartupSettings& settings,
                        std::string_view class_code);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_RECORDS_H_
