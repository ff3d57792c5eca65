/*
 * Runs the rebuild program on an in-memory platform: keys are typed into a fake console, the
 * program runs until it ends by itself, and then the screen, the files and the started programs
 * are checked. The fixture holds one book with a small register and ledger, and several tests make
 * a fresh book for each case so that one run cannot affect the next. Where a complete rebuild is
 * checked, the expected files come from running the steps directly on a second book with the same
 * contents. Faults and observations come from file wrappers placed between the program and the
 * fake files.
 */
#include "rebuild/rebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "book/journal.h"
#include "book/rebuild/balances.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/index_builder.h"
#include "book/rebuild/ledger_chains.h"
#include "book/rebuild/rebuild_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/invariants_testing.h"
#include "foundation/rebuild_mark.h"

namespace checkbook::rebuild {
namespace {

// The numbers at the line ends are check-file record numbers, record 1 being the header. By the
// signs of AddEntry the account balance is 500 - 40 - 10 - 30 - 2.5 = 417.5, with the ghost's 70
// left out, and the reconcile balance over the two entries marked R is 500 - 40 = 460. The tests
// below rely on these sums, on the record count of 7 and on FOOD being in records 3 and 7, so a
// changed entry means changed expectations.
const std::vector<Entry> kRegister = {
    {"D ", "     ", "010187", 500, "BAL ", "R "},  // 2
    {"C ", "  101", "010287", 40, "FOOD", "R "},   // 3
    {"P ", "  555", "010387", 10, "PHON"},         // 4
    {"G ", "  200", "010587", 70, "AUTO"},         // 5
    {"W ", "     ", "123186", 30, "CASH"},         // 6
    {"C ", "   99", "010887", 2.5, "FOOD"},        // 7
};

// Ledger records 1 to 4, deliberately usable as a sorting check: AUTO is record 3 here but comes
// first in the index. CASH, used by register record 6, has no ledger record, so that entry belongs
// to no chain.
std::vector<std::string> Ledger() {
  return {LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("BAL ", "OPENING"),
          LedgerBytes("AUTO", "CAR", "C2"), LedgerBytes("PHON", "TELEPHONE")};
}

class RebuildTest : public testing::Test {
 protected:
  RebuildTest() {
    book_.SetCheckFile(kRegister);
    book_.SetLedgerFile(Ledger());
  }
  // The run returns 0 when the keys run out at a prompt, so no key for leaving has to be typed.
  // Files and console output stay in book_ between calls: a second run starts from the files the
  // first one left, and its output is appended.
  int RunWith(const std::string& keys) {
    book_.fake.console.Type(keys);
    return rebuild::Run(book_.fake.platform);
  }
  // Every file but HELP.DAT and the update stamp (what the files are, not
  // what they hold), by path.
  static std::map<std::string, std::string> AccountFiles(const FakeFiles& files) {
    std::map<std::string, std::string> out;
    for (const std::string& path : files.Paths()) {
      // The rebuild mark and the journal are not filtered out, so one left behind by a run shows
      // up as a difference.
      if (path.find("HELP.DAT") == std::string::npos && !path.ends_with(".UPS")) {
        out[path] = files.Contents(path);
      }
    }
    return out;
  }
  const std::string& Output() { return book_.fake.console.output(); }

