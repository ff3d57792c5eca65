// The HELP file readers and the catalogue over any HELP.DAT: start-up settings
// come out whole or as an error; a look-up finds a record inside the ranges
// whose name begins with the wanted one (one whose whole name it is, when the
// ranges hold one), or says it was not found and writes nothing; a release
// writes the EOF record's pointers and date alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/startup_settings.h"

namespace checkbook {
namespace {

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "catalogue: %s\n", what.c_str());
  std::abort();
}

void StartupSettingsComeOutWhole(FakeFiles& files) {
  for (ProgramId p : {ProgramId::kKelbrin, ProgramId::kReports, ProgramId::kRebuild,
                      ProgramId::kSplit, ProgramId::kAllocate, ProgramId::kChecks}) {
    StartupSettings s;
    if (!ReadStartupSettings(files, p, &s).ok()) continue;
    if (s.clear_code.size() > CodesRecord::kMaxClearCode) Broke("a clear code past 4 bytes");
    for (const std::string& t : s.titles) {
      if (t.size() != 28) Broke("a title line is not 28 characters");
    }
    if (s.current_account.size() != 7 || s.account.size() > 7) Broke("a bad current account");
  }
}

// Only bytes 9-12 and 17-22 of record `r` may differ.
void OnlyTheEofFields(const std::string& before, const std::string& after, int r) {
  if (before.size() != after.size()) Broke("a release changed the size of HELP.DAT");
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const size_t at = i % kHelpRecordLength;
    if (static_cast<int>(i / kHelpRecordLength) + 1 != r || at < 9 || at > 22 ||
        (at > 12 && at < 17)) {
      Broke("a release changed byte " + std::to_string(i) + " of HELP.DAT");
    }
  }
}

// The catalogue ranges as the look-up searches them: the first always, the
// second unless its first record is 0; each from record 1 at the lowest.
std::vector<std::pair<int, int>> Ranges(const std::string& help, bool data_form) {
  auto at = [&](int record, size_t offset) {
    size_t i = static_cast<size_t>(record - 1) * kHelpRecordLength + offset;
    return static_cast<int16_t>(static_cast<unsigned char>(help[i]) |
                                static_cast<unsigned char>(help[i + 1]) << 8);
  };
  if (help.size() < 12 * kHelpRecordLength) return {};
  std::vector<std::pair<int, int>> ranges = {{std::max<int>(at(12, 0), 1), at(12, 2)}};
  const int first = data_form ? at(6, 58) : at(12, 8), last = data_form ? at(6, 62) : at(12, 10);
  if (first != 0) ranges.emplace_back(std::max(first, 1), last);
  return ranges;
}

bool InRange(const std::string& help, int r, bool data_form) {
  for (auto [first, last] : Ranges(help, data_form)) {
    if (r >= first && r <= last) return true;
  }
  return false;
}

bool WholeName(const std::string& record, const std::string& name) {
  return record.compare(0, name.size(), name) == 0 &&
         (name.size() >= 8 ||
          record.substr(name.size(), 8 - name.size()) == std::string(8 - name.size(), ' '));
}

// Whether some record of the ranges, all of them inside HELP.DAT, holds the
// whole name.
bool WholeNameInRanges(const std::string& help, const std::string& name, bool data_form) {
  const int records = static_cast<int>(help.size() / kHelpRecordLength);
  bool found = false;
  for (auto [first, last] : Ranges(help, data_form)) {
    if (last > records) return false;  // the search may break off before it
    for (int r = first; r <= last; ++r) {
      found = found || WholeName(help.substr(static_cast<size_t>(r - 1) * 64, 64), name);
    }
  }
  return found;
}

void LookUp(FakeFiles& files, const std::string& name, bool data_form) {
  const std::string before = files.Contents("/data/HELP.DAT");
  Catalogue catalogue(files, "031587");
  bool found = true;
  Registration s =
      data_form ? catalogue.Register(1, name) : catalogue.RegisterConfig(1, name, &found);
  if (files.Contents("/data/HELP.DAT") != before) Broke("a look-up wrote HELP.DAT");
  if (!s.ok() || !found) {
    if (s.lines().empty() && (s.refused() || (s.ok() && !found))) {
      Broke("a failed look-up said nothing");
    }
    if (!data_form) (void)catalogue.ReleaseConfig(1);
    return;
  }
  const Unit& u = catalogue.unit(1);
  if (!InRange(before, u.record, data_form)) Broke("a look-up found a record outside the ranges");
  const std::string record = before.substr(static_cast<size_t>(u.record - 1) * 64, 64);
  if (record.compare(0, name.size(), name) != 0) Broke("a look-up found another name");
  if (!WholeName(record, name) && WholeNameInRanges(before, name, data_form)) {
    Broke("a look-up took a longer name where the ranges hold the whole one");
  }
  if (data_form && catalogue.Register(1, name).ok()) Broke("a unit was registered twice");
  catalogue.unit(1).eof_pointer = 12345;
  catalogue.unit(1).modified = true;
  Status r = data_form ? catalogue.Release(1) : catalogue.ReleaseConfig(1);
  if (r.ok()) OnlyTheEofFields(before, files.Contents("/data/HELP.DAT"), u.record);
}

}  // namespace
}  // namespace checkbook

// Input: a name of up to 15 bytes (its length first), then HELP.DAT.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace checkbook;
  if (size < 1) return 0;
  const size_t len = std::min<size_t>(data[0] % 16, size - 1);
  const std::string name(reinterpret_cast<const char*>(data) + 1, len);
  const std::string help(reinterpret_cast<const char*>(data) + 1 + len, size - 1 - len);
  for (bool data_form : {true, false}) {
    FakeFiles files;
    files.SetContents("/data/HELP.DAT", help);
    StartupSettingsComeOutWhole(files);
    LookUp(files, name, data_form);
  }
  return 0;
}
