/*
 * Runs change, void and delete command lines, with add to prepare the ground, through EntryCommand
 * on a fake platform and compares the exit status, both output texts and the files' bytes with
 * what is expected. The fixture writes a fresh test register and keeps a snapshot of it, so that a
 * saved change can be measured against the record as it was and a refusal against all the files.
 * Most tests are tables of command lines whose loop builds the register anew for each case; where
 * a loop does not, its cases depend on the files the earlier ones left. The split tests derive
 * from the fixture and take the snapshot again after adding their own entries.
 */
#include "exchange/change_command.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/store_testing.h"
#include "exchange/entry_command.h"
#include "foundation/commands.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

// Key of the check file both in the fake files and in a snapshot. It has to be the path the test
// book is written under, since Before looks it up with at(), which throws for a missing key.
constexpr char kCheck[] = "/data/CHOME.TXT";

// Serves failure messages only. The quotes make an empty argument visible, and Printable stands in
// '?' for bytes such as the escape character some cases pass.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "'" + Printable(a, '?') + "' ";
  return s;
}

// The record without its chain link, which the rebuild after a change sets.
std::string Unlinked(const CheckEntry& e) {
  // Joins what stands before and after the two link bytes, so the result is two bytes shorter than
  // the record. Both sides of a comparison have to go through it.
  return e.bytes().substr(0, CheckEntry::kChainOffset) +
         e.bytes().substr(CheckEntry::kChainOffset + 2);
}

// The stored form of an amount, for comparing records byte by byte. A text that cannot be encoded
// fails the test but does not stop it, and the bytes are still returned.
MbfBytes Mbf(const char* decimal) {
  MbfBytes bytes;
  EXPECT_TRUE(EncodeDecimalAmount(decimal, &bytes).ok()) << decimal;
  return bytes;
}

// The register of store_testing.h: records 2 to 19, checks 101 to 110 (109
// a ghost), phone payment 900 at record 7.
class ChangeCommandTest : public testing::Test {
 protected:
  ChangeCommandTest() { Book(); }
  // Throws away the whole platform with everything earlier runs did to it, so a table of cases can
  // call this before each one. The snapshot comes last because it must hold the finished book.
  void Book() {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteTestBook(fake_->platform);
    before_ = Snapshot(fake_->files);
  }
  // The first of `args` is the command word, so the same helper runs add for a test's preparation.
  // Both texts are emptied first: an expectation that one is empty then speaks of this run alone.
  int Run(const std::vector<std::string>& args) {
    out_.clear();
    err_.clear();
    return EntryCommand(fake_->platform, args, &out_, &err_);
  }
  // Reads the files as they are now, at each call, where Before reads the snapshot. A test may
  // therefore ask for the same record on both sides of a change.
  CheckEntry Entry(int record) const { return EntryOf(fake_->files.Contents(kCheck), record); }
  CheckEntry Before(int record) const { return EntryOf(before_.at(kCheck), record); }
  // Counts by the file's length, header included, and not by the end pointer. The two differ in
  // the test book: the file has 20 records while the last entry is record 19.
  int Records() const {
    return static_cast<int>(fake_->files.Contents(kCheck).size() / kCheckRecordLength);
  }
  // The ending of a refusal with status 2. `word` must be a command FindCommand knows, as its
  // result is used without a test for null.
  static std::string Usage(const char* word) {
    return std::string("; usage: ") + FindCommand(word)->usage;
  }

  std::unique_ptr<FakePlatform> fake_;
  // What a refused command must leave behind, byte for byte, in all the files. A test that makes
  // further entries first has to take it again or compare with a snapshot of its own.
  FileSnapshot before_;
  std::string out_, err_;
};