  RebuildBook book_;
};

TEST_F(RebuildTest, MenuScreen) {
  EXPECT_EQ(RunWith(""), 0) << "input ended at the menu";
  EXPECT_TRUE(MatchesGolden(book_.Screen(), "menu.txt"));
  EXPECT_TRUE(book_.fake.starter.started().empty());
}

TEST_F(RebuildTest, MenuLinesCarryTheNamePlate) {
  // These are array indices, so 1, 2 and 3 are the menu lines numbered 2, 3 and 4. The plate
  // starts at offset 46 in each; in the last one the text takes 21 characters and the padding 25.
  for (int item : {1, 2, 3}) {
    EXPECT_EQ(std::string(kMenuLines[item]).substr(46), item == 2 ? "REBUILD" : "*******");
  }
  EXPECT_EQ(std::string(kMenuLines[3]), "4. RESET LEDGER INDEX" + std::string(25, ' ') + "*******");
}

TEST_F(RebuildTest, OtherKeysOnlyRedrawTheMenu) {
  RunWith("");
  const std::string once = Output();  // the menu, then the animation's first normal sequence
  const auto files = AccountFiles(book_.fake.files);
  const std::string help = book_.Contents("HELP.DAT");
  // The last key is a three-byte escape sequence that must count as one key. Read as three keys it
  // would draw the menu three more times instead of once.
  for (const char* key : {"0", "7", "9", "x", "\x01", " ", "\r", "\x1b", "\x1b[A"}) {
    RebuildBook book;
    book.fake.files.SetContents("HELP.DAT", help);
    for (const auto& [path, bytes] : files) book.fake.files.SetContents(path, bytes);
    book.fake.console.Type(key);
    EXPECT_EQ(rebuild::Run(book.fake.platform), 0);
    // Run sends kNormal after a key before it looks at the choice, hence the sequence between the
    // two menus. The second menu then meets the end of input.
    EXPECT_EQ(book.fake.console.output(), once + kNormal + once) << "key " << key;
    EXPECT_EQ(AccountFiles(book.fake.files), files) << "key " << key;
    EXPECT_EQ(book.Contents("HELP.DAT"), help) << "key " << key;
    EXPECT_TRUE(book.fake.starter.started().empty());
  }
}

TEST_F(RebuildTest, EReturnsToChecks) {
  for (const char* key : {"E", "e"}) {
    RebuildBook book;
    book.fake.console.Type(key);
    EXPECT_EQ(rebuild::Run(book.fake.platform), 0) << key;
    EXPECT_EQ(book.fake.starter.started(), std::vector<std::string>{"CHECKS"}) << key;
    EXPECT_TRUE(MatchesGolden(book.Screen(), "loading.txt"));
    const std::string& out = book.fake.console.output();
    // The tail is 19 spaces, 17 characters of text and the two of the line end, 38 in all.
    EXPECT_EQ(out.substr(out.size() - 38), std::string(19, ' ') + "LOADING MAIN MENU\r\n");
    EXPECT_NE(out.find(std::string(kNormal) + "\r\n\r\n\x1b[2J"), std::string::npos) << key;
  }
}

// Choice 5 leaves every file exactly as choices 4, 1, 2 and 3 run one after
// the other, and shows the menu only after the last.
TEST_F(RebuildTest, CompleteRebuildIsFourOneTwoThree) {
  RebuildBook separate;
  separate.SetCheckFile(kRegister);
  separate.SetLedgerFile(Ledger());
  {
    // Called directly, the steps run without the menu, the mark and the enclosing change that
    // RunChoice puts round them. The block ends the session before the files are compared.
    SessionFor session(separate.fake.platform);
    ASSERT_TRUE(BuildLedgerIndex(*session).ok());
    ASSERT_TRUE(BuildCheckIndices(*session).ok());
    ASSERT_TRUE(SetLedgerPointers(*session).ok());
    ASSERT_TRUE(CalculateBalances(*session).ok());
  }
  EXPECT_EQ(RunWith("5"), 0);
  EXPECT_EQ(AccountFiles(book_.fake.files), AccountFiles(separate.fake.files));
  EXPECT_EQ(book_.Contents("HELP.DAT"), separate.Contents("HELP.DAT"));
  // Spot checks against the layouts, so the comparison above is not empty.
  EXPECT_EQ(book_.Contents("LHOME.NDX").substr(6, 6), std::string("AUTO\x03\x00", 6));
  // FOOD is ledger record 1, the first 46 bytes, and its total is 40 + 2.5 = 42.5 from records 3
  // and 7. The index check above looks at index record 2, the six bytes from offset 6, where AUTO
  // sorts first and points to ledger record 3.
  EXPECT_EQ(LedgerRecord(book_.Contents("LHOME.TXT").substr(0, 46)).total(), Exactly(42.5));
  EXPECT_EQ(CheckHeader(book_.Contents("CHOME.TXT").substr(0, 85)).balance(), Exactly(417.5));
  EXPECT_EQ(CheckHeader(book_.Contents("CHOME.TXT").substr(0, 85)).reconcile_balance(),
            Exactly(460));
  size_t at = 0;
  for (const char* text : {"ENTER YOUR CHOICE:", "CREATING LINKS", "SETTING INTERNAL EOF POINTER",
                           "CHECK, GHOST, PHONE & DEPOSIT INDEX FILES CREATED",
                           "LEDGER POINTER INIT COMPLETE", "RECONCILE BALANCE:"}) {
    // Each search starts at the previous match, so the texts must come in this order and not
    // merely occur. Afterwards `at` stands at the last step's text, which the menu check below
    // uses.
    at = Output().find(text, at);
    ASSERT_NE(at, std::string::npos) << text;
  }
  const size_t first = Output().find("ENTER YOUR CHOICE:");
  EXPECT_GT(Output().find("ENTER YOUR CHOICE:", first + 1), at) << "the menu came back too soon";
  EXPECT_FALSE(book_.fake.files.Has("LIX.TXT"));
}

// What REGISTER and the demo book call: the complete rebuild without a
// screen leaves every file, HELP.DAT included, exactly as choice 5 does.
TEST_F(RebuildTest, QuietCompleteRebuildIsChoiceFive) {
  RebuildBook quiet;
  quiet.SetCheckFile(kRegister);
  quiet.SetLedgerFile(Ledger());
  QuietSession q(quiet.fake.files);
  ASSERT_TRUE(CompleteRebuild(q.session).ok());
  EXPECT_EQ(RunWith("5"), 0);
  EXPECT_EQ(AccountFiles(quiet.fake.files), AccountFiles(book_.fake.files));
  // HELP.DAT needs its own comparison because AccountFiles leaves it out.
  EXPECT_EQ(quiet.Contents("HELP.DAT"), book_.Contents("HELP.DAT"));
  EXPECT_EQ(quiet.fake.console.output(), "");
  EXPECT_EQ(CheckHeader(quiet.Contents("CHOME.TXT").substr(0, 85)).balance(), Exactly(417.5));
}

// Choice 5 leaves the book whole and says so in its update stamp, which
// names every file as it left it; the other choices leave none.
TEST_F(RebuildTest, CompleteRebuildStampsTheBook) {
  book_.SetCheckFile(kRegister);
  book_.SetLedgerFile(Ledger());
  // Choice 4 goes first, while the book has no stamp yet, so that a stamp found after it could
  // only be its own.
  EXPECT_EQ(RunWith("4"), 0);
  EXPECT_FALSE(book_.fake.files.Has("CHOME.UPS"));
  EXPECT_EQ(RunWith("5"), 0);
  const std::string stamp = book_.Contents("CHOME.UPS");
  EXPECT_EQ(stamp.substr(0, stamp.find('\n')), "CHECKBOOK UPDATE STAMP 1");
  for (const char* file : {"CHOME.TXT", "LHOME.TXT", "CHOME.NDX", "DHOME.NDX", "LHOME.NDX"}) {
    EXPECT_NE(stamp.find(file), std::string::npos) << file;
  }
}

TEST_F(RebuildTest, NoCurrentAccountEndsWithoutChecks) {
  struct Case {
    const char* key;
    const char* golden;
  } cases[] = {{"1", "no_account_1.txt"}, {"2", "no_account_2.txt"}};
  for (const Case& c : cases) {
    RebuildBook book;
    AccountRecord r3(book.HelpRecord(kAccountRecord));
    // With a blank account name the choice fails in a way the program cannot go on from, so Run
    // returns 1 at once, without the key wait of other failures and without starting CHECKS.
    r3.set_current_account("       ");
    book.SetHelpRecord(kAccountRecord, r3.bytes());
    const std::string help = book.Contents("HELP.DAT");
    book.fake.console.Type(c.key);
    EXPECT_EQ(rebuild::Run(book.fake.platform), 1) << c.key;
    EXPECT_TRUE(MatchesGolden(book.Screen(), c.golden));
    EXPECT_TRUE(book.fake.starter.started().empty());
    EXPECT_EQ(book.Contents("HELP.DAT"), help);
    EXPECT_EQ(book.fake.files.Paths().size(), 1u) << "nothing made beside HELP.DAT";
  }
}

TEST_F(RebuildTest, FailureStopsTheCompleteRebuildAndWaitsForAKey) {
  FaultyFiles files(book_.fake.files);
  // Record 1 of an index holds its own end-of-file pointer. The phone index belongs to the second
  // step of the complete rebuild, so the ledger index step has already run by then, while the
  // chains and balances are still to come.
  files.FailWriteOfRecord("A:PHOME.NDX", 1);
  Platform p = book_.fake.WithFiles(files);
  const std::string check = book_.Contents("CHOME.TXT");
  const std::string ledger = book_.Contents("LHOME.TXT");
  book_.fake.console.Type("5");
  EXPECT_EQ(rebuild::Run(p), 0) << "input ended at the key wait";
  EXPECT_TRUE(MatchesGolden(book_.Screen(), "complete_rebuild_failed.txt"));
  EXPECT_EQ(book_.Contents("CHOME.TXT"), check) << "choices 2 and 3 did not run";
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ledger);

