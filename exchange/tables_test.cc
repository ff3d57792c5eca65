/*
 * Checks the text forms of amounts and dates, the trip of a checks row into an entry and back, and
 * the refusals of bad fields and badly shaped tables. Rows for EntryFromRow are built by hand
 * through CheckRow, with LedgerBook supplying the one ledger account they may name. The table
 * tests start from CSV text, run it through ReadCsv and compare ReadTable's messages in full, so a
 * change of wording in tables.cc has to be made here too.
 */
#include "exchange/tables.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

TEST(TablesTest, CentsText) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"0", "0.00"},         {"62.40", "62.40"},         {"0.10", "0.10"},
      {"-2500", "-2500.00"}, {"999999.99", "999999.99"}, {"0.01", "0.01"},
      {"12.5", "12.50"},     {"-0.07", "-0.07"},
  };
  // Each amount is typed with two decimals at most, so the output must be the same value padded to
  // two: "12.5" gives "12.50", and "-0.07" keeps both its sign and its zero.
  for (const Case& c : cases) {
    Amount a;
    ASSERT_TRUE(Amount::FromDecimal(c.typed, &a).ok()) << c.typed;
    EXPECT_EQ(CentsText(a), c.shown) << c.typed;
  }
  // An amount summed in IEEE doubles lands near, not on, its cents.
  Amount near;
  ASSERT_TRUE(Amount::FromDouble(62.40 + 3.15, &near).ok());
  EXPECT_EQ(CentsText(near), "65.55");
  // The third decimal is a 5 and must round up, from 0.00 to 0.01.
  ASSERT_TRUE(Amount::FromDouble(0.005, &near).ok());
  EXPECT_EQ(CentsText(near), "0.01");
  // Rounding up here carries through every digit and makes the number longer, from 9.99 to 10.00.
  ASSERT_TRUE(Amount::FromDouble(9.996, &near).ok());
  EXPECT_EQ(CentsText(near), "10.00");
}

// Pins the century on both sides: 80, 83 and 99 fall in the 1900s, 00 in the 2000s. Month 13,
// blanks and a date with slashes must all give an empty string.
TEST(TablesTest, IsoDateYears) {
  EXPECT_EQ(IsoDate("070483"), "1983-07-04");
  EXPECT_EQ(IsoDate("123199"), "1999-12-31");
  EXPECT_EQ(IsoDate("010100"), "2000-01-01");
  EXPECT_EQ(IsoDate("022979"), "");  // 2079 is no leap year
  EXPECT_EQ(IsoDate("022880"), "1980-02-28");
  EXPECT_EQ(IsoDate("133184"), "");
  EXPECT_EQ(IsoDate("      "), "");
  EXPECT_EQ(IsoDate("7/4/87"), "");  // a typed form, not a field
}

// The line number is arbitrary, as EntryFromRow does not read it.
Row CheckRow(std::vector<std::string> values) { return Row{7, std::move(values)}; }

// A book whose ledger holds just account 2000, so that "2000" is found and "9999" is not.
AccountRecords LedgerBook() {
  AccountRecords book;
  LedgerRecord food;
  food.set_code("2000");
  food.set_name("GROCERIES");
  food.set_class_code("FD");
  book.ledger.push_back(food);
  return book;
}

// The first row is typed loosely on purpose: small letters, a leading zero, a dollar sign and a
// comma. The entry must hold the padded stored forms, and EntryRow must return the plain ones.
// Nine values are enough, since the part is neither read nor written here.
TEST(TablesTest, EntryFromRowAndBack) {
  const LedgerCodes codes(LedgerBook());
  CheckEntry e;
  size_t column = 99;
  ASSERT_TRUE(EntryFromRow(codes, false,
                           CheckRow({"c", "0124", "2026-02-03", "CORNER MARKET", "$1,062.40",
                                     "2000", "GROCERIES", "y", "2001"}),
                           &e, &column)
                  .ok());
  EXPECT_EQ(e.kind(), "C ");
  EXPECT_EQ(e.check_number(), "  124");
  EXPECT_EQ(e.date(), "020326");
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  MbfBytes want;
  ASSERT_TRUE(EncodeDecimalAmount("1062.40", &want).ok());
  // Compares the eight stored bytes with an encoding made separately, so the amount is checked
  // without going through CentsText.
  EXPECT_EQ(e.bytes().substr(CheckEntry::kAmountOffset, 8), std::string(want.begin(), want.end()));
  EXPECT_EQ(e.ledger_account(), "2000");
  EXPECT_EQ(e.reconcile_mark(), "* ");
  EXPECT_EQ(e.account(), "  2001");
  // What comes back is the normal spelling, not the typed one: "0124" returns as "124" and
  // "$1,062.40" as "1062.40".
  EXPECT_EQ(EntryRow(e), (std::vector<std::string>{"C", "124", "2026-02-03", "CORNER MARKET",
                                                   "1062.40", "2000", "GROCERIES", "Y", "2001"}));
  // A voided entry keeps its 0; the balance forward may be below 0 and
  // name no account.
  ASSERT_TRUE(EntryFromRow(codes, false,
                           CheckRow({"C", "5", "010226", "", "0.00", "2000", "VOID", "N", ""}), &e,
                           &column)
                  .ok());
  EXPECT_TRUE(EntryAmount(e).IsZero());
  ASSERT_TRUE(
      EntryFromRow(codes, true,
                   CheckRow({"D", "", "010126", "BALANCE FORWARD", "-12.50", "", "", "Y", ""}), &e,
                   &column)
          .ok());
  EXPECT_EQ(CentsText(EntryAmount(e)), "-12.50");
  // `e` held "2000" from the row before, so four blanks also show that the entry is replaced as a
  // whole.
  EXPECT_EQ(e.ledger_account(), "    ");
}

