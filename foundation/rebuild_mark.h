// The rebuild mark: a small file of the suite's own on the default drive,
// beside the sort work files, that names each account whose rebuild is
// writing. A rebuild cut off (a kill, a power cut) leaves it behind, so that
// the part old, part new indices, chains and totals it left are never taken
// for a sound book. Its name is no 8.3 name: no file of an account can be it.
#ifndef CHECKBOOK_FOUNDATION_REBUILD_MARK_H_
#define CHECKBOOK_FOUNDATION_REBUILD_MARK_H_

#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

constexpr char kRebuildMarkFile[] = "REBUILD.UNFINISHED";
// One record per account: its name as files use it, blank-filled to 7, and a
// line feed. A record of blanks is an account taken away again.
constexpr int kRebuildMarkRecordLength = 8;

// The accounts the mark names, in its order, blanks cut from their ends; none
// when there is no mark. A mark of blank records names none.
Status ReadRebuildMark(Files& files, std::vector<std::string>* accounts);

// Puts `account` (as files use it) into the mark, creating the mark when
// there is none; written and flushed before it returns, so that it is on the
// disk before the rebuild writes. `*already` tells whether the mark named the
// account before: an earlier rebuild of it did not finish. A mark that could
// not be written is not left behind.
Status AddToRebuildMark(Files& files, std::string_view account, bool* already);

// Takes `account` out of the mark, and removes the mark once it names no
// other account; a mark that cannot be removed is left naming it no more.
// No mark is no error.
Status TakeFromRebuildMark(Files& files, std::string_view account);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_REBUILD_MARK_H_