  // The same fault strikes again: 5 fails, the space answers the key wait, and E is left for the
  // menu that is drawn next.
  book_.fake.console.Type("5 E");
  const size_t before = Output().size();
  EXPECT_EQ(rebuild::Run(p), 0);
  const std::string second = Output().substr(before);
  EXPECT_NE(second.find("PRESS ANY KEY FOR THE MENU" + std::string("\r\n\x1b[2J")),
            std::string::npos);
  EXPECT_EQ(book_.fake.starter.started(), std::vector<std::string>{"CHECKS"});
}

// A missing check file is not an empty register: the choices that work from
// it say so and change no byte of any file (the indices, the ledger pointers
// and totals, HELP.DAT), the complete rebuild not even the ledger index.
TEST_F(RebuildTest, AMissingCheckFileChangesNothing) {
  ASSERT_EQ(RunWith("5"), 0);  // a rebuilt book: indices, chains and totals set
  ASSERT_TRUE(book_.fake.files.Delete("CHOME.TXT").ok());
  const auto files = AccountFiles(book_.fake.files);
  const std::string help = book_.Contents("HELP.DAT");
  for (const char* key : {"1", "2", "3", "5"}) {
    // The console keeps the output of earlier runs. Without this starting point the message from
    // choice 1 would satisfy the search for every later choice.
    const size_t before = Output().size();
    EXPECT_EQ(RunWith(key), 0) << "input ended at the key wait, choice " << key;
    EXPECT_EQ(AccountFiles(book_.fake.files), files) << "choice " << key;
    EXPECT_EQ(book_.Contents("HELP.DAT"), help) << "choice " << key;
    EXPECT_FALSE(book_.fake.files.Has("CHOME.TXT")) << "choice " << key;
    for (const char* work : {"CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT", "LIX.TXT"}) {
      EXPECT_FALSE(book_.fake.files.Has(work)) << work << ", choice " << key;
    }
    EXPECT_NE(Output().find("The check file A:CHOME.TXT is missing.\r\n"
                            "Nothing was changed.\r\n",
                            before),
              std::string::npos)
        << "choice " << key << "\n"
        << book_.Screen();
  }
}

TEST_F(RebuildTest, KeyTypedHalfwayThroughTheAnimation) {
  // 84 characters wipe in normal video; the key comes in the reverse wipe.
  book_.fake.console.Idle(90);
  book_.fake.console.Type("6");
  EXPECT_EQ(rebuild::Run(book_.fake.platform), 0);
  // The bottom row wiped from the right in reverse for six characters, the
  // cursor back behind the prompt, then the normal sequence before the
  // operation clears the screen.
  const std::string title = " " + TitleRecord(book_.HelpRecord(3)).title();
  std::string wipe = kReverse;
  // Of the 90 characters, 84 belong to the normal wipe, which leaves six for the reverse one:
  // columns 28 down to 23. With the space put before the title, column col is title[col - 1], and
  // it is drawn 17 columns further right, so column 28 lands on 45.
  for (int col = 28; col > 22; --col) {
    wipe += CursorPosition(3, col + 17) + title[static_cast<size_t>(col - 1)];
  }
  const std::string expected = wipe + kRestoreCursor + kNormal + "\r\n\x1b[2JRESETTING";
  const size_t at = Output().find("RESETTING");
  // RESETTING has 9 letters, so the slice compared below ends with that word. The guard keeps its
  // start from going below zero, where the unsigned subtraction would wrap round.
  ASSERT_GE(at + 9, expected.size());
  EXPECT_EQ(Output().substr(at + 9 - expected.size(), expected.size()), expected);
  // The header and six entries make 7 records.
  EXPECT_EQ(book_.Eof(kCheckEofRecord), 7);
  EXPECT_EQ(book_.Eof(kLedgerEofRecord), 4);
}

TEST_F(RebuildTest, FilesOnTheirDrives) {
  RebuildBook book;
  DriveRecord r6(book.HelpRecord(kDriveRecord));
  // The check file goes to the checkbook drive B, while the ledger file and all indices go to the
  // index drive C. The sort work files follow neither setting and stay in /data, the default
  // drive.
  r6.set_drive(DriveRecord::kCheckbook, 'B');
  r6.set_drive(DriveRecord::kIndex, 'C');
  book.SetHelpRecord(kDriveRecord, r6.bytes());
  for (char d : {'B', 'C'}) {
    std::string dir = std::string("/data/") + d;
    book.fake.files.AddDirectory(dir);
    book.fake.files.MapDrive(d, dir);
  }
  book.fake.files.SetContents("/data/B/CHOME.TXT", RecognisableHeader() + Entries(kRegister));
  // The files are placed here as plain bytes, so the pointers in HELP.DAT are set by hand to
  // match: 7 check records, and 1 ledger record below.
  book.SetEof(kCheckEofRecord, 7);
  book.fake.files.SetContents("/data/C/LHOME.TXT", LedgerBytes("FOOD", "GROCERIES"));
  book.SetEof(kLedgerEofRecord, 1);
  book.fake.console.Type("5E");
  EXPECT_EQ(rebuild::Run(book.fake.platform), 0);
  for (const char* f : {"LHOME.NDX", "CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"}) {
    EXPECT_TRUE(book.fake.files.Has(std::string("/data/C/") + f)) << f;
    EXPECT_FALSE(book.fake.files.Has(std::string("/data/") + f)) << f;
  }
  // FOOD is in records 3 and 7, and the ledger pointer names the newest, 7.
  EXPECT_EQ(LedgerRecord(book.Contents("/data/C/LHOME.TXT")).ledger_pointer(), 7);
  EXPECT_EQ(CheckHeader(book.Contents("/data/B/CHOME.TXT").substr(0, 85)).balance(),
            Exactly(417.5));
  for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    // The list of created files is asked, not Has(), because the work files are deleted again
    // before the rebuild ends.
    EXPECT_TRUE(std::find(book.fake.files.created().begin(), book.fake.files.created().end(),
                          std::string("/data/") + work) != book.fake.files.created().end())
        << work << " on the default drive";
  }
}

