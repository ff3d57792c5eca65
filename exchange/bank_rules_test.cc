/*
 * Runs the rule parsers, the payee matcher and the date, amount and code page readers on text held
 * in string literals, so no test here reads a file or opens a book. Many tests walk a table of
 * cases and stream the case's text into the assertions, so that a failure tells its row. Payee
 * blocks go through two steps, parsed into rules and then applied by `Placed` to a transaction,
 * and the test looks at what the transaction became. Refusals of rule lines are mostly compared as
 * whole messages, so a change of wording or of line counting in the parser has to be made here
 * too.
 */
#include "exchange/bank_rules.h"

#include <gtest/gtest.h>

#include "book/split_entry.h"

namespace checkbook::exchange {
namespace {

// Goes before the rule under test, because rules without a date and an amount column are refused.
// Without it a good line would fail for a reason not its own.
constexpr char kFields[] = "fields date, payee, amount\n";

TEST(BankRulesTest, GoodLinesSetTheirRule) {
  struct Case {
    const char* line;
    // A plain function pointer, so a row's lambda can capture nothing: it judges by the parsed
    // rules alone.
    bool (*holds)(const CsvRules&);
  };
  const Case cases[] = {
      {"skip 3", [](const CsvRules& r) { return r.skip == 3; }},
      {"separator ;", [](const CsvRules& r) { return r.separator == ';'; }},
      {"separator tab", [](const CsvRules& r) { return r.separator == '\t'; }},
      {"encoding windows-1252", [](const CsvRules& r) { return r.windows_1252; }},
      {"encoding UTF-8", [](const CsvRules& r) { return !r.windows_1252; }},
      {"date-format DD.MM.YYYY",
       [](const CsvRules& r) { return r.date_format == DateFormat::kDotted; }},
      {"amount-sign out-positive", [](const CsvRules& r) { return r.out_positive; }},
      {"ledger 2000", [](const CsvRules& r) { return r.ledger == "2000"; }},
      {"ledger ab", [](const CsvRules& r) { return r.ledger == "AB  "; }},
      {"account Main Checking", [](const CsvRules& r) { return r.account == "Main Checking"; }},
      {"  # an indented comment", [](const CsvRules& r) { return r.skip == 0; }},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that a value set by one row cannot make a later one pass. The UTF-8
    // and comment rows expect the default values, so what they show is that the line is accepted.
    CsvRules rules;
    Status s = ParseCsvRules(std::string(kFields) + c.line + "\n", "b.rules", &rules);
    ASSERT_TRUE(s.ok()) << c.line << ": " << s.message();
    EXPECT_TRUE(c.holds(rules)) << c.line;
  }
}

// `_` may be repeated, while a second `date` is refused in the next test. The blanks around
// `number` and the carriage return at the line's end must not become part of a name, and `out`
// with `in` does in place of `amount`.
TEST(BankRulesTest, FieldsNameTheColumnsInOrder) {
  CsvRules rules;
  ASSERT_TRUE(ParseCsvRules("fields date,_, number ,payee,_,out,in\r\n", "b.rules", &rules).ok());
  const std::vector<Column> want = {Column::kDate, Column::kSkip, Column::kNumber, Column::kPayee,
                                    Column::kSkip, Column::kOut,  Column::kIn};
  EXPECT_EQ(rules.fields, want);
}

TEST(BankRulesTest, BadLinesAreNamedByTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"fields date, amount\nskip x\n", "b.rules line 2: skip needs a number of lines"},
      {"fields date, amount\nseparator |\n", "b.rules line 2: the separator is , or ; or tab"},
      {"fields date, amount\nencoding latin-1\n",
       "b.rules line 2: the encoding is utf-8 or windows-1252"},
      {"# banks\nfields date, cost\n",
       "b.rules line 2: unknown field 'cost' (date, number, "
       "payee, description, amount, in, out, kind, ledger, "
       "customer or _)"},
      {"fields date, amount, date\n", "b.rules line 1: the field date is named twice"},
      {"fields date, amount\ndate-format D/M/Y\n",
       "b.rules line 2: unknown date format 'D/M/Y' (MM/DD/YYYY, DD/MM/YYYY, MM/DD/YY, DD/MM/YY, "
       "YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY)"},
      {"fields date, amount\namount-sign negative\n",
       "b.rules line 2: amount-sign is out-negative or out-positive"},
      {"fields date, amount\ncurrency USD\n", "b.rules line 2: unknown rule 'currency'"},
      {"fields date, amount\n  payee X\n",
       "b.rules line 2: an indented line belongs under an "
       "if line"},
      {"fields date, amount\nif SAFEWAY\n  split 2000 10.00\n",
       "b.rules line 3: a split line is split CODE=AMOUNT, or CODE=AMOUNT=DESCRIPTION"},
      {"fields date, amount\nif SAFEWAY\n  split 2000=-5\n",
       "b.rules line 3: a split's amount is above 0: the part goes the transaction's way"},
      {"fields date, amount\nif SAFEWAY\n  split 2000=1.005\n",
       "b.rules line 3: the amount '1.005' is no amount of up to two decimals"},
      {"fields date, amount\nif SAFEWAY\n  split 20000=5\n",
       "b.rules line 3: A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {"fields date, amount\nif SAFEWAY\n  colour red\n",
       "b.rules line 3: unknown rule 'colour' (payee, ledger, kind, description or split)"},
      {"fields date, amount\nif SAFEWAY\n  kind X\n", ""},
      {"fields date, amount\nif SAFEWAY\nskip 1\n", "b.rules line 3: an if block sets nothing"},
      {"fields date, amount\nif SAFEWAY\n", "b.rules line 2: an if block sets nothing"},
      {"fields date, amount\nif\n", "b.rules line 2: if needs the text to look for"},
      {"fields payee, amount\n", "b.rules: the fields rule must name a date column"},
      {"fields date, payee\n",
       "b.rules: the fields rule must name either amount or both in "
       "and out"},
      {"fields date, in\n",
       "b.rules: the fields rule must name either amount or both in "
       "and out"},
      {"fields date, amount, in, out\n",
       "b.rules: the fields rule must name either amount or "
       "both in and out"},
  };
  for (const Case& c : cases) {
    CsvRules rules;
    Status s = ParseCsvRules(c.text, "b.rules", &rules);
    EXPECT_FALSE(s.ok()) << c.text;
    // A kind's refusal is the register's own; only its line is ours.
    if (*c.message) {
      EXPECT_EQ(s.message(), c.message) << c.text;
    } else {
      EXPECT_TRUE(s.message().starts_with("b.rules line 3: ")) << s.message();
    }
  }
}

