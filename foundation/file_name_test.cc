/*
 * Checks name parsing, leaf upper-casing, the drive map and the settings parser, without touching
 * a disk. The parsing tests run tables of names through ParseFileName, and print the name or the
 * message when a case fails. Refusals are checked by status kind and by message text, since that
 * text is shown to the user.
 */
#include "foundation/file_name.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

TEST(FileNameTest, Accepted) {
  struct Case {
    const char* name;
    char drive;
    const char* leaf;
    const char* folder = "";
  } cases[] = {
      {"HELP.DAT", 0, "HELP.DAT"},
      {"B:CHOME.TXT", 'B', "CHOME.TXT"},
      {"b:CHOME.TXT", 'B', "CHOME.TXT"},
      {"z:lhome.ndx", 'Z', "lhome.ndx"},
      {"GIX.TXT", 0, "GIX.TXT"},
      // The archive's folder of a year.
      {"D:1986/OHOME.TXT", 'D', "OHOME.TXT", "1986"},
      {"2026/ohome.txt", 0, "ohome.txt", "2026"},
  };
  for (const auto& c : cases) {
    FileName f;
    ASSERT_TRUE(ParseFileName(c.name, &f).ok()) << c.name;
    EXPECT_EQ(f.drive, c.drive) << c.name;
    // The leaf keeps its case while the drive letter does not: "z:lhome.ndx" gives 'Z' and
    // "lhome.ndx".
    EXPECT_EQ(f.leaf, c.leaf) << c.name;
    EXPECT_EQ(f.folder, c.folder) << c.name;
  }
}

TEST(FileNameTest, RefusedNamesAreNamedInTheMessage) {
  // Held as std::string, not as char pointers, so that the name with a NUL byte, built with its
  // length of 5, is not cut short there.
  const std::string cases[] = {
      "",
      "B:",
      "1:X.TXT",
      "BC:CHOME.TXT",
      ":X",
      "../HELP.DAT",
      "B:../X",
      "A:/etc/passwd",
      "X/Y.TXT",
      "X\\Y.TXT",
      // Only a year's four digits make a folder, and only one.
      "D:198/OHOME.TXT",
      "D:19866/OHOME.TXT",
      "D:198X/OHOME.TXT",
      "D:1986/",
      "D:1986/1987/OHOME.TXT",
      "D:1986/../OHOME.TXT",
      "/1986/OHOME.TXT",
      std::string("A:X\0Y", 5),
      "A:X\tY",
      "A:X\x7f",
      "..",
      "\xc3\x84:X.TXT",
  };
  for (const auto& name : cases) {
    FileName f;
    Status s = ParseFileName(name, &f);
    EXPECT_TRUE(s.IsInvalidArgument()) << name;
    EXPECT_NE(s.message().find("refused"), std::string::npos) << s.message();
  }
}

// A name read from a book's files may hold any byte: its message stays one
// line and sends the terminal nothing but text.
TEST(FileNameTest, ControlBytesOfARefusedNameAreShownAsCarets) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"A:CHOMEH\nM.TXT", "\"A:CHOMEH^JM.TXT\""},
      {std::string("A:X\0Y", 5), "\"A:X^@Y\""},
      {"A:X\x1b[2J", "\"A:X^[[2J\""},
      {"A:X\x7f", "\"A:X^?\""},
  };
  for (const auto& c : cases) {
    FileName f;
    Status s = ParseFileName(c.name, &f);
    EXPECT_NE(s.message().find(c.shown), std::string::npos) << s.message();
    for (char ch : s.message()) {
      // Finding the caret form does not rule out a raw control byte elsewhere in the message, so
      // the whole text is scanned.
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 32 || ch == 127) << s.message();
    }
  }
}

TEST(FileNameTest, UpperLeafTouchesOnlyLetters) {
  EXPECT_EQ(UpperLeaf("chome.txt"), "CHOME.TXT");
  EXPECT_EQ(UpperLeaf("a-b_1.x"), "A-B_1.X");
}

TEST(DriveMapTest, EveryLetterIsTheDataDirectoryUnlessSet) {
  DriveMap map("/books");
  map.Set('B', "/floppy");
  map.Set('C', "old");
  map.Refuse('D', "no D");
  // 0 is the drive ParseFileName gives for a name without a drive part.
  EXPECT_EQ(map.Directory(0), "/books");
  EXPECT_EQ(map.Refusal('D'), "no D");
  EXPECT_EQ(map.Refusal('B'), "");
  EXPECT_EQ(map.Refusal(0), "");
  EXPECT_EQ(map.Directory('A'), "/books");
  EXPECT_EQ(map.Directory('B'), "/floppy");
  // "old" does not start with '/', so it is joined to the data directory.
  EXPECT_EQ(map.Directory('C'), "/books/old");
  EXPECT_EQ(map.Directory('Z'), "/books");
}

TEST(SettingsTextTest, KeyValueLines) {
  auto m = ParseSettingsText(
      "# vendor\nCHECKBOOK_VENDOR_NAME = Ledger Shop \n\nnot a setting\n"
      "CHECKBOOK_DRIVE_B=/mnt/b\r\n=x\nCHECKBOOK_VENDOR_PHONE=555-0100");
  // The comment, the blank line, the line without '=' and "=x" with its empty key add nothing,
  // which leaves three.
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m["CHECKBOOK_VENDOR_NAME"], "Ledger Shop");
  // The carriage return before the line feed counts as a blank and is trimmed off the value.
  EXPECT_EQ(m["CHECKBOOK_DRIVE_B"], "/mnt/b");
  EXPECT_EQ(m["CHECKBOOK_VENDOR_PHONE"], "555-0100");
}

}  // namespace
}  // namespace checkbook
