// The history of the changes of typed data that can be taken back, newest
// last, kept beside the check file ("B:CHOME.UND") across sessions: an
// entry, a ledger account or a group saved, changed or deleted, a whole
// import, a reconcile finish. Each step holds, for every file its change
// touched, the bytes that differ from what the change left, so that taking it
// back leaves every one of them byte for byte as it was before. REBUILD runs
// change no typed data and are no steps; a year-end split clears the history.
// At most kMostUndoSteps steps and kMostUndoBytes bytes are kept, the oldest
// dropped first.
#ifndef CHECKBOOK_BOOK_UNDO_HISTORY_H_
#define CHECKBOOK_BOOK_UNDO_HISTORY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/journal.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

constexpr int kMostUndoSteps = 100;
constexpr int64_t kMostUndoBytes = 32 << 20;

struct UndoStep {
  std::string what;  // the change, as its journal names it
  struct File {
    std::string name;
    bool existed = false;       // before the change
    int64_t length = 0;         // before the change
    bool exists_after = false;  // as the change left it
    // What the change left: of its length and its bytes at the ranges and
    // past `length` (by_ranges), or of the whole file (steps of before).
    uint32_t after_crc = 0;
    // Where the file as it was differs from what the change left: offsets
    // and the bytes it had there.
    std::vector<std::pair<int64_t, std::string>> ranges;
  };
  std::vector<File> files;
  // The other histories that hold the same step: a change over two
  // accounts' files (a transfer) is a step of both accounts' histories.
  std::vector<std::string> also_in;
  // Checked by what the change wrote alone, not by the whole of each file.
  bool by_ranges = true;
  // Every step of the change found the book as its last update left it
  // (book/update_stamp.h): the book taken back to before it is whole.
  bool began_whole = false;
};

std::string EncodeUndoStep(const UndoStep& step);
// The steps in order; a step cut short ends the history there.
Status DecodeUndoHistory(std::string_view bytes, std::vector<UndoStep>* steps);

// The step of a change that is about to commit: its files as the journal
// kept them against what they hold now.
Status MakeUndoStep(Files& files, const Journal& before, UndoStep* step);

Status ReadUndoHistory(Files& files, std::string_view history, std::vector<UndoStep>* steps);
// The history with `step` after the others, appended; the oldest past the
// bounds are marked dropped where they stand, and the history is written
// anew (aside, then renamed) once they are most of it.
Status AppendUndoStep(Files& files, std::string_view history, const UndoStep& step);

// Takes the newest step back as one change of the book: every file it names
// as it was before that change, and the step out of the history; `*what`
// gets the change taken back. A file that is no longer what the change left
// was written since by what is no step (a REBUILD on a later day re-dates
// the register's header): its bytes go back all the same and then `rebuild`
// runs, so that what is derived from the entries is whole again, and
// `*rebuilt` says so; without a `rebuild` that is refused. Refused, nothing
// changed, when the history is empty or a file it names was made or removed
// since. A step that other histories hold too (a change over two accounts)
// goes out of them as well, and is refused when any of its files was
// written since: `rebuild` mends only its own account, and a step of the
// other account's history may have written it.
Status UndoLastChange(BookFiles& files, std::string_view history,
                      const std::function<Status()>& rebuild, std::string* what, bool* rebuilt,
                      bool* began_whole = nullptr);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_UNDO_HISTORY_H_