// Each split line a part in the block's order, its description all after the
// second "=", carried to the transaction with where the rule is.
TEST(BankRulesTest, SplitLinesArePartsOfTheBlock) {
  PayeeRules rules;
  ASSERT_TRUE(ParsePayeeRules("if OAK STREET\n  ledger 3000\n  split 4000=75=PARKING=LOT B\n"
                              "  split 41=$1,000.00\n",
                              "checkbook.rules", &rules)
                  .ok());
  // Asserted, not just expected, as is the count of parts below: the lines after it index into the
  // vector and must not run on a wrong size.
  ASSERT_EQ(rules.blocks.size(), 1u);
  BankTransaction t;
  t.payee = "OAK STREET APTS";
  const BankTransaction placed = Placed(&rules, t);
  ASSERT_EQ(placed.parts.size(), 2u);
  // "4000=75=PARKING=LOT B" is cut at its first two "=" only: code 4000, 75 dollars as 7500 cents,
  // and the rest, with its own "=", as the description.
  EXPECT_EQ(placed.parts[0].ledger, "4000");
  EXPECT_EQ(placed.parts[0].cents, 7500);
  EXPECT_EQ(placed.parts[0].description, "PARKING=LOT B");
  EXPECT_EQ(placed.parts[1].ledger, "41  ");
  EXPECT_EQ(placed.parts[1].cents, 100000);
  EXPECT_EQ(placed.parts[1].description, "");
  EXPECT_EQ(placed.parts_rule, "checkbook.rules line 1");
  t.payee = "ELSEWHERE";
  EXPECT_TRUE(Placed(&rules, t).parts.empty());

  std::string many = "if X\n";
  for (int i = 0; i < kMaxSplitLines; ++i) many += "  split 2000=1\n";
  EXPECT_EQ(ParsePayeeRules(many, "checkbook.rules", &rules).message(),
            "checkbook.rules line 31: a split has at most 29 parts of fixed amount");
}

