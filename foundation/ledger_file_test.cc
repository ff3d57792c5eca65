/*
 * Pins the exact bytes of the 46-byte ledger record and the 32-byte group header and group record,
 * together with class code classification and file names. Records are built from a string, changed
 * through setters, then compared with literal bytes or read back through a second record, so
 * writing and reading are checked separately. Where a setter must leave its neighbours alone, the
 * record starts out filled by Noise(), and any stray write shows as a changed byte.
 */
#include "foundation/ledger_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/amount_testing.h"

namespace checkbook {
namespace {

// Bytes 0x80, 0x81 and so on. Up to a length of 128 they are all distinct and at least 0x80, so
// none can be mistaken for ASCII text, a blank or a zero that a setter wrote.
std::string Noise(int length) {
  std::string b(static_cast<size_t>(length), '\0');
  for (int i = 0; i < length; ++i) b[i] = static_cast<char>(0x80 + i);
  return b;
}

TEST(LedgerRecordTest, FieldsByteForByte) {
  LedgerRecord r(Noise(kLedgerRecordLength));
  r.set_code("UTIL");
  r.set_name("UTILITIES");
  r.set_ledger_pointer(300);
  r.set_class_code("C2");
  r.set_total(Exactly(-10.0));
  // The pointer is stored low byte first: 300 = 0x012C gives 2C 01. For the total, 10 = 0.625 *
  // 2^4, so the exponent byte is 128 + 4 = 0x84; the top mantissa byte is 0x20 without its implied
  // 1, and the minus sign makes it 0xA0.
  const std::string expected = std::string("UTIL") +                     // 0-3 code
                               "UTILITIES           " +                  // 4-23 name
                               std::string("\x2C\x01", 2) +              // 24-25 pointer 300
                               "C2" +                                    // 26-27 class code
                               std::string("\0\0\0\0\0\0\xA0\x84", 8) +  // 28-35 total -10
                               Noise(kLedgerRecordLength).substr(36);    // 36-45 kept
  EXPECT_EQ(r.bytes(), expected);

  LedgerRecord d(expected);
  EXPECT_EQ(d.code(), "UTIL");
  // Text getters return the full field with its padding: 9 letters and 11 blanks make the 20 bytes
  // of the name.
  EXPECT_EQ(d.name(), "UTILITIES           ");
  EXPECT_EQ(d.ledger_pointer(), 300);
  EXPECT_EQ(d.class_code(), "C2");
  EXPECT_EQ(d.total(), Exactly(-10.0));
  EXPECT_EQ(d.Classify().ledger_class, LedgerClass::kCapital);
  EXPECT_EQ(d.Classify().rate, 2);
}

TEST(LedgerRecordTest, EmptyRecordHasBlankTextAndZeroNumbers) {
  // Blanks everywhere except the two binary fields. The class code at 26-27 lies between them and
  // stays blank, as do the last ten bytes.
  std::string expected(46, ' ');
  expected.replace(24, 2, 2, '\0');
  expected.replace(28, 8, 8, '\0');
  EXPECT_EQ(LedgerRecord().bytes(), expected);
}

// Each setter changes exactly its own bytes of a record full of other values.
TEST(LedgerFileTest, SettersChangeOnlyTheirBytes) {
  using Apply = std::function<std::string(std::string)>;
  // One setter call on a record holding the given bytes. The code case passes five characters to a
  // four-byte field, so it also proves that the excess is cut off and does not run into the name.
  struct Case {
    const char* what;
    int length;
    Apply apply;
    int from, to;  // changed bytes lie in [from, to)
  } cases[] = {
      // clang-format off
      {"code", 46, [](auto b) { LedgerRecord r(b); r.set_code("FOODX"); return r.bytes(); }, 0, 4},
      {"name", 46, [](auto b) { LedgerRecord r(b); r.set_name("GROCERIES"); return r.bytes(); }, 4, 24},
      {"ledger pointer", 46, [](auto b) { LedgerRecord r(b); r.set_ledger_pointer(0); return r.bytes(); }, 24, 26},
      {"class code", 46, [](auto b) { LedgerRecord r(b); r.set_class_code("DP"); return r.bytes(); }, 26, 28},
      {"total", 46, [](auto b) { LedgerRecord r(b); r.set_total(Amount()); return r.bytes(); }, 28, 36},
      {"group pointer", 32, [](auto b) { GroupHeader h(b); h.set_pointer(7); return h.bytes(); }, 0, 2},
      {"group code", 32, [](auto b) { GroupRecord g(b); g.set_code("HX"); return g.bytes(); }, 0, 2},
      {"group title", 32, [](auto b) { GroupRecord g(b); g.set_title("HOUSE"); return g.bytes(); }, 2, 32},
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string noise = Noise(c.length);
    std::string out = c.apply(noise);
    // Stops the test here on a wrong size, because the loop below indexes both strings up to the
    // full length.
    ASSERT_EQ(out.size(), noise.size()) << c.what;
    for (int i = 0; i < c.length; ++i) {
      if (i < c.from || i >= c.to) {
        EXPECT_EQ(out[i], noise[i]) << c.what << " byte " << i;
      }
    }
    // Without this check a setter that did nothing would pass. The field is compared as a whole,
    // since a single byte may happen to keep its value.
    EXPECT_NE(out.substr(c.from, c.to - c.from), noise.substr(c.from, c.to - c.from)) << c.what;
  }
}

// Both patterns have nonzero low three mantissa bits, which an IEEE double has no room for. A
// total that passed through a double on its way in or out would come back changed.
TEST(LedgerRecordTest, TotalKeepsEveryBit) {
  const std::string noise = Noise(kLedgerRecordLength);
  for (const char* hex : {"cdcccccccccc4c7d", "0700000000000081"}) {
    LedgerRecord r(noise);
    r.set_total(FromHex(hex));
    EXPECT_EQ(HexOf(LedgerRecord(r.bytes()).total()), hex);
    LedgerRecord back(noise);
    back.set_total(LedgerRecord(r.bytes()).total());
    EXPECT_EQ(back.bytes(), r.bytes()) << hex;
  }
}

// Only C1 to C4 carry a rate, the digit itself; the other codes tested that start with C are
// capital without a rate. Matching is case-sensitive and needs both characters, so "dp" and "D "
// fall through to expense.
TEST(LedgerRecordTest, ClassCodes) {
  struct Case {
    const char* code;
    LedgerClass ledger_class;
    int rate;
  } cases[] = {
      {"DP", LedgerClass::kIncome, 0},         {"TX", LedgerClass::kDeduction, 0},
      {"IN", LedgerClass::kNeither, 0},        {"LN", LedgerClass::kNeither, 0},
      {"C1", LedgerClass::kCapital, 1},        {"C4", LedgerClass::kCapital, 4},
      {"C0", LedgerClass::kUnratedCapital, 0}, {"C5", LedgerClass::kUnratedCapital, 0},
      {"C9", LedgerClass::kUnratedCapital, 0}, {"C ", LedgerClass::kUnratedCapital, 0},
      {"CX", LedgerClass::kUnratedCapital, 0}, {"HX", LedgerClass::kExpense, 0},
      {"dp", LedgerClass::kExpense, 0},        {"c1", LedgerClass::kExpense, 0},
      {"D ", LedgerClass::kExpense, 0},        {"  ", LedgerClass::kExpense, 0},
  };
  for (const auto& c : cases) {
    LedgerRecord r;
    r.set_class_code(c.code);
    ClassCode got = r.Classify();
    EXPECT_EQ(got.ledger_class, c.ledger_class) << '"' << c.code << '"';
    EXPECT_EQ(got.rate, c.rate) << '"' << c.code << '"';
  }
}

TEST(GroupFileTest, FreshHeaderIsWhatInitializationWrites) {
  GroupHeader h = GroupHeader::Fresh();
  // The explicit length 2 keeps the zero byte, at which a plain literal would end. The label is 11
  // letters and 19 blanks, which fill the 30 bytes after the pointer.
  EXPECT_EQ(h.bytes(), std::string("\x01\x00", 2) + "EOF POINTER" + std::string(19, ' '));
  EXPECT_EQ(h.pointer(), 1);
  EXPECT_EQ(h.label(), "EOF POINTER" + std::string(19, ' '));
}

TEST(GroupFileTest, GroupRecordByteForByte) {
  GroupRecord g;
  g.set_code("HX");
  g.set_title("HOUSEHOLD EXPENSES");
  EXPECT_EQ(g.bytes(), "HXHOUSEHOLD EXPENSES" + std::string(12, ' '));
  GroupRecord d(g.bytes());
  EXPECT_EQ(d.code(), "HX");
  EXPECT_EQ(d.title(), "HOUSEHOLD EXPENSES" + std::string(12, ' '));

  // Reads the pointer low byte first, 0x2C + 256 * 1 = 300, with filler behind it that must not
  // affect the result.
  GroupHeader h(std::string("\x2C\x01", 2) + std::string(30, 'z'));
  EXPECT_EQ(h.pointer(), 300);
}

// The drive letter keeps the case it was given, and the two files of a book differ only in their
// extension.
TEST(LedgerFileTest, FileNames) {
  EXPECT_EQ(LedgerFileName("B", "HOME"), "B:LHOME.TXT");
  EXPECT_EQ(GroupFileName("B", "HOME"), "B:LHOME.GRP");
  EXPECT_EQ(LedgerFileName("c", "HOME"), "c:LHOME.TXT");
  EXPECT_EQ(GroupFileName("c", "SAVINGS"), "c:LSAVINGS.GRP");
}

}  // namespace
}  // namespace checkbook
