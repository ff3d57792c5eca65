/*
 * Drives reports 5 to 7 as a user would: scripted keys go into a fake platform, and the screen,
 * the raw output and the printed text are compared with golden files or searched for lines. Key
 * strings read left to right: the menu digit, 1 for screen or 2 for printer, then the answers to
 * the questions that follow. Input runs out at the end of the string, so a test can stop a report
 * at a chosen point and look at the screen. Screen() shows what is left on display, while Output()
 * also holds text since cleared.
 */
#include "reports/other_reports.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/amount_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/text.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// Counts matches that do not overlap by stepping past each whole match; `what` must not be empty,
// or the search would never advance.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The check numbers of the transaction lines on a screen, in order.
std::vector<std::string> Listed(const std::string& screen) {
  std::vector<std::string> numbers;
  size_t at = 0;
  // Only lines closed by a newline are examined, so an unfinished prompt at the end is left out.
  for (size_t nl; (nl = screen.find('\n', at)) != std::string::npos; at = nl + 1) {
    std::string line = screen.substr(at, nl - at);
    // Tells a transaction line by its columns, counted from 0: number at 2 to 6, date at 8 to 13,
    // payee at 15 to 34, amount at 36 to 45, with blanks between. A payee total line is shorter
    // than 46 characters and is not taken. An entry without a number yields five blanks.
    bool entry = line.size() >= 46 && line[7] == ' ' && line[14] == ' ' && line[35] == ' ' &&
                 line.substr(36, 10).find('$') != std::string::npos;
    if (entry) numbers.push_back(line.substr(2, 5));
  }
  return numbers;
}

TEST(FourCharacterEntryTest, KeysAndWhatTheyLeave) {
  // In 12345 the fifth key is neither kept nor echoed. In the 7f row the second backspace finds
  // the entry empty and sends nothing. In the last row a backspace makes room for another
  // character in a full entry. The escape row is two literals because \x1b directly followed by A
  // would be read as one longer hex escape.
  struct Case {
    const char* keys;
    const char* entry;
    const char* echo;  // bytes written to the screen
  } cases[] = {
      {"\r", " ", "\r\n"},
      {"\x01", " ", "\r\n"},
      {"ab\r", "ab", "ab\r\n"},
      {"1234\r", "1234", "1234\r\n"},
      {"12345\r", "1234", "1234\r\n"},
      {"12\b3\r", "13", "12\b3\r\n"},
      {"1\x7f\x7f\r", " ", "1\b\r\n"},
      {"\b\b7\x01", "7", "7\r\n"},
      {" \r", " ", " \r\n"},
      {"\x1b"
       "A\r",
       "A", "A\r\n"},
      {"\t9\r", "9", "9\r\n"},
      {"1234\b5\r", "1235", "1234\b5\r\n"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    // The 8 is the configured backspace code, which is why key 127 is echoed as \b too.
    Screen screen(fake.console, ScreenSetup{"", 8, {}});
    fake.console.Type(c.keys);
    std::optional<std::string> entry = FourCharacterEntry(screen);
    ASSERT_TRUE(entry) << c.keys;
    EXPECT_EQ(*entry, c.entry) << c.keys;
    EXPECT_EQ(fake.console.output(), c.echo) << c.keys;
  }
}

TEST(FourCharacterEntryTest, TheBackspaceCodeOfTheHelpFileTakesBackACharacter) {
  FakePlatform fake;
  Screen screen(fake.console, ScreenSetup{"", '\x1d', {}});
  // With 1d configured, that byte and not 8 is sent to the screen.
  fake.console.Type("AB\x1d\r");
  EXPECT_EQ(FourCharacterEntry(screen), "A");
  EXPECT_EQ(fake.console.output(), "AB\x1d\r\n");
  // No Enter follows, so the two typed characters are dropped and not returned as a partial entry.
  fake.console.Type("AB");
  EXPECT_EQ(FourCharacterEntry(screen), std::nullopt);  // input ended
}

TEST(DeductionSummaryTest, ScreenAndPrinter) {
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "51\r").Screen(), "deductions.txt"));
  // The printer choice brings a question of its own, answered here by N; this report asks nothing
  // more before it prints.
  ReportsRun run = RunReports(StandardBook(), "52\rN\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "deductions_printer.txt"));
  EXPECT_NE(run.Screen().find("<ENTER> TO CONTINUE _"), std::string::npos);
}

