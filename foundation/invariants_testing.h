// What must hold for every program on every book, however damaged, and
// whatever keys it gets: shared by the fuzz targets and the damaged-book
// tests. Each check returns "" when it holds, else a line saying what broke.
#ifndef CHECKBOOK_FOUNDATION_INVARIANTS_TESTING_H_
#define CHECKBOOK_FOUNDATION_INVARIANTS_TESTING_H_

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/fake_platform.h"

namespace checkbook {

// Every file of the fake, by path ("/data/HELP.DAT").
using FileSnapshot = std::map<std::string, std::string>;
FileSnapshot Snapshot(const FakeFiles& files);

// Record n of a HELP.DAT image; "" when the image is too short to hold it.
std::string HelpRecordBytes(const std::string& help, int n);

// The names a book's HELP.DAT gives its current account's files, as paths in
// `files` ("" for a name the files would refuse), and its catalogue ranges.
struct BookPaths {
  std::string account;  // shortened, as programs use it
  std::string check, old_checks, split_work, ledger, group;
  std::vector<std::string> indices;            // the five .NDX files
  std::vector<std::string> sort_work;          // GIX.TXT and the rest, on the default drive
  std::vector<std::pair<int, int>> catalogue;  // both ranges, both copies of the second
};
BookPaths PathsOf(const std::string& help_bytes, FakeFiles& files);

// Control bytes on the screen other than the suite's own: line ends, the
// backspace code, the clear-screen code, ESC [ 0;7m, ESC [ 0m, ESC [ 5;7m,
// ESC [ row ; column f and the check-format code list's lead ESC ESC 31.
// `clear_codes` and `backspaces` hold every code the run may have used.
std::string ForeignScreenControls(std::string_view output,
                                  const std::vector<std::string>& clear_codes,
                                  std::string_view backspaces);

// A file that lies outside `dirs`, or whose name no drive could hold.
std::string FileOutside(const FakeFiles& files, const std::set<std::string>& dirs);

// A change REBUILD may not make: anything but the check file's chain links and
// header balances and dates, the ledger file's pointers and totals, the EOF
// records' pointers and modification dates, and the index files. Work files
// are not looked at (WorkFileLeft is), unless one is also an account file
// (account IX's check file is CIX.TXT).
std::string ForeignRebuildChange(const FileSnapshot& before, const FileSnapshot& after,
                                 const BookPaths& book);

// A sort or split work file (or HELP.DAT's fresh-book work file, or the
// rebuild mark) that exists now but did not before the run.
std::string WorkFileLeft(const FileSnapshot& before, const FakeFiles& files, const BookPaths& book);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_INVARIANTS_TESTING_H_
