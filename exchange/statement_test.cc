/*
 * Checks the reading of bank downloads in three stages: the scan of the raw bytes, the full read
 * through libofx, and the turning of libofx's messages into warnings. The scan and message tests
 * build their input as strings, mostly placed exactly at a limit or one past it. The tests of the
 * full read use sample files and one large file written on the spot, and so need the OFX module,
 * except where the file is refused before it is loaded.
 */
#include "exchange/statement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "exchange/exchange_testing.h"
#include "foundation/files_testing.h"

namespace checkbook::exchange {
namespace {

// Puts `inner` inside `depth` tags within <OFX>, so depth + 1 tags are open around it. Closing
// tags are added in front, which makes the innermost close first: depth 2 gives <OFX><A0><A1>,
// inner, </A1></A0></OFX>.
std::string Nested(int depth, const std::string& inner) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<A" + std::to_string(i) + ">\n";
    close = "</A" + std::to_string(i) + ">\n" + close;
  }
  return "<OFX>\n" + open + inner + close + "</OFX>\n";
}

// Each <TRNAMT> is followed by its value, so the scan takes it for a leaf and only the count of
// transactions grows, not the depth.
std::string Transactions(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += "<STMTTRN><TRNAMT>1.00</STMTTRN>";
  return Nested(0, list);
}

TEST(ScanDownloadTest, TakesWhatABankSends) {
  // Several cases sit exactly on a limit, which is still allowed: 63 tags and <OFX> make 64
  // levels, and the largest list holds 32767 transactions.
  const std::string cases[] = {
      ReadFile(TestData("bank.ofx")), ReadFile(TestData("accounts.ofx")),
      // 63 aggregates inside <OFX>, leaves in both SGML's and XML's way.
      Nested(63, "<CODE>0\n<NAME>X</NAME>\n<EMPTY/>\n"),
      "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX><A><B>1</B></A></OFX>",
      Transactions(kMaxDownloadTransactions),
      // Empty SGML leaves, each like an aggregate until its parent closes.
      Nested(61,
             [] {
               std::string list;
               // <OFX> and 61 tags make 62 levels, <STMTTRN> the 63rd and the empty <MEMO> the
               // 64th. </STMTTRN> closes <MEMO> along with itself; if it did not, the second of
               // the 100 rounds would pass the limit.
               for (int i = 0; i < 100; ++i) list += "<STMTTRN>\n<MEMO>\n<NAME>X\n</STMTTRN>\n";
               return list;
             }()),
      "no download at all",  // left for libofx to say
  };
  for (const std::string& bytes : cases) {
    Status s = ScanDownload(bytes);
    EXPECT_TRUE(s.ok()) << bytes.substr(0, 80) << ": " << s.message();
  }
}

// The first two cases go one past a limit: 64 tags and <OFX> make 65 levels, and 32768
// transactions are one too many. The third stops inside a transaction, without </OFX>.
TEST(ScanDownloadTest, RefusesWhatNoBankSends) {
  struct Case {
    std::string bytes, why;
  } cases[] = {
      {Nested(64, "<CODE>0\n"), "its tags nest deeper than 64 levels"},
      {Transactions(kMaxDownloadTransactions + 1), "it holds more than 32767 transactions"},
      {"<OFX>\n<BANKMSGSRSV1>\n<STMTTRN><TRNAMT>1.00", "it ends before its closing </OFX>"},
  };
  for (const Case& c : cases) {
    Status s = ScanDownload(c.bytes);
    EXPECT_FALSE(s.ok()) << c.why;
    EXPECT_NE(s.message().find(c.why), std::string::npos) << s.message();
  }
}

TEST(ReadStatementTest, RefusesAHugeFileUnread) {
  TempDir dir;
  const std::string path = dir.path() + "/huge.ofx";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // A row is 238 bytes, so 22029 rows pass the 5 MB limit while staying below 32767 transactions.
  // With </OFX> in place as well, size is the only ground for refusal.
  const std::string row = "<STMTTRN><TRNAMT>1.00<NAME>" + std::string(200, 'X') + "</STMTTRN>\n";
  std::fputs("<OFX>\n", f);
  for (int64_t written = 0; written <= kMaxDownloadBytes; written += row.size()) {
    std::fputs(row.c_str(), f);
  }
  std::fputs("</OFX>\n", f);
  std::fclose(f);
  Statement statement;
  Status s = ReadStatement(path, &statement);
  EXPECT_EQ(s.message(),
            path + " is refused: it is larger than 5 MB, larger than a bank download is");
  EXPECT_TRUE(statement.transactions.empty());
}

TEST(ReadStatementTest, ListsEachAccountWithItsTransactions) {
  Statement statement;
  Status s = ReadStatement(TestData("accounts.ofx"), &statement);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(statement.accounts.size(), 2u);
  EXPECT_EQ(statement.accounts[1].number, "0009998887");
  EXPECT_EQ(statement.accounts[1].type, "SAVINGS");
  EXPECT_EQ(statement.accounts[1].transactions, 2);
  // The transactions of both accounts share one list; account_id is what ties each one to its
  // account.
  EXPECT_EQ(statement.transactions[1].account_id, statement.accounts[1].account_id);
}