// Each case applies its edit to a copy of the original record and compares whole records, so a
// field that changed without being asked for fails as surely as one that did not change.
TEST_F(ChangeCommandTest, ChangeSetsTheFieldsGivenAndKeepsTheOthers) {
  struct Case {
    std::vector<std::string> args;
    int record;
    std::function<void(CheckEntry*)> edit;  // what becomes of the record as it was
    std::string line;
  } cases[] = {
      {{"change", "13", "--payee", "DR. M. MORGAN"},
       13,
       [](CheckEntry* e) { e->set_payee("DR. M. MORGAN"); },
       "RECORD 13 IS NOW CHECK 106 DR. M. MORGAN $85.00."},
      {{"change", "13", "--amount", "90", "--date", "1987-06-26", "--description", "X-RAY"},
       13,
       [](CheckEntry* e) {
         // The amount is edited as stored bytes, encoded from the same decimal text the command
         // line gives.
         SetAmountBytes(e, Mbf("90"));
         // Dates are stored as six digits, month, day and year: 1987-06-26 becomes 062687.
         e->set_date("062687");
         e->set_description("X-RAY");
       },
       "RECORD 13 IS NOW CHECK 106 DR. MORGAN $90.00."},
      {{"change", "13", "--ledger", "3100", "--customer", "77", "--number", "0111"},
       13,
       [](CheckEntry* e) {
         e->set_ledger_account("3100");
         // Customer numbers are right-aligned in six characters, so 77 has four blanks before it.
         e->set_account("    77");
         // Check numbers are right-aligned in five characters and kept by value: the leading zero
         // of 0111 goes, and 111 is stored after two blanks.
         e->set_check_number("  111");
       },
       "RECORD 13 IS NOW CHECK 111 DR. MORGAN $85.00."},
      {{"change", "12", "--kind", "c", "--number", "120"},
       12,
       [](CheckEntry* e) {
         // A kind takes two characters, the letter and a blank, the blank being where later parts
         // of a split have '+'. The small c of the command line is stored as a capital.
         e->set_kind("C ");
         e->set_check_number("  120");
       },
       "RECORD 12 IS NOW CHECK 120 SMITH & SONS $400.00."},
      {{"change", "13", "--kind", "W", "--number", ""},
       13,
       [](CheckEntry* e) {
         e->set_kind("W ");
         // An empty --number clears the field to five blanks. Leaving the option out would have
         // kept 106.
         e->set_check_number("     ");
       },
       "RECORD 13 IS NOW WITHDRAWAL DR. MORGAN $85.00."},
      {{"change", "2", "--amount", "-25.50", "--ledger", "1000"},
       2,
       [](CheckEntry* e) {
         // The balance forward takes a signed amount. The same sign on an ordinary entry is
         // refused, as the case with -5 for record 13 further down shows.
         SetAmountBytes(e, Mbf("-25.50"));
         e->set_ledger_account("1000");
       },
       "RECORD 2 IS NOW DEPOSIT BALANCE FORWARD -$25.50."},
      {{"change", "19", "--payee", "CAF\xC3\x89 DU COIN"},  // UTF-8 in, code page 437 stored
       19,
       [](CheckEntry* e) { e->set_payee("CAF\x90 DU COIN"); },
       "RECORD 19 IS NOW CHECK 110 CAF\xC3\x89 DU COIN $1250.00."},
      {{"change", "13", "--description", ""},
       13,
       [](CheckEntry* e) { e->set_description(""); },
       "RECORD 13 IS NOW CHECK 106 DR. MORGAN $85.00."},
  };
  for (const Case& c : cases) {
    // Several cases change record 13, and each expects the other fields as the test book has them,
    // so none may see the change before it.
    Book();
    EXPECT_EQ(Run(c.args), 0) << Joined(c.args) << err_;
    EXPECT_EQ(out_, c.line + "\n") << Joined(c.args);
    EXPECT_EQ(err_, "") << Joined(c.args);
    // Before reads the snapshot Book has just taken, so `want` starts as the record this very run
    // was given.
    CheckEntry want = Before(c.record);
    c.edit(&want);
    EXPECT_EQ(Unlinked(Entry(c.record)), Unlinked(want)) << Joined(c.args);
    EXPECT_EQ(Records(), 20) << Joined(c.args);  // the stale record past the pointer stays
  }
}

