// REGISTER through Run(Platform&) with scripted keys: golden screens of the
// register, the entry form and the ledger list; the bytes of the files after
// every kind of change, which must be what a complete rebuild leaves; every
// refusal.
#include "register/register.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "book/store.h"
#include "book/store_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/key_sequence.h"
#include "foundation/text.h"
#include "register/two_sessions_testing.h"

namespace checkbook::check_register {
namespace {

// Drives REGISTER with scripted keys on a fake platform and checks the screen, the exit status and
// the stored bytes. The fixture writes a book of 19 records and keeps a snapshot; after the keys,
// tests compare screen rows, single records, or the whole set of files with that snapshot or with
// a complete rebuild. Files stay as a run left them until the book is written again, so a later
// run can take back an earlier one's change. Another session's changes are slipped in between two
// keys. The split tests add a three-part check and a withdrawal to the same book.
constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kLedger[] = "/data/LHOME.TXT";
constexpr char kGroups[] = "/data/LHOME.GRP";

const std::string kUp = KeySequence(NavKey::kUp), kDown = KeySequence(NavKey::kDown),
                  kPageUp = KeySequence(NavKey::kPageUp),
                  kPageDown = KeySequence(NavKey::kPageDown), kHome = KeySequence(NavKey::kHome),
                  kEndKey = KeySequence(NavKey::kEnd), kDel = KeySequence(NavKey::kDelete),
                  kEsc = "\x1b";

// Cuts one record out of the file's bytes. Numbers count from 1: record 20 starts at 19 *
// kCheckRecordLength.
CheckEntry Entry(const std::string& file, int record) {
  return CheckEntry(
      file.substr(static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
}

// The eight bytes an amount is stored as, so that tests compare bytes and not rounded numbers. It
// checks with EXPECT because ASSERT returns without a value and cannot stand in a function that
// returns one.
std::string Amount(const std::string& decimal) {
  MbfBytes b;
  EXPECT_TRUE(EncodeDecimalAmount(decimal, &b).ok());
  return std::string(b.begin(), b.end());
}

// The counterpart of Amount: the same eight bytes, taken from a stored record.
std::string AmountBytes(const CheckEntry& e) {
  return e.bytes().substr(CheckEntry::kAmountOffset, 8);
}

class RegisterTest : public testing::Test {
 protected:
  RegisterTest() { Book(-1); }

  // Starts over with a new platform, so the screen, the pending keys and the list of started
  // programs are fresh along with the files, and retakes the snapshot. -1 gives the full book of
  // 19 records, 0 an account without entries. Loops call it before each case, or the records one
  // case adds would shift the numbers the next one expects.
  void Book(int entries) {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteTestBook(fake_->platform, entries);
    before_ = Snapshot(fake_->files);
  }
  // Runs REGISTER over `keys`; the screen as they left it.
  std::string Run(const std::string& keys) {
    // Input ends after the last key, which stops the run where it stands. A form or question still
    // open then saves nothing, so tests can look at a screen halfway through an entry.
    fake_->console.Type(keys);
    status_ = check_register::Run(fake_->platform);
    return fake_->console.ScreenText();
  }
  std::string Check() const { return fake_->files.Contents(kCheck); }
  // The end-of-file pointer of the check file: its last record in use.
  int Records() const { return EofOf(fake_->files, kCheckEofRecord).eof_pointer(); }
  // Rows count from 1, and the result is bytes, not columns. A box character takes three bytes in
  // UTF-8, so cutting at byte 48 gives column 49 just where plain characters come before it, as in
  // row 3.
  std::string Row(const std::string& screen, int row) const {
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  // The files are what a complete rebuild of them leaves.
  void ExpectRebuilt() {
    // The whole snapshot is compared, so a ledger pointer or chain link left stale by a change
    // shows up as well as a wrong entry.
    FileSnapshot now = Snapshot(fake_->files);
    EXPECT_EQ(RebuiltCopy(now), now);
  }
  void ExpectUnchanged() { EXPECT_EQ(Snapshot(fake_->files), before_); }
  // REGISTER over the keys `script` gives, with another session's changes
  // between them.
  std::string RunWith(const std::function<void(InterleavedConsole&)>& script) {
    // The script queues keys and actions, and the run below takes them in that order. Drawing
    // still goes to the fake console, which is why the screen is read from there.
    InterleavedConsole keys(fake_->console);
    script(keys);
    Platform platform = WithConsole(*fake_, keys);
    status_ = check_register::Run(platform);
    return fake_->console.ScreenText();
  }

  std::unique_ptr<FakePlatform> fake_;
  FileSnapshot before_;
  // Neither of REGISTER's exit statuses, so a status check cannot pass before a run has set it.
  int status_ = -1;
};

TEST_F(RegisterTest, OpensAtTheNewestEntry) {
  EXPECT_TRUE(MatchesGolden(Run(""), "register.txt"));
  EXPECT_EQ(status_, 0);
  ExpectUnchanged();
}

TEST_F(RegisterTest, TheArrowAndPageKeysMove) {
  // A page moves 14 entries: 19 to 5 going up, 2 to 16 going down. Moves stop at the ends, so a
  // second page up from 5 halts at record 2, the balance forward, and Down at 19 stays there.
  struct Case {
    std::string keys;
    const char* heading;  // row 3 from column 49
  } cases[] = {
      {"", "RECORD 19 OF 19"},
      {kUp, "RECORD 18 OF 19"},
      {kDown, "RECORD 19 OF 19"},
      {kPageUp, "RECORD 5 OF 19"},
      {kPageUp + kPageUp, "RECORD 2 OF 19"},
      {kHome + kPageDown, "RECORD 16 OF 19"},
      {kHome + kDown + kDown, "RECORD 4 OF 19"},
      {kHome + kUp, "RECORD 2 OF 19"},
      {kHome + kEndKey, "RECORD 19 OF 19"},
      {"\x1bOA\x1b[1~", "RECORD 2 OF 19"},  // the application-mode up arrow, VT220 Home
  };
  for (const auto& c : cases) {
    Book(-1);
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 3).substr(48), c.heading) << c.keys;
  }
  Book(-1);
  EXPECT_TRUE(MatchesGolden(Run(kHome), "register_top.txt"));
}

TEST_F(RegisterTest, TheEntryFormOffersAPayeeTypedBefore) {
  // Two Enters take the number and the date. CO begins both COMPUTER STORE and CORNER MARKET, and
  // the input ends with a proposal still on the screen.
  EXPECT_TRUE(MatchesGolden(Run("C\r\rCO"), "entry_form.txt"));
}

TEST_F(RegisterTest, ACheckInAFewKeys) {
  // C, the next number, today, CORNER MARKET from its first letters, and its
  // amount, ledger account and description from last time.
  std::string screen = Run("C\r\rCOR\r\r\r\r\r");
  // The book's balance is $2755.00 before this check: 2755.00 - 58.20 = 2696.80.
  EXPECT_EQ(Row(screen, 22), " RECORD 20 SAVED: CHECK CORNER MARKET $58.20.  BALANCE $2696.80");
  ASSERT_EQ(Records(), 20);
  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.kind(), "C ");
  EXPECT_EQ(e.check_number(), "  111");
  EXPECT_EQ(e.date(), "070487");
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  // Record 17 is the payee's last check, and the amount must come over from it byte for byte.
  EXPECT_EQ(AmountBytes(e), AmountBytes(Entry(Check(), 17)));
  EXPECT_EQ(e.ledger_account(), "2000");
  EXPECT_EQ(e.description(), Field("GROCERIES", 30));
  EXPECT_EQ(e.reconcile_mark(), "  ");
  EXPECT_EQ(e.account(), "      ");
  // The link leads back to record 17, an earlier entry of the same ledger account.
  EXPECT_EQ(e.chain_link(), 17);
  ExpectRebuilt();
}

TEST_F(RegisterTest, EveryKindByItsKey) {
  // The keys show which questions a kind asks. C, P and G ask a number and a date, so two Enters
  // come before the payee; D, W and S pass over the number, so one does. A opens the form at the
  // kind, with C offered, and answering D there drops the number question too. Checks and ghosts
  // are offered 111, but phone payments 901, from a sequence of their own.
  struct Case {
    std::string keys;
    const char* kind;
    const char* number;
  } cases[] = {
      {"C\r\rA NEW SHOP\r12.34\r2000\r\r\r", "C ", "  111"},
      {"D\rA NEW CLIENT\r500\r1000\rFEES\r  77\r", "D ", "     "},
      {"P\r\rA NEW PHONE CO\r9\r3100\r\r\r", "P ", "  901"},
      {"W\rATM\r40\r2000\r\r\r", "W ", "     "},
      {"S\rBANK\r2\r4200\r\r\r", "S ", "     "},
      {"G\r\rPLANNED\r99\r4000\r\r\r", "G ", "  111"},
      {"A\r\r\rA NEW SHOP\r12.34\r2000\r\r\r", "C ", "  111"},
      {"AD\r\rA NEW CLIENT\r500\r1000\r\r\r", "D ", "     "},
      {"a\r\r\rA NEW SHOP\r1\r2000\r\r\r", "C ", "  111"},
      {"d\rA NEW CLIENT\r500\r1000\r\r\r", "D ", "     "},
  };
  for (const auto& c : cases) {
    Book(-1);
    Run(c.keys);
    ASSERT_EQ(Records(), 20) << c.keys;
    CheckEntry e = Entry(Check(), 20);
    EXPECT_EQ(e.kind(), c.kind) << c.keys;
    EXPECT_EQ(e.check_number(), c.number) << c.keys;
    ExpectRebuilt();
  }
  // The loop has left another case's book behind, so the deposit is typed again. It is the case
  // that fills in the description and the customer number, which is stored right-aligned in six
  // places.
  CheckEntry deposit;
  Book(-1);
  Run(cases[1].keys);
  deposit = Entry(Check(), 20);
  EXPECT_EQ(deposit.description(), Field("FEES", 30));
  EXPECT_EQ(deposit.account(), "    77");
  EXPECT_EQ(AmountBytes(deposit), Amount("500.00"));
}

TEST_F(RegisterTest, TabOffersTheNextPayeeDeleteKeepsWhatWasTyped) {
  // CO first offers another payee beginning with those letters; one Tab moves on to CORNER MARKET.
  Run("C\r\rCO\t\r\r\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).payee(), Field("CORNER MARKET", 20));
  Book(-1);
  // Delete drops the proposal and leaves CO, so nothing is taken over from an earlier entry and
  // the amount and the ledger code are typed.
  Run("C\r\rCO" + kDel + "\r5\r2000\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).payee(), Field("CO", 20));
  Book(-1);
  // Four backspaces for three letters: one removes the proposal, three remove what was typed.
  Run("C\r\rcor\b\b\b\bZED\r5\r2000\r\r\r");  // the proposal goes at the first backspace
  EXPECT_EQ(Entry(Check(), 20).payee(), Field("ZED", 20));
}

TEST_F(RegisterTest, EveryRefusalOfTheForm) {
  // The form stops at the refused field with the message in row 22, and the input ends there, so
  // the files must be as before. The last case goes through a change form, which has nine fields
  // with the reconciled mark as the ninth; the form of a new entry does not ask for the mark.
  struct Case {
    std::string keys;  // up to the refused answer
    const char* message;
  } cases[] = {
      {"AX\r", "THE KIND IS ONE OF C D P W S G."},
      {"CABC\r", "A NUMBER IS 1 TO 99999, IN DIGITS."},
      {"C100000\r", "A NUMBER IS 1 TO 99999, IN DIGITS."},
      {"C\r023087\r", "FEBRUARY 1987 HAS 28 DAYS."},
      {"C\r1987-13-01\r", "THERE IS NO MONTH 13."},
      {"C\r2080-01-01\r", "THE YEAR MUST LIE FROM 1980 TO 2079: TWO DIGITS TELL NO OTHERS APART."},
      {"C\rTOMORROW\r", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {"C\r\rA PAYEE OF 21 LETTERS\r", "A PAYEE HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21."},
      {"C\r\rZED\r\r", "TYPE AN AMOUNT, SUCH AS 62.40."},
      {"C\r\rZED\r-5\r", "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN."},
      {"C\r\rZED\r0\r", "AN AMOUNT MUST BE MORE THAN 0."},
      {"C\r\rZED\r1.234\r", "AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"C\r\rZED\r1000000\r", "THE LARGEST AMOUNT IS 999999.99."},
      {"C\r\rZED\r5\r\r", "TYPE A LEDGER CODE (? SHOWS THE LIST)."},
      {"C\r\rZED\r5\r20000\r", "A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {"C\r\rZED\r5\r2050\rN", "NO ACCOUNT WAS MADE: TYPE ANOTHER CODE."},
      {"C\r\rZED\r5\r2000\r" + std::string(31, 'M') + "\r",
       "A DESCRIPTION HAS AT MOST 30 CHARACTERS; THIS ONE HAS 31."},
      {"C\r\rZED\r5\r2000\r\r1234567\r", "A CUSTOMER ACCOUNT NUMBER HAS AT MOST 6 CHARACTERS."},
      {kUp + "\r\r\r\r\r\r\r\r\rMAYBE\r", "TYPE Y FOR RECONCILED OR N FOR OUTSTANDING."},
  };
  for (const auto& c : cases) {
    Book(-1);
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), std::string(" ") + c.message) << c.keys;
    ExpectUnchanged();
  }
}

TEST_F(RegisterTest, ARefusedAnswerComesBackToBeMended) {
  // The refused text stays in the field, so one backspace brings 21 characters down to 20, the
  // width of the payee field. That is why the second check below compares without Field() and its
  // padding.
  std::string screen = Run("C\r\rA PAYEE OF 21 LETTERS\r");
  EXPECT_EQ(Row(screen, 24), " PAYEE? A PAYEE OF 21 LETTERS");
  Book(-1);
  Run("C\r\rA PAYEE OF 21 LETTERS\b\r5\r2000\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).payee(), "A PAYEE OF 21 LETTER");
}

TEST_F(RegisterTest, EscapeOrEndCancelsTheEntry) {
  // END typed as an answer cancels as the Escape key does, in capitals or small letters. The last
  // sequence first leaves the ledger list with Escape, which must close the list and not the
  // program, as the C after it still opens a form.
  for (std::string keys : {"C\r\rCORNER" + kEsc, std::string("C\r\rEND\r"), std::string("C\rend\r"),
                           "L" + kEsc + "C\r\r" + kEsc}) {
    Book(-1);
    std::string screen = Run(keys);
    EXPECT_EQ(Row(screen, 22), " NOTHING WAS SAVED.") << keys;
    ExpectUnchanged();
  }
}

TEST_F(RegisterTest, TheUpArrowGoesBackAField) {
  // From the payee, the first Up returns to the date and the second to the number, where typing
  // replaces the number on offer.
  Run("C\r\r" + kUp + kUp + "120\r\rZED\r5\r2000\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).check_number(), "  120");
  Book(-1);
  // A deposit has no number to ask; going back reaches it.
  Run("D" + kUp + "17\r\rZED\r5\r1000\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).check_number(), "   17");
  EXPECT_EQ(Entry(Check(), 20).kind(), "D ");
}

TEST_F(RegisterTest, PlusAndMinusMoveTheDate) {
  // Two days forward, one back, one forward: 070487 becomes 070687.
  Run("C\r++-+\rZED\r5\r2000\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).date(), "070687");
}

TEST_F(RegisterTest, CtrlSSavesWithTheDefaultsLeft) {
  // Ctrl-S takes the payee on offer and the defaults that come with it, without a stop at the
  // remaining fields.
  Run("C\r\rOAK\x13");
  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.payee(), Field("OAK STREET APTS", 20));
  EXPECT_EQ(e.ledger_account(), "3000");
  EXPECT_EQ(AmountBytes(e), Amount("650.00"));
  Book(-1);
  // A save that a field still holds up goes to that field first.
  std::string screen = Run("C\r\rZED\x13");
  EXPECT_EQ(Row(screen, 22), " TYPE AN AMOUNT, SUCH AS 62.40.");
  EXPECT_EQ(Row(screen, 24), " AMOUNT?");
  ExpectUnchanged();
}

TEST_F(RegisterTest, ANewLedgerAccountOnTheSpot) {
  // Y accepts the offer to make account 2050, then its name and class are asked. The form goes on
  // with the description as if the code had existed before, so one save leaves both the account
  // and the entry.
  Run("C\r\rZED\r12\r2050\rYSUPPLIES\rof\r\r\r");
  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.ledger_account(), "2050");
  std::string ledger = fake_->files.Contents(kLedger);
  // The ledger file had ten records, and the new account is the eleventh. Its pointer names record
  // 20, the entry it was made for, and the class typed in small letters is stored in capitals.
  ASSERT_EQ(ledger.size(), 11u * kLedgerRecordLength);
  LedgerRecord made(ledger.substr(10 * kLedgerRecordLength));
  EXPECT_EQ(made.code(), "2050");
  EXPECT_EQ(made.name(), Field("SUPPLIES", 20));
  EXPECT_EQ(made.class_code(), "OF");
  EXPECT_EQ(made.ledger_pointer(), 20);
  ExpectRebuilt();
}

TEST_F(RegisterTest, TheLedgerListToChooseFrom) {
  // The list opens on account 1000, so two Downs reach 3000. Enter there answers the ledger
  // question as well, which leaves two Enters for the description and the customer number.
  Run("C\r\rZED\r12\r?" + kDown + kDown + "\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).ledger_account(), "3000");
  Book(-1);
  // A in the list makes one and takes it.
  Run("C\r\rZED\r12\r?A0500\rFEES\rDP\r\r\r");
  EXPECT_EQ(Entry(Check(), 20).ledger_account(), "0500");
  ExpectRebuilt();
}

TEST_F(RegisterTest, ChangingAnEntry) {
  // The first Enter opens record 17 and four more keep its kind, number, date and payee. Y answers
  // the reconciled question and is stored as an asterisk. The balance moves by the difference
  // alone: 2755.00 + 58.20 - 60.00 = 2753.20.
  std::string screen = Run(kUp + kUp + "\r\r\r\r\r60\r\r\r\rY\r");
  EXPECT_EQ(Row(screen, 22), " RECORD 17 CHANGED: CHECK CORNER MARKET $60.00.  BALANCE $2753.20");
  CheckEntry e = Entry(Check(), 17);
  EXPECT_EQ(AmountBytes(e), Amount("60.00"));
  EXPECT_EQ(e.reconcile_mark(), "* ");
  EXPECT_EQ(Records(), 19);
  ExpectRebuilt();
  // Enter through every field keeps the entry byte for byte.
  Book(-1);
  // One Enter opens the form and nine pass its fields. Reading a field into the form and writing
  // it back must not alter its padding or the stored form of the amount.
  Run(kUp + "\r\r\r\r\r\r\r\r\r\r");
  EXPECT_EQ(Check(), before_[kCheck]);
}

TEST_F(RegisterTest, AReconciledEntryIsSaidSo) {
  // Record 3 carries a reconciled mark. Opening it warns in row 22, and its delete question ends
  // in RECONCILED, a word the question for record 19 lacks.
  std::string screen = Run(kHome + kDown + "\r");
  EXPECT_EQ(Row(screen, 22),
            " RECORD 3 IS RECONCILED: A NEW AMOUNT MOVES THE RECONCILED BALANCE TOO.");
  Book(-1);
  screen = Run(kHome + kDown + "X");
  EXPECT_EQ(Row(screen, 24),
            " DELETE RECORD 3, DEPOSIT ACME WIDGET CO $1450.00, RECONCILED (Y/N)?");
  Book(-1);
  screen = Run("X");
  EXPECT_EQ(Row(screen, 24), " DELETE RECORD 19, CHECK 110 COMPUTER STORE $1250.00 (Y/N)?");
  EXPECT_EQ(Row(screen, 25), " Y YES    ANY OTHER KEY NO");
}

TEST_F(RegisterTest, ACheckNumberUsedBeforeIsPointedOut) {
  // The hint stands in the form's number row once the number is answered and does not hold the
  // form up; the question comes at the save.
  std::string screen = Run("C105\r");
  EXPECT_EQ(Row(screen, 13), "\u2551   CHECK NUMBER     105     CHECK 105 IS RECORD 11 TOO" +
                                 std::string(24, ' ') + "\u2551");
}

TEST_F(RegisterTest, ACheckNumberTakenIsAskedBeforeTheSave) {
  // The keys answer the last field too, so they end in an attempt to save, and the question must
  // come before anything is written.
  const std::string typed = "C105\r\rZED\r5\r2000\r\r\r";
  std::string screen = Run(typed);
  EXPECT_EQ(Row(screen, 22), " RECORD 11 IS CHECK 105 CORNER MARKET $71.85 OF 06/22/87.");
  EXPECT_EQ(Row(screen, 24), " CHECK 105 IS ALREADY RECORD 11. ENTER IT ANYWAY (Y/N)?");
  ExpectUnchanged();
  // Y and y save under the used number, and a save by Ctrl-S is asked about as well. N returns to
  // the number with the other answers kept, so 120, Enter and Ctrl-S are enough to finish. Number
  // 900 is in the book already too, but a phone payment is saved without a question.
  struct Case {
    std::string keys;
    const char* number;  // of record 20; none when nothing is saved
    const char* message;
  } cases[] = {
      {typed + "Y", "  105", " RECORD 20 SAVED: CHECK ZED $5.00.  BALANCE $2750.00"},
      {typed + "y", "  105", " RECORD 20 SAVED: CHECK ZED $5.00.  BALANCE $2750.00"},
      {typed + "N", nullptr,
       " NOTHING WAS SAVED YET: TYPE ANOTHER NUMBER; THE NEXT CHECK NUMBER IS 111."},
      {typed + "N120\r\x13", "  120", " RECORD 20 SAVED: CHECK ZED $5.00.  BALANCE $2750.00"},
      {"C105\r\rOAK\x13Y", "  105",
       " RECORD 20 SAVED: CHECK OAK STREET APTS $650.00.  BALANCE $2105.00"},
      // A phone number repeats.
      {"P900\r\rBELL\r\r\r\r\r", "  900",
       " RECORD 20 SAVED: PHONE PAYMENT BELL TELEPHONE $31.20.  BALANCE $2723.80"},
  };
  for (const Case& c : cases) {
    Book(-1);
    screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    if (c.number) {
      ASSERT_EQ(Records(), 20) << c.keys;
      EXPECT_EQ(Entry(Check(), 20).check_number(), c.number) << c.keys;
    } else {
      EXPECT_EQ(Row(screen, 24), " CHECK NUMBER [105]?") << c.keys;
      ExpectUnchanged();
    }
  }
  // Check 106 given check 105's number in a change form; check 105 changed
  // keeping it.
  Book(-1);
  // Six Ups from record 19 select record 13, which is check 106.
  screen = Run(kUp + kUp + kUp + kUp + kUp + kUp + "\r\r105\r\x13");
  EXPECT_EQ(Row(screen, 24), " CHECK 105 IS ALREADY RECORD 11. ENTER IT ANYWAY (Y/N)?");
  Book(-1);
  // Nine Downs from record 2 select record 11. The number it keeps is found in the book as its
  // own, which must not count as a clash.
  screen =
      Run(kHome + kDown + kDown + kDown + kDown + kDown + kDown + kDown + kDown + kDown + "\r\x13");
  EXPECT_EQ(Row(screen, 22).substr(0, 20), " RECORD 11 CHANGED: ");
}

TEST_F(RegisterTest, ANumberOfferedAndTakenMeanwhileIsAskedToo) {
  const CheckEntry check = Entry(before_[kCheck], 17);  // number 108
  // Saves a copy of record 17 under 111, the number the open form was offered while it was still
  // free. A look at the book made when the number was answered would miss it, so the number has to
  // be checked again at the save.
  auto take_111 = [&] {
    ChangeMeanwhile(fake_->files, [&](Store& store, const AccountRecords&) {
      CheckEntry e = check;
      e.set_check_number("  111");
      int first = 0;
      return store.AddEntries({e}, &first);
    });
  };
  auto taken = [&](const std::string& after) {
    return [&, after](InterleavedConsole& keys) {
      keys.Type("C\r\rZED\r5\r2000\r\r");
      // When the other session saves, the customer number is the one field left, and the next
      // Enter starts the save.
      keys.Then(take_111);
      keys.Type("\r" + after);
    };
  };
  std::string screen = RunWith(taken(""));
  EXPECT_EQ(Row(screen, 24), " CHECK 111 IS ALREADY RECORD 20. ENTER IT ANYWAY (Y/N)?");
  EXPECT_EQ(Records(), 20) << "the other session's check alone";
  // N goes back to the number, which stays until another is typed.
  Book(-1);
  screen = RunWith(taken("N"));
  EXPECT_EQ(Row(screen, 22),
            " NOTHING WAS SAVED YET: TYPE ANOTHER NUMBER; THE NEXT CHECK NUMBER IS 112.");
  EXPECT_EQ(Row(screen, 24), " CHECK NUMBER [111]?");
  Book(-1);
  RunWith(taken("N112\r\x13"));
  // Both checks are kept: the other session's as record 20 and the renumbered one as 21.
  ASSERT_EQ(Records(), 21);
  EXPECT_EQ(Entry(Check(), 20).check_number(), "  111");
  EXPECT_EQ(Entry(Check(), 21).check_number(), "  112");
  EXPECT_EQ(Entry(Check(), 21).payee(), Field("ZED", 20));
  ExpectRebuilt();
}

TEST_F(RegisterTest, TheBalanceAfterTheEntryInTheForm) {
  // The figure is the balance down to the entry, not the account's. Record 17 stands at $4005.00
  // though the account ends at $2755.00, because record 19 takes 1250.00 after it. With 60.00 in
  // place of 58.20 it becomes 4005.00 + 58.20 - 60.00 = 4003.20. Record 18 is a memo, so its
  // $300.00 leaves the sum at $4005.00.
  struct Case {
    std::string keys;
    const char* amount_row;  // row 16 from the amount on
  } cases[] = {
      {kUp + kUp + "\r", "$58.20          BALANCE AFTER IT $4005.00"},
      {kUp + kUp + "\r\r\r\r\r60\r", "$60.00          BALANCE AFTER IT $4003.20"},
      {kHome + kDown + kDown + "\r\r\r\r\r600\r", "$600.00         BALANCE AFTER IT $1850.00"},
      {kUp + "\r", "$300.00         A MEMO: THE BALANCE STAYS $4005.00"},
      {"C\r\rZED\r5\r", "$5.00           BALANCE AFTER IT $2750.00"},
  };
  for (const Case& c : cases) {
    Book(-1);
    std::string row = Row(Run(c.keys), 16);
    // The amount starts at the dollar sign. The right border is cut off first, or Trim would not
    // reach the blanks before it.
    const size_t at = row.find('$');
    ASSERT_NE(at, std::string::npos) << c.keys;
    EXPECT_EQ(Trim(row.substr(at, row.rfind("\u2551") - at)), c.amount_row) << c.keys;
  }
}

// Another session's changes, as REGISTER's own store makes them.
Status AddCheck(Store& store, const AccountRecords& book) {
  // The copy keeps record 17's amount, so the added check takes the balance from $2755.00 to
  // $2696.80.
  CheckEntry e = book.entry(17);
  e.set_check_number("  111");
  e.set_payee("ANOTHER SESSION");
  int first = 0;
  return store.AddEntries({e}, &first);
}
Status NewAmount(Store& store, const AccountRecords& book, int record) {
  CheckEntry e = book.entry(record);
  MbfBytes amount;
  EXPECT_TRUE(EncodeDecimalAmount("86.00", &amount).ok());
  SetAmountBytes(&e, amount);
  return store.ChangeEntry(record, e);
}
// Touches the description and nothing that a balance or a chain depends on, so a test can tell
// whether the whole record is compared or just its amount.
Status NewMemo(Store& store, const AccountRecords& book, int record) {
  CheckEntry e = book.entry(record);
  e.set_description("CHANGED ELSEWHERE");
  return store.ChangeEntry(record, e);
}

TEST_F(RegisterTest, WhatAnotherSessionSavedShowsAtTheNextKey) {
  std::string before;
  // Up moves to 18, and that screen is kept before the other session saves. Both Downs count,
  // though the first also makes the register read the files again: 18 to 19, then to 20, the added
  // check.
  std::string screen = RunWith([&](InterleavedConsole& keys) {
    keys.Type(kUp);
    keys.Then([&] {
      before = fake_->console.ScreenText();
      ChangeMeanwhile(fake_->files, AddCheck);
    });
    keys.Type(kDown + kDown);
  });
  EXPECT_EQ(Row(before, 3).substr(48), "RECORD 18 OF 19");
  EXPECT_EQ(Row(screen, 3).substr(48), "RECORD 20 OF 20");
  EXPECT_NE(Row(screen, 20).find("ANOTHER SESSION"), std::string::npos) << Row(screen, 20);
  EXPECT_EQ(Row(screen, 23), " BALANCE $2696.80    RECONCILED $2951.70    OUTSTANDING 8");
  // The key after the one that read them again finds nothing new to say.
  EXPECT_EQ(Row(screen, 22).find("ANOTHER SESSION CHANGED"), std::string::npos);
  Book(-1);
  // One key follows the change here, so its notice is still in row 22 when the input ends.
  screen = RunWith([&](InterleavedConsole& keys) {
    keys.Then([&] { ChangeMeanwhile(fake_->files, AddCheck); });
    keys.Type(kUp);
  });
  EXPECT_EQ(Row(screen, 22), " ANOTHER SESSION CHANGED THE ACCOUNT: THE REGISTER IS READ AGAIN.");
}

TEST_F(RegisterTest, AnEntryChangedMeanwhileIsNotOverwritten) {
  // The save goes through if the stored record is still the one the form was opened on. A changed
  // memo refuses it as a changed amount does. Deleting record 12 moves later entries up, so number
  // 17 then names a different one. A change to record 13 or an entry added at the end leaves
  // record 17 as it was read.
  struct Case {
    const char* what;
    std::function<Status(Store&, const AccountRecords&)> change;
    const char* message;  // none: the save goes through
  } cases[] = {
      {"its amount", [](Store& s, const AccountRecords& b) { return NewAmount(s, b, 17); },
       " NOTHING WAS SAVED: ANOTHER SESSION CHANGED RECORD 17 MEANWHILE."},
      {"its memo alone", [](Store& s, const AccountRecords& b) { return NewMemo(s, b, 17); },
       " NOTHING WAS SAVED: ANOTHER SESSION CHANGED RECORD 17 MEANWHILE."},
      {"an earlier entry deleted",
       [](Store& s, const AccountRecords&) { return s.DeleteEntry(12); },
       " NOTHING WAS SAVED: ANOTHER SESSION CHANGED RECORD 17 MEANWHILE."},
      {"another entry changed",
       [](Store& s, const AccountRecords& b) { return NewAmount(s, b, 13); }, nullptr},
      {"an entry added", AddCheck, nullptr},
  };
  for (const Case& c : cases) {
    Book(-1);
    FileSnapshot theirs;
    std::string screen = RunWith([&](InterleavedConsole& keys) {
      // The new amount is typed, but four fields are still to be answered when the other session
      // saves.
      keys.Type(kUp + kUp + "\r\r\r\r\r60\r");
      keys.Then([&] {
        ChangeMeanwhile(fake_->files, c.change);
        theirs = Snapshot(fake_->files);
      });
      keys.Type("\r\r\r\r");
    });
    if (c.message) {
      EXPECT_EQ(Row(screen, 22), c.message) << c.what;
      EXPECT_EQ(Snapshot(fake_->files), theirs) << c.what;
      // The register shows the entry as the other session left it.
      EXPECT_EQ(Row(screen, 3).substr(48).substr(0, 9), "RECORD 17") << c.what;
      // Finds the selected row by the border, the selection mark and the number 17. It must not
      // show the $60.00 whose save was refused.
      const size_t line = screen.find("\u2551\u00bb   17 ");
      ASSERT_NE(line, std::string::npos) << c.what;
      EXPECT_EQ(screen.substr(line, screen.find('\n', line) - line).find("-$60.00"),
                std::string::npos)
          << c.what;
    } else {
      EXPECT_EQ(Row(screen, 22).substr(0, 20), " RECORD 17 CHANGED: ") << c.what;
      EXPECT_EQ(AmountBytes(Entry(Check(), 17)), Amount("60.00")) << c.what;
    }
    ExpectRebuilt();
  }
}

TEST_F(RegisterTest, VoidAndDeleteOfAnEntryChangedMeanwhileAreRefused) {
  struct Case {
    const char* key;
    const char* message;
  } cases[] = {
      {"V", " NOTHING WAS CHANGED: ANOTHER SESSION CHANGED RECORD 19 MEANWHILE."},
      {"X", " NOTHING WAS DELETED: ANOTHER SESSION CHANGED RECORD 19 MEANWHILE."},
  };
  for (const Case& c : cases) {
    for (int changed : {19, 18}) {  // 19 rewritten, or 18 deleted so that 19 moves up
      Book(-1);
      FileSnapshot theirs;
      std::string screen = RunWith([&](InterleavedConsole& keys) {
        // The question is on the screen when the change happens, so Y answers for an entry that is
        // no longer what the question described.
        keys.Type(c.key);
        keys.Then([&] {
          ChangeMeanwhile(fake_->files, [&](Store& s, const AccountRecords& b) {
            return changed == 19 ? NewMemo(s, b, 19) : s.DeleteEntry(18);
          });
          theirs = Snapshot(fake_->files);
        });
        keys.Type("Y");
      });
      EXPECT_EQ(Row(screen, 22), c.message) << c.key << changed;
      EXPECT_EQ(Snapshot(fake_->files), theirs) << c.key << changed;
    }
  }
}

TEST_F(RegisterTest, TheBalanceForwardTakesASignedAmount) {
  // The form of record 2 starts at the date, so two Enters after the opening one reach the amount.
  // A sign is accepted here because the kind stays a deposit even when the balance is below zero.
  Run(kHome + "\r\r\r-25.50\r\r\r\r\r");
  CheckEntry e = Entry(Check(), 2);
  EXPECT_EQ(AmountBytes(e), Amount("-25.50"));
  EXPECT_EQ(e.kind(), "D ");
  ExpectRebuilt();
}

// U asks, then takes the last change back: the book as before it, and the
// next U says there is nothing left.
TEST_F(RegisterTest, UndoTakesTheLastChangeBackAfterAsking) {
  Run("VY");
  // The next run is a new start of REGISTER on the files this one left, so what U needs to take
  // the void back has to outlast the program that made it.
  ASSERT_NE(Snapshot(fake_->files), before_);
  std::string screen = Run("UN");
  EXPECT_EQ(Row(screen, 22), " NOTHING WAS TAKEN BACK.");
  screen = Run("UY");
  // Searching backward from position 0 tests the start of the row and leaves open what follows the
  // sentence.
  EXPECT_EQ(Row(screen, 22).rfind(" TAKEN BACK: ENTRY 19 CHANGED.", 0), 0u) << Row(screen, 22);
  EXPECT_EQ(Snapshot(fake_->files), before_);
  screen = Run("U");
  EXPECT_EQ(Row(screen, 22), " THERE IS NO CHANGE TO TAKE BACK.");
}

TEST_F(RegisterTest, VoidKeepsNumberDateAndPayee) {
  std::string screen = Run("VY");
  EXPECT_EQ(Row(screen, 22), " RECORD 19 IS VOID.  BALANCE $4005.00");
  CheckEntry was = Entry(before_[kCheck], 19), e = Entry(Check(), 19);
  EXPECT_EQ(e.check_number(), was.check_number());
  EXPECT_EQ(e.date(), was.date());
  EXPECT_EQ(e.payee(), was.payee());
  // A void amount is stored as eight zero bytes. The $1250.00 of the check returns to the balance:
  // 2755.00 + 1250.00 = 4005.00.
  EXPECT_EQ(AmountBytes(e), std::string(8, '\0'));
  // The old text is kept behind the word VOID, so the register still tells what the check was for.
  EXPECT_EQ(e.description(), Field("VOID NEW COMPUTER", 30));
  ExpectRebuilt();
  screen = Run("V");
  EXPECT_EQ(Row(screen, 22), " RECORD 19 IS VOID ALREADY.");
}

TEST_F(RegisterTest, VoidAndDeleteRefusals) {
  // On the balance forward V, X and Delete are refused at once, without a question, which is why
  // no answer follows them. On an ordinary entry the question comes first, and N or Escape leaves
  // it alone.
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"VN", "NOTHING WAS CHANGED."},
      {"XN", "NOTHING WAS DELETED."},
      {"X" + kEsc, "NOTHING WAS DELETED."},
      {kHome + "V", "THE BALANCE FORWARD IS NOT VOIDED: ENTER CHANGES ITS AMOUNT."},
      {kHome + "X", "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD."},
      {kHome + kDel, "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD."},
  };
  for (const auto& c : cases) {
    Book(-1);
    EXPECT_EQ(Row(Run(c.keys), 22), std::string(" ") + c.message) << c.keys;
    ExpectUnchanged();
  }
}

TEST_F(RegisterTest, DeleteRewritesTheRegister) {
  std::string screen = Run(kPageUp + "XY");  // record 5
  EXPECT_EQ(Row(screen, 22), " RECORD 5 WAS DELETED; THE ENTRIES AFTER IT MOVED UP.");
  EXPECT_EQ(Records(), 18);
  // The old record 6 now stands fifth. Its opening bytes are compared and not the whole record,
  // because a chain link is a record number and can change when records move up.
  EXPECT_EQ(Check().substr(4 * kCheckRecordLength, kCheckRecordLength).substr(0, 33),
            before_[kCheck].substr(5 * kCheckRecordLength, 33));
  // The selection stays at number 5, which now belongs to the entry that was 6.
  EXPECT_EQ(Row(screen, 3).substr(48), "RECORD 5 OF 18");
  ExpectRebuilt();
  Book(-1);
  Run(kDel + "y");
  EXPECT_EQ(Records(), 18);
}

TEST_F(RegisterTest, FindByNumberDateOrPayee) {
  // A number is matched by value, so 00900 finds 900. A payee is found by its first letters. F
  // with an empty answer repeats the last search toward older entries, from 17 to 11, and goes
  // round at the end: the fourth search is at 17 again. A search without a match leaves the
  // selection where it was.
  struct Case {
    std::string keys;
    const char* heading;
    const char* message;
  } cases[] = {
      {"F105\r", "RECORD 11 OF 19", ""},
      {"F00900\r", "RECORD 7 OF 19", ""},
      {"FCORNER\r", "RECORD 17 OF 19", ""},
      {"FCORNER\rF\r", "RECORD 11 OF 19", ""},
      {"FCORNER\rF\rF\rF\r", "RECORD 17 OF 19", ""},
      {"F06/15/87\r", "RECORD 8 OF 19", ""},
      {"F1987-06-24\r", "RECORD 12 OF 19", ""},
      {"Fzebra\r", "RECORD 19 OF 19", " NO ENTRY MATCHES zebra."},
      {"F" + kEsc, "RECORD 19 OF 19", ""},
  };
  for (const auto& c : cases) {
    Book(-1);
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 3).substr(48), c.heading) << c.keys;
    if (*c.message) {
      EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    }
  }
}

TEST_F(RegisterTest, TheFirstEntryIsTheOpeningBalance) {
  Book(0);
  EXPECT_TRUE(MatchesGolden(Run(""), "register_empty.txt"));
  Book(0);
  std::string screen = Run("C\r\r-25.50\r\r\r\r");  // any new-entry key opens it
  ASSERT_EQ(Records(), 2);
  CheckEntry e = Entry(Check(), 2);
  // Though C opened the form, the opening balance is stored as a deposit without a number or
  // ledger account. It is marked reconciled from the start, so BALANCE and RECONCILED agree and
  // nothing is outstanding.
  EXPECT_EQ(e.kind(), "D ");
  EXPECT_EQ(e.check_number(), "     ");
  EXPECT_EQ(e.payee(), Field("BALANCE FORWARD", 20));
  EXPECT_EQ(AmountBytes(e), Amount("-25.50"));
  EXPECT_EQ(e.ledger_account(), "    ");
  EXPECT_EQ(e.reconcile_mark(), "* ");
  EXPECT_EQ(Row(screen, 23), " BALANCE -$25.50    RECONCILED -$25.50    OUTSTANDING 0");
  ExpectRebuilt();
}

TEST_F(RegisterTest, EReturnsToTheMainMenu) {
  std::string screen = Run("e");
  EXPECT_EQ(status_, 0);
  // The fake starter notes the name of the program instead of starting it.
  EXPECT_EQ(fake_->starter.started(), std::vector<std::string>{"CHECKS"});
  EXPECT_NE(screen.find("LOADING MAIN MENU"), std::string::npos);
  ExpectUnchanged();
}

TEST_F(RegisterTest, AFullRegisterSaysSoAndSuggestsSplit) {
  // The 19 records stay and copies of record 4 fill the file up to 32767. The end-of-file pointer
  // is set to the same number below, because it tells which records are in use.
  std::string check = Check().substr(0, 19u * kCheckRecordLength);
  while (check.size() < 32767u * kCheckRecordLength) check += Entry(Check(), 4).bytes();
  fake_->files.SetContents(kCheck, check);
  HelpImage help = HelpImage::Of(fake_->files);
  help.Edit<EofRecord>(kCheckEofRecord, [](auto* eof) { eof->set_eof_pointer(32767); });
  help.WriteTo(fake_->files);
  before_ = Snapshot(fake_->files);
  // The refusal meets the first key of a new entry, before a form has been filled in for nothing.
  std::string screen = Run("C");
  EXPECT_EQ(Row(screen, 22), std::string(" ") + kRegisterFull);
  ExpectUnchanged();
}

TEST_F(RegisterTest, AnAccountItCannotWorkOnIsSaidAndNothingChanges) {
  // Damages a fresh book in one way at a time. REGISTER must name the trouble and leave the files
  // as they are, without creating the one that is missing.
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> damage;
    const char* line;
  } cases[] = {
      {"no current account",
       [](FakePlatform& f) {
         HelpImage help = HelpImage::Of(f.files);
         help.Edit<AccountRecord>(kAccountRecord, [](auto* r) { r->set_current_account(""); });
         help.WriteTo(f.files);
       },
       " THERE IS NO CURRENT ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6) AND MAKES IT"},
      {"not initialized",
       [](FakePlatform& f) {
         HelpImage help = HelpImage::Of(f.files);
         help.Edit<AccountRecord>(kAccountRecord, [](auto* r) { r->set_toggle('0'); });
         help.WriteTo(f.files);
       },
       " THE ACCOUNT HOME IS NOT INITIALIZED: ALLOCATE (MAIN MENU 4) INITIALIZES IT."},
      {"no check file", [](FakePlatform& f) { ASSERT_TRUE(f.files.Delete("CHOME.TXT").ok()); },
       " THE CHECK FILE A:CHOME.TXT IS MISSING."},
      {"no group file", [](FakePlatform& f) { ASSERT_TRUE(f.files.Delete("LHOME.GRP").ok()); },
       " THE LEDGER GROUP FILE A:LHOME.GRP IS MISSING."},
  };
  for (const auto& c : cases) {
    Book(-1);
    c.damage(*fake_);
    // Taken again after the damage, so that the damage itself does not count as a change by
    // REGISTER.
    before_ = Snapshot(fake_->files);
    fake_->console.set_end_after_script(true);
    std::string screen = Run("");
    EXPECT_EQ(Row(screen, 6), c.line) << c.what;
    ExpectUnchanged();
    // A second run over the same damage: a key pressed after the message goes back to the main
    // menu.
    Run("x");
    EXPECT_EQ(fake_->starter.started(), std::vector<std::string>{"CHECKS"}) << c.what;
  }
  // The same empty script on an undamaged book must give the ordinary opening screen.
  Book(-1);
  Run("");
  EXPECT_TRUE(MatchesGolden(fake_->console.ScreenText(), "register.txt"));
}

TEST_F(RegisterTest, ACatalogueWithoutTheAccountEndsTheProgram) {
  HelpImage help = HelpImage::Of(fake_->files);
  // The catalogue entry of the ledger file now has another name, so the search for LHOME fails.
  // Unlike the damage in the test before, this does not return to the menu: the status is 1 and
  // CHECKS is not started.
  help.Edit<EofRecord>(kLedgerEofRecord, [](auto* eof) { eof->set_name("LELSE"); });
  help.WriteTo(fake_->files);
  before_ = Snapshot(fake_->files);
  std::string screen = Run("");
  EXPECT_EQ(status_, 1);
  EXPECT_EQ(screen, "LHOME was not found!\nThere is something seriously wrong. Abort!\n");
  EXPECT_TRUE(fake_->starter.started().empty());
  ExpectUnchanged();
}

TEST_F(RegisterTest, TheLedgerAccounts) {
  EXPECT_TRUE(MatchesGolden(Run("L"), "ledger.txt"));
  ExpectUnchanged();
}

TEST_F(RegisterTest, LedgerAccountsAddedRenamedReclassedDeleted) {
  // AU, typed in small letters, belongs to no group on file, so the list shows the account under
  // OTHER. An account without entries must suit a rebuild too.
  std::string screen = Run("LA4100\rGASOLINE\rau\r");
  EXPECT_EQ(Row(screen, 22), " LEDGER ACCOUNT 4100 WAS MADE.");
  EXPECT_NE(screen.find("\u00bb4100 GASOLINE             AU EXPENSE, NO GROUP (OTHER)"),
            std::string::npos)
      << screen;
  ExpectRebuilt();

  Book(-1);
  screen = Run("L" + kDown + "NFOOD AT HOME\rKHS\r");
  EXPECT_EQ(Row(screen, 22), " LEDGER ACCOUNT 2000 IS NOW OF CLASS HS.");
  // Account 2000 is the third record of the ledger file. Its name and class change in one visit to
  // the list, while the pointer to its entries must survive both writes.
  LedgerRecord changed(
      fake_->files.Contents(kLedger).substr(2 * kLedgerRecordLength, kLedgerRecordLength));
  EXPECT_EQ(changed.name(), Field("FOOD AT HOME", 20));
  EXPECT_EQ(changed.class_code(), "HS");
  EXPECT_EQ(changed.ledger_pointer(),
            LedgerRecord(before_[kLedger].substr(2 * kLedgerRecordLength, kLedgerRecordLength))
                .ledger_pointer());  // its chain stays
  ExpectRebuilt();

  Book(-1);
  // End selects 8000, the last account. It has no entries, so it may go, and ten records become
  // nine.
  screen = Run("L" + kEndKey + "XY");
  EXPECT_EQ(Row(screen, 22), " LEDGER ACCOUNT 8000 WAS DELETED.");
  EXPECT_EQ(fake_->files.Contents(kLedger).size(), 9u * kLedgerRecordLength);
  ExpectRebuilt();
}

TEST_F(RegisterTest, LedgerRefusals) {
  // An account with entries is refused as soon as X is pressed, while one without is asked about
  // first. Escape at the class still makes nothing, though the code and the name were answered by
  // then.
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"LX", "LEDGER ACCOUNT 1000 HAS 4 ENTRIES: ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO."},
      {"L" + kEndKey + "XN", "NOTHING WAS DELETED."},
      {"LA2000\r", "THE CODE 2000 IS TAKEN BY GROCERIES: ONE CODE, ONE ACCOUNT."},
      {"LA12345\r", "A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {"LA9\r\r", "THE NAME CANNOT BE EMPTY."},
      {"LA9\r" + std::string(21, 'N') + "\r", "A NAME HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21."},
      {"LA9\rX\rABC\r", "A CLASS CODE HAS AT MOST 2 CHARACTERS."},
      {"LA9\rX\r" + kEsc, "NO ACCOUNT WAS MADE."},
      {"LN" + kEsc, "NOTHING WAS CHANGED."},
  };
  for (const auto& c : cases) {
    Book(-1);
    EXPECT_EQ(Row(Run(c.keys), 22), std::string(" ") + c.message) << c.keys;
    ExpectUnchanged();
  }
}

TEST_F(RegisterTest, TheLedgerGroups) {
  EXPECT_TRUE(MatchesGolden(Run("LG"), "groups.txt"));
  Book(-1);
  std::string screen = Run("LGAbk\rBANK\r");
  EXPECT_EQ(Row(screen, 22), " GROUP BK WAS MADE.");
  std::string groups = fake_->files.Contents(kGroups);
  ASSERT_EQ(groups.size(), 4u * kGroupRecordLength);
  // The pointer in the first record equals the number of records, itself included: 4 after the
  // addition, 3 after the deletion further down.
  EXPECT_EQ(GroupHeader(groups.substr(0, kGroupRecordLength)).pointer(), 4);
  EXPECT_EQ(groups.substr(3 * kGroupRecordLength, 6), "BKBANK");
  // The runs from here on continue with the files as they are. FD is the first group listed, and
  // giving a group its own code again is no clash.
  screen = Run("LG\rFD\rFOOD AND DRINK\r");
  EXPECT_EQ(Row(screen, 22), " GROUP FD WAS CHANGED.");
  screen = Run("LGXY");
  EXPECT_EQ(Row(screen, 22), " GROUP FD WAS DELETED.");
  groups = fake_->files.Contents(kGroups);
  ASSERT_EQ(groups.size(), 3u * kGroupRecordLength);
  EXPECT_EQ(GroupHeader(groups.substr(0, kGroupRecordLength)).pointer(), 3);
  // Adding, changing and deleting groups writes the group file alone; entries and ledger accounts
  // stay byte for byte.
  EXPECT_EQ(fake_->files.Contents(kCheck), before_[kCheck]);
  EXPECT_EQ(fake_->files.Contents(kLedger), before_[kLedger]);
}

TEST_F(RegisterTest, GroupRefusals) {
  // A code is refused when another group has it or when it is a class of its own; C5 falls among
  // those that begin with C. FD is refused in the second group, while the first may keep it.
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"LGAHS\r", "THE GROUP CODE HS IS TAKEN."},
      {"LGADP\r", "DP, TX, IN, LN AND CODES BEGINNING WITH C ARE CLASSES OF THEIR OWN."},
      {"LGAC5\r", "DP, TX, IN, LN AND CODES BEGINNING WITH C ARE CLASSES OF THEIR OWN."},
      {"LGAZZ\r\r", "THE TITLE CANNOT BE EMPTY."},
      {"LGAZZ\r" + std::string(31, 'T') + "\r",
       "A TITLE HAS AT MOST 30 CHARACTERS; THIS ONE HAS 31."},
      {"LGAZZ\r" + kEsc, "NO GROUP WAS MADE."},
      {"LGXN", "NOTHING WAS DELETED."},
      {"LG" + kDown + "\rFD\r", "THE GROUP CODE FD IS TAKEN."},
  };
  for (const auto& c : cases) {
    Book(-1);
    EXPECT_EQ(Row(Run(c.keys), 22), std::string(" ") + c.message) << c.keys;
    ExpectUnchanged();
  }
}

