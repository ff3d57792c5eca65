#include "exchange/reply.h"

#include <gtest/gtest.h>

#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

constexpr char kHostile[] = "\x1b]0;X\x07";  // retitles a terminal's window

std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "'" + Printable(a, '?') + "' ";
  return s;
}

class ReplyTest : public DataTest {
 protected:
  // The data commands and the entry commands alike.
  int Any(const std::vector<std::string>& args) {
    if (args[0] == "add" || args[0] == "change" || args[0] == "void" || args[0] == "delete" ||
        args[0] == "undo") {
      out_.clear();
      err_.clear();
      return EntryCommand(fake_->platform, args, &out_, &err_);
    }
    return Run(args);
  }
};

TEST_F(ReplyTest, LinesKeepTheirEndsAndLoseTheirControlBytes) {
  std::string out, err;
  const Reply reply{"verify", &out, &err};
  EXPECT_EQ(reply.Fail(std::string("A\0B\x1b[2J\r", 8)), kRefused);
  EXPECT_EQ(err, "checkbook verify: A?B?[2J?.\n");
  EXPECT_EQ(reply.Misuse("x"), kUsage);
  EXPECT_EQ(err.substr(err.find('\n') + 1), "checkbook verify: x; usage: checkbook verify\n");
  reply.Say("ONE\x07\nTWO\x1b\n");
  EXPECT_EQ(out, "ONE?\nTWO?\n");
}

// What a line quotes as the files hold it (code page 437) comes out UTF-8,
// beside what is UTF-8 already; a C1 control is masked as a C0 one is.
TEST_F(ReplyTest, LinesAreUtf8WhateverTheyQuote) {
  std::string out, err;
  const Reply reply{"verify", &out, &err};
  reply.Fail("THE ACCOUNT CAF\x82 IS NOT INITIALIZED.");
  EXPECT_EQ(err, "checkbook verify: THE ACCOUNT CAF\u00e9 IS NOT INITIALIZED.\n");
  reply.Say("\u00c9T\u00c9 \x90T\x90\nA\u009b2JB\u0085\n");
  EXPECT_EQ(out, "\u00c9T\u00c9 \u00c9T\u00c9\nA?2JB?\n");
}

// A current account named to retitle the terminal, its files missing:
// every command names the file in its refusal or its findings.
TEST_F(ReplyTest, AHostileAccountNameReachesNoTerminal) {
  TestBook book = RegisterBook();
  book.current_account = kHostile;
  Status s = book.WriteHelp(fake_->files);
  ASSERT_TRUE(s.ok()) << s.message();
  // The file layer names a file with its control bytes as "^[" already;
  // verify's findings and show's listing quote the name as the book has it.
  const std::string named = "\"A:C^[]0;X^G.TXT\" is refused";
  struct Case {
    std::vector<std::string> args;
    std::string said;  // a part of what it wrote
  } cases[] = {
      {{"add", "C", "--payee", "X", "--amount", "1", "--ledger", "2000"}, named},
      {{"change", "13", "--payee", "X"}, named},
      {{"void", "13"}, named},
      {{"delete", "13"}, named},
      {{"export", "checks"}, named},
      {{"export", "journal"}, named},
      {{"import", "checks", "/in/a.csv"}, named},
      {{"show"}, "ACCOUNT ?]0;X?"},
      {{"verify"}, "A:C?]0;X?.TXT"},
  };
  Give("/in/a.csv", "kind,number,date,payee,amount,ledger,description,reconciled,account\n");
  for (const Case& c : cases) {
    Any(c.args);
    const std::string all = out() + err();
    EXPECT_NE(all.find(c.said), std::string::npos) << Joined(c.args) << Printable(all, '?');
    EXPECT_EQ(all.find_first_of("\x1b\x07"), std::string::npos) << Joined(c.args);
  }
}

TEST_F(ReplyTest, AHostilePayeeOrFileNameReachesNoTerminal) {
  TestBook book = RegisterBook();
  book.entries[11].payee = std::string("DR") + kHostile;  // record 13
  Use(book);
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"change", "13", "--amount", "90"}, "RECORD 13 IS NOW CHECK 106 DR ]0;X $90.00.\n"},
      {{"void", "13"}, "RECORD 13, CHECK 106 DR ]0;X $90.00, IS VOID.\n"},
      {{"delete", "13"}, "RECORD 13, CHECK 106 DR ]0;X $0.00, WAS DELETED"},
      {{"import", "checks", std::string("/in/") + kHostile + ".csv"},
       "checkbook import: /in/?]0;X?.csv: "},
  };
  for (const Case& c : cases) {
    Any(c.args);
    const std::string all = out() + err();
    EXPECT_NE(all.find(c.said), std::string::npos) << Joined(c.args) << Printable(all, '?');
    EXPECT_EQ(all.find_first_of("\x1b\x07"), std::string::npos) << Joined(c.args);
  }
}

