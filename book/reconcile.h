// Reconciling the register with a bank statement, as figures: which entries
// a statement concerns, what the ticked ones add up to beside the reconciled
// balance, and where the entries of a session or of a finish kept in the
// side file are in the register now. No screen and no file here.
#ifndef CHECKBOOK_BOOK_RECONCILE_H_
#define CHECKBOOK_BOOK_RECONCILE_H_

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_records.h"
#include "book/entry_rules.h"
#include "book/reconcile_file.h"
#include "book/split_entry.h"
#include "foundation/amount.h"

namespace checkbook {

// The payee of an entry that makes the register agree with a statement.
constexpr char kAdjustmentPayee[] = "BALANCE ADJUSTMENT";

// 19870630 for "063087" by Date's century window; 0 for a field that is no
// date. The field is read as files hold it (IsDate), so "023087" orders as
// 19870230 where a Date would refuse it.
int DateOrder(std::string_view mmddyy);

// A statement being reconciled, as the screen holds it.
struct Reconciliation {
  std::string statement_date;  // MMDDYY
  Amount statement_balance;
  bool show_later = false;
  std::set<int> ticked;  // records
};

// What the ticks come to. Sums are exact and in record order, as REBUILD
// forms the reconcile balance; ghosts count in none. A split entry's
// records are ticked together; it counts as one deposit or one payment by
// the sign of its total.
struct Figures {
  Amount before;  // the reconciled entries: where the account starts from
  int deposits = 0;
  Amount deposit_sum;  // ticked entries that add, with their sign
  int payments = 0;
  Amount payment_sum;     // ticked debits, without their minus
  int ghosts = 0;         // ticked ghost entries
  Amount cleared;         // reconciled or ticked: the reconcile balance a finish makes
  Amount difference;      // statement balance minus cleared
  bool balanced = false;  // the difference is 0 to the cent
};
Figures Reckon(const AccountRecords& records, const Reconciliation& r);

// Whether an amount is 0 to the cent.
bool ZeroToTheCent(const Amount& a);

// The outstanding entries in record order that the screen lists: those dated
// up to the statement's date or bearing no date, the later ones too when
// `show_later`, and every ticked one. A split entry is listed by its first
// record alone.
struct Listing {
  std::vector<int> records;
  int due = 0;     // of them, those not dated after the statement
  int hidden = 0;  // outstanding entries dated after it and not listed
};
Listing List(const AccountRecords& records, const Reconciliation& r);
bool IsLater(const CheckEntry& e, std::string_view statement_date);

// The outstanding entries whose number has this value, best first: checks,
// then the other kinds, each in record order; a split entry by its first
// record alone, so that its parts are no second check of its number.
std::vector<int> WithNumber(const AccountRecords& records, int number);
// The value of a number field ("  124" is 124); 0 when it holds no number.
int NumberOf(std::string_view field);

// "CHECK 104 SHELL STATION $24.10": an entry in a message or report line.
std::string DescribeEntry(const CheckEntry& e);
// The same of a whole entry: a split one with its total as its kind signs
// it, "CHECK 111 SAFEWAY $85.00, SPLIT IN 3".
std::string DescribeEntry(const AccountRecords& records, EntrySpan span);

// How many entries the records are: a split entry's parts are not counted.
int EntriesAmong(const std::vector<TickedEntry>& entries);

// Where an entry of the side file is in the register now.
enum class Whereabouts {
  kFound,    // at `record`
  kSettled,  // there, but it no longer qualifies (reconciled, or unmarked)
  kChanged,  // an entry of its kind, number and payee is there, changed
  kGone,     // no longer in the register
};
struct Traced {
  Whereabouts where = Whereabouts::kGone;
  int record = 0;
};
// Looks for each entry at its own record first, and when the same
// transaction (kind, number, date, payee, amount) is not there, at the
// nearest record holding it that no other entry has taken (a deletion moves
// the later entries up). `qualifies` tells a found entry that is wanted.
std::vector<Traced> Trace(const AccountRecords& records, const std::vector<TickedEntry>& entries,
                          const std::function<bool(const CheckEntry&)>& qualifies);

// Ticked entries, as the side file keeps them.
std::vector<TickedEntry> TickedEntries(const AccountRecords& records, const std::set<int>& ticked);

// The session read back: its ticks found again in the register, and one
// line for each one dropped. A split entry whose records are not all found
// again ticked is unticked whole, with a line of its own.
Reconciliation Resume(const AccountRecords& records, const StatementSession& s,
                      std::vector<std::string>* dropped);
StatementSession SessionOf(const AccountRecords& records, const Reconciliation& r);

// The adjustment that makes the cleared balance the statement's: a deposit
// for a positive difference, a withdrawal for a negative one, of its amount
// to the cent, dated the statement's date. InvalidArgument when the amount
// is more than one entry can hold.
Status AdjustmentEntry(const Reconciliation& r, const Figures& f, const std::string& ledger_code,
                       CheckEntry* entry);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_RECONCILE_H_
