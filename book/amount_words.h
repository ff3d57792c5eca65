// The typed amount of a check: its amount in words as a check writes it,
// "ONE HUNDRED TWENTY-FIVE AND 10/100" for 125.10. The dollars in words, a
// hyphen between tens and units, no AND but the one before the cents, the
// cents as a fraction of 100; "ZERO AND 45/100" below a dollar.
#ifndef CHECKBOOK_BOOK_AMOUNT_WORDS_H_
#define CHECKBOOK_BOOK_AMOUNT_WORDS_H_

#include <cstdint>
#include <string>

#include "foundation/amount.h"

namespace checkbook {

// The most a check writes in words: 999,999.99, in cents.
constexpr int64_t kLargestWordsCents = 99999999;

// `cents` from 0 to kLargestWordsCents in words.
std::string CentsInWords(int64_t cents);

// The amount rounded to the cent, as its figures show it, in words; false
// for a negative amount or one above 999,999.99.
bool AmountInWords(const Amount& amount, std::string* words);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_AMOUNT_WORDS_H_