// Account IX on `drives` (checkbook, index, old checks), with kRegister and
// two ledger accounts, not rebuilt.
TestBook AccountIx(const char* drives) {
  TestBook test_book;
  test_book.current_date = kToday;
  test_book.current_account = "IX";
  test_book.drives = drives;
  test_book.entries = std::vector<TestEntry>(kRegister.begin(), kRegister.end());
  test_book.accounts = {{"FOOD", "GROCERIES"}, {"BAL ", "OPENING"}};
  // Left unrebuilt so that a rebuild has something to change; the case that is not refused expects
  // the files to differ afterwards.
  test_book.rebuilt = false;
  return test_book;
}

// An account named IX keeps its check file and ledger file in CIX.TXT and
// LIX.TXT; on drives in the data folder those are the sort work files, which
// every rebuild writes over and deletes. REBUILD then offers no menu at all.
TEST_F(RebuildTest, AccountWhoseFilesAreTheWorkFilesGetsNoMenu) {
  // The first drive letter places CIX.TXT, the second LIX.TXT. "AAA" puts both among the work
  // files, "BAA" moves only the check file away so that LIX.TXT still collides, and "BBA" moves
  // both, after which the account can be rebuilt like any other. One shared name is enough for a
  // refusal.
  struct Case {
    const char* what;
    const char* drives;
    bool refused;
  } cases[] = {
      {"IX on the data folder", "AAA", true},
      {"IX's register on a folder of its own", "BAA", true},
      {"IX on a folder of its own", "BBA", false},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.files.AddDirectory("/data/B");
    fake.files.MapDrive('B', "/data/B");
    ASSERT_TRUE(AccountIx(c.drives).Write(fake.files).ok()) << c.what;
    const FileSnapshot before = Snapshot(fake.files);
    // In the refused cases 5 merely answers the key wait. In the other case 5 rebuilds and E
    // leaves the menu. Either way CHECKS is started, so the next checks hold for all cases.
    fake.console.Type("5E");
    EXPECT_EQ(rebuild::Run(fake.platform), 0) << c.what;
    EXPECT_EQ(fake.starter.started(), std::vector<std::string>{"CHECKS"}) << c.what;
    const std::string history = Screens(fake.console.output());
    if (c.refused) {
      EXPECT_EQ(Snapshot(fake.files), before) << c.what;
      EXPECT_EQ(history.find("ENTER YOUR CHOICE:"), std::string::npos) << c.what;
      EXPECT_NE(history.find("Account IX cannot be rebuilt"), std::string::npos) << history;
    } else {
      EXPECT_NE(Snapshot(fake.files), before) << c.what;
      // The balance is that of the full register although only two ledger accounts exist, since it
      // is summed over the entries whatever their ledger code.
      EXPECT_EQ(CheckHeader(fake.files.Contents("/data/B/CIX.TXT").substr(0, 85)).balance(),
                Exactly(417.5))
          << c.what;
      for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
        EXPECT_FALSE(fake.files.Has(std::string("/data/") + work)) << c.what << " " << work;
      }
    }
  }
  // The screen REBUILD shows instead of its menu.
  FakePlatform fake;
  ASSERT_TRUE(AccountIx("AAA").Write(fake.files).ok());
  EXPECT_EQ(rebuild::Run(fake.platform), 0) << "input ended at the key wait";
  EXPECT_TRUE(MatchesGolden(fake.console.ScreenText(), "work_files_refused.txt"));
}