// Split entries. The book of SplitBook(): check 111 to SAFEWAY split in
// three (records 20-22) and after it a withdrawal at the ATM (record 23).
struct Line {
  const char* kind;  // the kind field
  const char* ledger;
  const char* amount;
  const char* description;
};
// The amounts come to 62.40 + 17.60 + 5.00 = 85.00. A plus in the second place of the kind marks a
// record that continues the entry above it, so the first line has a blank there.
const Line kSafeway[] = {{"C ", "2000", "62.40", "GROCERIES"},
                         {"C+", "3000", "17.60", "HOUSEHOLD"},
                         {"C+", "8000", "5.00", "FLOWERS"}};

class RegisterSplitTest : public RegisterTest {
 protected:
  RegisterSplitTest() { SplitBook(); }
  // Apart from the constructor because ASSERT cannot be used in one, and because tests call it to
  // start over between cases.
  void SplitBook() {
    Book(-1);
    // Record 17 serves as the mould: fields not set here, such as the customer number, come from
    // it.
    CheckEntry head = Entry(before_[kCheck], 17);
    head.set_check_number("  111");
    head.set_date("070487");
    head.set_payee("SAFEWAY");
    std::vector<SplitLine> lines;
    for (const Line& l : kSafeway) {
      MbfBytes amount;
      ASSERT_TRUE(EncodeDecimalAmount(l.amount, &amount).ok());
      lines.push_back({l.kind[0], l.ledger, amount, l.description});
    }
    std::vector<CheckEntry> records;
    ASSERT_TRUE(MakeSplit(head, lines, &records).ok());
    CheckEntry atm = Entry(before_[kCheck], 10);
    atm.set_date("070487");
    atm.set_payee("ATM");
    // The mark is cleared so that the copied withdrawal counts as outstanding.
    atm.set_reconcile_mark("  ");
    MbfBytes forty;
    ASSERT_TRUE(EncodeDecimalAmount("40.00", &forty).ok());
    SetAmountBytes(&atm, forty);
    StoreFor store(fake_->files);
    int first = 0;
    // The parts go in together as records 20 to 22 and the withdrawal follows as 23. The balance
    // is then 2755.00 - 85.00 - 40.00 = 2630.00.
    ASSERT_TRUE(store->AddEntries(records, &first).ok());
    ASSERT_TRUE(store->AddEntries({atm}, &first).ok());
    before_ = Snapshot(fake_->files);
  }
  // Records `first` on are the lines, with the shared fields of the first.
  void ExpectLines(int first, const std::vector<Line>& lines, const std::string& what) {
    const CheckEntry head = Entry(Check(), first);
    for (size_t i = 0; i < lines.size(); ++i) {
      const CheckEntry e = Entry(Check(), first + static_cast<int>(i));
      EXPECT_EQ(e.kind(), lines[i].kind) << what << " line " << i + 1;
      EXPECT_EQ(e.ledger_account(), lines[i].ledger) << what << " line " << i + 1;
      EXPECT_EQ(AmountBytes(e), Amount(lines[i].amount)) << what << " line " << i + 1;
      EXPECT_EQ(e.description(), Field(lines[i].description, 30)) << what << " line " << i + 1;
      // These 31 bytes are the number (5), the date (6) and the payee (20), which lie side by side
      // in the record.
      EXPECT_EQ(e.bytes().substr(CheckEntry::kNumberOffset, 31),
                head.bytes().substr(CheckEntry::kNumberOffset, 31))
          << what << " line " << i + 1 << ": number, date and payee";
      EXPECT_EQ(e.reconcile_mark(), head.reconcile_mark()) << what;
      EXPECT_EQ(e.account(), head.account()) << what;
    }
  }
};

