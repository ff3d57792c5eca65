// One year-end split, from the registration of the check file to the closing
// screen: the entries of the chosen year that are finished move to the old
// checks file, and the register is rewritten without them.
//
// The new register is built whole in the split work file (made with the
// register's mode, owner and group), flushed, and put in place of the check
// file by one rename, after the old checks file has been written and flushed
// and its directory flushed too; only then is the end-of-file pointer
// released into HELP.DAT, which is flushed in turn. So the check file is at
// every moment wholly old or wholly new, a power cut cannot keep the new
// register and lose the moved entries, and a failure before the rename leaves
// the register and HELP.DAT as they were, with the files this split began
// removed.
//
// An old checks file that holds records is refused, unless every record in
// it is still in the register byte for byte: what a cut-off split left, which
// the user may have removed (Y) to go on; or unless it is an earlier year's
// whole old checks file, not filed in the archive of past years yet, or a
// secondary split's entries of an archived year, which the user may have
// filed (Y) to go on.
//
// After the year's questions come the split's own: a secondary split of a
// year whose file is in the archive offers to append the year's entries to
// it (Enter or Y), and every split offers the complete rebuild of the
// account (Enter or Y). A first split of a year whose two characters are
// digits files its old checks file in the archive, in the year's folder
// ("D:1987/OHOME.TXT"), once written. The split, the filing and the rebuild
// are one change of the book.
#ifndef CHECKBOOK_SPLIT_YEAR_END_SPLIT_H_
#define CHECKBOOK_SPLIT_YEAR_END_SPLIT_H_

#include <optional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/journal.h"
#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/flow.h"
#include "foundation/platform.h"
#include "foundation/progress_line.h"
#include "split/split_files.h"
#include "split/year_selection.h"

namespace checkbook::split {

class YearEndSplit {
 public:
  // The screen, catalogue, book and clock belong to the caller and outlive
  // this; `current_date` (HELP.DAT's) dates the rebuild's balances.
  YearEndSplit(BookFiles& files, Screen& screen, Catalogue& catalogue, const AccountBook& book,
               Clock& clock, std::string current_date);

  // Runs the split of `kind`, starting right after the disk warning. Ok: the
  // split is done and the user has seen the closing screen. Going on with a
  // failure: not done, or done only in part; the screen said what and the
  // user saw it. Stop: the catalogue refused the check file (the program ends
  // at once, without CHECKS). Input ended: the program ends at once.
  Outcome Run(SplitKind kind);

 private:
  // What the split does beyond moving the year, settled by the questions
  // after the year's.
  struct Choices {
    std::optional<FileSpec> file_as;    // where the old checks file is filed
    std::optional<FileSpec> append_to;  // the year's file that takes the entries
    bool rebuild = false;
  };

  // Why the split cannot start, with the lines that say so; ok when it can,
  // `*leftover` telling that an interrupted split's old checks file is in
  // the way, `*unfiled` that an earlier year's is, `*lines` then saying so.
  Status Prepare(std::string* records, bool* leftover, bool* unfiled,
                 std::vector<std::string>* lines);
  // Asks whether the leftover old checks file goes; Y removes it.
  Outcome RemoveLeftover(const std::vector<std::string>& lines);
  // Asks whether the earlier year's old checks file is filed; Y files it.
  Outcome FileUnfiledFirst(const std::vector<std::string>& lines);
  std::optional<std::string> AskYear();
  // The questions after the year's. A first split of a year already in the
  // archive is refused here, nothing changed.
  Outcome AskChoices(SplitKind kind, const std::string& year, Choices* choices);
  // A question whose answer is Y unless another is typed; none when input
  // ended.
  std::optional<bool> AskYes(const std::string& question);
  // The record counter, 4 wide, from the cursor on.
  ProgressLine Progress();
  // Takes `plan`'s records for the new register.
  Outcome Rewrite(SplitPlan& plan, const Choices& choices);
  // The complete rebuild of the account, quiet, within the split's change.
  Outcome Rebuild();
  // Says `lines` and waits for the key that returns to CHECKS.
  Outcome Fail(const Status& cause, const std::vector<std::string>& lines);
  // Says `cause` and removes the old checks file this split began;
  // `work_left` is why the work file could not be removed, ok when it was.
  Outcome RollBack(const Status& cause, const Status& work_left = Status::Ok());
  Outcome Closing(bool history_cleared, const Choices& choices);
  std::string NothingChanged() const;

  BookFiles& files_;
  Screen& screen_;
  Catalogue& catalogue_;
  const AccountBook& book_;
  Clock& clock_;
  std::string current_date_;
  bool old_touched_ = false, work_touched_ = false;
};

}  // namespace checkbook::split

#endif  // CHECKBOOK_SPLIT_YEAR_END_SPLIT_H_
