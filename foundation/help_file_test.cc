/*
 * Tests opening, reading and updating HELP.DAT on in-memory files. Most cases start from a fresh
 * book, cut it short or make its directory read-only, and then check both the kind of error and
 * that the stored bytes are what they should be. HelpImage supplies the expected bytes, worked out
 * apart from the code that writes the file.
 */
#include "foundation/help_file.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"

namespace checkbook {
namespace {

TEST(HelpFileTest, OpeningNeverCreatesIt) {
  FakeFiles files;
  std::unique_ptr<HelpFile> help;
  // Both ways of opening must give the same status and the same message.
  for (bool reading : {false, true}) {
    Status s = reading ? HelpFile::OpenForReading(files, &help) : HelpFile::Open(files, &help);
    EXPECT_TRUE(s.IsNotFound());
    EXPECT_EQ(s.message(), MissingHelpMessage(files));
  }
  EXPECT_TRUE(files.Paths().empty());
}

TEST(HelpFileTest, ARecordPastTheEndIsNamed) {
  FakeFiles files;
  ASSERT_TRUE(WriteFreshHelpFile(files, "122226").ok());
  // Keeps 11 * 64 = 704 bytes, records 1 to 11, so record 12 is the first one missing.
  files.SetContents("HELP.DAT", files.Contents("HELP.DAT").substr(0, HelpOffset(12)));
  std::unique_ptr<HelpFile> help;
  ASSERT_TRUE(HelpFile::OpenForReading(files, &help).ok());
  std::string bytes;
  Status s = help->Read(kRangesRecord, &bytes);
  EXPECT_TRUE(s.IsCorruption());
  EXPECT_NE(s.message().find("record 12 (catalogue ranges)"), std::string::npos) << s.message();
  EXPECT_TRUE(help->Close().ok());
}

TEST(HelpFileTest, TypedUpdateChangesOneRecordOnly) {
  FakeFiles files;
  ASSERT_TRUE(WriteFreshHelpFile(files, "122226").ok());
  // The expected book gets the same edit in memory. Comparing whole files then shows that the date
  // changed and that no other record did.
  HelpImage want = HelpImage::Of(files);
  ASSERT_TRUE(UpdateHelpRecord<DriveRecord>(files, kDriveRecord, [](DriveRecord* r) {
                r->set_current_date("070487");
              }).ok());
  want.Edit<DriveRecord>(kDriveRecord, [](DriveRecord* r) { r->set_current_date("070487"); });
  EXPECT_TRUE(SameHelp(want.bytes(), files.Contents("HELP.DAT")));

  // A record the file does not hold: named, and nothing written.
  files.SetContents("HELP.DAT", want.bytes().substr(0, HelpOffset(5)));
  bool changed = false;
  Status s =
      UpdateHelpRecord<DriveRecord>(files, kDriveRecord, [&](DriveRecord*) { changed = true; });
  EXPECT_TRUE(s.IsCorruption());
  // The read fails before the change is called, so a caller's change never sees a record that was
  // not read.
  EXPECT_FALSE(changed);
  EXPECT_EQ(files.Contents("HELP.DAT"), want.bytes().substr(0, HelpOffset(5)));
}

TEST(HelpFileTest, ReadOnlyMediaCanBeReadNotWritten) {
  FakeFiles files;
  ASSERT_TRUE(WriteFreshHelpFile(files, "122226").ok());
  const std::string before = files.Contents("HELP.DAT");
  // Set after the book is written, since the write itself needs the directory writable.
  files.SetReadOnly(FakeFiles::kDataDir, true);
  std::unique_ptr<HelpFile> help;
  ASSERT_TRUE(HelpFile::OpenForReading(files, &help).ok());
  std::string r6;
  ASSERT_TRUE(help->Read(kDriveRecord, &r6).ok());
  EXPECT_EQ(DriveRecord(r6).current_date(), "122226");
  // Even the same bytes are refused: a file opened for reading takes no write.
  EXPECT_TRUE(help->Write(kDriveRecord, r6).IsIOError());
  ASSERT_TRUE(help->Close().ok());
  // UpdateHelpRecord opens for writing, so the failure may come from the open or from the write;
  // the test asks only for an IOError and unchanged bytes.
  Status s = UpdateHelpRecord<DriveRecord>(files, kDriveRecord,
                                           [](DriveRecord* r) { r->set_current_date("070487"); });
  EXPECT_TRUE(s.IsIOError()) << s.message();
  EXPECT_EQ(files.Contents("HELP.DAT"), before);
}

}  // namespace
}  // namespace checkbook
