/*
 * Runs the command on a fake platform that holds a test book, and judges it by its exit status,
 * its two output strings and the raw bytes of the book's files. The fixture builds the book and
 * keeps a snapshot of it. Entries that are saved are checked field by field and against a rebuild
 * of the same files; refusals are checked against the snapshot, on a book built anew for each
 * case. A last test, without the fixture, sends one series of commands to two books and expects
 * the same answers and files from both.
 */
#include "exchange/add_command.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/store_testing.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

// The check file by its full path, for reading its bytes; the tests that delete a file or empty
// one name it without the folder.
constexpr char kCheck[] = "/data/CHOME.TXT";

class AddCommandTest : public testing::Test {
 protected:
  AddCommandTest() { Book(-1); }
  // Starts over with a new platform, so nothing of an earlier case is left in the files or the two
  // strings. With -1 the book has entries and the next free record is 20; with 0 the register is
  // empty and the first typed entry lands on record 3. The snapshot must come last, since it is
  // the state a refusal has to leave behind.
  void Book(int entries) {
    out_.clear();
    err_.clear();
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteTestBook(fake_->platform, entries);
    before_ = Snapshot(fake_->files);
  }
  // The strings go in as they stand, not emptied first, so a second call in one test adds to the
  // output of the first: "20\n" becomes "20\n21\n". Call Book to begin with empty ones.
  int Add(const std::vector<std::string>& args) {
    return AddCommand(fake_->platform, args, &out_, &err_);
  }
  // What went to standard output and to standard error.
  std::string Output() const { return out_; }
  std::string Errors() const { return err_; }
  // Cuts the record out of the file's bytes, so a test sees what was written and not what some
  // reader makes of it. Records count from 1: record 20 begins after 19 record lengths.
  CheckEntry Entry(int record) const {
    return CheckEntry(fake_->files.Contents(kCheck).substr(
        static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }

  // Held by pointer so that Book can replace the whole platform within a test.
  std::unique_ptr<FakePlatform> fake_;
  // Path to bytes of the files as Book left them, or as a test took them again after changing them
  // on purpose.
  std::map<std::string, std::string> before_;
  std::string out_, err_;
};

// The first entry gives no number and no date and so shows the defaults; the second gives both and
// shows how they are stored.
TEST_F(AddCommandTest, PrintsTheRecordNumber) {
  EXPECT_EQ(Add({"C", "--payee", "CORNER MARKET", "--amount", "45.67", "--ledger", "2000",
                 "--description", "GROCERIES"}),
            0);
  EXPECT_EQ(Output(), "20\n");
  EXPECT_EQ(Errors(), "");
  CheckEntry e = Entry(20);
  EXPECT_EQ(e.kind(), "C ");
  EXPECT_EQ(e.check_number(), "  111");  // the next check
  EXPECT_EQ(e.date(), kBookToday);       // today
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  // The amount is compared as its eight stored bytes, so a value that merely rounds to 45.67 would
  // not pass.
  MbfBytes want;
  ASSERT_TRUE(EncodeDecimalAmount("45.67", &want).ok());
  EXPECT_EQ(e.bytes().substr(CheckEntry::kAmountOffset, 8), std::string(want.begin(), want.end()));
  EXPECT_EQ(e.description(), Field("GROCERIES", 30));
  EXPECT_EQ(e.reconcile_mark(), "  ");
  EXPECT_EQ(e.chain_link(), 17);  // rebuilt

  // Every option given.
  EXPECT_EQ(Add({"d", "--number", "5", "--date", "1987-07-05", "--payee", "SMITH & SONS",
                 "--amount", "$1,200.00", "--ledger", "1000", "--customer", "2001"}),
            0);
  EXPECT_EQ(Output(), "20\n21\n");
  e = Entry(21);
  EXPECT_EQ(e.kind(), "D ");
  // What was typed is brought to the form of the file: the number right-aligned in five places,
  // the date 1987-07-05 as month, day and year in six digits, the customer right-aligned in six.
  EXPECT_EQ(e.check_number(), "    5");
  EXPECT_EQ(e.date(), "070587");
  EXPECT_EQ(e.account(), "  2001");
}

// Copies the files to a second platform, rebuilds everything there and expects no byte to change.
// If the command left a link or an index behind the new entry, the rebuild would correct it and
// the two snapshots would differ.
TEST_F(AddCommandTest, TheFilesAreWhatACompleteRebuildLeaves) {
  ASSERT_EQ(Add({"P", "--payee", "BELL TELEPHONE", "--amount", "31.20", "--ledger", "3100"}), 0);
  auto now = Snapshot(fake_->files);
  FakePlatform other;
  for (const auto& [path, bytes] : now) other.files.SetContents(path, bytes);
  CompleteRebuild(other.platform);
  EXPECT_EQ(Snapshot(other.files), now);
}

// With no entries there is no balance forward to build on, so the command writes one as record 2
// before the typed entry, which becomes record 3.
TEST_F(AddCommandTest, AnEmptyRegisterGetsItsBalanceForwardFirst) {
  Book(0);
  ASSERT_EQ(Add({"D", "--payee", "ACME", "--amount", "100", "--ledger", "1000"}), 0);
  // The number printed is that of the entry asked for; the balance forward made on the way is not
  // reported.
  EXPECT_EQ(Output(), "3\n");
  CheckEntry forward = Entry(2);
  EXPECT_EQ(forward.kind(), "D ");
  EXPECT_EQ(forward.payee(), Field("BALANCE FORWARD", 20));
  // Eight zero bytes are the stored form of an amount of 0.
  EXPECT_EQ(forward.bytes().substr(CheckEntry::kAmountOffset, 8), std::string(8, '\0'));
  EXPECT_EQ(forward.reconcile_mark(), "* ");
  EXPECT_EQ(Entry(3).payee(), Field("ACME", 20));
}

TEST_F(AddCommandTest, EveryRefusalIsOneLineAndChangesNothing) {
  const std::vector<std::string> base = {"--payee", "X", "--amount", "1", "--ledger", "2000"};
  // Makes a complete command line around the one option under test: the front words, the base
  // pairs that `more` does not replace, then `more`. So {"C"} with {"--amount", "-5"} gives C
  // --payee X --ledger 2000 --amount -5. If the base pair stayed in, the case would end as an
  // option given twice, with status 2, before its value was judged. `more` must consist of pairs
  // of option and value.
  auto with = [&](std::vector<std::string> front, std::vector<std::string> more = {}) {
    std::vector<std::string> args = front;
    for (size_t i = 0; i < base.size(); i += 2) {
      bool replaced = false;
      for (size_t j = 0; j + 1 < more.size(); j += 2) replaced |= more[j] == base[i];
      if (!replaced) args.insert(args.end(), {base[i], base[i + 1]});
    }
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // `line` leaves out the command's name in front and the line end. Status 1 goes with a command
  // line that was understood but breaks a rule of the register, status 2 with one that cannot be
  // read, which is answered with the usage line.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  } cases[] = {
      {with({"X"}), 1, "THE KIND IS ONE OF C D P W S G. NOTHING WAS CHANGED."},
      {with({"C"}, {"--number", "12a"}), 1,
       "A NUMBER IS 1 TO 99999, IN DIGITS. NOTHING WAS CHANGED."},
      {with({"C"}, {"--date", "02/30/87"}), 1, "FEBRUARY 1987 HAS 28 DAYS. NOTHING WAS CHANGED."},
      {with({"C"}, {"--payee", "A PAYEE OF 21 LETTERS"}), 1,
       "A PAYEE HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21. NOTHING WAS CHANGED."},
      {with({"C"}, {"--amount", "-5"}), 1,
       "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN. NOTHING WAS CHANGED."},
      {with({"C"}, {"--amount", "1000000"}), 1,
       "THE LARGEST AMOUNT IS 999999.99. NOTHING WAS CHANGED."},
      {with({"C"}, {"--amount", "1.005"}), 1,
       "AN AMOUNT HAS AT MOST TWO DECIMALS. NOTHING WAS CHANGED."},
      {with({"C"}, {"--ledger", "9999"}), 1,
       "THERE IS NO LEDGER ACCOUNT 9999. NOTHING WAS CHANGED."},
      {with({"C"}, {"--description", std::string(31, 'D')}), 1,
       "A DESCRIPTION HAS AT MOST 30 CHARACTERS; THIS ONE HAS 31. NOTHING WAS CHANGED."},
      {with({"C"}, {"--customer", "1234567"}), 1,
       "A CUSTOMER ACCOUNT NUMBER HAS AT MOST 6 CHARACTERS. NOTHING WAS CHANGED."},
      {{"C", "--amount", "1", "--ledger", "2000"},
       2,
       std::string("--payee is missing; ") + AddUsage()},
      {{"--payee", "X"}, 2, std::string("the kind (C, D, P, W, S or G) is missing; ") + AddUsage()},
      {with({"C", "D"}), 2, std::string("one kind only, not also D; ") + AddUsage()},
      {with({"C"}, {"--colour", "red"}), 2, std::string("unknown option --colour; ") + AddUsage()},
      {{"C", "--payee", "X", "--payee", "Y", "--amount", "1", "--ledger", "2000"},
       2,
       std::string("--payee is given twice; ") + AddUsage()},
      {{"C", "--payee", "X", "--amount", "1", "--ledger"},
       2,
       std::string("--ledger needs a value; ") + AddUsage()},
  };
  for (const auto& c : cases) {
    // Empties the strings and takes a new snapshot, so a case that did change the book could not
    // spoil the cases after it.
    Book(-1);
    EXPECT_EQ(Add(c.args), c.status) << c.line;
    EXPECT_EQ(Errors(), "checkbook add: " + c.line + "\n");
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Snapshot(fake_->files), before_) << c.line;
  }
}

// A check to the supermarket over three ledger accounts, one line of it a
// refund of bottles: each record as the lines give it, the shared fields as
// the entry's.
TEST_F(AddCommandTest, ASplitEntryIsARecordALine) {
  // The parts agree with the total given: 62.40 + 17.60 - 5 = 75.00, the D line counting against a
  // check. Two details of the syntax are covered as well: a kind in small letters, and a
  // description that holds an equals sign, since what follows the second one is taken whole.
  ASSERT_EQ(
      Add({"C", "--payee", "SAFEWAY", "--customer", "2001", "--split", "2000=62.40=FOOD, MILK",
           "--split", "c:3000=17.60", "--split", "D:8000=5=REFUND=BOTTLES", "--amount", "75.00"}),
      0)
      << Errors();
  // One number a line for each record of the split, in the order of the split lines.
  EXPECT_EQ(Output(), "20\n21\n22\n");
  // The first record has the plain kind and the later ones a plus sign after theirs. The refund is
  // stored as 5 without a sign; its kind D gives the direction.
  struct Want {
    int record;
    const char *kind, *ledger, *amount, *description;
  } want[] = {{20, "C ", "2000", "62.40", "FOOD, MILK"},
              {21, "C+", "3000", "17.60", ""},
              {22, "D+", "8000", "5", "REFUND=BOTTLES"}};
  for (const Want& w : want) {
    const CheckEntry e = Entry(w.record);
    EXPECT_EQ(e.kind(), w.kind) << w.record;
    EXPECT_EQ(e.ledger_account(), w.ledger) << w.record;
    MbfBytes amount;
    ASSERT_TRUE(EncodeDecimalAmount(w.amount, &amount).ok());
    EXPECT_EQ(e.bytes().substr(CheckEntry::kAmountOffset, 8),
              std::string(amount.begin(), amount.end()))
        << w.record;
    EXPECT_EQ(e.description(), Field(w.description, 30)) << w.record;
    EXPECT_EQ(e.check_number(), "  111") << w.record;
    EXPECT_EQ(e.date(), kBookToday) << w.record;
    EXPECT_EQ(e.payee(), Field("SAFEWAY", 20)) << w.record;
    EXPECT_EQ(e.reconcile_mark(), "  ") << w.record;
    EXPECT_EQ(e.account(), "  2001") << w.record;
  }
  // The links and indices have to hold for all three records together, so the files are again
  // compared with a rebuilt copy.
  const FileSnapshot now = Snapshot(fake_->files);
  EXPECT_EQ(RebuiltCopy(now), now);

  // The parts share the check's number and are no other check of it.
  EXPECT_EQ(Add({"C", "--number", "111", "--payee", "X", "--amount", "1", "--ledger", "2000"}), 1);
  // The refusal names record 20, the first of the split, and not 21 or 22, which bear the same
  // check number.
  EXPECT_EQ(Errors(),
            "checkbook add: CHECK 111 IS ALREADY RECORD 20; --allow-duplicate ENTERS IT ANYWAY. "
            "NOTHING WAS CHANGED.\n");
}

TEST_F(AddCommandTest, EveryRefusalOfASplitIsOneLineAndChangesNothing) {
  // Two good lines that come to 15.00, for the cases whose fault lies elsewhere.
  const std::vector<std::string> two = {"--split", "2000=10", "--split", "3000=5"};
  // Appends and replaces nothing, unlike the helper of the same name above: an option in both
  // lists would be given twice.
  auto with = [&](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<std::string> check = {"C", "--payee", "SAFEWAY"};
  std::vector<std::string> many;
  // One line more than the 30 a split may have.
  for (int i = 0; i < 31; ++i) many.insert(many.end(), {"--split", "2000=1"});
  // For status 1 `line` stops before the closing words about nothing being changed, which the loop
  // adds; a usage error, status 2, does not have them.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  } cases[] = {
      {with(check, {"--split", "2000=10"}), 1, "A SPLIT HAS TWO LINES OR MORE."},
      {with(check, {"--split", "2000", "--split", "3000=5"}), 1,
       "--split 1: A SPLIT LINE IS [KIND:]CODE=AMOUNT[=DESCRIPTION]."},
      {with(check, {"--split", "2000=10", "--split", "9999=5"}), 1,
       "--split 2: THERE IS NO LEDGER ACCOUNT 9999."},
      {with(check, {"--split", "2000=10", "--split", "X:3000=5"}), 1,
       "--split 2: THE KIND IS ONE OF C D P W S G."},
      {with(check, {"--split", "2000=10", "--split", "G:3000=5"}), 1,
       "A GHOST ENTRY CANNOT BE SPLIT."},
      {with({"G", "--payee", "GARAGE"}, two), 1, "A GHOST ENTRY CANNOT BE SPLIT."},
      {with(check, {"--split", "W:2000=10", "--split", "3000=5"}), 1,
       "--split 1: THE FIRST LINE IS THE ENTRY ITSELF: ITS KIND IS C."},
      {with(check, {"--split", "2000=10", "--split", "3000=-5"}), 1,
       "--split 2: TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN."},
      {with(check, {"--split", "2000=10", "--split", "3000=0"}), 1,
       "--split 2: AN AMOUNT MUST BE MORE THAN 0."},
      {with(check, {"--split", "2000=10", "--split", "3000=5=" + std::string(31, 'D')}), 1,
       "--split 2: A DESCRIPTION HAS AT MOST 30 CHARACTERS; THIS ONE HAS 31."},
      {with(check, {"--split", "2000=10", "--split", "3000=5=\x1b[2J"}), 1,
       "--split 2: A LINE END OR CONTROL CHARACTER HAS NO PLACE IN A FIELD."},
      {with(with(check, two), {"--amount", "16"}), 1,
       "--amount 16.00 IS NOT WHAT THE SPLIT LINES COME TO: 15.00."},
      // A line against the entry's direction counts against it.
      {with(check, {"--split", "2000=10", "--split", "D:3000=15", "--amount", "5"}), 1,
       "--amount 5.00 IS NOT WHAT THE SPLIT LINES COME TO: -5.00."},
      {with(check, many), 1, "A SPLIT HAS AT MOST 30 LINES."},
      {with(with(check, two), {"--ledger", "2000"}), 2,
       "--ledger and --split: each split line gives its own; " + AddUsage()},
      {with(with(check, two), {"--description", "X"}), 2,
       "--description and --split: each split line gives its own; " + AddUsage()},
      {with(check, {"--split"}), 2, "--split needs a value; " + AddUsage()},
      {with({"C"}, two), 2, "--payee is missing; " + AddUsage()},
  };
  // Where a wrong total is refused, the message gives both sums. In the case with a D line, the
  // check's 10 less the deposit's 15 makes -5.00, which is not the 5.00 given, so the sign counts
  // in the comparison.
  for (const auto& c : cases) {
    Book(-1);
    EXPECT_EQ(Add(c.args), c.status) << c.line;
    EXPECT_EQ(Errors(),
              "checkbook add: " + c.line + (c.status == 1 ? " NOTHING WAS CHANGED." : "") + "\n");
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Snapshot(fake_->files), before_) << c.line;
  }
}

