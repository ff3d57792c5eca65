/*
 * Checks BeginProgram against a fake platform: with no HELP.DAT, with a configured one, and with a
 * rebuild mark left behind. The fake files are set up before the call, and then the returned
 * context, the console and the files are compared with what is expected. The start-up must create
 * no file in these cases.
 */
#include "book/startup.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"

namespace checkbook {
namespace {

TEST(StartupTest, WithoutABookTheScreenSaysWhy) {
  FakePlatform fake;
  EXPECT_EQ(BeginProgram(fake.platform, ProgramId::kRebuild), nullptr);
  EXPECT_NE(fake.console.ScreenText().find("has no HELP.DAT"), std::string::npos)
      << fake.console.ScreenText();
  EXPECT_TRUE(fake.files.Paths().empty()) << "nothing made";
}

TEST(StartupTest, SettingsScreenCatalogueAndBook) {
  FakePlatform fake;
  ASSERT_TRUE(WriteFreshHelpFile(fake.files, "070487").ok());
  std::string help = fake.files.Contents("HELP.DAT");
  // Records are numbered from 1, so record 3 begins at 2 * kHelpRecordLength; record 6 likewise
  // begins at 5 lengths.
  AccountRecord r3(help.substr(2 * kHelpRecordLength, kHelpRecordLength));
  r3.set_current_account("HOME");
  help.replace(2 * kHelpRecordLength, kHelpRecordLength, r3.bytes());
  DriveRecord r6(help.substr(5 * kHelpRecordLength, kHelpRecordLength));
  // Only the checkbook drive moves to B, so the check file and ledger names expected below show
  // that each takes its own drive.
  r6.set_drive(DriveRecord::kCheckbook, 'B');
  help.replace(5 * kHelpRecordLength, kHelpRecordLength, r6.bytes());
  fake.files.SetContents("HELP.DAT", help);

  std::unique_ptr<ProgramContext> run = BeginProgram(fake.platform, ProgramId::kRebuild);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->settings.current_date, "070487");
  EXPECT_EQ(run->screen.setup().clear_code, "\x1b[2J");
  EXPECT_EQ(run->book.check_file().name, "B:CHOME.TXT");
  EXPECT_EQ(run->book.ledger_file().name, "A:LHOME.TXT");
  EXPECT_EQ(fake.console.output(), "") << "the start-up shows nothing";
  EXPECT_EQ(fake.files.Contents("HELP.DAT"), help) << "and writes nothing";
}

// A rebuild cut off leaves its mark: every program says so once, before its
// first screen, and goes on; the key typed meanwhile is the program's.
TEST(StartupTest, AnUnfinishedRebuildIsSaid) {
  struct Case {
    const char* what;
    std::string mark;  // "" none
    const char* said;  // "" nothing
  } cases[] = {
      {"no mark", "", ""},
      {"HOME's rebuild cut off", "HOME   \n", "The last rebuild of HOME did not finish."},
      {"two accounts'", "HOME   \nCASH   \n", "The last rebuild of HOME and CASH did not finish."},
      {"a mark that names no account", "       \n", ""},
      {"the name's control bytes shown as blanks", "HO\x1b[2JE\n",
       "The last rebuild of HO [2JE did not finish."},
  };
  for (const Case& c : cases) {
    // The notice comes from shared start-up code, so each mark is tried with several programs.
    for (ProgramId program : {ProgramId::kChecks, ProgramId::kKelbrin, ProgramId::kAllocate,
                              ProgramId::kRebuild, ProgramId::kReports, ProgramId::kSplit}) {
      FakePlatform fake;
      ASSERT_TRUE(WriteFreshHelpFile(fake.files, "070487").ok());
      // An empty string in the table means that no mark file is created, not a file without
      // content.
      if (!c.mark.empty()) fake.files.SetContents("/data/REBUILD.UNFINISHED", c.mark);
      const auto before = fake.files.Paths();
      // Typed before the start-up so that the notice's pause ends at once; WaitKey below must
      // still get this key.
      fake.console.Type("5");
      std::unique_ptr<ProgramContext> run = BeginProgram(fake.platform, program);
      ASSERT_NE(run, nullptr) << c.what;
      const std::string screen = fake.console.ScreenText();
      if (*c.said) {
        EXPECT_EQ(screen, std::string(c.said) +
                              "\nIts indices, ledger chains and totals may be part old, part new."
                              "\nREBUILD's complete rebuild (choice 5) repairs them.\n")
            << c.what;
      } else {
        // The raw output is compared here, so even a clear-screen code would fail the check.
        EXPECT_EQ(fake.console.output(), "") << c.what;
      }
      EXPECT_EQ(run->screen.WaitKey(), '5') << c.what << ": the key is kept";
      EXPECT_EQ(fake.files.Paths(), before) << c.what << ": the mark stays as it was";
    }
  }
}

}  // namespace
}  // namespace checkbook
