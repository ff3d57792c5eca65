/*
 * Checks the wording of check amounts at the places where it changes shape, the rounding to cents,
 * and the limits of what is accepted.
 */
#include "book/amount_words.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

// EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
Amount Of(const char* decimal) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(decimal, &a).ok()) << decimal;
  return a;
}

TEST(AmountWordsTest, WritesTheHardCases) {
  // The cases cover the words below twenty, the hyphen from 21 on, round tens, hundreds and
  // thousands that must leave no stray blank or hyphen, and both ends of the range.
  struct Case {
    const char* amount;
    const char* words;
  } cases[] = {
      {"125.10", "ONE HUNDRED TWENTY-FIVE AND 10/100"},
      {"0.01", "ZERO AND 01/100"},
      {"0.99", "ZERO AND 99/100"},
      {"0", "ZERO AND 00/100"},
      {"1", "ONE AND 00/100"},
      {"10", "TEN AND 00/100"},
      {"11", "ELEVEN AND 00/100"},
      {"12.50", "TWELVE AND 50/100"},
      {"13", "THIRTEEN AND 00/100"},
      {"15", "FIFTEEN AND 00/100"},
      {"19", "NINETEEN AND 00/100"},
      {"20", "TWENTY AND 00/100"},
      {"21", "TWENTY-ONE AND 00/100"},
      {"40", "FORTY AND 00/100"},
      {"99", "NINETY-NINE AND 00/100"},
      {"100", "ONE HUNDRED AND 00/100"},
      {"101", "ONE HUNDRED ONE AND 00/100"},
      {"111", "ONE HUNDRED ELEVEN AND 00/100"},
      {"500", "FIVE HUNDRED AND 00/100"},
      {"1000", "ONE THOUSAND AND 00/100"},
      {"1001", "ONE THOUSAND ONE AND 00/100"},
      {"1017", "ONE THOUSAND SEVENTEEN AND 00/100"},
      {"1100", "ONE THOUSAND ONE HUNDRED AND 00/100"},
      {"2000", "TWO THOUSAND AND 00/100"},
      {"12000", "TWELVE THOUSAND AND 00/100"},
      {"14014", "FOURTEEN THOUSAND FOURTEEN AND 00/100"},
      {"90000", "NINETY THOUSAND AND 00/100"},
      {"100000", "ONE HUNDRED THOUSAND AND 00/100"},
      {"100001", "ONE HUNDRED THOUSAND ONE AND 00/100"},
      {"110000", "ONE HUNDRED TEN THOUSAND AND 00/100"},
      {"300300", "THREE HUNDRED THOUSAND THREE HUNDRED AND 00/100"},
      {"999999.99", "NINE HUNDRED NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE AND 99/100"},
  };
  for (const Case& c : cases) {
    std::string words;
    ASSERT_TRUE(AmountInWords(Of(c.amount), &words)) << c.amount;
    EXPECT_EQ(words, c.words) << c.amount;
  }
}

TEST(AmountWordsTest, RoundsToTheCentAsTheFiguresDo) {
  // 0.10 and 48.75 are not exact in binary; the words follow the cents the
  // figures show, never the digits below them.
  Amount a;
  // This is just over 4874.5 cents, so it rounds up to 4875.
  ASSERT_TRUE(Amount::FromDouble(48.745000000001, &a).ok());
  std::string words;
  ASSERT_TRUE(AmountInWords(a, &words));
  EXPECT_EQ(words, "FORTY-EIGHT AND 75/100");
  // Rounds down to 99999999 cents, exactly the largest amount allowed, although more decimals were
  // given.
  ASSERT_TRUE(Amount::FromDouble(999999.994, &a).ok());
  ASSERT_TRUE(AmountInWords(a, &words));
  EXPECT_EQ(words, "NINE HUNDRED NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE AND 99/100");
}

TEST(AmountWordsTest, RefusesWhatNoCheckWrites) {
  Amount above, negative;
  // Rounds up to 100000000 cents, one over the limit: the limit applies to the rounded figure, not
  // to the amount as given.
  ASSERT_TRUE(Amount::FromDouble(999999.996, &above).ok());
  negative = -Of("12.50");
  for (const Amount& a : {above, Of("1000000"), negative}) {
    // A marker value, to show that a refusal leaves the caller's string as it was.
    std::string words = "untouched";
    EXPECT_FALSE(AmountInWords(a, &words)) << a.DecimalText();
    EXPECT_EQ(words, "untouched");
  }
}

}  // namespace
}  // namespace checkbook
