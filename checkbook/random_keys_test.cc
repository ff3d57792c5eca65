// Every program of the suite on the demo book, fed random keys: each run ends
// when the keys do, without a crash or an endless loop; REPORTS changes no
// byte of any file, REGISTER leaves the files as a complete rebuild would,
// and no program leaves a sort or split work file behind once it has
// returned to CHECKS.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "allocate/allocate.h"
#include "checkbook/checkbook.h"
#include "checkbook/demo_book.h"
#include "foundation/fake_platform.h"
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
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "E", "e", "Y", "y", "N", "\r", "\r",
    "\r", "END\r", "end\r", "87\r", "1\r", "2\r", "HOME\r", "[", " ", "A", "b:", "\b", "\x7f",
    "\x1b", "\x1b[A", "\x03", std::string(1, '\0'), "\xff", "-5\r", "99999\r", ".25\r",
};
// clang-format on

std::map<std::string, std::string> Snapshot(FakeFiles& files) {
  std::map<std::string, std::string> out;
  for (const std::string& path : files.Paths()) out[path] = files.Contents(path);
  return out;
}

// What REBUILD's complete rebuild makes of the files; REBUILD's screen dropped.
std::map<std::string, std::string> Rebuilt(const std::map<std::string, std::string>& files) {
  FakePlatform other;
  other.clock.set_today("031587");
  for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
  other.console.Type("5");
  rebuild::Run(other.platform);
  return Snapshot(other.files);
}

std::vector<std::string> KeysOf(const Program& program) {
  std::vector<std::string> keys = kKeys;
  keys.insert(keys.end(), program.more_keys.begin(), program.more_keys.end());
  return keys;
}

TEST(RandomKeysTest, EveryProgramEndsCleanly) {
  std::mt19937 rng(2026);
  for (const Program& program : kPrograms) {
    const std::vector<std::string> pool = KeysOf(program);
    for (int run = 0; run < 200; ++run) {
      FakePlatform fake;
      fake.clock.set_today("031587");
      ASSERT_TRUE(checks::WriteDemoBook(fake.platform).ok());
      auto before = Snapshot(fake.files);
      std::string keys;
      for (int i = static_cast<int>(rng() % 40); i > 0; --i) keys += pool[rng() % pool.size()];
      fake.console.Type(keys);
      int status = program.run(fake.platform);
      EXPECT_TRUE(status == 0 || status == 1) << program.name << " run " << run;
      if (std::string(program.name) == "REGISTER") {
        auto after = Snapshot(fake.files);
        EXPECT_EQ(Rebuilt(after), after) << "REGISTER, run " << run << ", keys " << keys;
      }
      if (std::string(program.name) == "REPORTS") {
        auto after = Snapshot(fake.files);
        after.erase("/data/PRINTER.TXT");
        EXPECT_EQ(after, before) << "REPORTS changed a file, run " << run;
      }
      if (!fake.starter.started().empty() && std::string(program.name) != "CHECKS") {
        for (const char* work :
             {"/data/LIX.TXT", "/data/CIX.TXT", "/data/GIX.TXT", "/data/PIX.TXT", "/data/DIX.TXT",
              "/data/NHOME.TXT", "/data/CHOME.NEW", "/data/LHOME.NEW", "/data/LHOME.GNW"}) {
          EXPECT_FALSE(fake.files.Has(work)) << program.name << " left " << work << ", run " << run;
        }
      }
    }
  }
}

// Damaged books: bytes of the data files overwritten at random, files cut
// short. Whatever a program then meets, it ends without a crash or a hang.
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
      std::string keys;
      for (int i = static_cast<int>(rng() % 40); i > 0; --i) keys += pool[rng() % pool.size()];
      fake.console.Type(keys);
      int status = program.run(fake.platform);
      EXPECT_TRUE(status == 0 || status == 1) << program.name << " run " << run;
    }
  }
}

}  // namespace
}  // namespace checkbook