// Line by line: the kind skipped forward (the up arrow reaches it), the
// remainder of a target offered as the next amount, Enter on a new line's
// ledger code ending the lines.
TEST_F(RegisterTest, ASplitEntryTypedLineByLine) {
  // 85/ sets a target of $85.00 and opens the lines. After 62.40 and 17.60, Enter takes the 5.00
  // that remains; the next empty ledger code ends the lines, and the last Enter passes the
  // customer number and saves. The paycheck has a slash without a target, and its W line
  // subtracts: 2000.00 - 400.00 = 1600.00. In the last case Ctrl-S ends the lines and saves at
  // once.
  struct Case {
    const char* what;
    std::string keys;
    std::vector<Line> lines;
    const char* message;
  } cases[] = {
      {"a check of $85 over three accounts",
       "C\r\rSAFEWAY\r85/2000\r62.40\rGROCERIES\r3000\r17.60\rHOUSEHOLD\r8000\r\rFLOWERS\r\r\r",
       {{"C ", "2000", "62.40", "GROCERIES"},
        {"C+", "3000", "17.60", "HOUSEHOLD"},
        {"C+", "8000", "5.00", "FLOWERS"}},
       " RECORDS 20-22 SAVED: CHECK SAFEWAY $85.00.  BALANCE $2670.00"},
      {"a paycheck less the tax withheld",
       "D\rACME\r/\r2000\rGROSS PAY\r" + kUp + "W\r5000\r400\rTAX\r\r\r",
       {{"D ", "1000", "2000.00", "GROSS PAY"}, {"W+", "5000", "400.00", "TAX"}},
       " RECORDS 20-21 SAVED: DEPOSIT ACME WIDGET CO $1600.00.  BALANCE $4355.00"},
      {"a code from the list, saved from the lines with Ctrl-S",
       "C\r\rZED\r/?" + kDown + kDown + "\r5\r\r2000\r6\x13",
       {{"C ", "3000", "5.00", ""}, {"C+", "2000", "6.00", ""}},
       " RECORDS 20-21 SAVED: CHECK ZED $11.00.  BALANCE $2744.00"},
  };
  for (const Case& c : cases) {
    Book(-1);
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.what;
    ASSERT_EQ(Records(), 19 + static_cast<int>(c.lines.size())) << c.what;
    const CheckEntry head = Entry(Check(), 20);
    EXPECT_EQ(head.date(), "070487") << c.what;
    EXPECT_EQ(head.reconcile_mark(), "  ") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const CheckEntry e = Entry(Check(), 20 + static_cast<int>(i));
      EXPECT_EQ(e.kind(), c.lines[i].kind) << c.what << " line " << i + 1;
      EXPECT_EQ(e.ledger_account(), c.lines[i].ledger) << c.what << " line " << i + 1;
      EXPECT_EQ(AmountBytes(e), Amount(c.lines[i].amount)) << c.what << " line " << i + 1;
      EXPECT_EQ(e.description(), Field(c.lines[i].description, 30)) << c.what;
      // The parts must agree in these fields; kind, ledger account, amount and description are a
      // line's own.
      EXPECT_EQ(
          e.check_number() + e.date() + e.payee() + e.reconcile_mark() + e.account(),
          head.check_number() + head.date() + head.payee() + head.reconcile_mark() + head.account())
          << c.what << " line " << i + 1 << ": the fields they share";
    }
    ExpectRebuilt();
  }
}

