/*
 * Checks the entry rules through tables of answers, each with the stored field or the refusal
 * expected. Several tests preset the output to "unchanged", so that a rule which writes before it
 * refuses is caught. Exact messages are compared in the date and amount refusals, because the
 * order of the checks inside a rule decides which message the user sees. The void test builds a
 * whole entry and compares its raw bytes before and after.
 */
#include "book/entry_rules.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace checkbook {
namespace {

// Covers both cases of letter, blanks around the answer, and the ways to fail: a letter outside
// the set, nothing, two valid letters together, and a digit.
TEST(EntryRulesTest, Kinds) {
  struct Case {
    const char* answer;
    char letter;  // 0: refused
  } cases[] = {{"C", 'C'}, {"d", 'D'}, {" p ", 'P'}, {"W", 'W'}, {"s", 'S'},
               {"G", 'G'}, {"X", 0},   {"", 0},      {"CD", 0},  {"1", 0}};
  for (const auto& c : cases) {
    char letter = 0;
    Status s = ParseKind(c.answer, &letter);
    EXPECT_EQ(s.ok(), c.letter != 0) << c.answer;
    // The letter is looked at only for accepted answers; for the refused rows the status alone is
    // tested.
    if (c.letter) {
      EXPECT_EQ(letter, c.letter) << c.answer;
    }
  }
}

// The limits are tested from both sides: 99999 passes and 100000 does not, and a value of 0 is
// refused even where the number is optional. An empty answer is the one row whose result turns on
// `required`.
TEST(EntryRulesTest, NumbersAreRightJustifiedInFiveCharacters) {
  struct Case {
    const char* answer;
    bool required;
    const char* field;  // nullptr: refused
  } cases[] = {
      {"124", true, "  124"},    {"00124", true, "  124"}, {" 7 ", false, "    7"},
      {"99999", true, "99999"},  {"", false, "     "},     {"", true, nullptr},
      {"100000", true, nullptr}, {"0", true, nullptr},     {"000", false, nullptr},
      {"12a", true, nullptr},    {"-5", true, nullptr},    {"1 2", true, nullptr},
  };
  for (const auto& c : cases) {
    // A value no rule could produce, so the refusal branch below can tell that the field was left
    // alone.
    std::string field = "unchanged";
    Status s = ParseNumber(c.answer, c.required, &field);
    EXPECT_EQ(s.ok(), c.field != nullptr) << c.answer;
    if (c.field) {
      EXPECT_EQ(field, c.field) << c.answer;
    } else {
      EXPECT_EQ(field, "unchanged") << c.answer;
      EXPECT_TRUE(s.IsInvalidArgument()) << c.answer;
    }
  }
  // Right-justified numbers sort as numbers, byte by byte.
  std::string nine, ten;
  ASSERT_TRUE(ParseNumber("9", true, &nine).ok());
  ASSERT_TRUE(ParseNumber("10", true, &ten).ok());
  // "    9" comes before "   10" because at the fourth character a blank sorts below "1".
  // Left-justified, "9" would sort after "10".
  EXPECT_LT(nine, ten);
}

// The rows take in leap days of 1988 and 2000 and both ends of the two-digit window: 010180 is the
// first day of 1980 and 123179 the last of 2079. One-digit months and days are allowed only with
// separators.
TEST(EntryRulesTest, DatesInThreeFormsStoredAsMmddyy) {
  struct Case {
    const char* answer;
    const char* stored;
  } cases[] = {
      {"070487", "070487"},     {"07/04/87", "070487"},   {"7/4/87", "070487"},
      {"07/04/1987", "070487"}, {"1987-07-04", "070487"}, {"1987-7-4", "070487"},
      {"022988", "022988"},     {"02/29/2000", "022900"}, {"2000-02-29", "022900"},
      {"123179", "123179"},     {"010180", "010180"},     {" 2026-01-31 ", "013126"},
  };
  for (const auto& c : cases) {
    std::string d;
    Status s = ParseDate(c.answer, &d);
    EXPECT_TRUE(s.ok()) << c.answer << ": " << s.message();
    EXPECT_EQ(d, c.stored) << c.answer;
  }
}

// Some rows break two rules at once and so fix the order of the checks: 2100-02-29 is refused for
// its year, not its day, and 000087 for its month although its day is 0 too. Day 0 gets the
// message on the month's length.
TEST(EntryRulesTest, DatesThatDoNotExistAreRefused) {
  struct Case {
    const char* answer;
    const char* message;
  } cases[] = {
      {"023087", "FEBRUARY 1987 HAS 28 DAYS."},
      {"02/29/87", "FEBRUARY 1987 HAS 28 DAYS."},
      {"2100-02-29", "THE YEAR MUST LIE FROM 1980 TO 2079: TWO DIGITS TELL NO OTHERS APART."},
      {"1979-12-31", "THE YEAR MUST LIE FROM 1980 TO 2079: TWO DIGITS TELL NO OTHERS APART."},
      {"043187", "APRIL 1987 HAS 30 DAYS."},
      {"13/01/87", "THERE IS NO MONTH 13."},
      {"000087", "THERE IS NO MONTH 0."},
      {"070087", "JULY 1987 HAS 31 DAYS."},
      {"7487", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {"07/04/987", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {"87-07-04", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {"TODAY", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {"", "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
  };
  for (const auto& c : cases) {
    std::string d = "unchanged";
    Status s = ParseDate(c.answer, &d);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.answer;
    EXPECT_EQ(s.message(), c.message) << c.answer;
    EXPECT_EQ(d, "unchanged") << c.answer;
  }
}

// Steps cross a leap day, a common February's end, a year's end both ways, and the century, where
// 99 is followed by 00. The weekdays of 2000 show that 00 is read as 2000, not 1900.
TEST(EntryRulesTest, ShiftDateAndDayName) {
  EXPECT_EQ(ShiftDate("022888", 1), "022988");
  EXPECT_EQ(ShiftDate("022887", 1), "030187");
  EXPECT_EQ(ShiftDate("010187", -1), "123186");
  EXPECT_EQ(ShiftDate("123199", 1), "010100");
  EXPECT_EQ(ShiftDate("010180", -1), "010180");  // no year before 1980
  EXPECT_EQ(DayName("070487"), "SATURDAY");
  EXPECT_EQ(DayName("010100"), "SATURDAY");
  EXPECT_EQ(DayName("022900"), "TUESDAY");
  EXPECT_EQ(DayName("023087"), "");
}

// "7/4/87" would pass as a typed answer, but a stored field must be MMDDYY, so here it names no
// day. Both directions are tried, since either must hand the field back as it was.
TEST(EntryRulesTest, AFieldThatNamesNoDayNeitherStepsNorHasAWeekday) {
  for (const char* field : {"023087", "BADATE", "7/4/87", "      ", ""}) {
    EXPECT_EQ(ShiftDate(field, 1), field) << '"' << field << '"';
    EXPECT_EQ(ShiftDate(field, -1), field) << '"' << field << '"';
    EXPECT_EQ(DayName(field), "") << '"' << field << '"';
  }
}

TEST(EntryRulesTest, TextLongerThanItsFieldIsRefusedNotCut) {
  std::string t = "unchanged";
  EXPECT_TRUE(ParseText("  CORNER MARKET  ", 20, "PAYEE", false, &t).ok());
  EXPECT_EQ(t, "CORNER MARKET");
  // Exactly the width passes; the next case, one character more, does not.
  EXPECT_TRUE(ParseText(std::string(20, 'X'), 20, "PAYEE", false, &t).ok());
  // Reset because the accepted texts above have overwritten it, and the refusal is to be seen
  // leaving it alone.
  t = "unchanged";
  Status s = ParseText(std::string(21, 'X'), 20, "PAYEE", false, &t);
  EXPECT_EQ(s.message(), "A PAYEE HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21.");
  EXPECT_EQ(t, "unchanged");
  EXPECT_TRUE(ParseText("", 20, "PAYEE", false, &t).ok());
  // Two blanks trim to nothing, so a required field refuses them like an empty answer.
  EXPECT_EQ(ParseText("  ", 20, "NAME", true, &t).message(), "THE NAME CANNOT BE EMPTY.");
}

// The expected bytes come from encoding the plain decimal directly, so the test covers the
// clean-up of the answer, not the MBF encoding itself. Different spellings of one amount, such as
// "62.4" and "0000062.40", must end in the same bytes.
TEST(EntryRulesTest, AmountsAreStoredAsTheNearestMbfOfTheDecimalTyped) {
  struct Case {
    const char* answer;
    bool signed_amount;
    const char* decimal;  // what EncodeDecimalAmount gets
  } cases[] = {
      {"62.40", false, "62.40"},
      {"62.4", false, "62.40"},
      {"62", false, "62.00"},
      {".10", false, "0.10"},
      {"$1,234.56", false, "1234.56"},
      {"999999.99", false, "999999.99"},
      {"0000062.40", false, "62.40"},
      {"-12.50", true, "-12.50"},
      {"-$12.50", true, "-12.50"},
      {"$-12.50", true, "-12.50"},
      {"0", true, "0.00"},
      {"1,000,000", true, nullptr},
  };
  for (const auto& c : cases) {
    MbfBytes got{}, want{};
    Status s = ParseAmount(c.answer, c.signed_amount, &got);
    // No decimal means a refusal: "1,000,000" is grouped correctly but has seven digits before the
    // point.
    if (!c.decimal) {
      EXPECT_FALSE(s.ok()) << c.answer;
      continue;
    }
    ASSERT_TRUE(s.ok()) << c.answer << ": " << s.message();
    ASSERT_TRUE(EncodeDecimalAmount(c.decimal, &want).ok());
    EXPECT_EQ(got, want) << c.answer;
  }
}

// Unsigned amounts only, so the sign rows and the zero rows are refused here while the signed form
// has its own rows above. "1,000,000.00" shows that good grouping still meets the size limit, and
// "12,34" that bad grouping is refused although its digits alone would make an amount.
TEST(EntryRulesTest, AmountRefusals) {
  struct Case {
    const char* answer;
    const char* message;
  } cases[] = {
      {"", "TYPE AN AMOUNT, SUCH AS 62.40."},
      {"-5", "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN."},
      {"+5", "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN."},
      {"0", "AN AMOUNT MUST BE MORE THAN 0."},
      {"0.00", "AN AMOUNT MUST BE MORE THAN 0."},
      {"1.234", "AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"1000000", "THE LARGEST AMOUNT IS 999999.99."},
      {"1,000,000.00", "THE LARGEST AMOUNT IS 999999.99."},
      {"12,34", "\"12,34\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
      {"1,2345", "\"1,2345\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
      {"12.3.4", "\"12.3.4\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
      {"TEN", "\"TEN\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
      {".", "\".\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
  };
  for (const auto& c : cases) {
    MbfBytes b{};
    Status s = ParseAmount(c.answer, false, &b);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.answer;
    EXPECT_EQ(s.message(), c.message) << c.answer;
  }
}

TEST(EntryRulesTest, CodesAndCustomerAccounts) {
  std::string code;
  EXPECT_TRUE(ParseLedgerCode(" 2000 ", &code).ok());
  EXPECT_EQ(code, "2000");
  // Small letters are raised and the code filled with blanks to its full width, as the stored
  // field needs.
  EXPECT_TRUE(ParseLedgerCode("ab", &code).ok());
  EXPECT_EQ(code, "AB  ");
  EXPECT_FALSE(ParseLedgerCode("20000", &code).ok());
  EXPECT_FALSE(ParseLedgerCode("", &code).ok());

  EXPECT_TRUE(ParseClassCode("dp", &code).ok());
  EXPECT_EQ(code, "DP");
  EXPECT_TRUE(ParseClassCode("X", &code).ok());
  EXPECT_EQ(code, "X ");
  EXPECT_FALSE(ParseClassCode("ABC", &code).ok());

  // These are valid class codes, so it is the group rule that refuses them. "C" alone is in the
  // list because the rule looks at the first letter, not at a pair.
  for (const char* own : {"DP", "TX", "IN", "LN", "C1", "C", "CX"}) {
    EXPECT_FALSE(ParseGroupCode(own, &code).ok()) << own;
  }
  EXPECT_TRUE(ParseGroupCode("fd", &code).ok());
  EXPECT_EQ(code, "FD");

  EXPECT_TRUE(ParseCustomerAccount("2001", &code).ok());
  EXPECT_EQ(code, "  2001");
  // An empty customer account is no refusal: the field becomes all blanks.
  EXPECT_TRUE(ParseCustomerAccount("", &code).ok());
  EXPECT_EQ(code, "      ");
  EXPECT_EQ(ParseCustomerAccount("1234567", &code).message(),
            "A CUSTOMER ACCOUNT NUMBER HAS AT MOST 6 CHARACTERS.");
}

// The rows cover a plain description, an empty one, two that already begin with VOID, and one that
// fills the field, whose last five characters give way to "VOID ".
TEST(EntryRulesTest, AVoidKeepsNumberDateAndPayeeAndSaysVoidOnce) {
  struct Case {
    const char* description;
    const char* voided;
  } cases[] = {
      {"NEW COMPUTER", "VOID NEW COMPUTER"},
      {"", "VOID"},
      {"VOID", "VOID"},
      {"VOID NEW COMPUTER", "VOID NEW COMPUTER"},
      {"A DESCRIPTION OF 30 CHARACTERS", "VOID A DESCRIPTION OF 30 CHARA"},
  };
  for (const Case& c : cases) {
    CheckEntry e;
    e.set_kind("C ");
    e.set_check_number("  110");
    e.set_date("070387");
    e.set_payee("COMPUTER STORE");
    e.set_description(c.description);
    MbfBytes amount;
    ASSERT_TRUE(ParseAmount("1250", false, &amount).ok());
    SetAmountBytes(&e, amount);
    // Holds for the rows already beginning with VOID as well, since the amount is still 1250: the
    // word alone does not make a void.
    EXPECT_FALSE(IsVoid(e)) << c.description;
    const CheckEntry before = e;
    VoidEntry(&e);
    EXPECT_TRUE(IsVoid(e)) << c.description;
    // The stored description is blank-filled, so the expected text is brought to the same width
    // before comparing.
    EXPECT_EQ(e.description(), Field(c.voided, CheckEntry::kDescriptionWidth)) << c.description;
    // Eight zero bytes are what a voided amount must hold in the file, not merely some value that
    // reads as zero.
    EXPECT_EQ(e.bytes().substr(CheckEntry::kAmountOffset, 8), std::string(8, '\0'));
    // Everything ahead of the amount must match byte for byte, which also catches a change to a
    // field not named in this test.
    EXPECT_EQ(e.bytes().substr(0, CheckEntry::kAmountOffset),
              before.bytes().substr(0, CheckEntry::kAmountOffset))
        << c.description;
  }
  // A zero amount alone is no void: the description says so too.
  CheckEntry zero;
  zero.set_description("REFUND");
  EXPECT_FALSE(IsVoid(zero));
}

}  // namespace
}  // namespace checkbook