// `skip` is a good rule in a bank's CSV rules, so the refusal comes from the kind of file and not
// from the word.
TEST(BankRulesTest, PayeeRulesHoldOnlyBlocks) {
  PayeeRules rules;
  Status s = ParsePayeeRules("if SAFEWAY\n  payee SAFEWAY\nskip 1\n", "checkbook.rules", &rules);
  EXPECT_EQ(s.message(),
            "checkbook.rules line 3: unknown rule 'skip': this file holds if blocks only");
}

TEST(BankRulesTest, TheFirstMatchingBlockSetsWhatItNames) {
  PayeeRules rules;
  ASSERT_TRUE(ParsePayeeRules("# groceries\n"
                              "if safeway\n"
                              "if LUCKY\n"
                              "  payee SAFEWAY\n"
                              "  ledger 2000\n"
                              "if payroll\n"
                              "  kind d\n"
                              "  description SALARY\n"
                              "if SAFEWAY\n"
                              "  ledger 9999\n",
                              "checkbook.rules", &rules)
                  .ok());
  // Four `if` lines make three blocks: the two in a row share one, and an `if` after indented
  // lines starts the next.
  ASSERT_EQ(rules.blocks.size(), 3u);
  struct Case {
    const char* payee;
    const char* memo;
    const char* placed_payee;
    const char* ledger;
    char kind;
    const char* placed_memo;
  };
  // The last block also looks for SAFEWAY, but its 9999 must not appear, since the search stops at
  // the first match. "Lucky #12" matches by the second pattern of the first block, and ACME by its
  // memo, which the block's description then replaces. A field the block doesn't name keeps the
  // transaction's own value, as the memo "groceries" does.
  const Case cases[] = {
      {"SAFEWAY STORE 1234 OAKLAND CA", "", "SAFEWAY", "2000", 0, ""},
      {"Lucky #12", "groceries", "SAFEWAY", "2000", 0, "groceries"},
      {"ACME", "PAYROLL JAN", "ACME", "", 'D', "SALARY"},
      {"CORNER MARKET", "", "CORNER MARKET", "", 0, ""},
  };
  for (const Case& c : cases) {
    BankTransaction t;
    t.payee = c.payee;
    t.memo = c.memo;
    const BankTransaction p = Placed(&rules, t);
    EXPECT_EQ(p.payee, c.placed_payee) << c.payee;
    EXPECT_EQ(p.ledger, c.ledger) << c.payee;
    EXPECT_EQ(p.kind, c.kind) << c.payee;
    EXPECT_EQ(p.memo, c.placed_memo) << c.payee;
  }
  BankTransaction t;
  t.payee = "SAFEWAY";
  EXPECT_EQ(Placed(nullptr, t).payee, "SAFEWAY");

  // A rule's check needs the transaction's number.
  ASSERT_TRUE(ParsePayeeRules("if RENT\n  kind C\n", "checkbook.rules", &rules).ok());
  t.payee = "RENT";
  EXPECT_EQ(Placed(&rules, t).kind, 0);
  t.check_number = "1043";
  EXPECT_EQ(Placed(&rules, t).kind, 'C');
}

TEST(BankRulesTest, DatesAreReadByTheFormat) {
  struct Case {
    const char* text;
    DateFormat format;
    int year, month, day;
  };
  // The same text gives March 4 as `kMdy` and April 3 as `kDmy`, so the format alone decides.
  // Two-digit years fall in two centuries: 26 is 2026 and 99 is 1999.
  const Case cases[] = {
      {"03/04/2026", DateFormat::kMdy, 2026, 3, 4},
      {"03/04/2026", DateFormat::kDmy, 2026, 4, 3},
      {"3/4/26", DateFormat::kMdyy, 2026, 3, 4},
      {"3/4/99", DateFormat::kDmyy, 1999, 4, 3},
      {"2026-3-04", DateFormat::kIso, 2026, 3, 4},
      {"20260304", DateFormat::kCompact, 2026, 3, 4},
      {"4.3.2026", DateFormat::kDotted, 2026, 3, 4},
      {" 12/31/2025 ", DateFormat::kMdy, 2025, 12, 31},
  };
  for (const Case& c : cases) {
    int y = 0, m = 0, d = 0;
    Status s = ParseBankDate(c.text, c.format, &y, &m, &d);
    ASSERT_TRUE(s.ok()) << c.text << ": " << s.message();
    // Packs the date into one number, 2026, 3, 4 as 20260304, so that one comparison covers the
    // three parts.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.text;
  }
}