TEST_F(RegisterTest, TheLinesShowTheirSumAndTheRemainderAsTheAmountIsTyped) {
  // The input ends inside the amount, before Enter. The sum must already count the 17.60, which
  // leaves 5.00 of the 85.00.
  EXPECT_TRUE(
      MatchesGolden(Run("C\r\rSAFEWAY\r85/2000\r62.40\rGROCERIES\r3000\r17.6"), "split_lines.txt"));
  ExpectUnchanged();
}

TEST_F(RegisterTest, EveryRefusalOfTheSplitLines) {
  // A slash ends the lines as Enter on an empty code does, and both demand at least two lines with
  // their amounts. What is typed before the opening slash is checked like a plain amount, so
  // 1.234/ opens nothing. A ghost is refused both as the entry's kind and as the kind of a line.
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"G\r\rZED\r/", "A GHOST ENTRY CANNOT BE SPLIT."},
      {"C\r\rZED\r/" + kUp + "G\r", "A GHOST ENTRY CANNOT BE SPLIT."},
      {"C\r\rZED\r/" + kUp + "X\r", "THE KIND OF A LINE IS ONE OF C D P W S."},
      {kHome + "\r\r\r/", "THE BALANCE FORWARD IS ONE AMOUNT: IT IS NOT SPLIT."},
      {"C\r\rZED\r/2000\r5\r\r\r", "A SPLIT HAS TWO LINES OR MORE."},
      {"C\r\rZED\r/2000\r5\r\r/", "A SPLIT HAS TWO LINES OR MORE."},
      {"C\r\rZED\r/20000\r", "A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {"C\r\rZED\r/2050\rN", "NO ACCOUNT WAS MADE: TYPE ANOTHER CODE."},
      {"C\r\rZED\r/2000\r\r", "TYPE AN AMOUNT, SUCH AS 62.40."},
      {"C\r\rZED\r/2000\r1.234\r", "AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"C\r\rZED\r/2000\r0\r", "AN AMOUNT MUST BE MORE THAN 0."},
      {"C\r\rZED\r/2000\r5\r" + std::string(31, 'M') + "\r",
       "A DESCRIPTION HAS AT MOST 30 CHARACTERS; THIS ONE HAS 31."},
      {"C\r\rZED\r1.234/", "AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"C\r\rZED\r/2000\r5\r\r3000\r/", "LINE 2 NEEDS AN AMOUNT."},
  };
  for (const auto& c : cases) {
    Book(-1);
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), std::string(" ") + c.message) << c.keys;
    ExpectUnchanged();
  }
}