TEST_F(ChangeCommandTest, VoidAndDeleteAsRegisterDoes) {
  ASSERT_EQ(Run({"void", "19"}), 0) << err_;
  EXPECT_EQ(out_, "RECORD 19, CHECK 110 COMPUTER STORE $1250.00, IS VOID.\n");
  // The expected record is made by VoidEntry, the book's own rule, which ties the command to the
  // same result. The description is then spelled out below, so that the rule itself is checked as
  // well.
  CheckEntry voided = Before(19);
  VoidEntry(&voided);
  EXPECT_EQ(Unlinked(Entry(19)), Unlinked(voided));
  // Field pads the text to the 30 characters of a description, as the record holds it.
  EXPECT_EQ(Entry(19).description(), Field("VOID NEW COMPUTER", 30));

  // The deletion is compared with the snapshot, in which record 19 must not be void.
  Book();
  ASSERT_EQ(Run({"delete", "5"}), 0) << err_;
  EXPECT_EQ(out_,
            "RECORD 5, CHECK 102 CORNER MARKET $62.40, WAS DELETED; THE ENTRIES AFTER IT MOVED "
            "UP.\n");
  // The pointer names the last entry: 19 before, one less after a single record is gone.
  EXPECT_EQ(EofOf(fake_->files, kCheckEofRecord).eof_pointer(), 18);
  // Every entry behind the gap moved up by one, so record 5 now holds what was record 6, and
  // record 18 what was 19. Links are left out, since they are set anew for the new places.
  for (int r = 5; r <= 18; ++r) {
    EXPECT_EQ(Unlinked(Entry(r)), Unlinked(Before(r + 1))) << "record " << r;
  }
}

TEST_F(ChangeCommandTest, TheFilesAreWhatACompleteRebuildLeaves) {
  // The three commands run one after another on the same book, so each starts from files the one
  // before has left. The deletion stands last because it renumbers: done first, record 16 would
  // name what was 17.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"change", "13", "--amount", "90", "--ledger", "2000"},
        {"void", "16"},
        {"delete", "4"}}) {
    ASSERT_EQ(Run(args), 0) << Joined(args) << err_;
    const FileSnapshot now = Snapshot(fake_->files);
    // A rebuild made on a copy must find nothing to alter. This catches a change that updates the
    // record but leaves a link, balance or total elsewhere behind.
    EXPECT_EQ(RebuiltCopy(now), now) << Joined(args);
  }
}

