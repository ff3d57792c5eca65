/*
 * Drives the whole year-end split from typed keys to the files it leaves, on a fake console,
 * clock, program starter and set of drives. A test builds a book whose one account has eight
 * records, alters it or wraps its files so that a chosen step fails, types the keys and runs the
 * program. It then compares the screens, the exit status, the program started next and the
 * register, old checks file and HELP.DAT byte for byte. Two outcomes recur: a split carried out in
 * full, or a refusal or failure after which the files are what they were before the run.
 */
#include "split/split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "book/book_testing.h"
#include "book/journal.h"
#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/check_file.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"
#include "foundation/invariants_testing.h"
#include "foundation/progress_line.h"
#include "foundation/screen_grid.h"

namespace checkbook::split {
namespace {

// TestEntry is filled by position, so the order of these values matters. The payee, the memo and
// the "A-" field are all built from `number`, which makes entries with different numbers differ in
// several places; a record that lands in the wrong file then shows up in a byte comparison.
std::string Entry(const std::string& kind, const std::string& number, const std::string& date,
                  double amount, const std::string& mark) {
  return TestEntry{kind,   number,           date, "PAYEE " + number, amount,
                   "5100", "MEMO " + number, mark, "A-" + number,     3}
      .Record()
      .bytes();
}

std::string Join(const std::vector<std::string>& records) { return JoinRecords(records); }

// The MBF bytes of 540 (0.1000011100 binary times 2^10) and of 500.
const std::string kMbf540("\0\0\0\0\0\0\x07\x8A", 8);
// The length 8 has to be given: the bytes begin with zeros, and a string built from the bare
// literal would end at the first of them. Here 7A under exponent 89 is 0.11111010 binary times
// 2^9, which is 500.
const std::string kMbf500("\0\0\0\0\0\0\x7A\x89", 8);

constexpr char kCheck[] = "B:CHOME.TXT";
// Both kinds of split write the old checks file under this name first. A first split of a
// two-digit year then moves it to the year's folder, so after a successful one this name must be
// gone, while a fault set on it still hits a first split.
constexpr char kOld[] = "D:OHOME.TXT";
// Where a first split of 1987 files its old checks file.
constexpr char kFiled[] = "D:1987/OHOME.TXT";
// The new register is built under this name and then renamed over the check file. It therefore
// must not exist after a run, whether the split succeeded or was taken back.
constexpr char kWork[] = "B:NHOME.TXT";
constexpr int kEofRecord = TestBook::kCheckEof;
// The split stamps this date into the check file's EOF record together with the new pointer, so
// Released() needs it to predict HELP.DAT.
constexpr char kToday[] = "122287";

// Keys of a whole split of 1987: the choice, Enter at the disk warning, the
// year, its confirmation, N to the rebuild (the book has no ledger), and the
// key of the closing screen.
std::string SplitKeys(char kind) { return std::string(1, kind) + "\r87\rY\rN\r\r"; }

// A book with the account HOME: its register on drive B, old checks on
// drive D, and the check file's EOF record in HELP.DAT record 22.
struct Book {
  // The order matters: HELP.DAT is written first because SetRegister() at the end reads it back to
  // patch the end-of-file pointer, and the drives are mapped before the check file is stored by
  // its drive name.
  Book() {
    TestBook test_book;
    test_book.current_date = kToday;
    test_book.toggle = '0';
    // The split takes B for the checkbook and D, the third letter, for the old checks. C gets no
    // directory below.
    test_book.drives = "BCD";
    test_book.free_pointer = 7;
    EXPECT_TRUE(test_book.WriteHelp(fake.files).ok());
    for (char d : {'B', 'D'}) {
      std::string dir = std::string("/data/") + d;
      fake.files.AddDirectory(dir);
      fake.files.MapDrive(d, dir);
    }
    CheckHeader h;
    h.set_balance_date("113087");
    h.set_balance(Exactly(480));
    h.set_reconcile_date("113087");
    h.set_reconcile_balance(Exactly(510));
    std::string header = h.bytes();
    // Fills bytes 59 to 84, the end of the 85-byte header, with text of exactly 26 characters. A
    // split that rebuilt the header from its known fields instead of copying it would lose this
    // text and fail the byte comparisons.
    header.replace(59, 26, "UNASSIGNED BYTES KEPT 1234");
    // Index n holds record n + 1: index 0 is the header, index 1 the balance-forward entry, and
    // the entries proper start at index 2. Between them they cover each ground for the choice: the
    // right year with mark X moves, a missing mark or another year stays, and the ghost moves
    // although it has no mark.
    records = {header,
               Entry("B ", "", "010187", 500, "X "),
               Entry("C ", "101", "020187", 20, "X "),   // 3 moves
               Entry("C ", "102", "020287", 30, "  "),   // 4 stays, outstanding
               Entry("D ", "103", "030186", 40, "X "),   // 5 stays, 1986
               Entry("G ", "104", "030587", 50, "  "),   // 6 moves, ghost
               Entry("D ", "105", "040187", 60, "X "),   // 7 moves
               Entry("C ", "106", "050188", 70, "X ")};  // 8 stays, 1988
    SetRegister(records, 8);
  }