TEST(TablesTest, EntryRefusalsNameTheColumn) {
  const LedgerCodes codes(LedgerBook());
  // A row that should pass as it stands. Each case below spoils a single column of a copy, so the
  // refusal can be laid to that column.
  const std::vector<std::string> good = {"C", "12", "010226", "PAYEE", "1.00", "2000", "", "N", ""};
  struct Case {
    size_t column;
    const char* value;
  } cases[] = {
      {0, "X"},                                // unknown kind letter
      {0, "CD"},                               //
      {1, ""},                                 // a check needs its number
      {1, "123456"},                           //
      {2, "133184"},                           // no month 13
      {2, "2026-02-30"},                       // no February 30
      {2, "02/03"},                            //
      {3, "A PAYEE OF TWENTY-ONE"},            // one character too long
      {4, "12.345"},                           // three decimals
      {4, "-5"},                               // a sign
      {4, "1e3"},                              // no exponents
      {4, "1000000.00"},                       // above 999999.99
      {4, ""},                                 //
      {5, "9999"},                             // no such ledger account
      {5, ""},                                 //
      {6, "A DESCRIPTION OF THIRTY-ONE CHS"},  //
      {7, "yes"},                              // Y or N only
      {7, ""},                                 //
      {8, "1234567"},                          // customer account of 7
  };
  for (const Case& c : cases) {
    std::vector<std::string> values = good;
    values[c.column] = c.value;
    CheckEntry e;
    // 99 is no column of the table, so a refusal that failed to set the column would show up in
    // the comparison.
    size_t column = 99;
    Status s = EntryFromRow(codes, false, CheckRow(values), &e, &column);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.column << " " << c.value;
    EXPECT_EQ(column, c.column) << c.value << ": " << s.message();
  }
  // The balance forward takes a sign, but no more than two decimals.
  std::vector<std::string> forward = good;
  // Three decimals are refused even under the looser rule for the balance forward.
  forward[4] = "-1.005";
  CheckEntry e;
  size_t column = 99;
  EXPECT_FALSE(EntryFromRow(codes, true, CheckRow(forward), &e, &column).ok());
  EXPECT_EQ(column, 4u);
}

// Each case gives a whole CSV text and the exact message expected. ESC and U+009B fail for
// different reasons: ESC gets through the conversion and is stopped by the control check, while
// U+009B has no place in the code page.
TEST(TablesTest, HeaderAndRowShape) {
  struct Case {
    const char* csv;
    const char* message;  // "" for none
  } cases[] = {
      {"Code,Title\nFD,FOOD\n", ""},  // any case
      {"title,code\nFOOD,FD\n", ""},  // any order
      {"code\nFD\n", "line 1: the column title is missing"},
      {"code,title,size\n", "line 1: column 3: \"size\" is no column of the groups table"},
      {"code,code\n", "line 1: column 2: the column code is named twice"},
      {"code,title\nFD\n", "line 2, column 2 (title): missing; the row has 1 of 2 fields"},
      {"code,title\nFD,FOOD,X\n", "line 2, column 3: one field too many; the header has 2"},
      {"code,title\nFD,CAF\xE2\x82\xAC\n",
       "line 2, column 2 (title): the character \"\xE2\x82\xAC\" has no place in the files."},
      {"code,title\nFD,CAF\xE9\n",  // Latin-1
       "line 2, column 2 (title): THE BYTE E9 (HEXADECIMAL) IS NOT UTF-8: THE TEXT MUST BE UTF-8."},
      {"code,title\nFD,A\x1b]0;X\x07\n",
       "line 2, column 2 (title): A LINE END OR CONTROL CHARACTER HAS NO PLACE IN A FIELD."},
      {"code,title\nFD,\xC2\x9B[2J\n",  // U+009B, which some terminals take for ESC [
       "line 2, column 2 (title): the character \"?\" has no place in the files."},
      {"code,\xFFtitle\x1b]0;X\x07,\xC2\x9B\n",  // a header shown without its controls
       "line 1: column 2: \"?title?]0;X?\" is no column of the groups table"},
      {"", "line 1: the header line is missing; it names the columns code,title"},
  };
  for (const Case& c : cases) {
    std::vector<CsvRow> csv;
    // ReadCsv has to accept every text, even the empty one and those with broken UTF-8, so that
    // the message compared below comes from ReadTable.
    ASSERT_TRUE(ReadCsv(c.csv, &csv).ok()) << c.csv;
    std::vector<Row> rows;
    Status s = ReadTable(Table::kGroups, csv, &rows);
    EXPECT_EQ(s.message(), c.message) << c.csv;
  }
  std::vector<CsvRow> csv;
  // The header is in the opposite order to the table's, so the values must come back swapped: FD
  // first, then the title.
  ASSERT_TRUE(ReadCsv("title,code\nCAF\xC3\x89,FD\n", &csv).ok());
  std::vector<Row> rows;
  ASSERT_TRUE(ReadTable(Table::kGroups, csv, &rows).ok());
  EXPECT_EQ(rows[0].values, (std::vector<std::string>{"FD", "CAF\x90"}));  // E acute in CP437
}

}  // namespace
}  // namespace checkbook::exchange