// Status 1 is for a request that was understood and refused, 2 for a command line that could not
// be read. So record 0 gives 1, as a number outside the register, while -1 and x give 2. Record 20
// is refused although the file is long enough to hold it, because the end pointer sets the limit.
TEST_F(ChangeCommandTest, EveryRefusalIsOneLineAndChangesNothing) {
  // Shared by the three cases with an escape sequence, a line feed and a carriage return; the
  // option's name goes before it.
  const std::string control = "A LINE END OR CONTROL CHARACTER HAS NO PLACE IN A FIELD.";
  // Some refusals depend on what the record already holds: --kind C alone fails for record 12,
  // which has no number, while the earlier test makes the same change with --number 120 and
  // succeeds.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;  // after "checkbook WORD: "
  } cases[] = {
      {{"change", "25", "--payee", "X"}, 1, "THERE IS NO RECORD 25: THE LAST IS RECORD 19."},
      {{"change", "0", "--payee", "X"}, 1, "THERE IS NO RECORD 0: THE LAST IS RECORD 19."},
      {{"change", "1", "--payee", "X"}, 1, "RECORD 1 IS THE CHECK FILE'S HEADER, NO ENTRY."},
      {{"change", "13", "--kind", "X"}, 1, "THE KIND IS ONE OF C D P W S G."},
      {{"change", "13", "--number", "12a"}, 1, "A NUMBER IS 1 TO 99999, IN DIGITS."},
      {{"change", "12", "--kind", "C"}, 1, "A CHECK NEEDS ITS NUMBER."},
      {{"change", "13", "--date", "02/30/87"}, 1, "FEBRUARY 1987 HAS 28 DAYS."},
      {{"change", "13", "--payee", "A PAYEE OF 21 LETTERS"},
       1,
       "A PAYEE HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21."},
      {{"change", "13", "--amount", "0"}, 1, "AN AMOUNT MUST BE MORE THAN 0."},
      {{"change", "13", "--amount", "-5"},
       1,
       "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN."},
      {{"change", "13", "--ledger", "9999"}, 1, "THERE IS NO LEDGER ACCOUNT 9999."},
      {{"change", "13", "--customer", "1234567"},
       1,
       "A CUSTOMER ACCOUNT NUMBER HAS AT MOST 6 CHARACTERS."},
      {{"change", "2", "--kind", "C"},
       1,
       "RECORD 2 CARRIES THE BALANCE FORWARD: ITS KIND AND NUMBER STAY AS THEY ARE."},
      {{"change", "2", "--number", "5"},
       1,
       "RECORD 2 CARRIES THE BALANCE FORWARD: ITS KIND AND NUMBER STAY AS THEY ARE."},
      {{"change", "13", "--payee", "A\x1b]0;X\x07"}, 1, "--payee: " + control},
      {{"change", "13", "--description", "TWO\nLINES"}, 1, "--description: " + control},
      {{"change", "13", "--customer", "7\r"}, 1, "--customer: " + control},
      {{"change", "13", "--payee", "A\xFF"},
       1,
       "--payee: THE BYTE FF (HEXADECIMAL) IS NOT UTF-8: THE TEXT MUST BE UTF-8."},
      {{"change", "13", "--payee", "\xE2\x82\xAC 5"},
       1,
       "--payee: the character \"\xE2\x82\xAC\" has no place in the files."},
      {{"void", "2"},
       1,
       "THE BALANCE FORWARD IS NOT VOIDED: checkbook change 2 --amount A CHANGES ITS AMOUNT."},
      {{"void", "1"}, 1, "RECORD 1 IS THE CHECK FILE'S HEADER, NO ENTRY."},
      {{"void", "20"}, 1, "THERE IS NO RECORD 20: THE LAST IS RECORD 19."},
      {{"delete", "2"},
       1,
       "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD."},
      {{"delete", "1"},
       1,
       "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD."},
      {{"delete", "20"}, 1, "THERE IS NO RECORD 20: THE LAST IS RECORD 19."},
      {{"change"}, 2, "the record number is missing" + Usage("change")},
      {{"change", "x", "--payee", "X"}, 2, "'x' is no record number" + Usage("change")},
      {{"change", "13"}, 2, "nothing to change: give a field's option" + Usage("change")},
      {{"change", "13", "14", "--payee", "X"}, 2, "unexpected argument '14'" + Usage("change")},
      {{"change", "13", "--kind"}, 2, "--kind needs a value" + Usage("change")},
      {{"change", "13", "--payee", "X", "--payee", "Y"},
       2,
       "--payee is given twice" + Usage("change")},
      {{"change", "13", "--colour", "red"}, 2, "unknown option --colour" + Usage("change")},
      {{"change", "13", "--account", "5"},
       2,
       "--account is not the customer account: --customer N gives that" + Usage("change")},
      {{"void"}, 2, "the record number is missing" + Usage("void")},
      {{"void", "-1"}, 2, "'-1' is no record number" + Usage("void")},
      {{"void", "5", "6"}, 2, "unexpected argument '6'" + Usage("void")},
      {{"delete", "5", "--force"}, 2, "unexpected argument '--force'" + Usage("delete")},
  };
  for (const Case& c : cases) {
    Book();
    EXPECT_EQ(Run(c.args), c.status) << Joined(c.args);
    // Only status 1 ends with this sentence. A usage error ends with the usage line instead, which
    // the case's own text includes.
    const std::string nothing = c.status == 1 ? " NOTHING WAS CHANGED." : "";
    EXPECT_EQ(err_, "checkbook " + c.args[0] + ": " + c.line + nothing + "\n") << Joined(c.args);
    EXPECT_EQ(out_, "") << Joined(c.args);
    // Compares all the files and not just the check file, so a refusal that came after a partial
    // write would show.
    EXPECT_EQ(Snapshot(fake_->files), before_) << Joined(c.args);
  }
}

