// One program of the suite (FUZZ_PROGRAM, set by the build) run whole over the
// in-memory platform: the demo book, damaged as the input says, and the keys
// the input gives. Whatever it meets, the program must end with status 0 or
// 1, send none of the book's control bytes to the screen, keep every file in
// its drive's folder and leave no work file and no rebuild mark behind once
// it is back at a menu; REPORTS and the data tool's readers (verify, show,
// export) must change nothing, and REBUILD only what is its own.
//
// Input: a flags byte (bits 0-1: 1 a small disk, 2 a read-only book, 3 a
// failed write of the nth record of one file; bit 2: the account's files on
// drives B, C and D; bit 3: every rename fails), then a count of patches, each
// a target byte (bit 7: HELP.DAT, else the file of that number; bits 5-6 both
// set: delete it; bit 6 alone: cut it short at the offset), a 2-byte offset,
// a length and that many bytes written there; then the keys, a line feed
// standing for Enter.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "allocate/allocate.h"
#include "book/journal.h"
#include "checkbook/checkbook.h"
#include "checkbook/demo_book.h"
#include "exchange/data_command.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/invariants_testing.h"
#include "foundation/rebuild_mark.h"
#include "foundation/startup_settings.h"
#include "kelbrin/kelbrin.h"
#include "rebuild/rebuild.h"
#include "register/register.h"
#include "reports/reports.h"
#include "split/split.h"

#define FUZZ_STRING2(x) #x
#define FUZZ_STRING(x) FUZZ_STRING2(x)

namespace checkbook {
namespace {

constexpr std::string_view kProgram = FUZZ_STRING(FUZZ_PROGRAM);
const std::set<std::string> kDirs = {"/data", "/data/B", "/data/C", "/data/D"};

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", std::string(kProgram).c_str(), what.c_str());
  std::abort();
}

void Expect(const std::string& problem) {
  if (!problem.empty()) Broke(problem);
}

// Takes bytes from the front of the input.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  int Byte() {
    if (rest_.empty()) return 0;
    auto b = static_cast<unsigned char>(rest_[0]);
    rest_.remove_prefix(1);
    return b;
  }
  std::string_view Take(size_t n) {
    std::string_view out = rest_.substr(0, n);
    rest_.remove_prefix(out.size());
    return out;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

const FileSnapshot& DemoBook() {
  static const FileSnapshot book = [] {
    FakePlatform fake;
    fake.clock.set_today("031587");
    if (!checks::WriteDemoBook(fake.platform).ok()) Broke("the demo book could not be written");
    return Snapshot(fake.files);
  }();
  return book;
}

// The book's files spread over drives B (register), C (ledger, groups and
// indices) and D (old checks), as record 6 then says.
void SpreadOverDrives(FakeFiles& files) {
  for (char d : {'B', 'C', 'D'}) {
    std::string dir = std::string("/data/") + d;
    files.AddDirectory(dir);
    files.MapDrive(d, dir);
  }
  for (const auto& [path, bytes] : DemoBook()) {
    std::string leaf = path.substr(path.rfind('/') + 1);
    if (leaf == "HELP.DAT") {
      std::string help = bytes;
      if (help.size() >= 6 * kHelpRecordLength) help.replace(5 * kHelpRecordLength + 1, 3, "BCD");
      files.SetContents(path, help);
      continue;
    }
    char d = leaf[0] == 'C' && leaf.ends_with(".TXT")   ? 'B'
             : leaf[0] == 'O'                           ? 'D'
             : leaf[0] == 'L' || leaf.ends_with(".NDX") ? 'C'
                                                        : 0;
    files.SetContents(d ? std::string("/data/") + d + "/" + leaf : path, bytes);
  }
}

void Patch(FakeFiles& files, Reader& in) {
  int target = in.Byte();
  size_t offset = static_cast<size_t>(in.Byte()) | static_cast<size_t>(in.Byte()) << 8;
  std::string_view bytes = in.Take(static_cast<size_t>(in.Byte() % 32));
  std::vector<std::string> paths = files.Paths();
  if (paths.empty()) return;
  std::string path = target & 0x80 ? "/data/HELP.DAT" : paths[target % paths.size()];
  if (!files.Has(path)) return;
  std::string contents = files.Contents(path);
  offset %= contents.size() + 1;
  if ((target & 0x60) == 0x60) {
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash), leaf = path.substr(slash + 1);
    (void)files.Delete(dir == "/data" ? leaf : dir.substr(dir.size() - 1) + ":" + leaf);
    return;
  }
  if (target & 0x40) {
    contents.resize(offset);
  } else {
    if (contents.size() < offset + bytes.size()) contents.resize(offset + bytes.size(), '\0');
    contents.replace(offset, bytes.size(), bytes);
  }
  files.SetContents(path, contents);
}

// The console of the run: at each menu's choice prompt no work file may be
// left over from the operation before; `at_poll` runs at a key wait after
// output.
class MenuWatch : public Console {
 public:
  MenuWatch(ScriptedConsole& base, std::function<void()> at_menu, std::function<void()> at_poll)
      : base_(base), at_menu_(std::move(at_menu)), at_poll_(std::move(at_poll)) {}
  void Write(std::string_view bytes) override {
    base_.Write(bytes);
    since_.append(bytes);
  }
  Key Poll(int wait_ms) override {
    if (since_.find("ENTER YOUR CHOICE:") != std::string::npos) at_menu_();
    if (!since_.empty()) at_poll_();
    since_.clear();
    return base_.Poll(wait_ms);
  }

 private:
  ScriptedConsole& base_;
  std::function<void()> at_menu_, at_poll_;
  std::string since_;
};

