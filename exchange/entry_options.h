// The options `checkbook add` and `checkbook change` share, and what they
// make of an entry with REGISTER's rules:
//   --kind K (change only; add takes KIND as a word) --number N --date D
//   --payee P --amount A --ledger CODE --description T --customer N
//   --allow-duplicate
#ifndef CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_
#define CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_

#include <map>
#include <string>
#include <vector>

#include "book/account_records.h"
#include "foundation/check_file.h"
#include "foundation/status.h"

namespace checkbook::exchange {

struct EntryOptions {
  std::map<std::string, std::string> values;  // by option: "--payee" -> "ACME"
  std::vector<std::string> words;             // the words that are no option, in order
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

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_ENTRY_OPTIONS_H_