// Each case runs `first` (when given, and saved), then `then`.
TEST_F(ChangeCommandTest, NoCheckNumberTwiceUnasked) {
  // Ends with the sentence about nothing being changed, so the check in the loop adds only the
  // line end.
  const std::string anyway = "; --allow-duplicate ENTERS IT ANYWAY. NOTHING WAS CHANGED.";
  const std::vector<std::string> rest = {"--payee", "X", "--amount", "1", "--ledger", "2000"};
  // Takes the words that differ and completes them: C --number 105 becomes add C --number 105
  // --payee X --amount 1 --ledger 2000. `front` is a copy, so it can be built up in place.
  auto add = [&](std::vector<std::string> front) {
    front.insert(front.begin(), "add");
    front.insert(front.end(), rest.begin(), rest.end());
    return front;
  };
  struct Case {
    std::vector<std::string> first, then;
    int status;
    // A successful add prints just the new record's number, which is 20 here because the last
    // entry is 19.
    std::string said;  // on standard error when refused, else on standard output
  } cases[] = {
      {{}, add({"C", "--number", "105"}), 1, "CHECK 105 IS ALREADY RECORD 11" + anyway},
      {{}, add({"C", "--number", "00105"}), 1, "CHECK 105 IS ALREADY RECORD 11" + anyway},
      {{}, add({"C", "--number", "105", "--allow-duplicate"}), 0, "20"},
      {{}, add({"P", "--number", "900"}), 0, "20"},  // phone payments repeat their numbers
      {{}, add({"C", "--number", "900"}), 0, "20"},  // a phone payment's number is no check's
      {{}, add({"C", "--number", "109"}), 0, "20"},  // nor a ghost's
      {{}, add({"G", "--number", "105"}), 0, "20"},  // a ghost plans a check ahead
      {{}, {"change", "13", "--number", "105"}, 1, "CHECK 105 IS ALREADY RECORD 11" + anyway},
      {{},
       {"change", "13", "--number", "105", "--allow-duplicate"},
       0,
       "RECORD 13 IS NOW CHECK 105 DR. MORGAN $85.00."},
      {{},
       {"change", "7", "--number", "105"},
       0,
       "RECORD 7 IS NOW PHONE PAYMENT 105 BELL TELEPHONE $31.20."},
      {{"change", "7", "--number", "105"},
       {"change", "7", "--kind", "C"},
       1,
       "CHECK 105 IS ALREADY RECORD 11" + anyway},
      {add({"C", "--number", "105", "--allow-duplicate"}), add({"C", "--number", "105"}), 1,
       "CHECK 105 IS ALREADY RECORDS 11 AND 20" + anyway},
      // A duplicate let in is not asked about again at every change.
      {add({"C", "--number", "105", "--allow-duplicate"}),
       {"change", "20", "--payee", "Y"},
       0,
       "RECORD 20 IS NOW CHECK 105 Y $1.00."},
      {{},
       {"change", "11", "--number", "105"},
       0,
       "RECORD 11 IS NOW CHECK 105 CORNER MARKET $71.85."},
  };
  for (const Case& c : cases) {
    Book();
    // An empty `first` means the case starts from the plain test book. A preparation that fails
    // ends the test, since the second command would then be judged on the wrong files.
    if (!c.first.empty()) {
      ASSERT_EQ(Run(c.first), 0) << Joined(c.first) << err_;
    }
    // Taken after `first`, which may have added or changed a record: the refusal has to leave that
    // state, not the one in before_.
    const FileSnapshot between = Snapshot(fake_->files);
    EXPECT_EQ(Run(c.then), c.status) << Joined(c.then);
    if (c.status == 0) {
      EXPECT_EQ(out_, c.said + "\n") << Joined(c.then);
      EXPECT_EQ(err_, "") << Joined(c.then);
    } else {
      EXPECT_EQ(err_, "checkbook " + c.then[0] + ": " + c.said + "\n") << Joined(c.then);
      EXPECT_EQ(Snapshot(fake_->files), between) << Joined(c.then);
    }
  }
}

