/*
 * Runs the menu and the subcommands inside the test process on a fake platform, whose files,
 * console, clock and program starter the tests can set and inspect. Keys are typed ahead, the call
 * runs until it returns, and then the exit status, the screen and the bytes of HELP.DAT are
 * checked. A menu choice shows up as a name in the starter's list, while a program named on the
 * command line runs within the call and leaves that list empty. Faulty files stand in where a
 * write has to fail.
 */
#include "checkbook/checkbook.h"

#include <gtest/gtest.h>

#include <random>

#include "book/store_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"

namespace checkbook::checks {
namespace {

class ChecksTest : public testing::Test {
 protected:
  // Today differs from the 010101 that NewBook writes, so a stamped date can be told from the one
  // the book came with.
  ChecksTest() { fake_.clock.set_today("122226"); }
  void NewBook() { ASSERT_TRUE(WriteFreshHelpFile(fake_.files, "010101").ok()); }
  std::string Record(int n) { return HelpImage::Of(fake_.files).Record(n); }
  FakePlatform fake_;
};

TEST_F(ChecksTest, EmptyFolderOffersABookAndShowsTheMenu) {
  fake_.console.Type("y\rE");
  EXPECT_EQ(checks::Run(fake_.platform), 0);
  ASSERT_TRUE(fake_.files.Has("HELP.DAT"));
  EXPECT_EQ(DriveRecord(Record(6)).current_date(), "122226");
  EXPECT_NE(fake_.console.output().find("A new book was created in /data."), std::string::npos);
  EXPECT_NE(fake_.console.output().find("=> MAIN MENU <="), std::string::npos);
  EXPECT_TRUE(fake_.starter.started().empty());
}

TEST_F(ChecksTest, DecliningCreatesNothing) {
  // Only an answer starting with Y or y creates a book. All three here are answers, even the empty
  // one, so the status is 1; input that ended instead would give 0.
  for (const char* answer : {"n\r", "\r", "no thanks\r"}) {
    FakePlatform fake;
    fake.console.Type(answer);
    EXPECT_EQ(checks::Run(fake.platform), 1) << answer;
    EXPECT_TRUE(fake.files.Paths().empty()) << answer;
    EXPECT_NE(fake.console.ScreenText().find("Nothing was created."), std::string::npos);
  }
}

TEST_F(ChecksTest, StampsTodayIntoRecord6Only) {
  NewBook();
  std::string before = fake_.files.Contents("HELP.DAT");
  fake_.console.Type("e");
  EXPECT_EQ(checks::Run(fake_.platform), 0);
  std::string after = fake_.files.Contents("HELP.DAT");
  ASSERT_EQ(after.size(), before.size());
  // All bytes but the six of the date, 372 to 377 in the file, must be as before.
  for (size_t i = 0; i < after.size(); ++i) {
    if (i < HelpOffset(kDriveRecord, DriveRecord::kDateOffset) ||
        i >= HelpOffset(kDriveRecord, DriveRecord::kDateOffset + 6)) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(DriveRecord(Record(6)).current_date(), "122226");
}

TEST_F(ChecksTest, MenuKeysStartTheirPrograms) {
  struct Case {
    char key;
    const char* program;
  } cases[] = {
      {'1', "REPORTS"}, {'2', "REBUILD"}, {'3', "SPLIT"}, {'4', "ALLOCATE"}, {'5', "KELBRIN"}};
  for (const auto& c : cases) {
    FakePlatform fake;
    ASSERT_TRUE(WriteFreshHelpFile(fake.files, "010101").ok());
    // x, the arrow sequence and 9 match no menu item, so the menu is drawn again until the case's
    // own key comes.
    fake.console.Type(std::string("x\x1b[A9") + c.key);
    EXPECT_EQ(checks::Run(fake.platform), 0);
    EXPECT_EQ(fake.starter.started(), std::vector<std::string>{c.program}) << c.key;
  }
}

TEST_F(ChecksTest, MenuShowsTheCurrentAccount) {
  NewBook();
  std::string help = fake_.files.Contents("HELP.DAT");
  // Record 3 begins at (3 - 1) * 64 = 128.
  AccountRecord r3(help.substr(128, 64));
  r3.set_current_account("HOME");
  help.replace(128, 64, r3.bytes());
  fake_.files.SetContents("HELP.DAT", help);
  fake_.console.Type("E");
  checks::Run(fake_.platform);
  // The account field is seven characters wide, so HOME is shown with three spaces after it.
  EXPECT_NE(fake_.console.output().find("Account: HOME   "), std::string::npos);
}

TEST_F(ChecksTest, ADateThatCannotBeWrittenIsSaidAndTheMenuGoesOn) {
  NewBook();
  std::string before = fake_.files.Contents("HELP.DAT");
  FaultyFiles files(fake_.files);
  // Reading still works. The refused write is an I/O error, which StampToday turns into a notice,
  // so Run goes on to the menu.
  files.FailWriteOfRecord("HELP.DAT", 1);
  Platform p = fake_.WithFiles(files);
  fake_.console.Type("4");
  EXPECT_EQ(checks::Run(p), 0);
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);
  EXPECT_NE(fake_.console.output().find("Today's date was not written into HELP.DAT: writing "
                                        "HELP.DAT: the disk is full"),
            std::string::npos);
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"ALLOCATE"});
}