TEST(DeductionSummaryTest, TheFirstPrinterPageHolds63Lines) {
  TestBook book = ReportsBook();
  for (int i = 0; i < 70; ++i) {
    book.accounts.push_back({std::to_string(4000 + i), "DEDUCTION " + std::to_string(i), "TX"});
  }
  ReportsRun run = RunReports(book, "52\rN\r");
  std::string printed = run.Printed();
  std::string first_page = " |\n |\n";
  // Of the 70 accounts, numbers 0 to 62 fill the 63 lines; after five blank lines DEDUCTION 63
  // opens the next page.
  for (int i = 0; i < 63; ++i) {
    first_page +=
        Field("DEDUCTION " + std::to_string(i), 20) + std::string(9, ' ') + "     $0.00|\n";
  }
  first_page += " |\n |\n |\n |\n |\nDEDUCTION 63";
  EXPECT_EQ(printed.substr(0, first_page.size()), first_page);
}

TEST(DeductionSummaryTest, AnEmptyIndexReturnsBeforeTheOutputQuestion) {
  TestBook book = StandardBook();
  book.accounts.clear();
  // Only the menu key is given: the report returns without asking anything, so the menu is what
  // remains on the screen.
  ReportsRun run = RunReports(book, "5");
  EXPECT_EQ(run.Output().find("OUTPUT TO"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(OnePayeeTest, Screen) {
  // This run ends in the pause after the total. The second one ends inside the account code, so
  // its golden file holds the question with the 2 already typed.
  ReportsRun run = RunReports(StandardBook(), "61\rfood\r\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "payee.txt"));
  ReportsRun question = RunReports(StandardBook(), "61\rfood\r2");
  EXPECT_TRUE(MatchesGolden(question.Screen(), "payee_question.txt"));
}

TEST(OnePayeeTest, PayeesAndAccountFilters) {
  // The payee c takes in four entries, and adding the filter 6 leaves the one of 1000.00. The
  // payee ending in X is longer than the payee field and matches nothing. A blank filter equals a
  // bare Enter. A listing without entries still prints its total, $0.00.
  struct Case {
    const char* payee;
    const char* filter;  // keys of the four-character entry
    std::vector<std::string> listed;
    const char* total;
  } cases[] = {
      {"FOOD", "\r", {"00101", "00105", "00109"}, "$217.55"},
      {"food mart", "\r", {"00101", "00105", "00109"}, "$217.55"},
      {"Food", " \r", {"00101", "00105", "00109"}, "$217.55"},
      {"FOOD", "2\r", {"00101", "00105", "00109"}, "$217.55"},
      {"FOOD", "20\r", {"00101", "00105", "00109"}, "$217.55"},
      {"FOOD", "3\r", {}, "$0.00"},
      {"CITY", "3000\r", {"00102", "00106"}, "$1300.00"},
      {"c", "\r", {"00102", "00104", "     ", "00106"}, "$2360.00"},
      {"C", "6\r", {"00104"}, "$1000.00"},
      {"ACME", "1\r", {"00001", "00003"}, "$5000.00"},
      {"ACME CORP           X", "\r", {}, "$0.00"},
      {"NOBODY", "\r", {}, "$0.00"},
      {"", "7\r", {"     "}, "$15.00"},  // the kind S entry has no number
  };
  for (const Case& c : cases) {
    ReportsRun run = RunReports(StandardBook(), std::string("61\r") + c.payee + "\r" + c.filter);
    std::string screen = run.Screen();
    EXPECT_EQ(Listed(screen), c.listed) << c.payee << "/" << c.filter << "\n" << screen;
    // The amount is right-aligned in ten places: $217.55 has seven characters and gets three
    // blanks.
    std::string total =
        std::string("TOTAL ==> ") + std::string(10 - strlen(c.total), ' ') + c.total;
    EXPECT_NE(screen.find("\n                   " + total + "\n"), std::string::npos)
        << c.payee << "/" << c.filter << "\n"
        << screen;
  }
}

TEST(OnePayeeTest, EnterAloneListsEveryEntryFromRecord3) {
  ReportsRun run = RunReports(StandardBook(), "61\r\r\r\r");
  std::string o = run.Output();
  EXPECT_EQ(o.find("BALANCE FORWARD"), std::string::npos);
  EXPECT_NE(o.find("ACME CORP"), std::string::npos);
  EXPECT_NE(o.find("BIG BANK"), std::string::npos);
  // 9662.55 is the 5400.00 of income plus the 4262.55 of expense that the customer report shows
  // for the same entries, since the payee total does not look at the kind.
  EXPECT_NE(o.find("TOTAL ==>   $9662.55"), std::string::npos) << run.Screen();
}

TEST(OnePayeeTest, OnePayeeAfterAnotherUntilEnd) {
  // Each payee takes three Enters: after the name, for the empty account code and for the pause.
  // END answers the third question, which makes three questions but two pauses.
  ReportsRun run = RunReports(StandardBook(), "61\rIRS\r\r\rBANK\r\r\rEND\r");
  EXPECT_EQ(Occurrences(run.Output(), "ENTER PAYEE YOU WANT LISTED? "), 3u);
  EXPECT_EQ(Occurrences(run.Output(), "<ENTER> TO CONTINUE _"), 2u);
  EXPECT_NE(run.Output().find("TOTAL ==>    $300.00"), std::string::npos);
  EXPECT_NE(run.Output().find("TOTAL ==>     $15.00"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(OnePayeeTest, PrinterWithSeparatePages) {
  // N answers the printer choice's own question, and Y asks for separate pages.
  ReportsRun run = RunReports(StandardBook(), "62\rN\rY\rFOOD\r\r\rCITY\r\r\rEND\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "payee_printer.txt"));
  // The screen still gets the empty line before each total, and a pause.
  EXPECT_EQ(Occurrences(run.Output(), "\x1b[2J\r\n                   <ENTER> TO CONTINUE _"), 2u);
  EXPECT_EQ(run.Output().find("TOTAL ==>"), std::string::npos);
}

TEST(OnePayeeTest, AbortKeyAsksForTheNextPayeeWithoutATotal) {
  TestBook book = ReportsBook();
  book.accounts = {{"9000", "LONG ACCOUNT", "XX"}};
  book.entries.push_back({"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""});
  for (int i = 1; i <= 40; ++i) {
    book.entries.push_back(
        {"C ", std::to_string(100 + i), "020187", "SHOP", 1, "9000", "", "  ", ""});
  }
  // The [ key is given at the pause after 22 lines. Entry 23 is still written, because
  // PayeeListing looks at the abort only after TransactionLine; that makes 23 lines in the output
  // and leaves number 123 alone on the cleared screen.
  ReportsRun run = RunReports(book, "61\rSHOP\r\r[");
  EXPECT_EQ(Occurrences(run.Output(), "020187 SHOP"), 23u);
  EXPECT_EQ(run.Output().find("TOTAL ==>"), std::string::npos);
  // After the pause: the one line, then the next question on the same screen.
  std::string screen = run.Screen();
  EXPECT_EQ(screen.substr(0, 20), "C 123   020187 SHOP ") << screen;
  EXPECT_EQ(screen.substr(screen.find('\n')), "\nENTER PAYEE YOU WANT LISTED?\n") << screen;
}

TEST(CustomerAccountTest, Screen) {
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "71\r123\r").Screen(), "customer.txt"));
}

TEST(CustomerAccountTest, TheEndOfTheAccountNumberMatches) {
  // Blanks and case count in the comparison. So 123 also finds A00123, three leading blanks shut
  // it out, and 123 with trailing blanks finds only 00106, whose account stands at the left of its
  // field. 1234567 is longer than the field, and no account ends in 12. The net is income less
  // expense: 0.00 - 650.00 gives -650.00.
  struct Case {
    const char* wanted;
    std::vector<std::string> listed;
    const char* totals;
  } cases[] = {
      {"123",
       {"00001", "00002", "00003", "00110"},
       "$5400.00  EXPENSE    $200.00   TOTAL   $5200.00"},
      {"   123", {"00001", "00003", "00110"}, "$5000.00  EXPENSE    $200.00   TOTAL   $4800.00"},
      {"A00123", {"00002"}, "$400.00  EXPENSE      $0.00   TOTAL    $400.00"},
      {"a00123", {}, "$0.00  EXPENSE      $0.00   TOTAL      $0.00"},
      {"123   ", {"00106"}, "$0.00  EXPENSE    $650.00   TOTAL   -$650.00"},
      {"456", {"00109"}, "$0.00  EXPENSE     $40.00   TOTAL    -$40.00"},
      {"1234567", {}, "$0.00  EXPENSE      $0.00   TOTAL      $0.00"},
      {"12", {}, "$0.00  EXPENSE      $0.00   TOTAL      $0.00"},
  };
  for (const Case& c : cases) {
    ReportsRun run = RunReports(StandardBook(), std::string("71\r") + c.wanted + "\r");
    std::string screen = run.Screen();
    EXPECT_EQ(Listed(screen), c.listed) << "'" << c.wanted << "'\n" << screen;
    EXPECT_NE(screen.find(std::string(" ") + c.totals + "\n"), std::string::npos)
        << "'" << c.wanted << "'\n"
        << screen;
  }
}

TEST(CustomerAccountTest, EnterAloneListsEveryEntryFromRecord3) {
  // The empty key is a suffix of every account, so all entries are listed; 5400.00 - 4262.55 =
  // 1137.45.
  ReportsRun run = RunReports(StandardBook(), "71\r\r\r");
  EXPECT_EQ(run.Output().find("BALANCE FORWARD"), std::string::npos);
  EXPECT_NE(run.Output().find("==> INCOME   $5400.00  EXPENSE   $4262.55   TOTAL   $1137.45"),
            std::string::npos)
      << run.Screen();
}

TEST(CustomerAccountTest, PrinterWithoutSeparatePages) {
  // The two N answers go to the printer choice's own question and to the one about separate pages.
  // Lower-case end leaves the loop just as END does.
  ReportsRun run = RunReports(StandardBook(), "72\rN\rN\r123\r\r456\r\rend\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "customer_printer.txt"));
  EXPECT_EQ(Occurrences(run.Output(), "<ENTER> TO CONTINUE _"), 2u);
  EXPECT_EQ(run.Output().find("==> INCOME"), std::string::npos);
}

// The totals are exact sums shown by the amount's exact value: two entries of
// just below a quarter cent add to just below half a cent, $0.00 as each
// line shows. (Their doubles lie just above a quarter cent, and their double
// sum showed as $0.01.)
TEST(OtherReportsTest, TotalsAreExactSums) {
  const Amount below = FromHex("d7a3703d0ad72378");  // 0.0025 less 2^-66 or so
  TestBook book = ReportsBook();
  book.accounts = {{"2000", "GROCERIES", "FD"}};
  book.entries = {{"D ", "", "010187", "BALANCE FORWARD", 0.0, "", "", "  ", ""},
                  {"C ", "00101", "020187", "TINY", below, "2000", "", "  ", "   777"},
                  {"C ", "00102", "020287", "TINY", below, "2000", "", "  ", "   777"},
                  {"D ", "00103", "020387", "SMALL", below, "2000", "", "  ", "   888"},
                  {"D ", "00104", "020487", "SMALL", below, "2000", "", "  ", "   888"}};
  ReportsRun payee = RunReports(book, "61\rTINY\r\r");
  EXPECT_EQ(Occurrences(payee.Screen(), "TINY                      $0.00 2000"), 2u)
      << payee.Screen();
  EXPECT_NE(payee.Screen().find("TOTAL ==>      $0.00\n"), std::string::npos) << payee.Screen();
  // The 888 entries are of kind D, so here the sum just below half a cent passes through income
  // and net, while the payee run checks the single total.
  ReportsRun customer = RunReports(book, "71\r888\r");
  EXPECT_NE(customer.Screen().find("==> INCOME      $0.00  EXPENSE      $0.00   TOTAL      $0.00"),
            std::string::npos)
      << customer.Screen();
}

TEST(OtherReportsTest, FewEntriesOrADamagedPointerInTheCatalogue) {
  // A pointer of 2 or less leaves nothing from record 3 on, so the menu returns without a
  // question. With 3 only the first transaction, ACME CORP, is listed. 30000 lies past the file,
  // and the scan ends at its last record.
  struct Case {
    int check_eof;
    bool asks;  // the output question comes
  } cases[] = {{2, false}, {1, false}, {0, false}, {-3, false}, {3, true}, {30000, true}};
  for (const Case& c : cases) {
    TestBook book = StandardBook();
    book.check_eof = c.check_eof;
    for (const char* report : {"6", "7"}) {
      ReportsRun run = RunReports(book, std::string(report) + (c.asks ? "1\r\r\r\r" : ""));
      EXPECT_EQ(run.Output().find("OUTPUT TO") != std::string::npos, c.asks)
          << report << " with " << c.check_eof;
      if (!c.asks) {
        EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt")) << report;
      }
      if (c.check_eof == 3) {
        EXPECT_NE(run.Output().find("ACME CORP"), std::string::npos) << report;
        EXPECT_EQ(run.Output().find("FOOD MART"), std::string::npos) << report;
      }
      if (c.check_eof == 30000) {
        EXPECT_NE(run.Output().find("BIG BANK"), std::string::npos) << report;  // the real end
      }
    }
  }
}

TEST(OtherReportsTest, TheCheckFileMustBeInTheCatalogue) {
  // The two stored names that begin with CHOME are found; the other two are not, and the run then
  // ends with status 1.
  struct Case {
    const char* stored;  // the name in the check file's EOF record
    int status;
  } cases[] = {{"CHOME   ", 0}, {"CHOMEWRK", 0}, {"CHOUSE  ", 1}, {"        ", 1}};
  for (const Case& c : cases) {
    for (const char* report : {"6", "7"}) {
      TestBook book = StandardBook();
      std::string help = book.Help();
      PatchHelp(&help, TestBook::kCheckEof, EofRecord::kNameOffset, c.stored);
      ReportsRun run;
      book.Install(run.fake->files);
      run.fake->files.SetContents("HELP.DAT", help);
      // END serves both reports, as it leaves the payee loop of 6 and the customer loop of 7.
      run.fake->console.Type(std::string(report) + "1\rEND\r");
      EXPECT_EQ(reports::Run(run.fake->platform), c.status) << c.stored << report;
      // HELP.DAT must stay the same byte for byte, whether the unit was registered and released or
      // never found.
      EXPECT_EQ(run.fake->files.Contents("HELP.DAT"), help) << c.stored << report;
      if (c.status == 0) continue;
      EXPECT_NE(run.Screen().find("ENTER YOUR CHOICE:\nCHOME was not found!\n"
                                  "There is something seriously wrong. Abort!\n"),
                std::string::npos)
          << run.Screen();
      // Nothing may have been started once the catalogue search has failed.
      EXPECT_TRUE(run.fake->starter.started().empty());
    }
  }
}

}  // namespace
}  // namespace checkbook::reports
