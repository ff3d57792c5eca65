// The options `checkbook add` and `checkbook change` share, and what they
// make of an entry with REGISTER's rules:
//   --kind K (change only; add takes KIND as a word) --number N --date D
//   --payee P --amount A --ledger CODE --description T --customer N
//   --allow-duplicate --split [KIND:]CODE=AMOUNT[=DESCRIPTION] (repeatable)
#ifndef CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_
#define CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_

#include <map>
#include <string>
#include <vector>

#include "book/account_records.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/status.h"

namespace checkbook::exchange {

struct EntryOptions {
  std::map<std::string, std::string> values;  // by option: "--payee" -> "ACME"
  std::vector<std::string> words;             // the words that are no option, in order
  std::vector<std::string> splits;            // each --split's value, in order
  bool allow_duplicate = false;

  bool Has(const std::string& option) const { return values.count(option) > 0; }
};

// The command line's words; false with `*why`, for a line that is not a
// request, for an unknown option, one given twice or without its value, and
// --account (which is not the customer account). `with_kind`: --kind is one.
bool ParseEntryOptions(const std::vector<std::string>& args, bool with_kind, EntryOptions* options,
                       std::string* why);

// `*entry`, record `record` of the register (0 for a new one), with every
// field given set by REGISTER's rules and the others kept; a new entry
// without --number gets REGISTER's default (the next check's). Each value is
// UTF-8 text without control characters. The balance forward (record 2)
// keeps its kind and number and takes a signed amount. A check may not take a
// number another check has unless the options allow a duplicate; a change
// that leaves the kind and number as they were is not asked again.
// InvalidArgument of one line (naming the option for a text the files
// cannot hold); `*entry` is then partly set.
Status ApplyEntryOptions(const AccountRecords& records, const EntryOptions& options, int record,
                         CheckEntry* entry);

// The records of `entry` split over the --split lines: each line's kind
// defaults to the entry's, and the first line's must be it (the first record
// is the entry, which the indices know by its kind); every code names a
// ledger account. With --amount the lines' signed sum must be the entry's
// amount. InvalidArgument of one line naming the --split at fault.
Status ApplySplitOptions(const AccountRecords& records, const EntryOptions& options,
                         const CheckEntry& entry, std::vector<CheckEntry>* split);

// The entry's amount as its kind moves money, from its records' signed sum:
// a check of three parts for $85.00 in all is 85.00, a paycheck less more tax
// than salary below 0.
Amount SplitAmount(const std::vector<CheckEntry>& split);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_