// The test register with check 111 split over three accounts at records 20
// to 22, and a withdrawal after it at 23.
class SplitChangeTest : public ChangeCommandTest {
 protected:
  SplitChangeTest() { SplitBook(); }
  // The three lines become records 20 to 22 and come to 62.40 + 17.60 + 5.00 = 85.00; the
  // withdrawal is record 23. It is there to show whether later entries move correctly when the
  // split grows, shrinks or goes.
  void SplitBook() {
    Book();
    EXPECT_EQ(Run({"add", "C", "--payee", "SAFEWAY", "--split", "2000=62.40=FOOD", "--split",
                   "3000=17.60=SOAP", "--split", "8000=5.00=FLOWERS"}),
              0)
        << err_;
    EXPECT_EQ(Run({"add", "W", "--payee", "AFTER IT", "--amount", "20", "--ledger", "2000"}), 0)
        << err_;
    // Book took its snapshot before these two entries existed, so it is taken again to include
    // them.
    before_ = Snapshot(fake_->files);
  }
  // Number of the last entry: 23 after SplitBook.
  int Pointer() const { return EofOf(fake_->files, kCheckEofRecord).eof_pointer(); }
  void ExpectRebuilt() {
    const FileSnapshot now = Snapshot(fake_->files);
    EXPECT_EQ(RebuiltCopy(now), now);
  }
  // kind ledger amount description of each record from `first` to `last`.
  std::string Lines(int first, int last) const {
    std::string lines;
    for (int r = first; r <= last; ++r) {
      const CheckEntry e = Entry(r);
      // The kind is printed with both its characters, so a first part reads "C  2000" with two
      // blanks and a later one "C+ 3000". With no description the line ends in a blank, which the
      // expected texts keep.
      lines += e.kind() + " " + e.ledger_account() + " " + PlainAmount(EntryAmount(e)) + " " +
               Trim(e.description()) + "\n";
    }
    return lines;
  }
};

// The entry is found from any of its records and always starts where it did. The end pointer
// follows the number of lines: three lines replaced by two give 23 - 1 = 22, three by four give
// 24, and a plain entry made two gives 24. In the second case the deposit line counts against the
// check, 10 + 10 + 10 - 1 = 29, which is why --amount 29 is accepted beside it.
TEST_F(SplitChangeTest, SplitReplacesTheLinesOfTheEntryOfAnyOfItsRecords) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
    int first, last;    // the entry's records after
    std::string lines;  // Lines(first, last)
    int pointer;
  } cases[] = {
      {{"change", "22", "--split", "2000=70=FOOD", "--split", "3000=15"},
       "RECORDS 20 TO 21 ARE NOW CHECK 111 SAFEWAY $85.00 IN 2 PARTS; THE ENTRIES AFTER IT MOVED "
       "UP 1 RECORD.",
       20,
       21,
       "C  2000 70.00 FOOD\nC+ 3000 15.00 \n",
       22},
      {{"change", "21", "--split", "2000=10", "--split", "3000=10", "--split", "8000=10", "--split",
        "D:4000=1", "--amount", "29", "--number", "112"},
       "RECORDS 20 TO 23 ARE NOW CHECK 112 SAFEWAY $29.00 IN 4 PARTS; THE ENTRIES AFTER IT MOVED "
       "DOWN 1 RECORD.",
       20,
       23,
       "C  2000 10.00 \nC+ 3000 10.00 \nC+ 8000 10.00 \nD+ 4000 1.00 \n",
       24},
      // A plain entry split: the later ones move down.
      {{"change", "13", "--split", "5000=80=CHECK-UP", "--split", "2000=5=ASPIRIN"},
       "RECORDS 13 TO 14 ARE NOW CHECK 106 DR. MORGAN $85.00 IN 2 PARTS; THE ENTRIES AFTER IT "
       "MOVED DOWN 1 RECORD.",
       13,
       14,
       "C  5000 80.00 CHECK-UP\nC+ 2000 5.00 ASPIRIN\n",
       24},
      // Another kind: the lines' kinds default to it.
      {{"change", "20", "--kind", "W", "--number", "", "--split", "2000=1", "--split", "3000=2"},
       "RECORDS 20 TO 21 ARE NOW WITHDRAWAL SAFEWAY $3.00 IN 2 PARTS; THE ENTRIES AFTER IT MOVED "
       "UP 1 RECORD.",
       20,
       21,
       "W  2000 1.00 \nW+ 3000 2.00 \n",
       22},
  };
  for (const Case& c : cases) {
    SplitBook();
    EXPECT_EQ(Run(c.args), 0) << Joined(c.args) << err_;
    EXPECT_EQ(out_, c.said + "\n") << Joined(c.args);
    EXPECT_EQ(Lines(c.first, c.last), c.lines) << Joined(c.args);
    EXPECT_EQ(Pointer(), c.pointer) << Joined(c.args);
    // The withdrawal is the last entry in every case, so it must stand exactly at the pointer. A
    // gap or an overwritten record would put something else there.
    EXPECT_EQ(Entry(c.pointer).payee(), Field("AFTER IT", 20)) << Joined(c.args);
    // The command line gives the number once, and every later part has to repeat what the first
    // part holds, blanks included.
    for (int r = c.first + 1; r <= c.last; ++r) {
      EXPECT_EQ(Entry(r).check_number(), Entry(c.first).check_number()) << r;
    }
    ExpectRebuilt();
  }
}