  std::string Help() { return fake.files.Contents("HELP.DAT"); }
  std::string Record(int n) { return HelpImage(Help()).Record(n); }
  // Rewrites the whole HELP.DAT image with one record exchanged, so the other records keep their
  // bytes and a later comparison with the old image stays meaningful.
  void SetRecord(int n, const std::string& bytes) {
    HelpImage h(Help());
    h.Put(n, bytes);
    h.WriteTo(fake.files);
  }
  // The pointer is given apart from the records so that a test can make the two disagree, as with
  // eleven records and a pointer of 8.
  void SetRegister(const std::vector<std::string>& rs, int eof_pointer) {
    fake.files.SetContents(kCheck, Join(rs));
    SetEofPointer(eof_pointer);
  }
  void SetDrive(DriveRecord::Drive d, char letter) {
    DriveRecord r6(Record(kDriveRecord));
    r6.set_drive(d, letter);
    SetRecord(kDriveRecord, r6.bytes());
  }
  void SetEofPointer(int p) {
    EofRecord eof(Record(kEofRecord));
    eof.set_eof_pointer(p);
    SetRecord(kEofRecord, eof.bytes());
  }
  // HELP.DAT as the release of the check file's unit leaves it.
  static std::string Released(const std::string& before, int eof_pointer) {
    // Only two fields of the EOF record are patched in a copy of the earlier image. Comparing the
    // result with the whole file therefore also proves that the split touched no other byte of
    // HELP.DAT.
    std::string after = before;
    PatchHelp(&after, kEofRecord, EofRecord::kEofOffset, Int16Bytes(eof_pointer));
    PatchHelp(&after, kEofRecord, EofRecord::kDateOffset, kToday);
    return after;
  }
  // The register after the 1987 split of `records`.
  std::string SplitRegister() {
    // The new balance forward is 500 - 20 + 60 = 540: check 101 and deposit 105 move and count,
    // while the ghost moves without its 50 counting. Only the eight amount bytes at offset 33
    // change; the date and the other fields stay. With records 4, 5 and 8 kept, the new register
    // has five records, which is why tests expect a pointer of 5.
    std::string forward = records[1];
    forward.replace(33, 8, kMbf540);
    return Join({records[0], forward, records[3], records[4], records[7]});
  }
  // Takes every file by path, so comparing two snapshots also catches a file that was created or
  // removed, not just changed contents.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    for (const auto& path : fake.files.Paths()) out[path] = fake.files.Contents(path);
    return out;
  }
  int Run(const std::string& keys) { return Run(keys, fake.platform); }
  int Run(const std::string& keys, Platform& platform) {
    // The keys are queued before the program starts, and running out of them counts as the end of
    // input. The call below needs its namespace, because inside this struct a bare Run would find
    // only the member functions.
    fake.console.Type(keys);
    return split::Run(platform);
  }
  const std::string& Output() { return fake.console.output(); }
  bool Shown(const std::string& text) { return Output().find(text) != std::string::npos; }
  std::vector<std::string> Started() { return fake.starter.started(); }