// Files that note, for every write of a file of the book, whether the
// rebuild mark named the account at that moment. (The journal is written
// before the mark, which it may have to take back.)
class MarkWatch : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Opens the file through the wrapped files, then replaces the result with a Watched, so that its
  // later writes are checked. The mark file stays unwatched because its own first write
  // necessarily comes before it names the account.
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, file));
    // The update stamp is written once the rebuild is done: one lost costs
    // the next change a rebuild, never a wrong book.
    if (name != kRebuildMarkFile && name != kJournalFile && !name.ends_with(".UPS")) {
      *file = std::make_unique<Watched>(std::move(*file), *this, std::string(name));
    }
    return Status::Ok();
  }
  // The names of files written while the mark did not name exactly HOME, each once and followed by
  // a space; empty when there were none.
  std::string unmarked_;
  // Counts the watched writes, so that an empty unmarked_ cannot simply mean that nothing was
  // seen.
  int writes_ = 0;

 private:
  // Keeps a reference to its MarkWatch, which must therefore outlive every file opened through it.
  class Watched : public ForwardingRecordFile {
   public:
    Watched(std::unique_ptr<RecordFile> f, MarkWatch& watch, std::string name)
        : ForwardingRecordFile(std::move(f)), watch_(watch), name_(std::move(name)) {}
    // Reads the mark before passing the write on, so a mark that arrives with or after the write
    // does not count. The reading goes through base_ and so is not itself watched. The write is
    // forwarded in either case; a missing mark is only noted.
    Status WriteRange(int first, std::string_view bytes) override {
      std::vector<std::string> accounts;
      EXPECT_TRUE(ReadRebuildMark(watch_.base_, &accounts).ok());
      if (accounts != std::vector<std::string>{"HOME"} &&
          watch_.unmarked_.find(name_ + " ") == std::string::npos) {
        watch_.unmarked_ += name_ + " ";
      }
      ++watch_.writes_;
      return ForwardingRecordFile::WriteRange(first, bytes);
    }

   private:
    MarkWatch& watch_;
    std::string name_;
  };
};

