// Every program of the suite on the demo book, whole or damaged, fed random
// keys: each run ends when the keys do, without a crash or an endless loop,
// and keeps to what must hold on any book (ExpectSoundRun); damaged books get
// the message that says what is wrong. REGISTER leaves a whole book as a
// complete rebuild would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "allocate/allocate.h"
#include "checkbook/checkbook.h"
#include "checkbook/demo_book.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/invariants_testing.h"
#include "foundation/startup_settings.h"
#include "kelbrin/kelbrin.h"
#include "rebuild/rebuild.h"
#include "register/register.h"
#include "reports/reports.h"
#include "split/split.h"

namespace checkbook {
namespace {

struct Program {
  const char* name;
  std::function<int(Platform&)> run;
  std::vector<std::string> more_keys = {};  // beside the keys below
};

const Program kPrograms[] = {
    {"CHECKS", checks::Run},
    {"KELBRIN", kelbrin::Run},
    {"ALLOCATE", allocate::Run},
    {"REBUILD", rebuild::Run},
    {"REPORTS", reports::Run},
    {"SPLIT", split::Run},
    {"REGISTER",
     check_register::Run,
     {"C",       "D",      "P",       "W",        "S",        "G",      "V",
      "X",       "F",      "L",       "K",        "\x13",     "?",      "\t",
      "+",       "\x1b[B", "\x1b[5~", "\x1b[6~",  "\x1b[H",   "\x1b[F", "\x1b[3~",
      "\x1b[2~", "1000\r", "12.34\r", "070487\r", "CORNER\r", "FD\r"}},
};

// Keys that mean something somewhere, and some that mean nothing anywhere
// (by hand: the formatter would give them a line each).
// clang-format off
const std::vector<std::string> kKeys = {
    "1",       "2",
    "3",       "4",
    "5",       "6",
    "7",       "8",
    "9",       "0",
    "E",       "e",
    "Y",       "y",
    "N",       "\r",
    "\r",      "\r",
    "END\r",   "end\r",
    "87\r",    "1\r",
    "2\r",     "HOME\r",
    "[",       " ",
    "A",       "b:",
    "\b",      "\x7f",
    "\x1b",    "\x1b[A",
    "\x03",    std::string(1, '\0'),
    "\xff",    "-5\r",
    "99999\r", ".25\r",
};
// clang-format on

// What every run must keep to, on any book and whatever it met: none of the
// book's bytes drive the terminal, every file stays in the data folder (and a
// folder beside it is never touched), no work file is left once the program
// is back at the main menu, REPORTS changes nothing and REBUILD only its own
// fields.
void ExpectSoundRun(const std::string& program, FakePlatform& fake, const FileSnapshot& before,
                    const std::string& what) {
  const BookPaths book =
      PathsOf(before.count("/data/HELP.DAT") ? before.at("/data/HELP.DAT") : "", fake.files);
  std::vector<std::string> clear_codes = {"\x1b[2J"};
  std::string backspaces = "\b";
  for (const auto& help : {before.count("/data/HELP.DAT") ? before.at("/data/HELP.DAT") : "",
                           fake.files.Contents("/data/HELP.DAT")}) {
    CodesRecord codes(HelpRecordBytes(help, kCodesRecord));
    clear_codes.push_back(codes.clear_code());
    backspaces.push_back(codes.backspace());
  }
  EXPECT_EQ(ForeignScreenControls(fake.console.output(), clear_codes, backspaces), "") << what;
  EXPECT_EQ(FileOutside(fake.files, {"/data", "/beside"}), "") << what;
  EXPECT_EQ(fake.files.Contents("/beside/PRIVATE.TXT"), "not the book's") << what;
  if (!fake.starter.started().empty()) {
    EXPECT_EQ(WorkFileLeft(before, fake.files, book), "") << what;
  }
  const FileSnapshot after = Snapshot(fake.files);
  if (program == "REPORTS") {
    EXPECT_EQ(after, before) << "REPORTS changed a file, " << what;
  }
  if (program == "REBUILD") {
    EXPECT_EQ(ForeignRebuildChange(before, after, book), "") << what;
  }
}

void AddFolderBeside(FakePlatform& fake) {
  fake.files.AddDirectory("/beside");
  fake.files.SetContents("/beside/PRIVATE.TXT", "not the book's");
}

std::vector<std::string> KeysOf(const Program& program) {
  std::vector<std::string> keys = kKeys;
  keys.insert(keys.end(), program.more_keys.begin(), program.more_keys.end());
  return keys;
}

// What REBUILD's complete rebuild (choice 5) makes of the files.
FileSnapshot Rebuilt(const FileSnapshot& files) {
  FakePlatform other;
  other.clock.set_today("031587");
  for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
  other.console.Type("5");
  rebuild::Run(other.platform);
  return Snapshot(other.files);
}

TEST(RandomKeysTest, EveryProgramEndsCleanly) {
  std::mt19937 rng(2026);
  for (const Program& program : kPrograms) {
    const std::vector<std::string> pool = KeysOf(program);
    for (int run = 0; run < 200; ++run) {
      FakePlatform fake;
      fake.clock.set_today("031587");
      ASSERT_TRUE(checks::WriteDemoBook(fake.platform).ok());
      AddFolderBeside(fake);
      const FileSnapshot before = Snapshot(fake.files);
      std::string keys;
      for (int i = static_cast<int>(rng() % 40); i > 0; --i) keys += pool[rng() % pool.size()];
      fake.console.Type(keys);
      int status = program.run(fake.platform);
      const std::string what = std::string(program.name) + " run " + std::to_string(run);
      EXPECT_TRUE(status == 0 || status == 1) << what;
      ExpectSoundRun(program.name, fake, before, what);
      if (std::string(program.name) == "REGISTER") {
        const FileSnapshot after = Snapshot(fake.files);
        EXPECT_EQ(Rebuilt(after), after) << what << ", keys " << keys;
        for (const char* work : {"/data/CHOME.NEW", "/data/LHOME.NEW", "/data/LHOME.GNW"}) {
          EXPECT_FALSE(fake.files.Has(work)) << what << " left " << work;
        }
      }
    }
  }
}

// Damaged books: bytes of the data files overwritten at random, files cut
// short. Whatever a program then meets, it ends without a crash or a hang and
// keeps to ExpectSoundRun.
TEST(RandomKeysTest, DamagedBooksEndCleanly) {
  std::mt19937 rng(87);
  const char* damaged[] = {"/data/HELP.DAT",  "/data/CHOME.TXT", "/data/LHOME.TXT",
                           "/data/LHOME.NDX", "/data/CHOME.NDX", "/data/DHOME.NDX",
                           "/data/LHOME.GRP"};
  for (const Program& program : kPrograms) {
    const std::vector<std::string> pool = KeysOf(program);
    for (int run = 0; run < 150; ++run) {
      FakePlatform fake;
      fake.clock.set_today("031587");
      ASSERT_TRUE(checks::WriteDemoBook(fake.platform).ok());
      AddFolderBeside(fake);
      for (int d = 1 + static_cast<int>(rng() % 3); d > 0; --d) {
        std::string path = damaged[rng() % std::size(damaged)];
        std::string bytes = fake.files.Contents(path);
        if (bytes.empty()) continue;
        if (rng() % 4 == 0) {
          bytes.resize(rng() % bytes.size());
        } else {
          for (int k = 1 + static_cast<int>(rng() % 8); k > 0; --k) {
            bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
          }
        }
        fake.files.SetContents(path, bytes);
      }
      const FileSnapshot before = Snapshot(fake.files);
      std::string keys;
      for (int i = static_cast<int>(rng() % 40); i > 0; --i) keys += pool[rng() % pool.size()];
      fake.console.Type(keys);
      int status = program.run(fake.platform);
      const std::string what = std::string(program.name) + " run " + std::to_string(run);
      EXPECT_TRUE(status == 0 || status == 1) << what;
      ExpectSoundRun(program.name, fake, before, what);
    }
  }
}

// One damage at a time, each with what the program must say about it: the
// user learns what is wrong, not just that something is.
TEST(RandomKeysTest, DamagedBooksSayWhatIsWrong) {
  auto record = [](int n) { return static_cast<size_t>(n - 1) * 64; };
  struct Case {
    const char* what;
    std::function<void(FakeFiles&)> damage;
    const char* program;
    const char* keys;
    int status;
    const char* said;
  } cases[] = {
      {"HELP.DAT cut before the codes",
       [&](FakeFiles& f) {
         f.SetContents("/data/HELP.DAT", f.Contents("/data/HELP.DAT").substr(0, record(7)));
       },
       "REBUILD", "5", 1, "HELP.DAT is too short: it has no record 7"},
      {"HELP.DAT cut inside the title lines",
       [&](FakeFiles& f) {
         f.SetContents("/data/HELP.DAT", f.Contents("/data/HELP.DAT").substr(0, record(4) + 10));
       },
       "KELBRIN", "1", 1, "HELP.DAT is too short: it has no record 4"},
      {"the check file's EOF record renamed",
       [&](FakeFiles& f) {
         std::string h = f.Contents("/data/HELP.DAT");
         h.replace(record(22), 8, "CNOBODY ");
         f.SetContents("/data/HELP.DAT", h);
       },
       "REBUILD", "1", 1, "CHOME was not found!\nThere is something seriously wrong. Abort!"},
      {"the first catalogue range past the end of HELP.DAT",
       [&](FakeFiles& f) {
         std::string h = f.Contents("/data/HELP.DAT");
         h[record(12) + 2] = '\x7f';
         h.replace(record(22), 8, "CNOBODY ");
         f.SetContents("/data/HELP.DAT", h);
       },
       "SPLIT", "1\r", 0, "The catalogue range of HELP.DAT points past its end"},
      {"the check file without its header",
       [&](FakeFiles& f) { f.SetContents("/data/CHOME.TXT", ""); }, "REBUILD", "3", 0,
       "CHOME.TXT has no header record (record 1); ALLOCATE makes one."},
      {"no check file at all", [&](FakeFiles& f) { (void)f.Delete("CHOME.TXT"); }, "SPLIT", "1\r",
       0, "CHOME.TXT does not exist"},
      {"the account is IX, whose files are REBUILD's sort work files",
       [&](FakeFiles& f) {
         std::string h = f.Contents("/data/HELP.DAT");
         h.replace(record(3) + 56, 7, "IX     ");
         h.replace(record(22), 8, "CIX     ");
         h.replace(record(23), 8, "LIX     ");
         f.SetContents("/data/HELP.DAT", h);
         for (const char* file : {"CHOME.TXT", "LHOME.TXT"}) {
           f.SetContents(std::string("/data/") + file[0] + "IX.TXT",
                         f.Contents(std::string("/data/") + file));
           ASSERT_TRUE(f.Delete(file).ok());
         }
       },
       "REBUILD", "", 0,
       "Account IX cannot be rebuilt: its files would be the sort work files.\n"
       "A:CIX.TXT, its check file, is the sort work file CIX.TXT.\n"
       "A:LIX.TXT, its ledger file, is the sort work file LIX.TXT.\n"
       "A rebuild writes over its work files and deletes them. Nothing was changed."},
      {"the account's title lines hold escape sequences",
       [&](FakeFiles& f) {
         std::string h = f.Contents("/data/HELP.DAT");
         h.replace(record(1), 12, "\x1b]0;OWNED\a");
         h.replace(record(3) + 56, 7, "HO\x1b[2JE");
         f.SetContents("/data/HELP.DAT", h);
       },
       "REBUILD", "1", 1, "CHO [2JE was not found!"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.clock.set_today("031587");
    ASSERT_TRUE(checks::WriteDemoBook(fake.platform).ok());
    AddFolderBeside(fake);
    c.damage(fake.files);
    const FileSnapshot before = Snapshot(fake.files);
    fake.console.Type(c.keys);
    const Program& program =
        *std::find_if(std::begin(kPrograms), std::end(kPrograms),
                      [&](const Program& p) { return p.name == std::string(c.program); });
    EXPECT_EQ(program.run(fake.platform), c.status) << c.what;
    EXPECT_NE(fake.console.screen().History().find(c.said), std::string::npos)
        << c.what << ":\n"
        << fake.console.screen().History();
    ExpectSoundRun(c.program, fake, before, c.what);
  }
}

}  // namespace
}  // namespace checkbook
