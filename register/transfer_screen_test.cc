// REGISTER's T with scripted keys: golden screens of the transfer form and of
// the register after it; the bytes of both accounts' files; the refusals of
// the form; U taking the transfer back whole.
#include "register/transfer_screen.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/transfer.h"
#include "book/transfer_testing.h"
#include "foundation/golden_testing.h"
#include "register/register.h"

namespace checkbook::check_register {
namespace {

constexpr char kCheck[] = "/data/CHOME.TXT";
const std::string kEsc = "\x1b";

// Drops the two bytes at kChainOffset, which the rebuild fills in from the other records, so that
// a saved record can be compared with one built on its own.
std::string Unlinked(const CheckEntry& e) {
  return e.bytes().substr(0, CheckEntry::kChainOffset) +
         e.bytes().substr(CheckEntry::kChainOffset + 2);
}

// Book makes a new fake platform and keeps a snapshot of its files in before_, so a loop that
// calls it starts each case from the same files, and a test can show that nothing was written.
class TransferScreenTest : public testing::Test {
 protected:
  TransferScreenTest() { Book(); }
  void Book(bool savings = true) {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    if (savings) {
      WriteTwoAccounts(*fake_);
    } else {
      WriteTestBook(fake_->platform);
    }
    before_ = Snapshot(fake_->files);
  }
  // One whole REGISTER session on the keys given, returning the last screen. Calling it again
  // starts a new session on the files the former one left. The program's own Run needs its
  // qualified name, because this method hides it.
  std::string Run(const std::string& keys) {
    fake_->console.Type(keys);
    status_ = check_register::Run(fake_->platform);
    return fake_->console.ScreenText();
  }
  std::string Row(const std::string& screen, int row) const {
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  CheckEntry Entry(const char* file, int record) const {
    return EntryOf(fake_->files.Contents(file), record);
  }

  std::unique_ptr<FakePlatform> fake_;
  FileSnapshot before_;
  int status_ = -1;
};

TEST_F(TransferScreenTest, TheFormAsksTheOtherAccountTheWayAndTheAmount) {
  // SAVINGS, to it, no number (a withdrawal), today; the amount is asked.
  EXPECT_TRUE(MatchesGolden(Run("T\r\r\r\r"), "transfer_form.txt"));
  EXPECT_EQ(Snapshot(fake_->files), before_);
}

TEST_F(TransferScreenTest, SavedTheRegisterShowsThisSide) {
  // Four ENTERs keep the account, the way, the blank number and today's date; 100 is the amount,
  // and the last ENTER keeps the description and saves.
  const std::string screen = Run("T\r\r\r\r100\r\r");
  EXPECT_TRUE(MatchesGolden(screen, "transfer_saved.txt"));
  const TestEntry home = {"W ", "", "070487", "TO SAVINGS", 100.00, "7000", "TRANSFER"};
  const TestEntry savings = {"D ", "", "070487", "FROM HOME", 100.00, "9900", "TRANSFER"};
  // HOME's file had 19 records and SAVINGS' 3, so the new ones are 20 and 4.
  EXPECT_EQ(Unlinked(Entry(kCheck, 20)), Unlinked(home.Record()));
  EXPECT_EQ(Unlinked(Entry(kSavingsCheck, 4)), Unlinked(savings.Record()));
  const FileSnapshot now = Snapshot(fake_->files);
  // A complete rebuild of a copy must change nothing: the save has already left both accounts as a
  // rebuild would.
  EXPECT_EQ(RebuiltCopyOf(now, "HOME"), now);
  EXPECT_EQ(RebuiltCopyOf(now, kSavings), now);
}

// V or X on one side of a transfer offers the other: Y acts on both in one
// change, any other key on this side alone, its link dropped.
TEST_F(TransferScreenTest, AVoidOrDeleteOfOneSideOffersTheOther) {
  // In VYN the Y confirms the void of this side and the N declines the offer for the other.
  struct Case {
    const char* keys;  // after the transfer, the chosen entry its side
    const char* row;   // the message
    bool home_void, savings_void, home_gone, savings_gone;
  } cases[] = {
      {"VYY", " RECORD 20 IS VOID, AND SAVINGS RECORD 4 TOO.", true, true, false, false},
      {"VYN", " RECORD 20 IS VOID; SAVINGS RECORD 4 STAYS, NO LONGER LINKED AS A TRANSFER.", true,
       false, false, false},
      {"XYY", " RECORD 20 WAS DELETED, AND SAVINGS RECORD 4 TOO.", false, false, true, true},
  };
  for (const Case& c : cases) {
    Book();
    Run("T\r\r\r\r100\r\r");
    const std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22).substr(0, std::string(c.row).size()), c.row) << c.keys;
    const std::string home = fake_->files.Contents(kCheck);
    const std::string savings = fake_->files.Contents(kSavingsCheck);
    EXPECT_EQ(home.size() / kCheckRecordLength, c.home_gone ? 19u : 20u) << c.keys;
    EXPECT_EQ(savings.size() / kCheckRecordLength, c.savings_gone ? 3u : 4u) << c.keys;
    // A deletion leaves no record 20 to read, so the void is looked at only where the record
    // stayed.
    if (!c.home_gone) {
      EXPECT_EQ(IsVoid(EntryOf(home, 20)), c.home_void) << c.keys;
    }
    if (!c.savings_gone) {
      EXPECT_EQ(IsVoid(EntryOf(savings, 4)), c.savings_void) << c.keys;
    }
    const FileSnapshot now = Snapshot(fake_->files);
    EXPECT_EQ(RebuiltCopyOf(now, "HOME"), now) << c.keys;
    EXPECT_EQ(RebuiltCopyOf(now, kSavings), now) << c.keys;
  }
  // U takes both sides back at once.
  Book();
  Run("T\r\r\r\r100\r\r");
  // Taken after the transfer and before the void, since U takes back the void alone and the
  // transfer must still be there. Giving UY a session of its own shows that the undo outlives the
  // session that made the change.
  const FileSnapshot made = Snapshot(fake_->files);
  Run("VYY");
  Run("UY");
  EXPECT_EQ(fake_->files.Contents(kCheck), made.at(kCheck));
  EXPECT_EQ(fake_->files.Contents(kSavingsCheck), made.at(kSavingsCheck));
}

// A change of one side offers the other the amount, the date and the
// description; N changes this side alone and drops the link.
TEST_F(TransferScreenTest, AChangeOfOneSideOffersTheOther) {
  for (const bool both : {true, false}) {
    Book();
    Run("T\r\r\r\r100\r\r");
    // The ENTERs lead to the amount, 125 replaces it and control-S saves at once; the last key
    // answers the offer for SAVINGS, which keeps its 100.00 after N.
    const std::string screen = Run(std::string("\r\r\r\r\r125\x13") + (both ? "Y" : "N"));
    EXPECT_EQ(PlainAmount(EntryAmount(Entry(kCheck, 20))), "125.00") << screen;
    EXPECT_EQ(PlainAmount(EntryAmount(Entry(kSavingsCheck, 4))), both ? "125.00" : "100.00")
        << screen;
    EXPECT_NE(Row(screen, 22).find(both ? "AND SAVINGS RECORD 4 TOO." : "NO LONGER LINKED."),
              std::string::npos)
        << Row(screen, 22);
    const FileSnapshot now = Snapshot(fake_->files);
    EXPECT_EQ(RebuiltCopyOf(now, "HOME"), now);
    EXPECT_EQ(RebuiltCopyOf(now, kSavings), now);
  }
}

TEST_F(TransferScreenTest, FromTheOtherAccountByACheckOfItsOwn) {
  // Small letters are taken for the account and the way. SAVINGS pays, so number 2001 belongs to
  // its record, and HOME's deposit has none.
  Run("Tsavings\rf\r2001\r070587\r40.25\rINTEREST MOVED\r");
  const TestEntry check = {"C ", " 2001", "070587", "TO HOME", 40.25, "9900", "INTEREST MOVED"};
  const TestEntry deposit = {"D ", "", "070587", "FROM SAVINGS", 40.25, "7000", "INTEREST MOVED"};
  EXPECT_EQ(Unlinked(Entry(kSavingsCheck, 4)), Unlinked(check.Record()));
  EXPECT_EQ(Unlinked(Entry(kCheck, 20)), Unlinked(deposit.Record()));
}

TEST_F(TransferScreenTest, AnAnswerThatBreaksARuleComesBackToBeMended) {
  // The first five cases are refused by the field's own check. Control-S on the first field then
  // meets an amount still unset, and 110 passes as a number but is refused at the save, which
  // finds it used in HOME.
  struct Case {
    std::string keys;
    std::string message;  // row 22 with the answer asked again
  } cases[] = {
      {"THOME\r", " THIS IS HOME: A TRANSFER GOES TO OR COMES FROM ANOTHER ACCOUNT."},
      {"TCASH\r", " THE BOOK HAS NO ACCOUNT CASH; ITS ACCOUNTS ARE HOME AND SAVINGS."},
      {"T\rX\r", " TYPE T FOR TO THE OTHER ACCOUNT OR F FOR FROM IT."},
      {"T\r\r123456\r", " A NUMBER IS 1 TO 99999, IN DIGITS."},
      {"T\r\r\r\r\r", " TYPE AN AMOUNT, SUCH AS 100."},
      {"T\x13", " TYPE AN AMOUNT, SUCH AS 100."},
      {"T\r\r110\r\r5\r\r", " CHECK 110 IS ALREADY RECORD 19 OF HOME. NOTHING WAS SAVED YET."},
  };
  for (const Case& c : cases) {
    Book();
    EXPECT_EQ(Row(Run(c.keys), 22), c.message) << c.keys;
    EXPECT_EQ(Snapshot(fake_->files), before_) << c.keys;
  }
}

TEST_F(TransferScreenTest, EscCancelsAndABookOfOneAccountHasNoTransfer) {
  EXPECT_EQ(Row(Run("T\r\r" + kEsc), 22), " NOTHING WAS SAVED.");
  EXPECT_EQ(Snapshot(fake_->files), before_);
  // Takes before_ anew as well, so the last check compares with this book of one account.
  Book(false);
  EXPECT_EQ(Row(Run("T"), 22),
            " THE BOOK HAS NO OTHER ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6).");
  EXPECT_EQ(Snapshot(fake_->files), before_);
}

TEST_F(TransferScreenTest, UTakesTheTransferBackInBothAccounts) {
  const std::string screen = Run("T\r\r\r\r100\r\rUY");
  EXPECT_EQ(Row(screen, 22), " TAKEN BACK: TRANSFER OF $100.00 FROM HOME TO SAVINGS.");
  // Compares the whole snapshot, not only the two check files, so whatever else the transfer
  // changed in it must be back as it was too.
  EXPECT_EQ(Snapshot(fake_->files), before_);
}

}  // namespace
}  // namespace checkbook::check_register