// The line count stays at three, so nothing moves and the message has no second half about later
// entries. Record 21, the one named, is a middle part: the shared fields must spread both backward
// and forward from it.
TEST_F(SplitChangeTest, OtherFieldsChangeForTheWholeEntryTheDescriptionForItsRecord) {
  ASSERT_EQ(Run({"change", "21", "--payee", "SAFEWAY 12", "--date", "1987-07-05", "--number", "120",
                 "--customer", "7", "--description", "BROOMS"}),
            0)
      << err_;
  EXPECT_EQ(out_, "RECORDS 20 TO 22 ARE NOW CHECK 120 SAFEWAY 12 $85.00 IN 3 PARTS.\n");
  for (int r = 20; r <= 22; ++r) {
    EXPECT_EQ(Entry(r).payee(), Field("SAFEWAY 12", 20)) << r;
    EXPECT_EQ(Entry(r).date(), "070587") << r;
    EXPECT_EQ(Entry(r).check_number(), "  120") << r;
    EXPECT_EQ(Entry(r).account(), "     7") << r;
  }
  // BROOMS replaces SOAP in record 21 alone; its neighbours keep their descriptions, and all three
  // their amounts.
  EXPECT_EQ(Lines(20, 22), "C  2000 62.40 FOOD\nC+ 3000 17.60 BROOMS\nC+ 8000 5.00 FLOWERS\n");
  ExpectRebuilt();
}

TEST_F(SplitChangeTest, VoidAndDeleteTakeTheWholeEntry) {
  ASSERT_EQ(Run({"void", "21"}), 0) << err_;
  // The message gives the total as it was before voiding, $85.00, though the records now hold
  // 0.00.
  EXPECT_EQ(out_, "RECORDS 20 TO 22, CHECK 111 SAFEWAY $85.00, ARE VOID.\n");
  EXPECT_EQ(Lines(20, 22),
            "C  2000 0.00 VOID FOOD\nC+ 3000 0.00 VOID SOAP\nC+ 8000 0.00 VOID FLOWERS\n");
  ExpectRebuilt();
  // Record 21 was the one named before. Naming 22 is refused too, because voiding reached every
  // part.
  EXPECT_EQ(Run({"void", "22"}), 1);
  EXPECT_EQ(err_, "checkbook void: RECORD 22 IS VOID ALREADY. NOTHING WAS CHANGED.\n");

  SplitBook();
  ASSERT_EQ(Run({"delete", "22"}), 0) << err_;
  EXPECT_EQ(out_,
            "RECORDS 20 TO 22, CHECK 111 SAFEWAY $85.00, WERE DELETED; THE ENTRIES AFTER THEM "
            "MOVED UP.\n");
  // Three records went, so the pointer falls from 23 to 20, and the withdrawal now stands where
  // the split began.
  EXPECT_EQ(Pointer(), 20);
  EXPECT_EQ(Entry(20).payee(), Field("AFTER IT", 20));
  ExpectRebuilt();
}