TEST(ReadStatementTest, TheBanksBalanceAndWhatLibofxSaysOfTheFile) {
  Statement statement;
  Status s = ReadStatement(TestData("bank.ofx"), &statement);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(statement.accounts.size(), 1u);
  const BankAccount& a = statement.accounts[0];
  EXPECT_TRUE(a.has_balance);
  EXPECT_EQ(a.balance_cents, 138410);
  // Folds the date into one number, so a single comparison covers year, month and day: 2026 *
  // 10000 + 1 * 100 + 31.
  EXPECT_EQ(a.balance_year * 10000 + a.balance_month * 100 + a.balance_day, 20260131);
  // A date without its time, which banks write, is nothing to tell.
  EXPECT_TRUE(statement.warnings.empty()) << statement.warnings.front();

  // A tag libofx does not know, in the second transaction: it loses the
  // transaction's id, and says so where it happened.
  s = ReadStatement(TestData("unknown_tag.ofx"), &statement);
  // An error libofx recovers from still gives Ok. The same Statement can be used again because
  // ReadStatement clears it first.
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_GE(statement.warnings.size(), 2u);
  // The summary is put in front of the single notes, so it has to be the first warning.
  EXPECT_EQ(statement.warnings[0],
            "libofx found an error in the file and read past it: 3 transactions read");
  EXPECT_EQ(statement.warnings[1],
            "transaction 2 (bank id 87070602), line 20: libofx: element \"BOGUS\" undefined");
  for (const std::string& w : statement.warnings) {
    EXPECT_EQ(w.find("time part"), std::string::npos) << w;
    EXPECT_EQ(w.find('\n'), std::string::npos) << w;
  }
}

// libofx's messages as it writes them, against a file of one line and of
// many: each named by the transaction it falls in, else by its line.
TEST(LibofxNotesTest, EachNamesWhereItHappened) {
  const std::string lines =
      "OFXHEADER:100\n\n<OFX>\n<BANKTRANLIST>\n"
      "<STMTTRN><TRNAMT>1.00<FITID>A1</STMTTRN>\n"
      "<STMTTRN><TRNAMT>2.00<FITID>B2\n"
      "</BANKTRANLIST>\n</OFX>\n";
  const std::string one_line =
      "HEADER <OFX><STMTTRN><FITID>A1</STMTTRN><STMTTRN><FITID>B2</STMTTRN></OFX>";
  const auto said = [](int line, int column, const std::string& text) {
    return "LibOFX ERROR: " + text + "\n(Above message occurred on Line " + std::to_string(line) +
           ", Column " + std::to_string(column) + ")\n";
  };
  // Among the cases, column 41 lies just past the 40 characters of A1's line and must still be
  // named as that transaction. The repeated "z" must give one note, although its two columns
  // differ.
  struct Case {
    const char* what;
    const std::string& file;
    std::string said;
    std::vector<std::string> notes;
  } cases[] = {
      {"in a transaction",
       lines,
       said(3, 5, "Tried to close a FITID."),
       {"transaction 1 (bank id A1), line 5: libofx: Tried to close a FITID"}},
      {"in one left unclosed",
       lines,
       said(4, 9, "x"),
       {"transaction 2 (bank id B2), line 6: libofx: x"}},
      {"outside any", lines, said(2, 1, "y"), {"line 4: libofx: y"}},
      {"OpenSP's own words, a lost value",
       lines,
       "LibOFX ERROR: OpenSP parser: otherError (misc parse error):\n/tmp/f:3:40:E: element "
       "\"Q\" undefined\n\n(Above message occurred on Line 3, Column 41)\n" +
           said(3, 20,
                "startElement: incoming_data should be empty! The following data was "
                "lost: 87"),
       {"transaction 1 (bank id A1), line 5: libofx: element \"Q\" undefined",
        "transaction 1 (bank id A1), line 5: libofx: the value 87 was lost"}},
      {"a date without its time, twice the same",
       lines,
       said(3, 1, "unable to parse time part of string 19870701") + said(3, 2, "z") +
           said(3, 3, "z"),
       {"transaction 1 (bank id A1), line 5: libofx: z"}},
      {"one line, by column",
       one_line,
       said(1, 34, "w"),
       {"transaction 2 (bank id B2), line 1: libofx: w"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibofxNotes(c.file, c.said), c.notes) << c.what;
  }
  std::string many;
  // The number in each text keeps the messages different, since a note equal to the one before it
  // is dropped. Of the 25, 20 are kept and a last line counts the other 5, which makes 21.
  for (int i = 0; i < kMaxLibofxNotes + 5; ++i) many += said(2, 1, "n" + std::to_string(i));
  const std::vector<std::string> notes = LibofxNotes(lines, many);
  ASSERT_EQ(notes.size(), static_cast<size_t>(kMaxLibofxNotes) + 1);
  EXPECT_EQ(notes.back(), "libofx said 5 more");
}

}  // namespace
}  // namespace checkbook::exchange