TEST_F(RegisterTest, LinesShortOfTheirTargetAreAskedAbout) {
  const std::string keys = "C\r\rZED\r10/2000\r5\r\r3000\r4\r\r\r";
  std::string screen = Run(keys);
  EXPECT_EQ(Row(screen, 24), " THE LINES COME TO $9.00, NOT $10.00. TAKE $9.00 (Y/N)?");
  Book(-1);
  screen = Run(keys + "N");
  EXPECT_EQ(Row(screen, 22), " THE LINES ARE NOT TAKEN YET: $1.00 REMAINS OF THE TARGET.");
  EXPECT_EQ(Row(screen, 24), " LINE 3 LEDGER ACCOUNT?");
  ExpectUnchanged();
  Book(-1);
  // Y takes the sum of the lines as the amount, and the Enter after it passes the customer number
  // and saves.
  Run(keys + "Y\r");
  EXPECT_EQ(Records(), 21);
  EXPECT_EQ(AmountBytes(Entry(Check(), 21)), Amount("4.00"));
  ExpectRebuilt();
}

// ESC in the lines goes back to the amount with the lines as they were; the
// form's own ESC then cancels the entry, and nothing was written.
TEST_F(RegisterSplitTest, EscapeFromTheLinesLosesNothing) {
  std::string screen = Run("C\r\rZED\r/2000\r5\r\r3000\r" + kEsc);
  EXPECT_EQ(Row(screen, 22), " THE ENTRY IS NOT SPLIT.");
  EXPECT_EQ(Row(screen, 24), " AMOUNT?");
  ExpectUnchanged();
  // An amount typed after the Escape makes a plain entry: one record, 24, with nothing left of the
  // lines given up.
  Run("C\r\rZED\r/2000\r5\r\r3000\r" + kEsc + "7\r2000\r\r\r");
  EXPECT_EQ(Records(), 24);
  EXPECT_EQ(Entry(Check(), 24).kind(), "C ");
  EXPECT_EQ(AmountBytes(Entry(Check(), 24)), Amount("7.00"));
  SplitBook();
  // Five Enters stop at the amount of the split entry. The two Deletes take lines away in the form
  // alone, so Escape can bring the three back.
  screen = Run(kUp + "\r\r\r\r\r/" + kDel + kDel + kEsc);
  EXPECT_EQ(Row(screen, 22), " THE LINES ARE AS THEY WERE.");
  EXPECT_NE(Row(screen, 16).find("IN 3 LINES"), std::string::npos) << Row(screen, 16);
  screen = Run(kUp + "\r\r\r\r\r/" + kDel + kDel + kEsc + kEsc);
  EXPECT_EQ(Row(screen, 22), " NOTHING WAS SAVED.");
  ExpectUnchanged();
}