TEST_F(RebuildTest, EveryChoiceWritesUnderTheMarkAndTakesItAway) {
  for (const char* keys : {"1", "2", "3", "4", "5", "6"}) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    book.SetLedgerFile(Ledger());
    MarkWatch files(book.fake.files);
    book.fake.console.Type(keys);
    Platform p = book.fake.WithFiles(files);
    EXPECT_EQ(rebuild::Run(p), 0) << keys;
    EXPECT_GT(files.writes_, 0) << keys;
    EXPECT_EQ(files.unmarked_, "") << "choice " << keys << " wrote these without the mark";
    EXPECT_FALSE(book.fake.files.Has(kRebuildMarkFile)) << "choice " << keys;
  }
}

// A mark that an earlier, cut-off run left: only a complete rebuild that
// finishes takes the account out of it; another account stays named.
TEST_F(RebuildTest, AMarkLeftBeforeStaysUntilACompleteRebuildFinishes) {
  // Each line of the mark is a name padded to seven characters. Taking an account out blanks its
  // line, and the file goes only when no name is left. So with CASH already marked, a run adds
  // HOME as a second line and leaves seven blanks there, while a lone HOME that is cleared takes
  // the file with it.
  struct Case {
    const char* mark;
    const char* keys;
    bool fail;         // the phone index cannot be written
    const char* left;  // "" no mark
  } cases[] = {
      {"HOME   \n", "1", false, "HOME   \n"},
      {"HOME   \n", "6", false, "HOME   \n"},
      {"HOME   \n", "5", true, "HOME   \n"},
      {"HOME   \n", "5", false, ""},
      {"CASH   \n", "5", false, "CASH   \n       \n"},
      {"CASH   \n", "1", false, "CASH   \n       \n"},
      {"CASH   \nHOME   \n", "5", false, "CASH   \n       \n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    book.SetLedgerFile(Ledger());
    book.fake.files.SetContents(kRebuildMarkFile, c.mark);
    FaultyFiles files(book.fake.files);
    if (c.fail) files.FailWriteOfRecord("A:PHOME.NDX", 1);
    book.fake.console.Type(c.keys);
    Platform p = book.fake.WithFiles(files);
    EXPECT_EQ(rebuild::Run(p), 0);
    const std::string what = std::string(c.mark) + " then " + c.keys;
    // The first character of `left` is zero only for the empty string, which stands for no mark
    // file at all.
    EXPECT_EQ(book.fake.files.Has(kRebuildMarkFile), *c.left != 0) << what;
    if (*c.left) {
      EXPECT_EQ(book.Contents(kRebuildMarkFile), c.left) << what;
    }
    EXPECT_NE(Screens(book.fake.console.output()).find("did not finish"), std::string::npos)
        << what << ": said at start-up";
  }
}

TEST_F(RebuildTest, WithoutItsMarkNoChoiceWrites) {
  for (const char* keys : {"1", "5", "6"}) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    book.SetLedgerFile(Ledger());
    const FileSnapshot before = Snapshot(book.fake.files);
    FaultyFiles files(book.fake.files);
    // The mark is written before the chosen step runs, so this failure must stop the choice with
    // every file as it was, including for choice 5, which journals the whole book beforehand.
    files.FailWriteOfRecord(kRebuildMarkFile, 1);
    book.fake.console.Type(keys);
    Platform p = book.fake.WithFiles(files);
    EXPECT_EQ(rebuild::Run(p), 0) << keys;
    EXPECT_EQ(Snapshot(book.fake.files), before) << keys;
    EXPECT_EQ(book.Screen(),
              "writing REBUILD.UNFINISHED: the disk is full\n"
              "Nothing was changed: REBUILD writes only with its mark in place.\n"
              "PRESS ANY KEY FOR THE MENU\n")
        << keys;
  }
}

