/*
 * Checks the key sequence tables in both directions, and the test for where a sequence ends. The
 * first test decodes a list of spellings, several for the same key, and some that must give kNone.
 * The second sends each key through KeySequence and back, and the third checks prefixes as they
 * would grow byte by byte.
 */
#include "foundation/key_sequence.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

TEST(KeySequenceTest, TerminalsSequencesDecode) {
  struct Case {
    const char* after_esc;
    NavKey key;
  } cases[] = {
      {"[A", NavKey::kUp},
      {"[B", NavKey::kDown},
      {"[C", NavKey::kRight},
      {"[D", NavKey::kLeft},
      {"OA", NavKey::kUp},
      {"OD", NavKey::kLeft},
      {"[H", NavKey::kHome},
      {"[F", NavKey::kEnd},
      {"OH", NavKey::kHome},
      {"OF", NavKey::kEnd},
      {"[1~", NavKey::kHome},
      {"[4~", NavKey::kEnd},
      {"[7~", NavKey::kHome},
      {"[8~", NavKey::kEnd},
      {"[2~", NavKey::kInsert},
      {"[3~", NavKey::kDelete},
      {"[5~", NavKey::kPageUp},
      {"[6~", NavKey::kPageDown},
      {"OP", NavKey::kF1},
      {"OS", NavKey::kF4},
      {"[11~", NavKey::kF1},
      {"[15~", NavKey::kF5},
      {"[17~", NavKey::kF6},
      {"[21~", NavKey::kF10},
      {"[23~", NavKey::kF11},
      {"[24~", NavKey::kF12},
      {"[[A", NavKey::kF1},
      {"[[E", NavKey::kF5},
      {"[1;5A", NavKey::kUp},
      {"[1;2F", NavKey::kEnd},
      {"[5;5~", NavKey::kPageUp},
      {"[3;2~", NavKey::kDelete},
      // Sequences that are no key of the table.
      {"[200~", NavKey::kNone},
      {"[Z", NavKey::kNone},
      {"[2;5A", NavKey::kNone},
      {"[?1h", NavKey::kNone},
      {"[[F", NavKey::kNone},
      {"O5A", NavKey::kNone},
      {"[~", NavKey::kNone},
      {"[", NavKey::kNone},
      {"x", NavKey::kNone},
  };
  // The kNone cases fail at different points: "[" is incomplete, "[?1h" has a byte that is neither
  // digit nor semicolon, "[2;5A" has parameters not starting with "1;", and "[~" has no number.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeySequence(c.after_esc), c.key) << c.after_esc;
  }
}

TEST(KeySequenceTest, ScriptSequencesDecodeToTheirKey) {
  // Walks the enum by value, so kUp to kF12 must be consecutive and each needs a sequence in
  // KeySequence.
  for (int k = static_cast<int>(NavKey::kUp); k <= static_cast<int>(NavKey::kF12); ++k) {
    std::string bytes = KeySequence(static_cast<NavKey>(k));
    // An assertion that stops the test, since the lines below index the first byte and cut it off.
    ASSERT_GE(bytes.size(), 3u) << k;
    EXPECT_EQ(bytes[0], '\x1b') << k;
    EXPECT_TRUE(SequenceComplete(std::string_view(bytes).substr(1))) << k;
    EXPECT_EQ(DecodeKeySequence(std::string_view(bytes).substr(1)), static_cast<NavKey>(k)) << k;
  }
}

// Digits (0x30 to 0x39) and the semicolon (0x3B) lie below 0x40, so parameters never end a
// sequence.
TEST(KeySequenceTest, CompleteAtTheFinalByte) {
  EXPECT_FALSE(SequenceComplete("["));
  EXPECT_FALSE(SequenceComplete("[1"));
  EXPECT_FALSE(SequenceComplete("[1;"));
  EXPECT_TRUE(SequenceComplete("[1;5A"));
  EXPECT_FALSE(SequenceComplete("[["));  // the Linux console takes one more
  EXPECT_TRUE(SequenceComplete("[[A"));
  EXPECT_FALSE(SequenceComplete("O"));
  EXPECT_TRUE(SequenceComplete("OP"));
}

}  // namespace
}  // namespace checkbook