TEST_F(ChecksTest, ShortHelpFileIsReported) {
  NewBook();
  // The file is cut to 320 bytes, the end of record 5. A missing record is not an I/O error to
  // StampToday, so Run stops with a message before the menu, unlike after a failed write.
  fake_.files.SetContents("HELP.DAT", fake_.files.Contents("HELP.DAT").substr(0, HelpOffset(6)));
  EXPECT_EQ(checks::Run(fake_.platform), 1);
  EXPECT_NE(fake_.console.ScreenText().find("has no record 6"), std::string::npos)
      << fake_.console.ScreenText();
}

TEST_F(ChecksTest, Commands) {
  // The calls share fake_, so their order matters: the first `new` makes the book that the later
  // ones refuse to replace or work on.
  auto run = [&](std::vector<std::string> args) {
    return RunCommand(fake_.platform, ParseCommandLine(args));
  };
  EXPECT_EQ(run({"new"}), 0);
  EXPECT_TRUE(fake_.files.Has("HELP.DAT"));
  std::string before = fake_.files.Contents("HELP.DAT");
  EXPECT_EQ(run({"new"}), 1);
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);
  EXPECT_NE(fake_.console.ScreenText().find("already has a HELP.DAT"), std::string::npos);
  EXPECT_EQ(run({"demo"}), 1) << "a book is there already";
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);

  // A program by its name runs here, on its own refusal too.
  EXPECT_EQ(run({"allocate"}), 1);
  EXPECT_NE(fake_.console.ScreenText().find("There is no CURRENT account."), std::string::npos);
  EXPECT_EQ(run({"split"}), 0);
  EXPECT_NE(fake_.console.ScreenText().find("=> CHECK SPLITTING PROGRAM <="), std::string::npos);
  const std::string screen = fake_.console.ScreenText();
  EXPECT_EQ(run({"ls"}), 2);
  EXPECT_EQ(run({"CHECKS"}), 2);
  EXPECT_EQ(run({"split", "now"}), 2);
  EXPECT_NE(fake_.console.ScreenText(), screen) << "the usage is said";
  EXPECT_TRUE(fake_.starter.started().empty());
}

// `checkbook rebuild` and the like run their program here, with today's
// date in record 6 as the main menu gives it (REGISTER shows it); a book that
// cannot take it is said. Each ends at once with its input.
TEST_F(ChecksTest, ProgramsStartedDirectlyGetTodaysDate) {
  const struct {
    const char* word;
    int status;
    const char* shows;
  } cases[] = {
      {"kelbrin", 0, "Set/Reset CURRENT Checking Account"},
      {"allocate", 1, "There is no CURRENT account."},
      {"rebuild", 0, "COMPLETE REBUILD"},
      {"reports", 0, "LIST SUMMARY OF ACCOUNTS"},
      {"split", 0, "FIRST SPLIT FOR THE YEAR"},
      {"register", 0, "ACCOUNT          03/15/26"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.clock.set_today("031526");
    ASSERT_TRUE(WriteFreshHelpFile(fake.files, "010101").ok());
    const std::string before = fake.files.Contents("HELP.DAT");
    EXPECT_EQ(RunCommand(fake.platform, ParseCommandLine({c.word})), c.status) << c.word;
    EXPECT_NE(fake.console.ScreenText().find(c.shows), std::string::npos)
        << c.word << "\n"
        << fake.console.ScreenText();
    // The whole file is compared with the old one, six bytes replaced, so any other write would
    // show. ALLOCATE's book is stamped too, though it ends with 1, because the date goes in before
    // the program runs.
    std::string want = before;
    want.replace(HelpOffset(kDriveRecord, DriveRecord::kDateOffset), 6, "031526");
    EXPECT_EQ(fake.files.Contents("HELP.DAT"), want) << c.word << ": only the date changes";
    EXPECT_TRUE(fake.starter.started().empty()) << c.word;
  }

  NewBook();
  const std::string before = fake_.files.Contents("HELP.DAT");
  FaultyFiles files(fake_.files);
  files.FailWriteOfRecord("HELP.DAT", 1);
  Platform p = fake_.WithFiles(files);
  EXPECT_EQ(RunCommand(p, ParseCommandLine({"reports"})), 0);
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);
  EXPECT_NE(fake_.console.output().find("Today's date was not written into HELP.DAT"),
            std::string::npos);
  EXPECT_NE(fake_.console.ScreenText().find("LIST SUMMARY OF ACCOUNTS"), std::string::npos);
  // The date there already is not written again: nothing to say.
  fake_.clock.set_today("010101");
  // fake_.console already holds the notice from the run above, so a second console is needed to
  // see that none comes now. Writes to HELP.DAT are still set to fail, so a write of the date
  // would be reported.
  ScriptedConsole quiet;
  Platform dated{files, quiet, fake_.printer, fake_.starter, fake_.clock, fake_.settings};
  EXPECT_EQ(RunCommand(dated, ParseCommandLine({"reports"})), 0);
  EXPECT_EQ(quiet.output().find("Today's date was not written"), std::string::npos);

  // Without HELP.DAT the stamping is skipped and the program itself reports the lack; the offer of
  // a new book is made only by Run.
  FakePlatform empty;
  EXPECT_EQ(RunCommand(empty.platform, ParseCommandLine({"rebuild"})), 1);
  EXPECT_TRUE(empty.files.Paths().empty()) << "no book is made";
  EXPECT_NE(empty.console.ScreenText().find("has no HELP.DAT"), std::string::npos);
}

