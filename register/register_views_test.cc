// REGISTER's views through Run(Platform&) with scripted keys: B's date order,
// the filters behind /, F within a view, ESC, a change inside a view, and the
// question before an entry dated in a year split already or a year ahead.
#include <gtest/gtest.h>

#include "book/store_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/key_sequence.h"
#include "register/register.h"

namespace checkbook::check_register {
namespace {

constexpr char kEsc[] = "\x1b";
// A check of 06/10/87 entered after the others: back-dated.
constexpr char kBackDated[] = "C\r061087\rHARDWARE BARN\r12.50\r2000\rPAINT\r\r";

class RegisterViewsTest : public testing::Test {
 protected:
  RegisterViewsTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
  }
  std::string Run(const std::string& keys) {
    fake_.console.Type(keys);
    status_ = check_register::Run(fake_.platform);
    return fake_.console.ScreenText();
  }
  static std::string Row(const std::string& screen, int row) {
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  int Records() const { return EofOf(fake_.files, kCheckEofRecord).eof_pointer(); }

  FakePlatform fake_;
  int status_ = -1;
};

TEST_F(RegisterViewsTest, DateOrderPutsABackDatedCheckInItsPlace) {
  EXPECT_TRUE(MatchesGolden(Run(std::string(kBackDated) + "B" + KeySequence(NavKey::kHome)),
                            "register_date_order.txt"));
  EXPECT_EQ(Records(), 20);
}

TEST_F(RegisterViewsTest, BTogglesBackToRecordOrder) {
  const std::string screen = Run(std::string(kBackDated) + "BB");
  EXPECT_EQ(Row(screen, 1).substr(48), "=> CHECK REGISTER <=");
  EXPECT_NE(Row(screen, 20).find("»   20 C   111 06/10/87 HARDWARE BARN"), std::string::npos);
  EXPECT_EQ(Row(screen, 22), " IN RECORD ORDER AGAIN.");
}

TEST_F(RegisterViewsTest, EachFilterShowsItsEntriesWithTheirCountAndTotal) {
  struct Case {
    const char* answer;
    const char* golden;  // "" for the count line alone
    const char* count;   // row 23
  } cases[] = {
      {"corner", "register_filter_payee.txt",
       " 3 OF 18 ENTRIES SHOWN, TOTAL -$192.45    BALANCE $2755.00"},
      {"50-100", "register_filter_amounts.txt",
       " 5 OF 18 ENTRIES SHOWN, TOTAL -$337.45    BALANCE $2755.00"},
      {"O", "register_filter_outstanding.txt",
       " 7 OF 18 ENTRIES SHOWN, TOTAL -$196.70    BALANCE $2755.00"},
      {"#3100", "", " 2 OF 18 ENTRIES SHOWN, TOTAL -$79.95    BALANCE $2755.00"},
      {"070187-073187", "", " 5 OF 18 ENTRIES SHOWN, TOTAL -$508.20    BALANCE $2755.00"},
  };
  for (const Case& c : cases) {
    const std::string screen = Run(std::string("/") + c.answer + "\r");
    EXPECT_EQ(Row(screen, 23), c.count) << c.answer;
    if (*c.golden) {
      EXPECT_TRUE(MatchesGolden(screen, c.golden)) << c.answer;
    }
  }
}

TEST_F(RegisterViewsTest, AFilterThatMatchesNothingIsRefusedAtThePrompt) {
  const std::string screen = Run("/ZEBRA\r");
  EXPECT_EQ(Row(screen, 22), " NO ENTRY MATCHES ZEBRA.");
  EXPECT_EQ(Row(screen, 24).substr(0, 10), " SHOW ONLY");
}

TEST_F(RegisterViewsTest, FindSearchesOnlyTheEntriesShown) {
  // In the view of CORNER MARKET: back from record 17 to 11, then 5; ACME is
  // in the register but not in the view.
  EXPECT_EQ(Row(Run("/CORNER\rFCORNER\r"), 3).substr(48), "RECORD 17 OF 19");
  EXPECT_EQ(Row(Run("/CORNER\rFCORNER\rFCORNER\r"), 3).substr(48), "RECORD 11 OF 19");
  EXPECT_EQ(Row(Run("/CORNER\rFCORNER\rFCORNER\rFCORNER\r"), 3).substr(48), "RECORD 5 OF 19");
  const std::string screen = Run("/CORNER\rFACME\r");
  EXPECT_EQ(Row(screen, 22), " NO ENTRY SHOWN MATCHES ACME.");
  EXPECT_EQ(Row(screen, 3).substr(48), "RECORD 17 OF 19");
}

TEST_F(RegisterViewsTest, EscShowsEveryEntryAgain) {
  // The entry chosen in the view stays chosen among all of them.
  const std::string all = Run(KeySequence(NavKey::kUp) + KeySequence(NavKey::kUp));
  const std::string screen = Run(std::string("/CORNER\r") + kEsc);
  EXPECT_EQ(Row(screen, 22), " EVERY ENTRY IS SHOWN AGAIN.");
  for (int row : {1, 2, 3, 4, 23}) EXPECT_EQ(Row(screen, row), Row(all, row)) << row;
  // Every entry in its rows again: 4 to 17, the chosen one last.
  EXPECT_NE(Row(screen, 7).find("     4 C   101 06/02/87"), std::string::npos);
  EXPECT_NE(Row(screen, 20).find("»   17 C   108 07/03/87"), std::string::npos);
}

TEST_F(RegisterViewsTest, AChangeKeepsTheViewAndRefreshesIt) {
  // Voiding record 17 leaves it in the view of CORNER, at $0.00.
  std::string screen = Run("/CORNER\rVY");
  EXPECT_NE(Row(screen, 4).find(" SHOWN: CORNER "), std::string::npos);
  EXPECT_EQ(Row(screen, 23), " 3 OF 18 ENTRIES SHOWN, TOTAL -$134.25    BALANCE $2813.20");
  // A new check of another payee is saved, and the view stays as it was.
  screen = Run(std::string("/O\r") + kBackDated);
  EXPECT_EQ(Records(), 20);
  EXPECT_EQ(Row(screen, 23), " 8 OF 19 ENTRIES SHOWN, TOTAL -$151.00    BALANCE $2800.70");
}

TEST_F(RegisterViewsTest, ADateInASplitYearOrAYearAheadIsAskedAbout) {
  const std::string question = "C\r053187\rHARDWARE BARN\r12.50\r2000\rPAINT\r\r";
  EXPECT_TRUE(MatchesGolden(Run(question), "register_date_question.txt"));
  EXPECT_EQ(Records(), 19);
  struct Case {
    const char* date;
    const char* answer;  // to the question, when there is one
    int records;         // after it
  } cases[] = {
      {"053187", "N", 19}, {"053187", "Y", 20}, {"060187", "N", 19},
      {"070588", "N", 19}, {"070588", "Y", 20}, {"070488", "", 20},
  };
  for (const Case& c : cases) {
    FakePlatform fresh;
    fresh.clock.set_today(kBookToday);
    WriteTestBook(fresh.platform);
    fresh.console.Type(std::string("C\r") + c.date + "\rHARDWARE BARN\r12.50\r2000\rPAINT\r\r" +
                       c.answer);
    check_register::Run(fresh.platform);
    EXPECT_EQ(EofOf(fresh.files, kCheckEofRecord).eof_pointer(), c.records) << c.date << c.answer;
    if (std::string(c.answer) == "N") {
      const std::string screen = fresh.console.ScreenText();
      EXPECT_EQ(Row(screen, 22), " NOTHING WAS SAVED YET: TYPE ANOTHER DATE.") << c.date;
      EXPECT_EQ(Row(screen, 24).substr(0, 6), " DATE ") << c.date;
    }
  }
}

// A change that keeps an entry's date asks nothing, even of a date that
// would be asked about.
TEST_F(RegisterViewsTest, AChangeKeepingTheDateAsksNothing) {
  // Record 3 is of 06/01/87, the balance forward's day.
  Run(KeySequence(NavKey::kHome) + KeySequence(NavKey::kDown) + "\r\x13");
  EXPECT_EQ(Row(fake_.console.ScreenText(), 22).substr(0, 18), " RECORD 3 CHANGED:");
}

}  // namespace
}  // namespace checkbook::check_register
