// The entries of a period as the reports read them: the archive's and the
// register's, in order of year, and by ledger code.
#ifndef CHECKBOOK_BOOK_PERIOD_BOOK_H_
#define CHECKBOOK_BOOK_PERIOD_BOOK_H_

#include <optional>
#include <vector>

#include "book/account_book.h"
#include "book/account_files.h"
#include "book/archive.h"
#include "book/period.h"
#include "book/report_figures.h"
#include "foundation/check_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

class PeriodBook {
 public:
  // Reads the archive. `register_files` holds the register's check file,
  // whose entries go to `last_entry` (its end-of-file pointer), and outlives
  // this; views of its records are kept.
  Status Load(Files& files, const AccountBook& book, const AccountFiles& register_files,
              int last_entry, const Period& period);

  const Period& period() const { return period_; }
  bool archive_empty() const { return archive_.empty(); }
  // The period's entries (archive years first, then the register) and by
  // ledger code.
  const std::vector<CheckEntryView>& entries() const { return entries_; }
  const PeriodLedger& ledger() const { return *ledger_; }

 private:
  Period period_;
  std::vector<ArchiveFile> archive_;
  std::vector<CheckEntryView> entries_;
  std::optional<PeriodLedger> ledger_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_PERIOD_BOOK_H_
