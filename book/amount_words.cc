/*
 * Turns an amount into the wording of a check. AmountInWords() rounds to cents and refuses what is
 * out of range, and CentsInWords() then splits the cents into thousands, the rest of the dollars,
 * and the fraction.
 */
#include "book/amount_words.h"

namespace checkbook {

namespace {

// Indexed by value. The empty entry for 0 lets Append() drop it, so 100 gives ONE HUNDRED and
// nothing after it.
const char* const kUnits[] = {"",        "ONE",     "TWO",       "THREE",    "FOUR",
                              "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                              "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                              "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Entries 0 and 1 only keep the index equal to the tens digit; below 20 kUnits is used instead.
const char* const kTens[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                             "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

void Append(std::string* words, const std::string& word) {
  if (word.empty()) return;
  if (!words->empty()) *words += ' ';
  *words += word;
}

// 0 to 999; "" for 0.
std::string BelowThousand(int64_t n) {
  std::string words;
  if (n >= 100) Append(&words, std::string(kUnits[n / 100]) + " HUNDRED");
  n %= 100;
  if (n >= 20) {
    Append(&words, std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kUnits[n % 10] : ""));
  } else {
    Append(&words, kUnits[n]);
  }
  return words;
}

}  // namespace

std::string CentsInWords(int64_t cents) {
  const int64_t dollars = cents / 100;
  std::string words;
  // BelowThousand(0) is empty, so a sum below a dollar needs its own word.
  if (dollars == 0) {
    words = "ZERO";
  } else {
    // With at most 999,999 dollars the quotient stays within BelowThousand(): 14014 splits into 14
    // and 14.
    if (dollars >= 1000) Append(&words, BelowThousand(dollars / 1000) + " THOUSAND");
    Append(&words, BelowThousand(dollars % 1000));
  }
  const int64_t fraction = cents % 100;
  return words + " AND " + static_cast<char>('0' + fraction / 10) +
         static_cast<char>('0' + fraction % 10) + "/100";
}

bool AmountInWords(const Amount& amount, std::string* words) {
  uint64_t cents = 0;
  // The upper bound is checked before the cast to int64_t, and `words` is not touched on a
  // refusal.
  if (amount.IsNegative() || !amount.ScaledMagnitude(2, &cents) ||
      cents > static_cast<uint64_t>(kLargestWordsCents)) {
    return false;
  }
  *words = CentsInWords(static_cast<int64_t>(cents));
  return true;
}

}  // namespace checkbook