// UTF-8 without a control character other than the line ends.
bool ShowsAsUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(std::string_view(text).substr(at), &cp);
    if (n == 0 || (cp < 0x20 && cp != '\n') || (cp >= 0x7F && cp < 0xA0)) return false;
    at += n;
  }
  return true;
}

// The book holds é as its code page 437 byte 130 (and É as 144): every
// command that quotes the book's text says it in UTF-8, the control byte
// beside it masked, on standard output and standard error alike.
TEST_F(ReplyTest, TheBooksTextComesOutInUtf8) {
  TestBook book = RegisterBook();
  book.entries[11].payee = "CAF\x82\x01";  // record 13
  book.entries[12].ledger = "\x90X";       // record 14, on no ledger account
  Use(book);
  Give("/in/bank.csv", "03/01/2026,-5.00,FIRST NATIONAL BANK\n");
  Give("/in/bank.csv.rules", "fields date, amount, payee\n");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"change", "13", "--amount", "90"}, "RECORD 13 IS NOW CHECK 106 CAF\u00e9 $90.00.\n"},
      {{"void", "13"}, "RECORD 13, CHECK 106 CAF\u00e9 $90.00, IS VOID.\n"},
      {{"verify"}, "ENTRY 14 IS POSTED TO \"\u00c9X\", WHICH NAMES NO LEDGER ACCOUNT\n"},
      {{"add", "C", "--payee", "X", "--amount", "1", "--ledger", "\u00c9X"},
       "checkbook add: THERE IS NO LEDGER ACCOUNT \u00c9X. NOTHING WAS CHANGED.\n"},
      {{"import", "csv", "/in/bank.csv", "--show"}, "FIRST NATIONAL BANK       -5.00 \u00c9X"},
  };
  for (const Case& c : cases) {
    Any(c.args);
    const std::string all = out() + err();
    EXPECT_NE(all.find(c.said), std::string::npos) << Joined(c.args) << Printable(all, '?');
    EXPECT_TRUE(ShowsAsUtf8(all)) << Joined(c.args) << Printable(all, '?');
  }
  // The book's own messages quote it as the files hold it, for the screens.
  book.current_account = "CAF\x82";
  book.toggle = '0';
  Status s = book.WriteHelp(fake_->files);
  ASSERT_TRUE(s.ok()) << s.message();
  for (const char* command : {"verify", "undo"}) {
    Any({command});
    EXPECT_EQ(err(), std::string("checkbook ") + command +
                         ": THE ACCOUNT CAF\u00e9 IS NOT INITIALIZED: ALLOCATE (MAIN MENU 4) "
                         "INITIALIZES IT." +
                         (command == std::string("undo") ? " NOTHING WAS CHANGED." : "") + "\n");
  }
}

// A spreadsheet's "Unicode text" and a NUL: a whole line each, its end kept.
TEST_F(ReplyTest, ACsvInUtf16OrWithANulIsRefusedInOneWholeLine) {
  using namespace std::string_literals;
  ImportFixture("ledger");
  struct Case {
    std::string csv;
    std::string line;
  } cases[] = {
      {"\xFF\xFEk\0i\0n\0d\0,\0\r\0\n\0"s,
       "checkbook import: line 1: the file is UTF-16 text; save it as CSV in UTF-8. NOTHING WAS "
       "CHANGED.\n"},
      {"kind,number,date,payee,amount,ledger,description,reconciled,account\r\n"
       "C,5000,1987-07-04,AB\0CD,1.00,1000,,N,\r\n"s,
       "checkbook import: line 2, column 4 (payee): A LINE END OR CONTROL CHARACTER HAS NO PLACE "
       "IN A FIELD. NOTHING WAS CHANGED.\n"},
      {"ki\0nd,number\r\n"s,
       "checkbook import: line 1: column 1: \"ki?nd\" is no column of the checks table. NOTHING "
       "WAS CHANGED.\n"},
  };
  for (const Case& c : cases) {
    Give("/in/u.csv", c.csv);
    const FileSnapshot before = Files();
    EXPECT_EQ(Run({"import", "checks", "/in/u.csv"}), 1) << Printable(c.csv, '?');
    EXPECT_EQ(err(), c.line) << Printable(c.csv, '?');
    EXPECT_EQ(Files(), before) << Printable(c.csv, '?');
  }
}

}  // namespace
}  // namespace checkbook::exchange