// Here the command line is good and the book is not. Each case damages one thing, and the command
// has to say which, without repairing it.
TEST_F(AddCommandTest, AnAccountItCannotWorkOn) {
  struct Case {
    std::function<void(FakePlatform&)> damage;
    const char* line;
  } cases[] = {
      {[](FakePlatform& f) {
         HelpImage help = HelpImage::Of(f.files);
         // A toggle of '0' marks the account as not initialized.
         help.Edit<AccountRecord>(kAccountRecord, [](auto* r) { r->set_toggle('0'); });
         help.WriteTo(f.files);
       },
       "THE ACCOUNT HOME IS NOT INITIALIZED: ALLOCATE (MAIN MENU 4) INITIALIZES IT. NOTHING WAS "
       "CHANGED."},
      {[](FakePlatform& f) {
         HelpImage help = HelpImage::Of(f.files);
         help.Edit<AccountRecord>(kAccountRecord, [](auto* r) { r->set_current_account(""); });
         help.WriteTo(f.files);
       },
       "THERE IS NO CURRENT ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6) AND MAKES IT CURRENT (7). "
       "NOTHING WAS CHANGED."},
      {[](FakePlatform& f) { ASSERT_TRUE(f.files.Delete("CHOME.TXT").ok()); },
       "THE CHECK FILE A:CHOME.TXT IS MISSING. NOTHING WAS CHANGED."},
      {[](FakePlatform& f) {
         HelpImage help = HelpImage::Of(f.files);
         // The end-of-file record now names CELSE while the current account's check file is still
         // CHOME, so the two disagree.
         help.Edit<EofRecord>(kCheckEofRecord, [](auto* r) { r->set_name("CELSE"); });
         help.WriteTo(f.files);
       },
       "CHOME was not found! NOTHING WAS CHANGED."},
  };
  for (const auto& c : cases) {
    Book(-1);
    c.damage(*fake_);
    // Taken again after the damage: the files to be left alone are the damaged ones, not those
    // Book wrote.
    before_ = Snapshot(fake_->files);
    EXPECT_EQ(Add({"C", "--payee", "X", "--amount", "1", "--ledger", "2000"}), 1) << c.line;
    EXPECT_EQ(Errors(), std::string("checkbook add: ") + c.line + "\n");
    EXPECT_EQ(Snapshot(fake_->files), before_) << c.line;
  }
}

}  // namespace
}  // namespace checkbook::exchange

