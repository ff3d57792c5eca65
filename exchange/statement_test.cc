#include "exchange/statement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "exchange/exchange_testing.h"
#include "foundation/files_testing.h"

namespace checkbook::exchange {
namespace {

std::string Nested(int depth, const std::string& inner) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<A" + std::to_string(i) + ">\n";
    close = "</A" + std::to_string(i) + ">\n" + close;
  }
  return "<OFX>\n" + open + inner + close + "</OFX>\n";
}

std::string Transactions(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += "<STMTTRN><TRNAMT>1.00</STMTTRN>";
  return Nested(0, list);
}

TEST(ScanDownloadTest, TakesWhatABankSends) {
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
  EXPECT_EQ(statement.transactions[1].account_id, statement.accounts[1].account_id);
}

}  // namespace
}  // namespace checkbook::exchange