TEST_F(RegisterSplitTest, ASplitEntryIsChangedWhole) {
  // One Enter opens the form and four pass the kind, number, date and payee.
  const std::string open = kUp + "\r\r\r\r\r";  // its form, at the amount
  // Dropping the third line and raising the second gives 62.40 + 20.00 = 82.40. When the first
  // line is dropped, the next becomes the head and its kind goes from C+ to C. A plain amount
  // typed over the split makes one line with the first line's account and description. The new
  // date is answered once and reaches the three records.
  struct Case {
    const char* what;
    std::string keys;
    std::vector<Line> lines;
    const char* message;
  } cases[] = {
      {"a line fewer",
       open + "/\r\r\r\r20\r\r" + kDel + "\r\r\r",
       {kSafeway[0], {"C+", "3000", "20.00", "HOUSEHOLD"}},
       " RECORDS 20-21 CHANGED: CHECK SAFEWAY $82.40.  BALANCE $2632.60"},
      {"a line more",
       open + "/\r\r\r\r\r\r\r\r\r4000\r1\rTIP\r\r\r\r",
       {kSafeway[0], kSafeway[1], kSafeway[2], {"C+", "4000", "1.00", "TIP"}},
       " RECORDS 20-23 CHANGED: CHECK SAFEWAY $86.00.  BALANCE $2629.00"},
      {"its first line dropped, the next first",
       open + "/" + kDel + "\r\r\r\r\r\r\r\r\r",
       {{"C ", "3000", "17.60", "HOUSEHOLD"}, kSafeway[2]},
       " RECORDS 20-21 CHANGED: CHECK SAFEWAY $22.60.  BALANCE $2692.40"},
      {"one line again",
       open + "90\r\r\r\r\r",
       {{"C ", "2000", "90.00", "GROCERIES"}},
       " RECORD 20 CHANGED: CHECK SAFEWAY $90.00.  BALANCE $2625.00"},
      {"a shared field",
       kUp + "\r\r\r070587\r\x13",
       {kSafeway[0], kSafeway[1], kSafeway[2]},
       " RECORDS 20-22 CHANGED: CHECK SAFEWAY $85.00.  BALANCE $2630.00"},
  };
  for (const Case& c : cases) {
    SplitBook();
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.what;
    ExpectLines(20, c.lines, c.what);
    // The entry may end with more or fewer records than it had, so the withdrawal behind it has to
    // move to the record just after the last part.
    const int after = 20 + static_cast<int>(c.lines.size());
    ASSERT_EQ(Records(), after) << c.what;
    EXPECT_EQ(Entry(Check(), after).payee(), Field("ATM", 20)) << c.what << ": the entry after it";
    // Both texts are ten characters long, so the plural alone tells a split entry from a single
    // one.
    EXPECT_EQ(Row(screen, 3).substr(48, 10), c.lines.size() > 1 ? "RECORDS 20" : "RECORD 20 ")
        << c.what;
    ExpectRebuilt();
  }
  EXPECT_EQ(Entry(Check(), 22).date(), "070587") << "every part has the date";
  // Enter through every field keeps the entry byte for byte.
  SplitBook();
  // Eight Enters and not ten: with lines in place the form passes over the ledger account and the
  // description.
  Run(kUp + "\r\r\r\r\r\r\r\r");
  EXPECT_EQ(Check(), before_[kCheck]);
  // U takes the change back whole.
  SplitBook();
  Run(open + "/\r\r\r\r20\r\r" + kDel + "\r\r\r");
  // The change had shortened the entry by a record, so taking it back also returns the withdrawal
  // from 22 to 23.
  std::string screen = Run("UY");
  EXPECT_EQ(Row(screen, 22).rfind(" TAKEN BACK: ENTRY 20 CHANGED.", 0), 0u) << Row(screen, 22);
  EXPECT_EQ(Snapshot(fake_->files), before_);
}

