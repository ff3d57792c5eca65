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
  AccountRecord r3(help.substr(2 * kHelpRecordLength, kHelpRecordLength));
  r3.set_current_account("HOME");
  help.replace(2 * kHelpRecordLength, kHelpRecordLength, r3.bytes());
  DriveRecord r6(help.substr(5 * kHelpRecordLength, kHelpRecordLength));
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

}  // namespace
}  // namespace checkbook