// The data tool's readers: verify, show and every export, one after the
// other; the worst status.
int RunDataTool(Platform& p) {
  int worst = 0;
  const exchange::Inputs none{};
  for (std::vector<std::string> args : {std::vector<std::string>{"verify"},
                                        {"show"},
                                        {"export", "checks"},
                                        {"export", "ledger"},
                                        {"export", "groups"},
                                        {"export", "journal"}}) {
    std::string out, err;
    worst = std::max(worst, exchange::DataCommand(p, none, args, &out, &err));
    if (err.find('\n') != std::string::npos && err.find('\n') != err.size() - 1) {
      Broke(args[0] + " said more than one line: " + err);
    }
  }
  return worst;
}

int RunProgram(Platform& p) {
  if (kProgram == "data") return RunDataTool(p);
  if (kProgram == "checks") return checks::Run(p);
  if (kProgram == "kelbrin") return kelbrin::Run(p);
  if (kProgram == "allocate") return allocate::Run(p);
  if (kProgram == "rebuild") return rebuild::Run(p);
  if (kProgram == "reports") return reports::Run(p);
  if (kProgram == "register") return check_register::Run(p);
  return split::Run(p);
}

}  // namespace
}  // namespace checkbook

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace checkbook;
  Reader in(data, size);
  const int flags = in.Byte();
  FakePlatform fake;
  fake.clock.set_today("031587");
  if (flags & 4) {
    SpreadOverDrives(fake.files);
  } else {
    for (const auto& [path, bytes] : DemoBook()) fake.files.SetContents(path, bytes);
  }
  for (int n = in.Byte() % 16; n > 0; --n) Patch(fake.files, in);
  const FileSnapshot before = Snapshot(fake.files);
  const std::string help_before = fake.files.Contents("/data/HELP.DAT");
  const BookPaths book = PathsOf(help_before, fake.files);
  if ((flags & 3) == 1) {
    size_t used = 0;
    for (const auto& [path, bytes] : before) used += bytes.size();
    fake.files.SetCapacity(used + static_cast<size_t>(in.Byte()) * 64);
  } else if ((flags & 3) == 2) {
    for (const std::string& dir : kDirs) fake.files.SetReadOnly(dir, true);
  }
  FaultyFiles faulty(fake.files);
  if ((flags & 3) == 3) {
    // The names as the programs open them, on the drives the book uses.
    const char drive = flags & 4 ? 'B' : 'A', index = flags & 4 ? 'C' : 'A';
    const std::string names[] = {"HELP.DAT",
                                 std::string(1, drive) + ":CHOME.TXT",
                                 std::string(1, drive) + ":NHOME.TXT",
                                 std::string(1, flags & 4 ? 'D' : 'A') + ":OHOME.TXT",
                                 std::string(1, index) + ":LHOME.TXT",
                                 std::string(1, index) + ":LHOME.NDX",
                                 std::string(1, index) + ":CHOME.NDX",
                                 std::string(1, index) + ":DHOME.NDX",
                                 std::string(1, index) + ":LHOME.GRP",
                                 "LIX.TXT",
                                 "CIX.TXT",
                                 "DIX.TXT",
                                 kRebuildMarkFile};
    const int which = in.Byte();
    faulty.FailWriteOfRecord(names[static_cast<size_t>(which) % std::size(names)],
                             1 + in.Byte() % 64);
  }
  if (flags & 8) faulty.FailReplace();
  std::string keys(in.rest());
  for (char& c : keys) {
    if (c == '\n') c = '\r';
  }
  fake.console.Type(keys);

  // The codes the run may clear the screen and back up with: the suite's
  // default, and every code HELP.DAT held at a key wait (KELBRIN's editor
  // changes them).
  std::vector<std::string> clear_codes = {"\x1b[2J"};
  std::string backspaces = "\b";
  auto note_codes = [&] {
    CodesRecord codes(HelpRecordBytes(fake.files.Contents("/data/HELP.DAT"), kCodesRecord));
    if (std::find(clear_codes.begin(), clear_codes.end(), codes.clear_code()) ==
        clear_codes.end()) {
      clear_codes.push_back(codes.clear_code());
    }
    if (backspaces.find(codes.backspace()) == std::string::npos) backspaces += codes.backspace();
  };
  note_codes();
  // A change whose taking back failed too (every rename refused) leaves its
  // journal: the next program to start takes it back, its work files with
  // it, as it does here, without the faults.
  const auto left = [&]() -> std::string {
    if (fake.files.Has(std::string("/data/") + kJournalFile)) {
      std::string said;
      Status s = RecoverBook(fake.files, &said);
      if (!s.ok()) return "the journal left is not taken back: " + s.message();
    }
    return WorkFileLeft(before, fake.files, book);
  };
  MenuWatch console(
      fake.console, [&] { Expect(left()); }, note_codes);
  Platform platform{faulty, console, fake.printer, fake.starter, fake.clock, fake.settings};
  const int status = RunProgram(platform);
  if (status != 0 && status != 1) Broke("ended with status " + std::to_string(status));

  note_codes();
  Expect(ForeignScreenControls(fake.console.output(), clear_codes, backspaces));
  Expect(FileOutside(fake.files, kDirs));
  if (!fake.starter.started().empty()) Expect(left());
  const FileSnapshot after = Snapshot(fake.files);
  if (kProgram == "reports" && after != before) Broke("REPORTS changed a file");
  if (kProgram == "data" && after != before) Broke("the data tool's readers changed a file");
  if (kProgram == "rebuild") Expect(ForeignRebuildChange(before, after, book));
  return 0;
}