// `checkbook reconcile` is REGISTER's reconcile mode alone, dated today, and
// leaving it ends to the shell with a line on what became of the statement.
TEST_F(ChecksTest, ReconcileRunsAloneAndEndsToTheShell) {
  fake_.clock.set_today(kBookToday);
  WriteTestBook(fake_.platform);
  // The first entry is the statement's date, shown below as 06/30/87. E leaves with one entry
  // ticked and the statement kept in CHOME.RCN.
  fake_.console.Type("063087\r2863.20\r106\rE");
  EXPECT_EQ(RunCommand(fake_.platform, ParseCommandLine({"reconcile"})), 0);
  EXPECT_TRUE(fake_.starter.started().empty());
  // The expected line is 68 characters long, and taking it from position 0 checks that it stands
  // at the top of the screen.
  EXPECT_EQ(fake_.console.ScreenText().substr(0, 68),
            "THE STATEMENT OF 06/30/87 IS KEPT WITH 1 ENTRY TICKED: R RESUMES IT.");
  EXPECT_TRUE(fake_.files.Has("CHOME.RCN"));

  FakePlatform none;
  ASSERT_TRUE(WriteFreshHelpFile(none.files, "010101").ok());
  none.console.Type("x");
  EXPECT_EQ(RunCommand(none.platform, ParseCommandLine({"reconcile"})), 1);
  EXPECT_NE(none.console.output().find("THERE IS NO CURRENT ACCOUNT"), std::string::npos);
  EXPECT_TRUE(none.starter.started().empty()) << "no main menu: it ends";
}

// Whatever keys come, the menu ends when they do: no crash, no endless loop.
TEST_F(ChecksTest, AnyKeysEndCleanly) {
  // Fifteen keys are written out; the length 16 takes in the literal's closing zero byte as well.
  // 0xFF is negative where char is signed, so Run must cast to unsigned char before toupper.
  const std::string alphabet = std::string("\rYyEe0689 \b\x1b[A\x03", 16) + "\xff";
  // The fixed seed gives the same 300 key strings each time, so a failing run number can be
  // repeated.
  std::mt19937 rng(5);
  for (int run = 0; run < 300; ++run) {
    FakePlatform fake;
    // Runs 0, 3, 6 and so on start without a book and meet the offer first.
    if (run % 3) {
      ASSERT_TRUE(WriteFreshHelpFile(fake.files, "010101").ok());
    }
    std::string keys;
    for (int i = static_cast<int>(rng() % 20); i > 0; --i)
      keys += alphabet[rng() % alphabet.size()];
    fake.console.Type(keys);
    int rc = checks::Run(fake.platform);
    // Declining the book gives 1; E, a started program or the end of input gives 0. Run returns as
    // soon as one program has started, so there is at most one.
    EXPECT_TRUE(rc == 0 || rc == 1) << run;
    EXPECT_LE(fake.starter.started().size(), 1u) << run;
  }
}

}  // namespace
}  // namespace checkbook::checks