  FakePlatform fake;
  std::vector<std::string> records;
};

int Count(const std::string& out, const std::string& what) {
  int n = 0;
  // Steps past each match before looking again, so matches never overlap. `what` must not be
  // empty, or the search would stay at the same place forever.
  for (size_t at = 0; (at = out.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(SplitTest, FirstSplitWritesTheRegisterTheOldChecksFileAndHelp) {
  Book book;
  std::string help = book.Help();
  EXPECT_EQ(book.Run(SplitKeys('1')), 0);
  // Ties the fixture to the offset used in SplitRegister(): if the amount did not sit in the eight
  // bytes from 33, replacing them would build a wrong expectation without notice.
  EXPECT_EQ(book.records[1].substr(33, 8), kMbf500);
  EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister());
  const auto& r = book.records;
  // A first split's file starts with copies of the header and the balance-forward entry as they
  // were before the split, so it still carries 500 and not 540. The moved records 3, 6 and 7
  // follow in register order.
  EXPECT_EQ(book.fake.files.Contents(kFiled), Join({r[0], r[1], r[2], r[5], r[6]}));
  EXPECT_FALSE(book.fake.files.Has(kOld));
  EXPECT_EQ(book.Help(), Book::Released(help, 5));
  EXPECT_FALSE(book.fake.files.Has(kWork));
  EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"});
  EXPECT_TRUE(MatchesGolden(book.fake.console.ScreenText(), "loading.txt"));
}

// A split entry's records share its date and reconcile mark: it moves whole
// or stays whole, and the balance forward takes the signed sum of its parts.
TEST(SplitTest, ASplitEntryMovesWholeOrStaysWhole) {
  Book book;
  auto& r = book.records;
  // The list copies r[0] and r[1] before the vector is assigned, so reading from the vector that
  // is being replaced works. A kind ending in + continues the entry above it, and the date and
  // mark are repeated on each part.
  r = {r[0],
       r[1],
       Entry("C ", "101", "020187", 20, "X "),  // 3-4 a split check, reconciled: moves
       Entry("C+", "101", "020187", 10, "X "),
       Entry("D ", "", "030187", 100, "  "),  // 5-6 a paycheck, outstanding: stays
       Entry("W+", "", "030187", 25, "  "),
       Entry("D ", "", "040187", 70, "X "),  // 7-8 a deposit less a fee: moves
       Entry("S+", "", "040187", 30, "X ")};
  // Changing the vector alone does not reach the check file, which has to be stored anew. The
  // pointer stays 8 because this register has eight records as well.
  book.SetRegister(r, 8);
  EXPECT_EQ(book.Run(SplitKeys('1')), 0);
  // 500 - 20 - 10 + 70 - 30 = 510.
  std::string forward = r[1];
  const MbfBytes mbf = Exactly(510).ToMbf();
  // The length is passed because the MBF bytes contain zeros, at which a plain character pointer
  // would be cut off.
  forward.replace(33, 8, reinterpret_cast<const char*>(mbf.data()), 8);
  EXPECT_EQ(book.fake.files.Contents(kCheck), Join({r[0], forward, r[4], r[5]}));
  EXPECT_EQ(book.fake.files.Contents(kFiled), Join({r[0], r[1], r[2], r[3], r[6], r[7]}));
}

// Unlike a first split, this one writes neither the header nor the balance-forward entry. With no
// 1987 file in the archive to add to, the entries stay under the plain old checks name and there
// is no question to answer, so the same keys serve for both kinds.
TEST(SplitTest, SecondarySplitWritesOnlyTheMovedEntriesFromRecordOne) {
  Book book;
  std::string help = book.Help();
  EXPECT_EQ(book.Run(SplitKeys('2')), 0);
  EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister());
  const auto& r = book.records;
  EXPECT_EQ(book.fake.files.Contents(kOld), Join({r[2], r[5], r[6]}));
  EXPECT_EQ(book.Help(), Book::Released(help, 5));
  EXPECT_FALSE(book.fake.files.Has(kWork));
  EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"});
}

// A split that moves nothing is still carried out: the old checks file gets the header and the
// balance-forward entry, and the register is written again. The first case also pins the century,
// as 79 is filed under 2079 while 87 goes under 1987.
TEST(SplitTest, RegistersThatMoveNothing) {
  struct Case {
    const char* what;
    int eof_pointer;
    const char* year;
    const char* filed;
  } cases[] = {
      {"a year no entry carries", 8, "79", "D:2079/OHOME.TXT"},
      {"only the balance-forward entry", 2, "87", kFiled},
  };
  for (const auto& c : cases) {
    Book book;
    book.SetEofPointer(c.eof_pointer);
    std::string help = book.Help();
    // With a pointer of 2 the check file still has eight records before the run, but only the two
    // in use are expected afterwards. The balance-forward entry is dated 1987 and marked X, yet it
    // must stay.
    std::string kept =
        Join(std::vector<std::string>(book.records.begin(), book.records.begin() + c.eof_pointer));
    EXPECT_EQ(book.Run(std::string("1\r") + c.year + "\rY\rN\r\r"), 0) << c.what;
    EXPECT_EQ(book.fake.files.Contents(kCheck), kept) << c.what;
    EXPECT_EQ(book.fake.files.Contents(c.filed), Join({book.records[0], book.records[1]}))
        << c.what;
    EXPECT_EQ(book.Help(), Book::Released(help, c.eof_pointer)) << c.what;
  }
}

TEST(SplitTest, Screens) {
  struct Case {
    const char* keys;  // input ends after these
    const char* golden;
    // True where the keys reach the closing screen. The files are already changed by then, since
    // only the Enter that leaves that screen is missing from the keys.
    bool split;
  } cases[] = {
      {"", "menu.txt", false},
      {"1", "warning.txt", false},
      {"1\r8\r87\ry\r87\r", "year.txt", false},
      {"2\r87\rY\rN\r", "closing.txt", true},
      {"1\r87\rY\rN\r", "closing_filed.txt", true},
  };
  for (const auto& c : cases) {
    Book book;
    auto before = book.Snapshot();
    // Input that ends early gives status 0 and starts no other program, both before the split and
    // after it.
    EXPECT_EQ(book.Run(c.keys), 0) << c.golden;
    EXPECT_TRUE(MatchesGolden(book.fake.console.ScreenText(), c.golden)) << c.golden;
    EXPECT_TRUE(book.Started().empty()) << c.golden;
    if (c.split) {
      EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister()) << c.golden;
    } else {
      EXPECT_EQ(book.Snapshot(), before) << c.golden;
    }
  }
}

// Every value drawn while each comes a pace apart; with the clock standing
// still only the first and the last of each counter, and the same screens.
TEST(SplitTest, ProgressLineCountsTheEntriesThenTheNewRegister) {
  std::string bs4(4, '\b');
  auto expected = [&](const std::vector<int>& scan, const std::vector<int>& written) {
    std::string text = "\x1b[2JSPLITTING CHECKING ACCOUNT\r\n\r\nWORKING ON CHECK # ==> ";
    // Each value is written as four backspaces and then its number after three spaces, four
    // columns for one digit. The first value so overwrites the four characters "==> " and each
    // later one its predecessor. This works out only for the one-digit record numbers used here.
    for (int r : scan) text += bs4 + "   " + std::to_string(r);
    text +=
        "\r\nRESETTING CURRENT ACCOUNT\r\nKILLING CHECKBOOK\r\n\r\nRECREATING CHECKBOOK\r\n\r\n";
    // The second counter has no label to write over, so blanks are put down first for its four
    // backspaces to go back across.
    text += std::string(5, ' ');
    for (int r : written) text += bs4 + "   " + std::to_string(r);
    return text + "\r\n\x1b[2JTHE ACCOUNT HAS BEEN SPLIT";
  };
  Book every;
  every.fake.clock.set_step_ms(ProgressLine::kPaceMs);
  every.Run(SplitKeys('1'));
  // The scan starts at 3 because the header and the balance-forward entry are not up for moving,
  // whereas the rewrite counts all five records of the new register from 1.
  EXPECT_TRUE(every.Shown(expected({3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5}))) << every.Output();
  Book paced;
  paced.Run(SplitKeys('1'));
  EXPECT_TRUE(paced.Shown(expected({3, 8}, {1, 5}))) << paced.Output();
  // Plays only the stretch between the title and the next clear-screen on an empty grid, and so
  // compares what the user ends up seeing. The raw output of the two runs differs, because the
  // paced one leaves out the values in between.
  auto progress_screen = [](const std::string& output) {
    size_t from = output.find("SPLITTING"), to = output.find("\x1b[2JTHE ACCOUNT");
    ScreenGrid grid;
    grid.Feed(output.substr(from, to - from));
    return grid.Text();
  };
  EXPECT_EQ(progress_screen(paced.Output()), progress_screen(every.Output()));
  EXPECT_NE(progress_screen(every.Output()).find("WORKING ON CHECK #    8"), std::string::npos);
}

// Keys that are no choice are ignored without drawing the menu again, hence one menu for a run of
// them. At the disk warning any key tried here other than Enter goes back to the menu: in "2x1 e"
// the x and the blank each bring it back, which makes three. None of this may touch a file.
TEST(SplitTest, MenuKeys) {
  struct Case {
    const char* keys;
    int menus;  // times the menu was drawn
  } cases[] = {
      {"E", 1}, {"e", 1}, {"3x0\x1b E", 1}, {"1xE", 2}, {"2x1 e", 3},
  };
  for (const auto& c : cases) {
    Book book;
    auto before = book.Snapshot();
    EXPECT_EQ(book.Run(c.keys), 0) << c.keys;
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.keys;
    EXPECT_EQ(Count(book.Output(), "1. FIRST SPLIT FOR THE YEAR"), c.menus) << c.keys;
    EXPECT_EQ(Count(book.Output(), "ENTER YOUR CHOICE:"), c.menus) << c.keys;
    EXPECT_EQ(book.Snapshot(), before) << c.keys;
    EXPECT_TRUE(MatchesGolden(book.fake.console.ScreenText(), "loading.txt")) << c.keys;
  }
}

TEST(SplitTest, OnlyATwoCharacterYearConfirmedWithCapitalYIsTaken) {
  Book book;
  EXPECT_EQ(book.Run("1\r"
                     "8\r"
                     "877\r"
                     "\r"
                     "86\ry\r"
                     "86\rYES\r"
                     "87\r\r"
                     "87\rY\r"
                     "N\r\r"),
            0);
  // The answers 8, 877 and an empty line fail at the year and never reach the confirmation. The
  // four two-character years do, and y, YES and an empty line each lead back to the year, so there
  // are 3 + 4 = 7 year prompts and 4 confirmations.
  EXPECT_EQ(Count(book.Output(), "ENTER YEAR TO CLEAR TO OLD CHECKS (nn)? "), 7);
  EXPECT_EQ(Count(book.Output(), "IS THE YEAR OKAY? "), 4);
  EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister()) << "1987 was split";
}

// Renaming the catalogue entry leaves CHOME without an EOF record to find. Unlike the refusals
// tested next, this one ends the program without starting CHECKS.
TEST(SplitTest, CheckFileNotInTheCatalogueStopsTheProgram) {
  Book book;
  EofRecord eof(book.Record(kEofRecord));
  eof.set_name("LHOME");
  book.SetRecord(kEofRecord, eof.bytes());
  auto before = book.Snapshot();
  EXPECT_EQ(book.Run(SplitKeys('1')), 1);
  EXPECT_TRUE(book.Shown("CHOME was not found!\r\nThere is something seriously wrong. Abort!\r\n"));
  EXPECT_FALSE(book.Shown("ENTER YEAR"));
  EXPECT_EQ(book.Snapshot(), before);
  EXPECT_TRUE(book.Started().empty());
}