TEST(BankRulesTest, DatesTheFormatDoesNotFitAreRefused) {
  struct Case {
    const char* text;
    DateFormat format;
  };
  // Some rows have the wrong shape, such as seven digits for `kCompact` or a two-digit year for
  // `kDotted`. Others have the right shape and no such day: month 13, or February 30. 01/01/2100
  // is a real date and is still refused, so the years accepted stop short of it.
  const Case cases[] = {
      {"2026-03-04", DateFormat::kMdy},
      {"13/04/2026", DateFormat::kMdy},
      {"04/13/2026", DateFormat::kDmy},
      {"3/4/2026", DateFormat::kMdyy},
      {"2026034", DateFormat::kCompact},
      {"4.3.26", DateFormat::kDotted},
      {"02/30/2026", DateFormat::kMdy},
      {"01/01/2100", DateFormat::kMdy},
      {"", DateFormat::kIso},
      {"1/2/3/2026", DateFormat::kMdy},
  };
  for (const Case& c : cases) {
    int y = 0, m = 0, d = 0;
    Status s = ParseBankDate(c.text, c.format, &y, &m, &d);
    EXPECT_FALSE(s.ok()) << c.text;
    // The message must quote the text as given, which for the empty one means a bare pair of
    // quotes.
    EXPECT_NE(s.message().find(std::string("'") + c.text + "'"), std::string::npos) << s.message();
  }
}

TEST(BankRulesTest, AmountsAsBanksWriteThem) {
  struct Case {
    const char* text;
    int64_t cents;
  };
  // The minus may stand before the dollar sign, after it or at the end. A single decimal is
  // tenths, so 12.5 is 1250 cents and not 1205.
  const Case cases[] = {
      {"12", 1200},      {"12.5", 1250},        {"-62.40", -6240},
      {"62.40-", -6240}, {"$1,234.56", 123456}, {"-$1,234,567.00", -123456700},
      {"$-3.50", -350},  {" +7.01 ", 701},      {"0.00", 0},
  };
  for (const Case& c : cases) {
    // Starts at 1 so that the "0.00" row passes only if the parser really stores a zero.
    int64_t cents = 1;
    Status s = ParseBankAmount(c.text, &cents);
    ASSERT_TRUE(s.ok()) << c.text << ": " << s.message();
    EXPECT_EQ(cents, c.cents) << c.text;
  }
  // Commas must part groups of three digits with a digit before the first, so "12,34" is refused
  // rather than read as 12.34 or 1234.
  for (const char* bad : {"", "12.345", "1,23.00", ",123.00", "12,34", "ten", "--5", "1.2.3"}) {
    int64_t cents = 0;
    EXPECT_FALSE(ParseBankAmount(bad, &cents).ok()) << bad;
  }
}

TEST(BankRulesTest, Windows1252BecomesUtf8) {
  std::string utf8;
  size_t bad = 99;
  // The literal is broken after \x80 because a hex escape takes in every hex digit that follows,
  // and the "5" would otherwise become part of it.
  ASSERT_TRUE(
      Windows1252ToUtf8("Caf\xE9 \x80"
                        "5 \x93ok\x94 \xFF",
                        &utf8, &bad));
  EXPECT_EQ(utf8, "Caf\u00e9 \u20ac5 \u201cok\u201d \u00ff");
  // The five bytes the code page leaves undefined.
  for (const char* text : {"ab\x81", "ab\x8D", "ab\x8F", "ab\x90", "ab\x9D"}) {
    EXPECT_FALSE(Windows1252ToUtf8(text, &utf8, &bad)) << text;
    // Offsets count from 0: "a" and "b" convert, and the undefined byte is at 2.
    EXPECT_EQ(bad, 2u) << text;
  }
}

}  // namespace
}  // namespace checkbook::exchange