TEST_F(RebuildTest, AMarkThatCannotBeRemovedIsSaid) {
  FaultyFiles files(book_.fake.files);
  // The mark is deleted after the step, so the step's own success text comes first and the report
  // follows it. Run still treats the outcome as a failure and waits for a key, otherwise the menu
  // would clear the report.
  files.FailDelete(kRebuildMarkFile);
  book_.fake.console.Type("6");
  Platform p = book_.fake.WithFiles(files);
  EXPECT_EQ(rebuild::Run(p), 0) << "input ended at the key wait";
  EXPECT_NE(book_.Screen().find("END OF FILES RESET\nThe rebuild mark REBUILD.UNFINISHED could "
                                "not be removed: "),
            std::string::npos)
      << book_.Screen();
  EXPECT_NE(book_.Screen().find("PRESS ANY KEY FOR THE MENU"), std::string::npos);
  EXPECT_EQ(book_.Eof(kCheckEofRecord), 7) << "the choice itself was done";
}

TEST_F(RebuildTest, MissingHelpFile) {
  // A bare platform has no files, so start-up fails and Run returns 1 before any menu. The missing
  // HELP.DAT must not be created along the way.
  FakePlatform fake;
  fake.console.Type("5");
  EXPECT_EQ(rebuild::Run(fake.platform), 1);
  EXPECT_NE(fake.console.ScreenText().find("HELP.DAT"), std::string::npos)
      << fake.console.ScreenText();
  EXPECT_TRUE(fake.files.Paths().empty());
}