// These checks come before the year is asked for, so the remaining keys of a full split go to
// other prompts or stay unread. Each refusal must leave all files alone, wait for Enter, return 1
// and still start CHECKS.
TEST(SplitTest, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(Book&)> set_up;
    const char* shown;
  } cases[] = {
      {"an old checks file of an earlier split",
       [](Book& b) { b.fake.files.SetContents(kOld, std::string(3 * 85, 'x')); },
       "D:OHOME.TXT ALREADY HOLDS 3 RECORDS OF AN EARLIER SPLIT.\r\n"
       "MOVE IT TO ANOTHER DISK, OR PUT ANOTHER DISK IN DRIVE D:, AND SPLIT AGAIN.\r\n"},
      {"an earlier split's old checks file that shares records with the register",
       [](Book& b) {
         b.fake.files.SetContents(
             kOld, Join({b.records[0], b.records[1], Entry("C ", "099", "020186", 5, "X ")}));
       },
       "D:OHOME.TXT ALREADY HOLDS 3 RECORDS OF AN EARLIER SPLIT.\r\n"},
      {"an old checks drive that is no letter",
       [](Book& b) { b.SetDrive(DriveRecord::kOldChecks, '1'); },
       "THE OLD CHECKS DRIVE IN HELP.DAT (RECORD 6) IS \"1\", NOT A LETTER A TO Z.\r\n"
       "SET THE ACCOUNT'S DRIVES WITH KELBRIN, THEN SPLIT AGAIN.\r\n"},
      {"an old checks drive that is a control character",
       [](Book& b) { b.SetDrive(DriveRecord::kOldChecks, '\x07'); },
       "THE OLD CHECKS DRIVE IN HELP.DAT (RECORD 6) IS THE CODE 7, NOT A LETTER A TO Z.\r\n"},
      {"a checkbook drive that is no letter",
       [](Book& b) { b.SetDrive(DriveRecord::kCheckbook, ' '); },
       "THE CHECKBOOK DRIVE IN HELP.DAT (RECORD 6) IS \" \", NOT A LETTER A TO Z.\r\n"
       "SET THE ACCOUNT'S DRIVES WITH KELBRIN, THEN SPLIT AGAIN.\r\n"
       "NOTHING WAS CHANGED: THE CHECK FILE AND HELP.DAT ARE AS THEY WERE.\r\n"},
      {"end-of-file pointer 1", [](Book& b) { b.SetEofPointer(1); },
       "THE CHECK FILE B:CHOME.TXT HAS NO BALANCE-FORWARD ENTRY (RECORD 2):\r\n"
       "ITS END-OF-FILE POINTER IS 1 AND IT HOLDS 8 RECORDS.\r\n"},
      {"negative end-of-file pointer", [](Book& b) { b.SetEofPointer(-3); },
       "ITS END-OF-FILE POINTER IS -3 AND IT HOLDS 8 RECORDS.\r\n"},
      {"a register of one record",
       [](Book& b) { b.fake.files.SetContents(kCheck, b.records[0] + "short"); },
       "ITS END-OF-FILE POINTER IS 8 AND IT HOLDS 1 RECORD.\r\n"},
      {"no check file", [](Book& b) { EXPECT_TRUE(b.fake.files.Delete(kCheck).ok()); },
       "B:CHOME.TXT does not exist"},
      {"no third drive", [](Book& b) { b.fake.files.MapDrive('D', "/data/none"); },
       "cannot use drive D: (/data/none)"},
  };
  for (const auto& c : cases) {
    Book book;
    c.set_up(book);
    auto before = book.Snapshot();
    EXPECT_EQ(book.Run(SplitKeys('1')), 1) << c.what;
    EXPECT_TRUE(book.Shown(c.shown)) << c.what << "\n" << book.Output();
    // The text starts in mid-sentence because its beginning varies: it names B:CHOME.TXT, or says
    // THE CHECK FILE when the checkbook drive is no letter.
    EXPECT_TRUE(book.Shown(
        " AND HELP.DAT ARE AS THEY WERE.\r\n\r\n<ENTER> TO RETURN TO THE MENU PROGRAM. _"))
        << c.what;
    EXPECT_FALSE(book.Shown("ENTER YEAR")) << c.what;
    EXPECT_EQ(book.Snapshot(), before) << c.what;
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
}

// An old checks file whose every record is still in the register, byte for
// byte, is what a split cut off before its rename left (whole or in part,
// of either kind): it is said so, and Y removes it and the split goes on.
TEST(SplitTest, AnInterruptedSplitsOldChecksFileMayBeRemoved) {
  // Serves only as a source of records. Every Book builds the same eight, so these references
  // match what each case's own book holds.
  Book probe;
  const auto& r = probe.records;
  struct Case {
    const char* what;
    std::vector<std::string> left;
    const char* count;
  } cases[] = {
      {"a whole first split", {r[0], r[1], r[2], r[5], r[6]}, "5 RECORDS"},
      {"a first split cut off early", {r[0], r[1]}, "2 RECORDS"},
      {"a secondary split", {r[2], r[5], r[6]}, "3 RECORDS"},
      {"a secondary split cut off after one entry", {r[2]}, "1 RECORD"},
  };
  for (const Case& c : cases) {
    Book book;
    book.fake.files.SetContents(kOld, Join(c.left));
    std::string help = book.Help();
    // The Y right after the disk warning answers the question about the leftover file; the rest
    // are the usual keys. The run is a first split even where the leftover came from a secondary
    // one, since the file is judged by its records and not by the kind of split now chosen.
    EXPECT_EQ(book.Run("1\rY\r87\rY\rN\r\r"), 0) << c.what;
    EXPECT_TRUE(book.Shown(std::string("D:OHOME.TXT HOLDS ") + c.count +
                           ", EACH OF THEM STILL IN B:CHOME.TXT:\r\n"
                           "IT IS WHAT AN INTERRUPTED SPLIT LEFT, NOT AN EARLIER SPLIT.\r\n"
                           "REMOVE IT AND GO ON WITH THE SPLIT? "))
        << c.what << "\n"
        << book.Output();
    EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister()) << c.what;
    EXPECT_EQ(book.fake.files.Contents(kFiled), Join({r[0], r[1], r[2], r[5], r[6]})) << c.what;
    EXPECT_EQ(book.Help(), Book::Released(help, 5)) << c.what;
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
}

