// What REBUILD's operations share for one run: the platform, the screen, the
// catalogue and the start-up settings, the account's file names, and the few
// file steps every operation uses (whole ranges of records read and written
// at once).
#ifndef CHECKBOOK_REBUILD_SESSION_H_
#define CHECKBOOK_REBUILD_SESSION_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/help_file.h"
#include "foundation/index_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::rebuild {

// Logical units: the check file is unit 1 beside the ledger file while the
// chains are set, and unit 2 wherever it is alone.
constexpr int kUnit1 = 1, kUnit2 = 2;

class Session {
 public:
  // All parts are owned by the caller and outlive the session.
  Session(Platform& platform, Screen& screen, Catalogue& catalogue,
          const StartupSettings& settings);

  Platform& platform() { return platform_; }
  Files& files() { return platform_.files; }
  Screen& screen() { return screen_; }
  LineOutput& out() { return screen_.out(); }
  Catalogue& catalogue() { return catalogue_; }
  const StartupSettings& settings() const { return settings_; }

  // "A:CHOME.TXT" on the first drive; the ledger file and the indices on the
  // second.
  std::string CheckFile() const;
  std::string LedgerFile() const;
  std::string IndexFile(IndexKind kind) const;
  // Catalogue names: "C" or "L" and the account name.
  std::string CheckName() const { return "C" + settings_.account; }
  std::string LedgerName() const { return "L" + settings_.account; }

  // Registers `unit` under `name` (data form). On failure the catalogue has
  // shown its messages (or this shows why HELP.DAT could not be used), and
  // ended() is true: the run must end at once, without starting CHECKS.
  Status Register(int unit, std::string_view name);
  // Releases `unit`; a failure (HELP.DAT not writable) is returned.
  Status Release(int unit);
  bool ended() const { return ended_; }

  // Says why an operation stopped, on a line of its own, then `what`: one
  // line each on what was and was not changed.
  void ReportFailure(const Status& s, const std::vector<std::string>& what);

 private:
  Platform& platform_;
  Screen& screen_;
  Catalogue& catalogue_;
  const StartupSettings& settings_;
  bool ended_ = false;
};

// Records `first` to `last` of the file `name`, stopping at its real end (a
// missing file has no records; it is not created). `last` may be any
// end-of-file pointer: ScanEnd holds it to what the file holds. `*bytes` gets
// whole records; `*count` how many.
Status ReadRecords(Files& files, std::string_view name, int record_length, int first, int last,
                   std::string* bytes, int* count);

// The whole records the file holds; 0 for a missing file, which is not created.
Status CountFileRecords(Files& files, std::string_view name, int record_length, int64_t* count);

// Writes whole records from `first` on into `name` (created when missing),
// flushed and closed. Nothing is written for empty `bytes`, but the file is
// still created.
Status WriteRecords(Files& files, std::string_view name, int record_length, int first,
                    std::string_view bytes);

// Deletes `name`; a file that is not there is no error.
Status DeleteIfThere(Files& files, std::string_view name);

// Record `n` of `bytes`, a run of records of `length` from record 1.
inline std::string_view RecordAt(std::string_view bytes, int length, int n) {
  return bytes.substr(static_cast<size_t>(n - 1) * static_cast<size_t>(length),
                      static_cast<size_t>(length));
}

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_REBUILD_SESSION_H_