// Whatever keys come, and wherever input ends, the run ends: no crash, no
// endless loop, and never a work file left behind.
TEST_F(RebuildTest, AnyKeysEndCleanly) {
  const std::string alphabet = "0123456789Ee \r\x1b[Ax";
  // A fixed seed makes each run number repeat the same keys, so a failure can be reproduced. The
  // standard fixes the output of mt19937, and the plain remainders below keep the keys the same
  // with every library.
  std::mt19937 rng(4);
  for (int run = 0; run < 150; ++run) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    book.SetLedgerFile(Ledger());
    // Every third run starts with an impossible check-file pointer: -1 for the even run numbers
    // such as 0 and 6, 32767 for the odd ones such as 3 and 9.
    if (run % 3 == 0) book.SetEof(kCheckEofRecord, run % 2 ? 32767 : -1);
    // Types 0 to 7 keys; about one in four comes after a pause, so that some arrive in the middle
    // of the animation.
    for (int i = static_cast<int>(rng() % 8); i > 0; --i) {
      if (rng() % 4 == 0) book.fake.console.Idle(static_cast<int>(rng() % 200));
      book.fake.console.Type(std::string(1, alphabet[rng() % alphabet.size()]));
    }
    int rc = rebuild::Run(book.fake.platform);
    // A choice that fails here may only lead to the key wait, where the end of input also gives 0;
    // a status of 1 would mean the catalogue had failed.
    EXPECT_TRUE(rc == 0) << run;
    for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
      EXPECT_FALSE(book.fake.files.Has(work)) << run << " " << work;
    }
  }
}

}  // namespace
}  // namespace checkbook::rebuild
