// What the complete rebuild would write after entries are appended to a
// register whose indices, ledger chains, totals and balances it had left
// whole, found from the new entries alone: their chain links, the ledger
// records they post to, the header's balances and the indices they go into,
// byte for byte as the complete rebuild gives them. The indices are sorted
// again whole, since the order the key sort leaves equal keys in depends on
// every key; their entries in record order are what the rebuild's scan meets.
#ifndef CHECKBOOK_BOOK_APPEND_UPDATE_H_
#define CHECKBOOK_BOOK_APPEND_UPDATE_H_

#include <string>
#include <vector>

#include "book/account_book.h"
#include "foundation/check_file.h"
#include "foundation/platform.h"
#include "foundation/record_io.h"
#include "foundation/status.h"

namespace checkbook {

// Records `first` on of `file`: only those that change.
struct RecordWrite {
  FileSpec file;
  int first = 0;
  std::string bytes;
};

struct AppendUpdate {
  std::vector<RecordWrite> writes;
  // False when only the complete rebuild can say (a total or a balance past
  // MBF's range): nothing is to be written then.
  bool possible = true;
};

// `entries` are to be records `check_end` + 1 on; their chain links are set
// here. `ledger_end` is the ledger file's end-of-file pointer.
Status PlanAppend(Files& files, const AccountBook& book, int check_end, int ledger_end,
                  const std::string& current_date, std::vector<CheckEntry>* entries,
                  AppendUpdate* update);

// Records `first` on of `register_bytes` (records 1 to the end-of-file
// pointer, as the files hold them; changed here into what they become) to
// be replaced in place by `entries`, as
// many: their chain links are set here, and `update` gets every other write
// the complete rebuild would make. Only the indices whose keys change are
// sorted again; the balances are summed again only when what an entry adds
// to them changes.
Status PlanReplace(Files& files, const AccountBook& book, std::string* register_bytes,
                   int ledger_end, const std::string& current_date, int first,
                   std::vector<CheckEntry>* entries, AppendUpdate* update);

// Records `first` to `last` cut out of `register_bytes` (records 1 to the
// end-of-file pointer; it becomes the register without them, to be
// written whole): the later records move up, and `update` gets the writes
// that follow, of the ledger file and the indices. An index none of them
// was in keeps its order, its record numbers moved with them.
Status PlanDelete(Files& files, const AccountBook& book, std::string* register_bytes,
                  int ledger_end, const std::string& current_date, int first, int last,
                  AppendUpdate* update);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_APPEND_UPDATE_H_