// Amount, ledger account and kind belong to the single lines of a split, so they cannot be changed
// without --split. With it, --amount is only a check on the sum: 10 + 5 is 15, and 20 is refused.
// --ledger beside --split contradicts itself whatever the record is, and so has status 2.
TEST_F(SplitChangeTest, WhatASplitEntryRefuses) {
  const std::string split = " GOES WITH --split, WHICH GIVES ITS LINES.";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  } cases[] = {
      {{"change", "21", "--amount", "90"},
       1,
       "RECORD 21 IS OF A SPLIT ENTRY (RECORDS 20 TO 22): --amount" + split},
      {{"change", "20", "--ledger", "2000"},
       1,
       "RECORD 20 IS OF A SPLIT ENTRY (RECORDS 20 TO 22): --ledger" + split},
      {{"change", "22", "--kind", "W"},
       1,
       "RECORD 22 IS OF A SPLIT ENTRY (RECORDS 20 TO 22): --kind" + split},
      {{"change", "2", "--split", "2000=1", "--split", "3000=1"},
       1,
       "RECORD 2 CARRIES THE BALANCE FORWARD: IT IS NOT SPLIT."},
      {{"change", "18", "--split", "4000=100", "--split", "3000=200"},
       1,
       "A GHOST ENTRY CANNOT BE SPLIT."},
      {{"change", "21", "--split", "2000=10", "--split", "3000=5", "--amount", "20"},
       1,
       "--amount 20.00 IS NOT WHAT THE SPLIT LINES COME TO: 15.00."},
      {{"change", "21", "--split", "2000=10", "--split", "3000=5", "--number", "105"},
       1,
       "CHECK 105 IS ALREADY RECORD 11; --allow-duplicate ENTERS IT ANYWAY."},
      {{"change", "21", "--split", "2000=10"}, 1, "A SPLIT HAS TWO LINES OR MORE."},
      {{"change", "21", "--split", "2000=10", "--split", "3000=5", "--ledger", "2000"},
       2,
       "--ledger and --split: each split line gives its own" + Usage("change")},
  };
  for (const Case& c : cases) {
    // The book is not rebuilt between these cases. Each refusal must leave the files as they were,
    // and the snapshot comparison below would show the first that did not.
    EXPECT_EQ(Run(c.args), c.status) << Joined(c.args);
    const std::string nothing = c.status == 1 ? " NOTHING WAS CHANGED." : "";
    EXPECT_EQ(err_, "checkbook " + c.args[0] + ": " + c.line + nothing + "\n") << Joined(c.args);
    EXPECT_EQ(out_, "") << Joined(c.args);
    EXPECT_EQ(Snapshot(fake_->files), before_) << Joined(c.args);
  }
}

TEST_F(ChangeCommandTest, AVoidEntryIsNotVoidedAgain) {
  ASSERT_EQ(Run({"void", "19"}), 0) << err_;
  // The state to keep is the register with record 19 void, so the second attempt is compared with
  // this and not with before_.
  const FileSnapshot voided = Snapshot(fake_->files);
  EXPECT_EQ(Run({"void", "19"}), 1);
  EXPECT_EQ(err_, "checkbook void: RECORD 19 IS VOID ALREADY. NOTHING WAS CHANGED.\n");
  EXPECT_EQ(Snapshot(fake_->files), voided);
}

TEST_F(ChangeCommandTest, AnEmptyRegisterHasNoRecordToChange) {
  fake_ = std::make_unique<FakePlatform>();
  fake_->clock.set_today(kBookToday);
  // The 0 asks for a book without entries, in place of the one the fixture wrote. Since before_
  // still holds that fuller book, only status and message are checked here.
  WriteTestBook(fake_->platform, 0);
  for (const char* word : {"change", "void", "delete"}) {
    std::vector<std::string> args = {word, "3"};
    // Without a field's option, change would be turned away with status 2 as having nothing to
    // change, and the message about the record would not be reached.
    if (std::string(word) == "change") args.insert(args.end(), {"--payee", "X"});
    EXPECT_EQ(Run(args), 1) << word;
    EXPECT_EQ(err_, std::string("checkbook ") + word +
                        ": THERE IS NO RECORD 3: THE REGISTER HOLDS NO ENTRIES YET. NOTHING WAS "
                        "CHANGED.\n");
  }
}

}  // namespace
}  // namespace checkbook::exchange