namespace checkbook::exchange {
namespace {

// A book its last update left whole gives the rules its numbers from its
// indices: every default and refusal is what the entries give, as on a book
// read whole (its update stamp gone before each command).
TEST(AddCommandNumbersTest, AnUpdatedBookAddsAsABookReadWhole) {
  // The commands run in this order on the same two books, so each one meets what the earlier ones
  // left, and the default numbers move on with them. Number 111 is asked for three times, the
  // second time with the option that lets a duplicate in, and the last command is dated back.
  // Whether a command is accepted or refused, both books must agree on it.
  const std::vector<std::vector<std::string>> commands = {
      {"C", "--payee", "SAFEWAY", "--split", "2000=62.40", "--split", "3000=17.60"},
      {"C", "--payee", "X", "--amount", "1", "--ledger", "2000"},
      {"G", "--payee", "X", "--amount", "2", "--ledger", "4000"},
      {"P", "--payee", "X", "--amount", "3", "--ledger", "3100"},
      {"C", "--payee", "X", "--amount", "4", "--ledger", "2000", "--number", "111"},
      {"C", "--payee", "X", "--amount", "5", "--ledger", "2000", "--number", "111",
       "--allow-duplicate"},
      {"C", "--payee", "X", "--amount", "6", "--ledger", "2000", "--number", "111"},
      {"D", "--payee", "X", "--amount", "7", "--ledger", "1000", "--date", "060187"},
  };
  // `updated` keeps its update stamp from one command to the next; `whole` loses it before each.
  FakePlatform updated, whole;
  for (FakePlatform* fake : {&updated, &whole}) {
    fake->clock.set_today(kBookToday);
    WriteTestBook(fake->platform);
  }
  for (const auto& args : commands) {
    // This has to happen inside the loop. A stamp left by one command would let the next one take
    // its numbers from the indices, and the two books would no longer be worked on in different
    // ways.
    whole.files.SetContents("CHOME.UPS", "");
    // Index 0 belongs to `updated`, index 1 to `whole`.
    std::string out[2], err[2];
    const int a = AddCommand(updated.platform, args, &out[0], &err[0]);
    const int b = AddCommand(whole.platform, args, &out[1], &err[1]);
    EXPECT_EQ(a, b) << err[0] << err[1];
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(err[0], err[1]);
    // Their histories differ in whether each step began on a whole book.
    EXPECT_EQ(WithoutHistory(Snapshot(updated.files)), WithoutHistory(Snapshot(whole.files)))
        << args[0];
  }
  // Without a stamp here, both books could have been read whole, and their agreement would show
  // nothing about the indices.
  EXPECT_TRUE(updated.files.Has("CHOME.UPS"));
}

}  // namespace
}  // namespace checkbook::exchange
