/*
 * Drives the reports menu with a typed string of keys on a fake platform and checks what reaches
 * the screen, the printer and the files. A test takes a TestBook as it is, adds entries to it, or
 * changes the raw bytes of its files, and then compares the run with a golden file or counts
 * phrases in its output. Screen() is used for what is left showing at the end, Output() for
 * everything written on the way there, and Printed() for the paper. In the key strings the first
 * digit picks the report and the second the device, 1 for the screen and 2 for the printer, which
 * then asks for a Y or N.
 */
#include "reports/account_reports.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/amount_testing.h"
#include "foundation/int16.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// Counts matches that do not overlap, since the search goes on behind the match just found. `what`
// must not be empty: the position would then stay where it is and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// One account "9000" with `n` entries of the payee "PAYEE NNN".
TestBook LongBook(int n) {
  TestBook b = ReportsBook();
  // Nothing is posted to 1000, so a report over all accounts passes it without a line and the
  // counts in the tests concern 9000 alone.
  b.accounts = {{"1000", "SALARY", "DP"}, {"9000", "LONG ACCOUNT", "XX"}};
  b.entries.push_back({"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""});
  for (int i = 1; i <= n; ++i) {
    // Starting at 101 keeps the number at three digits, which makes the check number five long:
    // entry 1 is check 00101 to PAYEE 101 for $1.00. This holds for `n` up to 899.
    std::string num = std::to_string(100 + i);
    b.entries.push_back(
        {"C ", "00" + num, "020187", "PAYEE " + num, 1.0 * i, "9000", "", "  ", ""});
  }
  return b;
}

TEST(SummaryOfAccountsTest, Screen) {
  ReportsRun run = RunReports(StandardBook(), "11\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "summary.txt"));
  EXPECT_EQ(run.Jobs(), 0u);
}

TEST(SummaryOfAccountsTest, PrinterEndsWithAPageEjectAndNoPause) {
  ReportsRun run = RunReports(StandardBook(), "12\rN\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "summary_printer.txt"));
  EXPECT_EQ(run.Output().find("<ENTER> TO CONTINUE"), std::string::npos);
  // The prompt is written once at the start and once after the report.
  EXPECT_EQ(Occurrences(run.Output(), "ENTER YOUR CHOICE:"), 2u);  // straight back to the menu
}

TEST(OneAccountTest, ScreenListsTheChainNewestFirstAndTheStoredTotal) {
  TestBook book = StandardBook();
  ReportsRun run = RunReports(book, "21\r2000\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "one_account.txt"));
}

TEST(OneAccountTest, TheTotalShownIsTheOneStored) {
  TestBook book = StandardBook();
  // The test works on the bytes of the files, because the stored total has to differ from what the
  // entries add up to.
  auto files = book.Files();
  std::string& ledger = files["LHOME.TXT"];
  LedgerRecord groceries(ledger.substr(0, kLedgerRecordLength));
  // Guards the assumption that the first ledger record is the groceries account; another order
  // would change the total of the wrong account.
  ASSERT_EQ(groceries.code(), "2000");
  groceries.set_total(Typed("999.99"));
  ledger.replace(0, kLedgerRecordLength, groceries.bytes());
  ReportsRun run;
  for (const auto& [name, bytes] : files) run.fake->files.SetContents(name, bytes);
  run.fake->console.Type("21\r2000\r");
  reports::Run(run.fake->platform);
  // The standard book stores $217.55 for this account, so $999.99 can only come from the replaced
  // record and not from adding up the entries.
  EXPECT_NE(run.Screen().find("ACCOUNT TOTAL ==>    $999.99"), std::string::npos) << run.Screen();
}

TEST(OneAccountTest, CodesTypedAndWhatTheyFind) {
  struct Case {
    const char* typed;
    const char* listed;  // the account name listed, or the not-found message
  } cases[] = {
      {"2000", "GROCERIES"},
      {"2100", "RESTAURANTS"},
      {"6100", "TRUCK"},
      {"1000", "SALARY"},
      {"2100", "RESTAURANTS"},
      {"6000", "COMPUTER"},
      {"6", "TRUCK"},  // the first probe beginning with 6, not the lowest
      {"60", "COMPUTER"},
      {"61", "TRUCK"},
      {"4", "TAXES PAID"},
      {"", "TAXES PAID"},  // 13 codes: index record (14 + 3) / 2 = 8, code 4100
      {"9999", "RECORD NOT FOUND"},
      {"20000", "RECORD NOT FOUND"},
      {"X", "RECORD NOT FOUND"},
  };
  for (const Case& c : cases) {
    ReportsRun run = RunReports(StandardBook(), std::string("21\r") + c.typed + "\r");
    std::string screen = run.Screen();
    if (std::string(c.listed) == "RECORD NOT FOUND") {
      // The message is looked for in the whole output, because the screen has moved on to the
      // question by the time the keys run out.
      EXPECT_NE(run.Output().find("RECORD NOT FOUND\r\n"), std::string::npos) << c.typed;
      EXPECT_EQ(screen, "ENTER CODE OF ACCOUNT YOU WANT PRINTED?\n") << c.typed;  // asked again
    } else {
      // The first line of a listing is the account's name, which tells which record the search
      // came to.
      EXPECT_EQ(screen.substr(0, screen.find('\n')), c.listed) << c.typed;
    }
  }
}

TEST(OneAccountTest, KeysTypedDuringNotFoundAnswerTheNextQuestion) {
  // The first key of "1000" comes while "RECORD NOT FOUND" is shown.
  ReportsRun run = RunReports(StandardBook(), "21\r9999\r1000\r");
  std::string screen = run.Screen();
  // Were the key that ends the message swallowed, the code read would be 000 instead of 1000.
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "SALARY") << screen;
}

TEST(OneAccountTest, SmallLettersFindTheCodeInCapitals) {
  TestBook book = StandardBook();
  book.accounts.push_back({"AB12", "LETTERS", "XX"});
  // The new account needs an entry, since an account without one lists nothing, not even the name
  // this test looks for.
  book.entries.push_back({"C ", "00200", "021587", "SHOP", 5, "AB12", "", "  ", ""});
  ReportsRun run = RunReports(book, "21\rab12\r");
  EXPECT_EQ(run.Screen().substr(0, 8), "LETTERS\n") << run.Screen();
}

TEST(OneAccountTest, AnAccountWithoutEntriesWritesNothingNotEvenItsName) {
  ReportsRun run = RunReports(StandardBook(), "21\r8000\r");
  // The code is found, so no message comes; the closing pause is all that the screen holds.
  EXPECT_EQ(run.Screen(), "                   <ENTER> TO CONTINUE _\n");
}

TEST(OneAccountTest, EndLeavesWithoutAPause) {
  for (const char* end : {"END", "end"}) {
    ReportsRun run = RunReports(StandardBook(), std::string("21\r") + end + "\r");
    EXPECT_EQ(run.Output().find("<ENTER> TO CONTINUE"), std::string::npos) << end;
    EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt")) << end;
  }
  // Mixed case does not end the questions: "End" is looked up as a code and is not found.
  ReportsRun run = RunReports(StandardBook(), "21\rEnd\r");
  EXPECT_NE(run.Output().find("RECORD NOT FOUND"), std::string::npos);
}

TEST(OneAccountTest, OneAccountAfterAnotherEachEndingWithAPause) {
  // The lone Enter after each code answers the closing pause, and END then answers the question
  // for a third account.
  ReportsRun run = RunReports(StandardBook(), "21\r1000\r\r3000\r\rEND\r");
  EXPECT_EQ(Occurrences(run.Output(), "<ENTER> TO CONTINUE"), 2u);
  EXPECT_NE(run.Output().find("SALARY"), std::string::npos);
  EXPECT_NE(run.Output().find("RENT"), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(OneAccountTest, AbortKeyStopsAfterTheLineThatFollowsThePause) {
  ReportsRun run = RunReports(LongBook(30), "21\r9000\r[");
  // Name, empty line, 20 counted lines, the pause, one more line.
  EXPECT_EQ(Occurrences(run.Output(), "020187 PAYEE"), 21u);
  // The chain runs newest first from PAYEE 130, so the 21st line is 130 - 20 = 110, and 109 would
  // be the first one too many.
  EXPECT_NE(run.Output().find("PAYEE 110"), std::string::npos);  // the 21st newest
  EXPECT_EQ(run.Output().find("PAYEE 109"), std::string::npos);
  EXPECT_EQ(run.Output().find(kAccountTotal), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(OneAccountTest, AbortKeyAtTheClosingPauseStaysRaisedForTheNextAccount) {
  ReportsRun run = RunReports(StandardBook(), "21\r1000\r[2000\r");
  const std::string& o = run.Output();
  // This finds the echo of the second code typed, so that the total of account 1000, written
  // before it, does not count in the checks on `rest`.
  size_t second = o.find("2000\r\n");
  ASSERT_NE(second, std::string::npos);
  std::string rest = o.substr(second);
  EXPECT_NE(rest.find("C 00109 021487 food mart"), std::string::npos);  // the first line
  EXPECT_EQ(rest.find("00105"), std::string::npos);                     // and no more
  EXPECT_EQ(rest.find(kAccountTotal), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(OneAccountTest, PrinterWideEndsEachAccountWithAPageEjectAndAPause) {
  ReportsRun run = RunReports(StandardBook(), "22\rY\r2000\r\r1000\r\rEND\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "one_account_printer.txt"));
  EXPECT_EQ(Occurrences(run.Output(), "<ENTER> TO CONTINUE"), 2u);
  // The screen keeps one total line per account.
  EXPECT_EQ(Occurrences(run.Output(), "ACCOUNT TOTAL ==>    $217.55\r\n"), 1u);
  EXPECT_EQ(Occurrences(run.Output(), "ACCOUNT TOTAL ==>   $5000.00\r\n"), 1u);
}

TEST(AllAccountsTest, ScreenPages) {
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "31\r").Screen(), "all_accounts_1.txt"));
  // Each further Enter passes one pause, so the three runs stop on the first, second and third
  // screen of the same report.
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "31\r\r").Screen(), "all_accounts_2.txt"));
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "31\r\r\r").Screen(), "all_accounts_3.txt"));
}

TEST(AllAccountsTest, PrinterWithAndWithoutSeparatePages) {
  struct Case {
    const char* answer;
    const char* golden;
  } cases[] = {{"Y", "all_accounts_pages.txt"},
               {"y", "all_accounts_pages.txt"},
               {"N", "all_accounts_printer.txt"},
               {"YES", "all_accounts_printer.txt"}};
  for (const Case& c : cases) {
    // The first answer, N, is the same in the four cases; the second decides about separate pages.
    // Only a lone Y or y asks for them, while YES gives the same paper as N.
    ReportsRun run = RunReports(StandardBook(), std::string("32\rN\r") + c.answer + "\r\r");
    EXPECT_TRUE(MatchesGolden(run.Printed(), c.golden)) << c.answer;
    EXPECT_EQ(Occurrences(run.Output(), "<ENTER> TO CONTINUE"), 1u) << c.answer;
  }
}

TEST(AllAccountsTest, AbortKeyReturnsToTheMenuAfterTheLineThatFollowsThePause) {
  ReportsRun run = RunReports(LongBook(40), "31\r[");
  // The salary account has no entries; 22 counted lines, the pause, one more.
  EXPECT_EQ(Occurrences(run.Output(), "020187 PAYEE"), 23u);
  EXPECT_EQ(run.Output().find(kAccountTotal), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(AccountReportsTest, AnEmptyIndexEndsReports1And3AtOnce) {
  TestBook book = StandardBook();
  auto files = book.Files();
  IndexHeader empty = IndexHeader::Fresh(IndexKind::kLedger);
  std::string& index = files["LHOME.NDX"];
  // Only the six bytes of the header change. A report that read on without heeding the pointer
  // would still find SALARY in the entries behind it.
  index.replace(0, 6, empty.bytes());  // pointer 1; the stale entries stay
  for (const char* keys : {"11\r", "12\rN\r", "31\r", "32\rN\r"}) {
    ReportsRun run;
    for (const auto& [name, bytes] : files) run.fake->files.SetContents(name, bytes);
    run.fake->console.Type(keys);
    reports::Run(run.fake->platform);
    EXPECT_EQ(run.Output().find("<ENTER> TO CONTINUE"), std::string::npos) << keys;
    EXPECT_EQ(run.Output().find("SALARY"), std::string::npos) << keys;
    EXPECT_EQ(Occurrences(run.Output(), "ENTER YOUR CHOICE:"), 2u) << keys;
  }
  // Report 2 does not end at once on an empty index: it still asks for a code, and then does not
  // find even one that stands in the stale entries.
  ReportsRun run;
  for (const auto& [name, bytes] : files) run.fake->files.SetContents(name, bytes);
  run.fake->console.Type("21\r1000\r");
  reports::Run(run.fake->platform);
  EXPECT_NE(run.Output().find("RECORD NOT FOUND"), std::string::npos);
}

// Damaged pointers: every report that walks the index or a chain ends, and
// shows what can be reached.
TEST(AccountReportsTest, DamagedPointersNeitherCrashNorLoop) {
  TestBook book = StandardBook();
  const auto files = book.Files();
  auto set_link = [](std::string* checks, int n, int link) {
    // Records count from 1, so record 4 begins behind three whole records; the link is written
    // over in place and the file keeps its length.
    size_t at = static_cast<size_t>(n - 1) * kCheckRecordLength + CheckEntry::kChainOffset;
    EncodeInt16(static_cast<int16_t>(link), checks, at);
  };
  auto set_pointer = [](std::string* ledger, int n, int pointer) {
    size_t at = static_cast<size_t>(n - 1) * kLedgerRecordLength + LedgerRecord::kPointerOffset;
    EncodeInt16(static_cast<int16_t>(pointer), ledger, at);
  };
  // The groceries chain runs 16, 10, 4. Damage at entry 10 leaves two lines, a link from 16 to
  // itself leaves one, and a bad ledger pointer leaves none. An index pointer that is too large
  // still gives all three, and the file cut after 12 records has lost entry 16, where the chain
  // begins.
  struct Case {
    const char* what;
    std::function<void(std::map<std::string, std::string>*)> damage;
    size_t grocery_lines;  // lines of payee FOOD MART (both spellings) in report 3
  } cases[] = {
      {"a chain that loops back to its newest entry",
       [&](auto* f) { set_link(&(*f)["CHOME.TXT"], 4, 16); }, 3},
      {"a link past the end of the check file",
       [&](auto* f) { set_link(&(*f)["CHOME.TXT"], 10, 500); }, 2},
      {"a negative link", [&](auto* f) { set_link(&(*f)["CHOME.TXT"], 10, -7); }, 2},
      {"a link to itself", [&](auto* f) { set_link(&(*f)["CHOME.TXT"], 16, 16); }, 1},
      {"a ledger pointer past the check file",
       [&](auto* f) { set_pointer(&(*f)["LHOME.TXT"], 1, 32000); }, 0},
      {"a negative ledger pointer", [&](auto* f) { set_pointer(&(*f)["LHOME.TXT"], 1, -2); }, 0},
      {"an index pointer past the index file",
       [&](auto* f) { EncodeInt16(30000, &(*f)["LHOME.NDX"], 4); }, 3},
      {"a negative index pointer", [&](auto* f) { EncodeInt16(-5, &(*f)["LHOME.NDX"], 4); }, 0},
      {"an index entry naming a ledger record the file lacks",
       [&](auto* f) { EncodeInt16(99, &(*f)["LHOME.NDX"], 6 * 3 + 4); }, 0},
      {"a check file cut in the middle of a record",
       [&](auto* f) { (*f)["CHOME.TXT"].resize(kCheckRecordLength * 12 + 40); }, 0},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the damages do not add up.
    auto damaged = files;
    c.damage(&damaged);
    for (const char* keys :
         {"11\r", "21\r2000\r\r6\r\r", "31\r\r\r\r", "41\r1\r\r\r", "41\r2\r02\r87\r\r"}) {
      ReportsRun run;
      for (const auto& [name, bytes] : damaged) run.fake->files.SetContents(name, bytes);
      run.fake->console.Type(keys);
      EXPECT_EQ(reports::Run(run.fake->platform), 0) << c.what << " " << keys;
      // Only the key string of report 3 is counted, as it goes through every account. Capitals
      // brings the two spellings of the payee together.
      if (keys[0] == '3') {
        EXPECT_EQ(Occurrences(Capitals(run.Output()), "FOOD MART"), c.grocery_lines) << c.what;
      }
      for (const auto& [name, bytes] : damaged) {
        // A report only reads: the damaged bytes must come out as they went in, with nothing
        // mended on the way.
        EXPECT_EQ(run.fake->files.Contents(name), bytes) << c.what << " " << name;
      }
    }
  }
}

// A chain that comes back to an entry already listed: each entry once, then
// one line where it came back, wherever a report walks the chain.
TEST(AccountReportsTest, ChainThatComesBackStopsThereWithOneLine) {
  TestBook book = StandardBook();
  auto files = book.Files();
  auto set_link = [&](int n, int link) {
    size_t at = static_cast<size_t>(n - 1) * kCheckRecordLength + CheckEntry::kChainOffset;
    EncodeInt16(static_cast<int16_t>(link), &files["CHOME.TXT"], at);
  };
  set_link(4, 16);  // GROCERIES: 16, 10, 4, then back to 16
  set_link(7, 7);   // COMPUTER, a capital item: 7, then 7 again
  // `before` and `after` are joined to the broken-chain line in one search, which fixes its place
  // between the last entry and the total. On the screen an empty line stands before the total; on
  // the printer it does not.
  struct Case {
    const char* keys;
    const char* broken;  // the line the report shows
    const char* before;  // what the report shows just before it
    const char* after;   // and just after
    bool printed;
  } cases[] = {
      {"21\r2000\r", "CHAIN BROKEN AT RECORD 16 - RUN REBUILD",
       "C 00101 010787 FOOD MART                $85.40 2000        X \r\n", "\r\nACCOUNT TOTAL",
       false},
      {"31\r", "CHAIN BROKEN AT RECORD 16 - RUN REBUILD",
       "C 00101 010787 FOOD MART                $85.40 2000        X \r\n", "\r\nACCOUNT TOTAL",
       false},
      {"32\rN\rN\r", "CHAIN BROKEN AT RECORD 16 - RUN REBUILD",
       "C 00101 010787 FOOD MART                $85.40 2000        X  WEEKLY SHOPPING    \r\n",
       "ACCOUNT TOTAL", true},
      {"41\r1\r\r", "CHAIN BROKEN AT RECORD 7 - RUN REBUILD",
       "COMPUTER STORE         $1000.00 6000          \r\n", "\r\nACCOUNT TOTAL", false},
  };
  for (const Case& c : cases) {
    ReportsRun run;
    for (const auto& [name, bytes] : files) run.fake->files.SetContents(name, bytes);
    run.fake->console.Type(c.keys);
    EXPECT_EQ(reports::Run(run.fake->platform), 0) << c.keys;
    // The printed case is read from its first print job, the others from the console.
    const std::string out = c.printed ? run.fake->printer.jobs().at(0) : run.Output();
    const std::string line = std::string(c.broken) + "\r\n";
    EXPECT_EQ(Occurrences(out, line), 1u) << c.keys << "\n" << out;
    EXPECT_NE(out.find(c.before + line + c.after), std::string::npos) << c.keys << "\n" << out;
    // Report 4 is run for the computer account's loop and shows no groceries; the other reports
    // must show each of the three entries once, not again after the loop closes.
    EXPECT_EQ(Occurrences(Capitals(out), "FOOD MART"), c.keys[0] == '4' ? 0u : 3u) << c.keys;
  }
}

}  // namespace
}  // namespace checkbook::reports
