// What a typed answer becomes in the account files, or why it is refused: one
// set of rules for REGISTER's forms and for `checkbook add`. Every rule trims
// blanks around the answer first; a refusal is an InvalidArgument whose
// message is one screen line, and nothing is cut to fit.
#ifndef CHECKBOOK_BOOK_ENTRY_RULES_H_
#define CHECKBOOK_BOOK_ENTRY_RULES_H_

#include <string>
#include <string_view>

#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/mbf.h"
#include "foundation/status.h"

namespace checkbook {

// The six kinds REGISTER enters.
constexpr char kKinds[] = "CDPWSG";

// The reconcile marks the suite writes: "* " for an entry marked reconciled
// by hand (REGISTER's form, an import, the balance forward), "R " for one a
// finished reconciliation cleared, so that its undo takes back only those.
// Two blanks are an entry not reconciled; any other mark is one.
constexpr char kHandMark[] = "* ";
constexpr char kStatementMark[] = "R ";

// The largest amount the reports' "$$#####.##" shows without the overflow mark.
constexpr char kLargestAmount[] = "999999.99";

// The text without blanks at either end.
std::string Trim(std::string_view text);

// "CHECK", "DEPOSIT", ...; "KIND X" for a letter of another program.
std::string KindName(char letter);

// One of C D P W S G, either case; the field is the letter and a blank.
Status ParseKind(std::string_view answer, char* letter);

// 1 to 5 digits, value 1 to 99999, stored right-justified in 5 characters
// ("  124") so that the indices sort numbers as numbers; leading zeros go.
// An empty answer is a blank field unless `required`.
Status ParseNumber(std::string_view answer, bool required, std::string* field);

// A typed date as Date::Parse reads it, stored as MMDDYY: the refusal says
// why no day of 1980-2079 is meant.
Status ParseDate(std::string_view answer, std::string* mmddyy);

// A stored MMDDYY `days` days later (earlier when negative); a field that
// names no day, or a step out of the window, stays as it is.
std::string ShiftDate(std::string_view mmddyy, int days);
// "MONDAY" for a stored MMDDYY, "" for a field that names no day.
std::string DayName(std::string_view mmddyy);

// Free text of at most `width` characters (`what` names it in the refusal:
// "PAYEE"). An empty answer is an empty field unless `required`.
Status ParseText(std::string_view answer, size_t width, std::string_view what, bool required,
                 std::string* text);

// A positive amount with up to two decimals and at most kLargestAmount; a
// leading "$" and commas between groups of three digits are allowed. With
// `signed_amount` (the balance forward) a minus sign and 0 are allowed too.
// `*bytes` gets the MBF double nearest the decimal typed.
Status ParseAmount(std::string_view answer, bool signed_amount, MbfBytes* bytes);

// An amount as a message shows it, "$1234.50", and as typed back, "62.40",
// "-12.00".
std::string AmountText(const Amount& value);
std::string PlainAmount(const Amount& value);

// A ledger code of 1 to 4 characters, in capitals, blank-filled to 4.
Status ParseLedgerCode(std::string_view answer, std::string* code);

// A class code of 1 or 2 characters, in capitals, blank-filled to 2.
Status ParseClassCode(std::string_view answer, std::string* code);

// A group code: a class code that can collect expense accounts, so not DP,
// TX, IN, LN or one beginning with C.
Status ParseGroupCode(std::string_view answer, std::string* code);

// A customer account number of at most 6 characters, right-justified in 6,
// since the reports match it from the right.
Status ParseCustomerAccount(std::string_view answer, std::string* field);

// The balance-forward entry a register without entries gets before the first
// entry added from the shell: an opening balance of 0, dated `mmddyy`, to be
// changed in REGISTER.
CheckEntry ZeroBalanceForward(std::string_view mmddyy);

// The entry's amount field set to exactly these MBF bytes.
void SetAmountBytes(CheckEntry* entry, const MbfBytes& bytes);

// REGISTER's void: the amount 0 and "VOID" before the description (once);
// the number, date and payee stay, so that a check stays accounted for. The
// balance forward (record 2) is not voided: its amount is changed instead.
void VoidEntry(CheckEntry* entry);
// An entry voided so: amount 0 and a description beginning "VOID".
bool IsVoid(const CheckEntry& entry);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ENTRY_RULES_H_