// The archive of past years: a first split files its old checks file in
// the year's folder; a secondary split of an archived year adds to that file
// (Enter or Y) or writes where it always did (N); a second first split of a
// year is refused; an earlier year's old checks file left unfiled is filed
// (Y) and the split goes on.
TEST(SplitTest, TheArchiveOfPastYears) {
  Book probe;
  const auto& r = probe.records;
  // Entry 090 is dated in 1987 but is not in the register, so a year's file that contains it is
  // more than a leftover. It also shows that appending keeps the records already there and puts
  // new ones after them.
  const std::string earlier = Entry("C ", "090", "010187", 9, "X ");
  // Header and balance forward at the front mark this as a first split's file, which can be filed
  // as a whole. A later case stores a lone 1986 entry instead, which is taken for a secondary
  // split and appended to the year's existing file.
  const std::string of_1986 = Join({r[0], r[1], Entry("C ", "099", "020186", 5, "X ")});
  struct Case {
    const char* what;
    std::map<std::string, std::string> before;  // besides the register
    const char* keys;
    int status;
    // Lists only the files a case cares about. An empty optional demands that the file be absent,
    // which is not the same as a file with no bytes.
    std::map<std::string, std::optional<std::string>> after;  // none: no such file
    const char* shown;
    // False only for the year 8X: no entry carries it, so the register must come out as it was,
    // and with no folder for such a year the old checks file stays under its plain name.
    bool moves = true;  // the year's entries leave the register
  } cases[] = {
      {"a secondary split appends to the year's file on Enter",
       {{kFiled, Join({r[0], r[1], earlier})}},
       "2\r87\rY\r\rN\r\r",
       0,
       {{kFiled, Join({r[0], r[1], earlier, r[2], r[5], r[6]})}, {kOld, std::nullopt}},
       "APPEND THE ENTRIES TO D:1987/OHOME.TXT (Y/N, ENTER FOR Y)? \r\n"},
      {"a secondary split appends to the year's file on Y",
       {{kFiled, Join({r[0], r[1], earlier})}},
       "2\r87\rY\rY\rN\r\r",
       0,
       {{kFiled, Join({r[0], r[1], earlier, r[2], r[5], r[6]})}, {kOld, std::nullopt}},
       "THE ENTRIES ARE APPENDED TO D:1987/OHOME.TXT.\r\n"},
      {"a secondary split answered N writes the entries where they always went",
       {{kFiled, Join({r[0], r[1], earlier})}},
       "2\r87\rY\rN\rN\r\r",
       0,
       {{kFiled, Join({r[0], r[1], earlier})}, {kOld, Join({r[2], r[5], r[6]})}},
       "THE ACCOUNT HAS BEEN SPLIT"},
      {"a second first split of a year is refused",
       {{kFiled, Join({r[0], r[1], earlier})}},
       "1\r87\rY\r\r",
       1,
       {{kFiled, Join({r[0], r[1], earlier})}, {kOld, std::nullopt}},
       "D:1987/OHOME.TXT ALREADY HOLDS 3 RECORDS OF AN EARLIER FIRST SPLIT OF THE YEAR.\r\n"
       "A SECONDARY SPLIT (2) ADDS THE YEAR'S ENTRIES TO IT.\r\n"
       "NOTHING WAS CHANGED: B:CHOME.TXT AND HELP.DAT ARE AS THEY WERE.\r\n"},
      {"an earlier year's old checks file is filed on Y",
       {{kOld, of_1986}},
       "1\rY\r87\rY\rN\r\r",
       0,
       {{"D:1986/OHOME.TXT", of_1986},
        {kFiled, Join({r[0], r[1], r[2], r[5], r[6]})},
        {kOld, std::nullopt}},
       "D:OHOME.TXT ALREADY HOLDS 3 RECORDS OF AN EARLIER SPLIT.\r\n"
       "IT IS THE OLD CHECKS FILE OF 1986, NOT YET IN THE ARCHIVE AS D:1986/OHOME.TXT.\r\n"
       "FILE IT THERE AND GO ON WITH THE SPLIT? Y\r\n"
       "D:OHOME.TXT IS FILED AS D:1986/OHOME.TXT.\r\n"},
      {"an earlier secondary split's entries are appended to their year's file on Y",
       {{kOld, Entry("C ", "098", "030186", 4, "X ")}, {"D:1986/OHOME.TXT", of_1986}},
       "1\rY\r87\rY\rN\r\r",
       0,
       {{"D:1986/OHOME.TXT", of_1986 + Entry("C ", "098", "030186", 4, "X ")},
        {kFiled, Join({r[0], r[1], r[2], r[5], r[6]})},
        {kOld, std::nullopt}},
       "IT IS A SECONDARY SPLIT OF 1986, NOT YET APPENDED TO D:1986/OHOME.TXT.\r\n"},
      {"a year that is no two digits has no folder",
       {},
       "1\r8X\rY\rN\r\r",
       0,
       {{kOld, Join({r[0], r[1]})}, {kFiled, std::nullopt}},
       "THE ACCOUNT HAS BEEN SPLIT",
       false},
  };
  for (const Case& c : cases) {
    Book book;
    for (const auto& [name, bytes] : c.before) book.fake.files.SetContents(name, bytes);
    auto before = book.Snapshot();
    EXPECT_EQ(book.Run(c.keys), c.status) << c.what;
    EXPECT_TRUE(book.Shown(c.shown)) << c.what << "\n" << book.Output();
    for (const auto& [name, bytes] : c.after) {
      EXPECT_EQ(book.fake.files.Has(name), bytes.has_value()) << c.what << ": " << name;
      if (bytes) {
        EXPECT_EQ(book.fake.files.Contents(name), *bytes) << c.what << ": " << name;
      }
    }
    // A refused case is compared through the whole snapshot, which also shows that no folder file
    // was begun. A completed one has its register checked here and its other files through
    // `after`.
    if (c.status == 0) {
      EXPECT_EQ(book.fake.files.Contents(kCheck),
                c.moves ? book.SplitRegister() : Join(book.records))
          << c.what;
    } else {
      EXPECT_EQ(book.Snapshot(), before) << c.what;
    }
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
}

// Only a single capital Y removes the file. The leftover used is the shortest a first split can
// leave with its two opening records, and the last Enter in the keys leaves the failure screen.
TEST(SplitTest, AnyAnswerButYKeepsTheLeftoverOldChecksFile) {
  for (const char* answer : {"N", "y", "", "YES"}) {
    Book book;
    book.fake.files.SetContents(kOld, Join({book.records[0], book.records[1]}));
    auto before = book.Snapshot();
    EXPECT_EQ(book.Run(std::string("1\r") + answer + "\r\r"), 1) << answer;
    EXPECT_EQ(book.Snapshot(), before) << answer;
    EXPECT_TRUE(
        book.Shown("D:OHOME.TXT WAS KEPT.\r\n"
                   "NOTHING WAS CHANGED: B:CHOME.TXT AND HELP.DAT ARE AS THEY WERE.\r\n"))
        << answer;
    EXPECT_FALSE(book.Shown("ENTER YEAR")) << answer;
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << answer;
  }
}

// The smaller of the pointer and the number of whole records decides what is in use. The three
// extra entries are dated 1987 and marked X, so if they were read they would move and the filed
// copy would have eight records instead of five.
TEST(SplitTest, EndOfFilePointerAndFileLengthDisagree) {
  struct Case {
    const char* what;
    int eof_pointer;
    int tail;  // records past the eighth
  } cases[] = {
      {"pointer beyond the file", 50, 0},
      {"pointer at the largest record number", 32767, 0},
      {"records past the pointer are not in use", 8, 3},
  };
  for (const auto& c : cases) {
    Book book;
    std::vector<std::string> rs = book.records;
    for (int i = 0; i < c.tail; ++i) rs.push_back(Entry("C ", "999", "010187", 1, "X "));
    book.SetRegister(rs, c.eof_pointer);
    std::string help = book.Help();
    EXPECT_EQ(book.Run(SplitKeys('1')), 0) << c.what;
    EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister()) << c.what;
    EXPECT_EQ(book.fake.files.Contents(kFiled).size(), 5u * 85) << c.what;
    EXPECT_EQ(book.Help(), Book::Released(help, 5)) << c.what;
  }
}