TEST_F(RegisterSplitTest, VoidAndDeleteActOnTheWholeEntry) {
  // The question is left unanswered, so this run changes nothing and the next starts from the same
  // book.
  std::string screen = Run(kUp + "V");
  EXPECT_EQ(Row(screen, 24), " VOID RECORDS 20-22, CHECK 111 SAFEWAY $85.00, SPLIT IN 3 (Y/N)?");
  screen = Run(kUp + "VY");
  // The whole $85.00 comes back, not the first part's 62.40: 2630.00 + 85.00 = 2715.00.
  EXPECT_EQ(Row(screen, 22), " RECORDS 20-22 ARE VOID.  BALANCE $2715.00");
  ExpectLines(20,
              {{"C ", "2000", "0", "VOID GROCERIES"},
               {"C+", "3000", "0", "VOID HOUSEHOLD"},
               {"C+", "8000", "0", "VOID FLOWERS"}},
              "voided");
  EXPECT_EQ(AmountBytes(Entry(Check(), 21)), std::string(8, '\0'));
  EXPECT_EQ(Entry(Check(), 20).payee(), Field("SAFEWAY", 20));
  EXPECT_EQ(Records(), 23);
  ExpectRebuilt();
  EXPECT_EQ(Row(Run(kUp + "V"), 22), " RECORDS 20-22 ARE VOID ALREADY.");
  screen = Run("UY");
  EXPECT_EQ(Row(screen, 22).rfind(" TAKEN BACK: ENTRY 20 VOIDED, SPLIT IN 3.", 0), 0u)
      << Row(screen, 22);
  EXPECT_EQ(Snapshot(fake_->files), before_);

  screen = Run(kUp + "X");
  EXPECT_EQ(Row(screen, 24), " DELETE RECORDS 20-22, CHECK 111 SAFEWAY $85.00, SPLIT IN 3 (Y/N)?");
  screen = Run(kUp + "XY");
  EXPECT_EQ(Row(screen, 22), " RECORDS 20-22 WERE DELETED; THE ENTRIES AFTER THEM MOVED UP.");
  // 23 - 3 = 20 records are left. The withdrawal moves from 23 to 20 and becomes the selected
  // entry.
  EXPECT_EQ(Records(), 20);
  EXPECT_EQ(Entry(Check(), 20).payee(), Field("ATM", 20));
  EXPECT_EQ(Row(screen, 3).substr(48), "RECORD 20 OF 20");
  ExpectRebuilt();
  Run("UY");
  EXPECT_EQ(Snapshot(fake_->files), before_);
  // Another session's change of one part refuses both, nothing written.
  for (const char* key : {"V", "X"}) {
    SplitBook();
    FileSnapshot theirs;
    screen = RunWith([&](InterleavedConsole& keys) {
      keys.Type(kUp + key);
      keys.Then([&] {
        // Record 22 is the last part. Comparing the first part alone would miss this change, and
        // the message has to name the record that differs.
        ChangeMeanwhile(fake_->files,
                        [](Store& s, const AccountRecords& b) { return NewMemo(s, b, 22); });
        theirs = Snapshot(fake_->files);
      });
      keys.Type("Y");
    });
    EXPECT_EQ(Row(screen, 22), std::string(" NOTHING WAS ") +
                                   (*key == 'V' ? "CHANGED" : "DELETED") +
                                   ": ANOTHER SESSION CHANGED RECORD 22 MEANWHILE.")
        << key;
    EXPECT_EQ(Snapshot(fake_->files), theirs) << key;
  }
}