// The work file of 20 records is longer than the new register of five, so writing over it without
// clearing it first would leave 15 old records at the end. An old checks file without a whole
// record counts as free and is replaced without a question.
TEST(SplitTest, FilesLeftBehindAreNotMixedIn) {
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a longer work file of an interrupted split", kWork, std::string(20 * 85, 'w')},
      {"an empty old checks file", kOld, ""},
      {"an old checks file shorter than a record", kOld, "junk"},
  };
  for (const auto& c : cases) {
    Book book;
    book.fake.files.SetContents(c.name, c.bytes);
    EXPECT_EQ(book.Run(SplitKeys('2')), 0) << c.what;
    EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister()) << c.what;
    const auto& r = book.records;
    EXPECT_EQ(book.fake.files.Contents(kOld), Join({r[2], r[5], r[6]})) << c.what;
    EXPECT_FALSE(book.fake.files.Has(kWork)) << c.what;
  }
}

// Fails the deletion of one file, as a write-protected disk would.
class UndeletableFiles : public FaultyFiles {
 public:
  UndeletableFiles(Files& base, std::string name) : FaultyFiles(base), name_(std::move(name)) {}
  Status Delete(std::string_view name) override {
    // Only a file that is there refuses to go. Deleting the name while no such file exists takes
    // its normal course, so a run can get as far as creating the file that later cannot be
    // removed.
    bool exists = false;
    if (name == name_ && FaultyFiles::Exists(name, &exists).ok() && exists)
      return Status::IOError("deleting " + name_ + ": the disk is write-protected");
    return FaultyFiles::Delete(name);
  }

 private:
  std::string name_;
};

TEST(SplitTest, AFailedWriteLeavesTheRegisterAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Book&, UndeletableFiles&)> fault;
    std::vector<std::string> shown;
    // Names both the file whose deletion fails and the only one of the two begun files that may
    // remain at the end.
    const char* left = "";  // the file that could not be removed
  } cases[] = {
      {"the old checks file cannot be opened",
       [](Book&, UndeletableFiles& f) { f.FailOpen(kOld); },
       {"cannot use D:OHOME.TXT: no such file or directory"}},
      {"the disk is full while the old checks file is written",
       [](Book&, UndeletableFiles& f) { f.FailWriteOfRecord(kOld, 3); },
       {"writing D:OHOME.TXT: the disk is full",
        "THE OLD CHECKS FILE D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the old checks file does not reach the disk",
       [](Book&, UndeletableFiles& f) { f.FailFlush(kOld); },
       {"D:OHOME.TXT", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the new register does not reach the disk",
       [](Book&, UndeletableFiles& f) { f.FailFlush(kWork); },
       {"B:NHOME.TXT", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the work file cannot be opened",
       [](Book&, UndeletableFiles& f) { f.FailOpen(kWork); },
       {"cannot use B:NHOME.TXT", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the disk is full while the work file is written",
       [](Book&, UndeletableFiles& f) { f.FailWriteOfRecord(kWork, 4); },
       {"writing B:NHOME.TXT: the disk is full", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the disk has room for three records more",
       [](Book& b, UndeletableFiles&) {
         // The split needs ten new records, five for the old checks file and five for the work
         // file, while the old register is still in place. Room for three makes it fail on the
         // way.
         size_t used = b.Help().size() + b.fake.files.Contents(kCheck).size();
         b.fake.files.SetCapacity(used + 3 * 85);
       },
       {"the disk is full", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the rename fails",
       [](Book&, UndeletableFiles& f) { f.FailReplace(); },
       {"renaming B:NHOME.TXT: I/O error", "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."}},
      {"the rename fails and the old checks file cannot be removed",
       [](Book&, UndeletableFiles& f) { f.FailReplace(); },
       {"THE OLD CHECKS FILE D:OHOME.TXT COULD NOT BE REMOVED:\r\n"
        "deleting D:OHOME.TXT: the disk is write-protected\r\n"
        "DELETE IT BEFORE YOU SPLIT AGAIN.\r\n"},
       kOld},
      {"the rename fails and the work file cannot be removed",
       [](Book&, UndeletableFiles& f) { f.FailReplace(); },
       {"THE SPLIT WORK FILE B:NHOME.TXT COULD NOT BE REMOVED:\r\n"
        "deleting B:NHOME.TXT: the disk is write-protected\r\n",
        "D:OHOME.TXT BEGUN BY THIS SPLIT WAS REMOVED."},
       kWork},
  };
  for (const auto& c : cases) {
    Book book;
    UndeletableFiles files(book.fake.files, c.left);
    c.fault(book, files);
    Platform platform = book.fake.WithFiles(files);
    std::string help = book.Help();
    EXPECT_EQ(book.Run(SplitKeys('1'), platform), 1) << c.what;
    // The results are read from the files beneath the faulty layer, so the faults cannot disturb
    // the comparison.
    EXPECT_EQ(book.fake.files.Contents(kCheck), Join(book.records)) << c.what;
    EXPECT_EQ(book.Help(), help) << c.what;
    EXPECT_EQ(book.fake.files.Has(kWork), c.left == std::string(kWork)) << c.what;
    EXPECT_EQ(book.fake.files.Has(kOld), c.left == std::string(kOld)) << c.what;
    for (const auto& line : c.shown) EXPECT_TRUE(book.Shown(line)) << c.what << ": " << line;
    EXPECT_TRUE(book.Shown("NOTHING WAS CHANGED: B:CHOME.TXT AND HELP.DAT ARE AS THEY WERE."))
        << c.what;
    EXPECT_FALSE(book.Shown("THE ACCOUNT HAS BEEN SPLIT")) << c.what;
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
}

// The widest column the output reaches on an 80-column screen, ANSI
// sequences and backspaces followed.
int WidestColumn(const std::string& out) {
  int column = 0, widest = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      // Finds the letter that ends the sequence by skipping digits and semicolons. H and f set the
      // column from the number after the semicolon, counted from 1, so "5;10H" gives column 9 here
      // and a character printed next makes the widest 10. Without a semicolon the column is 0, and
      // other sequences leave it alone. A sequence cut off by the end of the text stops the scan.
      size_t end = out.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) break;
      if (out[end] == 'H' || out[end] == 'f') {
        size_t semi = out.find(';', i + 2);
        column = semi < end ? std::stoi(out.substr(semi + 1, end - semi - 1)) - 1 : 0;
      }
      // Leaves the index on the closing letter; the loop's own increment then steps over it, so it
      // is not counted as printed.
      i = end;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\b') {
      // Held at 0, as a backspace in the first column does not go to the line above.
      column = std::max(column - 1, 0);
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
      widest = std::max(widest, ++column);
    }
  }
  return widest;
}

// Every line SPLIT writes fits the screen, whatever the length of the
// folders its messages name.
TEST(SplitTest, FailureLinesFitEightyColumnsWithLongPaths) {
  // The run of 150 characters has no blank and is longer than a line, so breaking at blanks alone
  // cannot make it fit. The blank inside the path tests the other way of breaking.
  const std::string long_dir =
      "/data/" + std::string(150, 'x') + "/with a blank/" + std::string(90, 'y');
  struct Case {
    const char* what;
    std::function<void(Book&, FaultyFiles&)> set_up;
    const char* shown;  // a piece of the message, within one line
  } cases[] = {
      {"no third drive", [&](Book& b, FaultyFiles&) { b.fake.files.MapDrive('D', long_dir); },
       "cannot use drive D:"},
      {"no check file",
       [&](Book& b, FaultyFiles&) {
         b.fake.files.AddDirectory(long_dir);
         b.fake.files.MapDrive('B', long_dir);
       },
       "B:CHOME.TXT does not exist"},
      {"the old checks file cannot be written",
       [&](Book& b, FaultyFiles& f) {
         b.fake.files.AddDirectory(long_dir);
         b.fake.files.MapDrive('D', long_dir);
         f.FailWriteOfRecord(kOld, 2);
       },
       "BEGUN BY THIS SPLIT WAS REMOVED."},
  };
  for (const Case& c : cases) {
    Book book;
    FaultyFiles files(book.fake.files);
    c.set_up(book, files);
    Platform platform = book.fake.WithFiles(files);
    EXPECT_EQ(book.Run(SplitKeys('1'), platform), 1) << c.what;
    EXPECT_TRUE(book.Shown(c.shown)) << c.what << "\n" << book.Output();
    EXPECT_TRUE(book.Shown("NOTHING WAS CHANGED")) << c.what;
    // The limit is 79 and not 80, so a line that fills the last column fails too.
    EXPECT_LE(WidestColumn(book.Output()), 79) << c.what << "\n" << book.Output();
  }
}

// Files that keep a journal of what reaches the disk: directory flushes,
// renames, and the writes and flushes of HELP.DAT.
class Journal : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Events are noted before the call is passed on, so an operation that then fails is in the list
  // as well.
  std::vector<std::string> events;
  std::string fail_directory;  // FlushDirectory of this name fails

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    CHECKBOOK_RETURN_IF_ERROR(ForwardingFiles::Open(name, record_length, mode, file));
    // Wraps HELP.DAT only after the file below was opened without error. The wrapper points to
    // `events`, so this object must outlive the files it has opened.
    if (name == "HELP.DAT") *file = std::make_unique<Logged>(std::move(*file), &events);
    return Status::Ok();
  }
  Status FlushDirectory(std::string_view name) override {
    // The book's journal keeps its own order, tested with it.
    if (name != kJournalFile) events.push_back("flush directory of " + std::string(name));
    if (name == fail_directory) return Status::IOError("writing the directory: I/O error");
    return ForwardingFiles::FlushDirectory(name);
  }
  Status Replace(std::string_view from, std::string_view to) override {
    events.push_back("rename " + std::string(from) + " to " + std::string(to));
    return ForwardingFiles::Replace(from, to);
  }

 private:
  class Logged : public ForwardingRecordFile {
   public:
    Logged(std::unique_ptr<RecordFile> f, std::vector<std::string>* events)
        : ForwardingRecordFile(std::move(f)), events_(events) {}
    Status WriteRange(int first, std::string_view bytes) override {
      events_->push_back("write HELP.DAT");
      return ForwardingRecordFile::WriteRange(first, bytes);
    }
    Status Flush() override {
      events_->push_back("flush HELP.DAT");
      return ForwardingRecordFile::Flush();
    }

   private:
    std::vector<std::string>* events_;
  };
};

// A power cut at any moment keeps either the old register or the new one
// with the moved entries in the old checks file: that file's directory entry
// reaches the disk before the rename, and the pointer is flushed after it
// (then the change's end pushes every file it touched once more).
TEST(SplitTest, WhatReachesTheDiskComesInOrder) {
  Book book;
  Journal files(book.fake.files);
  Platform platform = book.fake.WithFiles(files);
  EXPECT_EQ(book.Run(SplitKeys('1'), platform), 0);
  // Stops the test before the next line would step past the end of a shorter list. Only the first
  // four events are compared, because the order up to the flushed pointer is what counts and more
  // flushes may follow.
  ASSERT_GE(files.events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(files.events.begin(), files.events.begin() + 4),
            (std::vector<std::string>{"flush directory of D:OHOME.TXT",
                                      "rename B:NHOME.TXT to B:CHOME.TXT", "write HELP.DAT",
                                      "flush HELP.DAT"}));
  EXPECT_EQ(book.fake.files.Contents(kCheck), book.SplitRegister());
}

TEST(SplitTest, AFailedDirectoryFlushLeavesTheRegisterAsItWas) {
  Book book;
  Journal files(book.fake.files);
  files.fail_directory = kOld;
  Platform platform = book.fake.WithFiles(files);
  std::string help = book.Help();
  EXPECT_EQ(book.Run(SplitKeys('1'), platform), 1);
  ASSERT_FALSE(files.events.empty());
  EXPECT_EQ(files.events.front(), "flush directory of D:OHOME.TXT");
  for (const std::string& e : files.events) {
    // True for names that begin with "flush". A rename or a write of HELP.DAT in the list would
    // mean that the split went on after its old checks file was not yet sure to be on the disk.
    EXPECT_EQ(e.rfind("flush", 0), 0u)
        << e << ": more than the flush that failed and the rollback's";
  }
  EXPECT_EQ(book.fake.files.Contents(kCheck), Join(book.records));
  EXPECT_EQ(book.Help(), help);
  EXPECT_FALSE(book.fake.files.Has(kOld));
  EXPECT_FALSE(book.fake.files.Has(kWork));
  EXPECT_TRUE(
      book.Shown("writing the directory: I/O error\r\n"
                 "NOTHING WAS CHANGED: B:CHOME.TXT AND HELP.DAT ARE AS THEY WERE.\r\n"))
      << book.Output();
}

TEST(SplitTest, FailureScreen) {
  Book book;
  FaultyFiles files(book.fake.files);
  files.FailWriteOfRecord(kWork, 4);
  Platform platform = book.fake.WithFiles(files);
  // The status is 0 although the split failed, because the input ends at the key wait. With the
  // last Enter typed, the same kind of failure gives 1.
  EXPECT_EQ(book.Run("1\r87\rY\rN\r", platform), 0);  // input ends at the key wait
  EXPECT_TRUE(MatchesGolden(book.fake.console.ScreenText(), "failure.txt"));
  EXPECT_EQ(book.fake.files.Contents(kCheck), Join(book.records));
}

// After the register was replaced, a HELP.DAT that cannot take the new
// pointer is said, and the split is taken back whole.
TEST(SplitTest, HelpFileThatCannotBeUpdatedAfterTheSplitTakesItBack) {
  struct Case {
    const char* what;
    std::function<void(FaultyFiles&)> fault;
    std::string said;
  } cases[] = {
      {"HELP.DAT cannot be opened for writing",
       [](FaultyFiles& f) { f.FailOpenForWriting("HELP.DAT"); },
       "opening HELP.DAT: permission denied\r\n"},
      {"the write fails", [](FaultyFiles& f) { f.FailWriteOfRecord("HELP.DAT", 1); },
       "writing HELP.DAT: the disk is full\r\n"},
      {"the write is torn", [](FaultyFiles& f) { f.TearWriteOfRecord("HELP.DAT", 1); },
       "writing HELP.DAT: the disk is full\r\n"},
  };
  for (const Case& c : cases) {
    Book book;
    FaultyFiles files(book.fake.files);
    c.fault(files);
    Platform platform = book.fake.WithFiles(files);
    const std::string help = book.Help();
    EXPECT_EQ(book.Run(SplitKeys('1'), platform), 1) << c.what;
    // The split is one change: a HELP.DAT that cannot take the new pointer
    // takes the split back with it.
    EXPECT_EQ(book.fake.files.Contents(kCheck), Join(book.records)) << c.what;
    EXPECT_FALSE(book.fake.files.Has(kOld)) << c.what;
    EXPECT_EQ(book.Help(), help) << c.what;
    EXPECT_TRUE(book.Shown("HELP.DAT COULD NOT BE UPDATED:\r\n" + c.said +
                           "NOTHING WAS CHANGED: B:CHOME.TXT AND HELP.DAT ARE AS THEY WERE.\r\n"))
        << c.what << "\n"
        << book.Output();
    EXPECT_EQ(book.Started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
}

// Here there is no book at all and no key is typed. The program must name HELP.DAT, return 1 and
// start nothing.
TEST(SplitTest, HelpFileMissingAtStart) {
  FakePlatform fake;
  EXPECT_EQ(split::Run(fake.platform), 1);
  EXPECT_NE(fake.console.output().find("HELP.DAT"), std::string::npos);
  EXPECT_TRUE(fake.starter.started().empty());
}

// The split is one change of the book: a full disk at any of its writes
// leaves the register, the old checks file and HELP.DAT as they were.
TEST(SplitTest, AFullDiskAtAnyWriteChangesNothing) {
  int total = 0;
  {
    Book book;
    // A first run lets every write through just to count them. All books are built alike, so the
    // nth write of this run is the nth write of the runs below.
    EveryWriteFiles counting(book.fake.files, [](int) { return Status::Ok(); });
    Platform platform = book.fake.WithFiles(counting);
    ASSERT_EQ(book.Run(SplitKeys('1'), platform), 0);
    total = counting.writes();
  }
  int refused = 0;
  for (int nth = 1; nth <= total; ++nth) {
    Book book;
    const FileSnapshot before = Snapshot(book.fake.files);
    EveryWriteFiles full(book.fake.files, [&](int n) {
      // Fails one write and lets the later ones through, so taking the split back can still write
      // what it needs.
      return n == nth ? Status::IOError("No space left on device") : Status::Ok();
    });
    Platform platform = book.fake.WithFiles(full);
    // Some writes may fail without failing the split, and those runs are passed over. The check
    // after the loop demands that more than half of them do fail it, or the loop could pass
    // without having compared anything.
    if (book.Run(SplitKeys('1'), platform) == 0) continue;
    ++refused;
    EXPECT_EQ(Snapshot(book.fake.files), before) << "write " << nth << " of " << total;
  }
  EXPECT_GT(refused, total / 2);
}

// Last year's changes can no longer be taken back one by one: the split
// clears the history, in its own change, and says so.
TEST(SplitTest, TheSplitClearsTheHistoryOfChanges) {
  Book book;
  // The full path is where drive B is mapped, beside the check file. The contents need not be a
  // real history, since the test looks only at whether the file is gone and whether the user is
  // told.
  book.fake.files.SetContents("/data/B/CHOME.UND", "UNDO");
  EXPECT_EQ(book.Run(SplitKeys('1')), 0);
  EXPECT_FALSE(book.fake.files.Has("/data/B/CHOME.UND"));
  EXPECT_TRUE(book.Shown("THE HISTORY OF CHANGES TO TAKE BACK IS CLEARED WITH THE YEAR."));
}

}  // namespace
}  // namespace checkbook::split