TEST_F(RegisterSplitTest, TheRegisterShowsASplitEntryAsOneLine) {
  // Tab shows the parts below the entry. Down then goes straight to 23, because the parts are not
  // stops of their own.
  EXPECT_TRUE(MatchesGolden(Run(kUp + "\t" + kDown), "register_split.txt"));
  ExpectUnchanged();
  // A split entry is one stop for the keys and one match for a search. A page up from it passes 14
  // entries and reaches record 6, with its parts showing or not counted. Repeating FSAFE comes
  // round to the same entry, not to its second part.
  struct Case {
    std::string keys;
    const char* heading;  // row 3 from column 49
    const char* message;  // row 22, when not the detail
  } cases[] = {
      {kUp, "RECORDS 20-22 OF 23",
       " SPLIT IN 3 (TAB SHOWS THEM): 2000 GROCERIES, 3000 RENT, 8000 GIFTS"},
      {kUp + kUp, "RECORD 19 OF 23", nullptr},
      {kUp + "\t" + kDown, "RECORD 23 OF 23", nullptr},
      {kUp + "\t" + kUp, "RECORD 19 OF 23", nullptr},
      {kUp + "\t" + kPageUp, "RECORD 6 OF 23", nullptr},
      {kHome + kEndKey + kUp, "RECORDS 20-22 OF 23", nullptr},
      {"F111\r", "RECORDS 20-22 OF 23", nullptr},
      {"FSAFE\r", "RECORDS 20-22 OF 23", nullptr},
      {"FSAFE\rF\r", "RECORDS 20-22 OF 23", nullptr},
      {"F07/04/87\rF\r", "RECORDS 20-22 OF 23", nullptr},
      {"\t", "RECORD 23 OF 23", " RECORD 23 IS NO SPLIT ENTRY: TAB SHOWS THE PARTS OF ONE."},
  };
  for (const Case& c : cases) {
    SplitBook();
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 3).substr(48), c.heading) << c.keys;
    if (c.message) {
      EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    }
  }
  // The split counts once among the outstanding entries.
  EXPECT_EQ(Row(Run(""), 23), " BALANCE $2630.00    RECONCILED $2951.70    OUTSTANDING 9");
}

TEST_F(RegisterSplitTest, APayeesLastSplitIsOfferedAgain) {
  std::string screen = Run("C\r\rSAF");
  EXPECT_EQ(Row(screen, 23), " ENTER TAKES SAFEWAY (SPLIT IN 3, $85.00)  TAB NEXT  DEL AS TYPED");
  screen = Run("C\r\rSAF\r");
  // The amount offered is the sum of the parts, and the number of lines tells that it is divided.
  EXPECT_NE(Row(screen, 16).find("$85.00          IN 3 LINES"), std::string::npos)
      << Row(screen, 16);
  EXPECT_EQ(Row(screen, 23), " AS LAST TIME, IN 3 LINES: ENTER TAKES THEM, / CHANGES THEM");
  // Enter at the amount takes the three lines as they are. In the second case 70.00 replaces 62.40
  // and the household line is deleted, which leaves 70.00 + 5.00 = 75.00. Typing 40 sets the lines
  // aside and offers the first line's account and description.
  struct Case {
    const char* what;
    std::string keys;
    std::vector<Line> lines;
  } cases[] = {
      {"taken as they were", "C\r\rSAF\r\r\r", {kSafeway[0], kSafeway[1], kSafeway[2]}},
      {"changed",
       "C\r\rSAF\r/\r70\r\r" + kDel + "\r\r\r\r\r",
       {{"C ", "2000", "70.00", "GROCERIES"}, kSafeway[2]}},
      {"one line this time", "C\r\rSAF\r40\r\r\r\r", {{"C ", "2000", "40.00", "GROCERIES"}}},
  };
  for (const Case& c : cases) {
    SplitBook();
    Run(c.keys);
    ASSERT_EQ(Records(), 23 + static_cast<int>(c.lines.size())) << c.what;
    ExpectLines(24, c.lines, c.what);
    // The split check has used 111, so the next number on offer is 112.
    EXPECT_EQ(Entry(Check(), 24).check_number(), "  112") << c.what;
    ExpectRebuilt();
  }
  // A deposit from the payee is none of the check's split: its first line's
  // account and description are offered, as for any entry.
  SplitBook();
  screen = Run("D\rSAF\r\r");
  EXPECT_EQ(Row(screen, 22), " TYPE AN AMOUNT, SUCH AS 62.40.");
  EXPECT_EQ(Row(screen, 23), " UP TO 999999.99, WITHOUT A SIGN: THE KIND GIVES IT.  / SPLITS IT");
  ExpectUnchanged();
}

TEST_F(RegisterSplitTest, ASplitCheckIsOneCheckOfItsNumber) {
  // Three records hold the number 111, but the hint names the entry once, by its first record.
  std::string screen = Run("C111\r");
  EXPECT_EQ(Row(screen, 13), "\u2551   CHECK NUMBER     111     CHECK 111 IS RECORD 20 TOO" +
                                 std::string(24, ' ') + "\u2551");
  screen = Run("C111\r\rZED\r5\r2000\r\r\r");
  // The question gives the whole $85.00 and not the 62.40 stored in record 20.
  EXPECT_EQ(Row(screen, 22), " RECORD 20 IS CHECK 111 SAFEWAY $85.00, SPLIT IN 3 OF 07/04/87.");
  EXPECT_EQ(Row(screen, 24), " CHECK 111 IS ALREADY RECORD 20. ENTER IT ANYWAY (Y/N)?");
  ExpectUnchanged();
}

}  // namespace
}  // namespace checkbook::check_register
