/*
 * Checks the 85-byte check record byte by byte: fields go in through setters and the raw bytes are
 * compared, or known bytes go in and the getters are compared. One record layout serves as a
 * header with two dated balances, another as an entry for one check; an entry can also be read in
 * place through a view, which must agree with the owning class. Two helpers supply input: a parser
 * for a hex fixture, and a noise record that makes a stray write visible. Later tests cover rules
 * built on the fields, such as sign, reconciled state and date key.
 */
#include "foundation/check_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "foundation/amount_testing.h"

namespace checkbook {
namespace {

// Reads a hand-made record description from testdata (format in its comment
// lines) into the bytes it describes. Fails the test when a line's offset does
// not follow on from the line before or its byte count differs from its width.
std::string ReadHexFixture(const std::string& name) {
  std::ifstream in(std::string(CHECKBOOK_TESTDATA) + "/" + name);
  // A missing file records a failure here but does not stop the function, which then returns an
  // empty string. The caller therefore asserts the size before it uses the bytes.
  EXPECT_TRUE(in.good()) << name;
  std::string bytes, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Offset and width stand before the ':', the hex bytes between ':' and '|', and what follows
    // the '|' is not parsed. On a line without '|', find gives npos, and the huge length that
    // results makes substr run to the end of the line.
    std::istringstream fields(line.substr(0, line.find(':')));
    size_t offset = 0, width = 0;
    fields >> offset >> width;
    EXPECT_EQ(offset, bytes.size()) << line;
    std::istringstream hex(line.substr(line.find(':') + 1, line.find('|') - line.find(':') - 1));
    std::string token;
    size_t count = 0;
    while (hex >> token) {
      // stoi throws on a token that is not hex, so a typing error in the fixture ends the test
      // instead of yielding a wrong byte.
      bytes += static_cast<char>(std::stoi(token, nullptr, 16));
      ++count;
    }
    EXPECT_EQ(count, width) << line;
  }
  return bytes;
}

std::string Noise() {
  std::string b(kCheckRecordLength, '\0');
  // Byte i holds 0x80 + i, so 85 bytes run from 0x80 to 0xD4: all different, none zero, none
  // ASCII. A field that is shifted, blanked or zeroed by mistake therefore differs from the noise.
  for (int i = 0; i < kCheckRecordLength; ++i) b[i] = static_cast<char>(0x80 + i);
  return b;
}

TEST(CheckEntryTest, EncodesTheHandMadeEntryByteForByte) {
  std::string fixture = ReadHexFixture("check_entry.hex");
  ASSERT_EQ(fixture.size(), 85u);

  CheckEntry e;
  e.set_kind_letter('C');
  e.set_check_number("104");
  e.set_date("070483");
  e.set_payee("CITY POWER & LIGHT");
  e.set_amount(Typed("125.50"));
  e.set_ledger_account("UTIL");
  e.set_description("JUNE BILL");
  e.set_reconcile_mark(" X");
  e.set_chain_link(300);
  e.set_account("A-0017");
  EXPECT_EQ(e.bytes(), fixture);

  // Getters return text at full field width, blanks included: "104" comes back as five characters,
  // and the nine of "JUNE BILL" as thirty (9 + 21).
  CheckEntry d(fixture);
  EXPECT_EQ(d.kind(), "C ");
  EXPECT_EQ(d.check_number(), "104  ");
  EXPECT_EQ(d.date(), "070483");
  EXPECT_EQ(d.payee(), "CITY POWER & LIGHT  ");
  EXPECT_EQ(d.amount(), Typed("125.50"));
  EXPECT_EQ(d.ledger_account(), "UTIL");
  EXPECT_EQ(d.description(), "JUNE BILL" + std::string(21, ' '));
  EXPECT_EQ(d.reconcile_mark(), " X");
  EXPECT_EQ(d.chain_link(), 300);
  EXPECT_EQ(d.account(), "A-0017");
  EXPECT_EQ(d.month(), "07");
  EXPECT_EQ(d.year(), "83");
  EXPECT_EQ(d.DateKey(), "830704");

  // Read in place, the same fields.
  const CheckEntryView v(fixture);
  EXPECT_EQ(v.kind(), "C ");
  EXPECT_EQ(v.kind_letter(), 'C');
  EXPECT_EQ(v.check_number(), "104  ");
  EXPECT_EQ(v.date(), "070483");
  EXPECT_EQ(v.payee(), "CITY POWER & LIGHT  ");
  EXPECT_EQ(v.amount(), Typed("125.50"));
  EXPECT_EQ(v.ledger_account(), "UTIL");
  EXPECT_EQ(v.description(), "JUNE BILL" + std::string(21, ' '));
  EXPECT_EQ(v.reconcile_mark(), " X");
  EXPECT_EQ(v.chain_link(), 300);
  EXPECT_EQ(v.account(), "A-0017");
  EXPECT_EQ(v.month(), "07");
  EXPECT_EQ(v.year(), "83");
  EXPECT_EQ(v.DateKey(), "830704");
  // Equal data pointers show that the view reads the fixture's own buffer, so a view must not
  // outlive the bytes it was made from.
  EXPECT_EQ(v.bytes().data(), fixture.data()) << "nothing copied";

  // The chain link set in place in a run of records, the other bytes kept.
  std::string run = Noise() + fixture + Noise();
  // The second argument is the byte offset at which the record starts. The middle record of the
  // three starts at 85, so its link lies at bytes 162 and 163 of the run (85 + 77); the noise on
  // both sides catches a write into a neighbour.
  CheckEntry::SetChainLink(&run, kCheckRecordLength, 7);
  CheckEntry linked(fixture);
  linked.set_chain_link(7);
  EXPECT_EQ(run, Noise() + linked.bytes() + Noise());
}

TEST(CheckEntryTest, EmptyEntryHasBlankTextAndZeroNumbers) {
  std::string expected(85, ' ');
  // The two binary fields are the exception to the blanks: the amount at 33 to 40 and the chain
  // link at 77 and 78. Blanks there would read as numbers other than zero.
  expected.replace(33, 8, 8, '\0');
  expected.replace(77, 2, 2, '\0');
  EXPECT_EQ(CheckEntry().bytes(), expected);
}

// Each setter changes exactly its own bytes of a record full of other values.
TEST(CheckFileTest, SettersChangeOnlyTheirBytes) {
  using Apply = std::function<std::string(std::string)>;
  // Some values do not fit their field on purpose. "1234567" has seven characters for the five
  // bytes 2 to 6 and must not run on into the date at 7; "1231" is two short of the six-byte
  // reconcile date. The kind letter may touch byte 0 alone, while the whole kind covers bytes 0
  // and 1.
  struct Case {
    const char* what;
    Apply apply;
    int from, to;  // changed bytes lie in [from, to)
  } cases[] = {
      // clang-format off
      {"header balance date", [](auto b) { CheckHeader h(b); h.set_balance_date("123183"); return h.bytes(); }, 0, 6},
      {"header balance", [](auto b) { CheckHeader h(b); h.set_balance(Exactly(-12.5)); return h.bytes(); }, 6, 14},
      {"header reconcile date", [](auto b) { CheckHeader h(b); h.set_reconcile_date("1231"); return h.bytes(); }, 23, 29},
      {"header reconcile balance", [](auto b) { CheckHeader h(b); h.set_reconcile_balance(Exactly(3)); return h.bytes(); }, 29, 37},
      {"kind", [](auto b) { CheckEntry e(b); e.set_kind("G"); return e.bytes(); }, 0, 2},
      {"kind letter", [](auto b) { CheckEntry e(b); e.set_kind_letter('D'); return e.bytes(); }, 0, 1},
      {"check number", [](auto b) { CheckEntry e(b); e.set_check_number("1234567"); return e.bytes(); }, 2, 7},
      {"date", [](auto b) { CheckEntry e(b); e.set_date("070483"); return e.bytes(); }, 7, 13},
      {"payee", [](auto b) { CheckEntry e(b); e.set_payee("GROCER"); return e.bytes(); }, 13, 33},
      {"amount", [](auto b) { CheckEntry e(b); e.set_amount(Typed("0.01")); return e.bytes(); }, 33, 41},
      {"ledger account", [](auto b) { CheckEntry e(b); e.set_ledger_account("FOOD"); return e.bytes(); }, 41, 45},
      {"description", [](auto b) { CheckEntry e(b); e.set_description(""); return e.bytes(); }, 45, 75},
      {"reconcile mark", [](auto b) { CheckEntry e(b); e.set_reconcile_mark("  "); return e.bytes(); }, 75, 77},
      {"chain link", [](auto b) { CheckEntry e(b); e.set_chain_link(32767); return e.bytes(); }, 77, 79},
      {"account", [](auto b) { CheckEntry e(b); e.set_account("12"); return e.bytes(); }, 79, 85},
      // clang-format on
  };
  const std::string noise = Noise();
  for (const auto& c : cases) {
    std::string out = c.apply(noise);
    ASSERT_EQ(out.size(), 85u) << c.what;
    for (int i = 0; i < 85; ++i) {
      if (i < c.from || i >= c.to) {
        EXPECT_EQ(out[i], noise[i]) << c.what << " byte " << i;
      }
    }
    // Without this check a setter that did nothing would pass. The field has to differ as a whole,
    // not in each byte.
    EXPECT_NE(out.substr(c.from, c.to - c.from), noise.substr(c.from, c.to - c.from)) << c.what;
  }
}

TEST(CheckHeaderTest, HeaderFieldsByteForByte) {
  // The dots show the gaps that no header setter may touch: bytes 14 to 22 between the two halves,
  // and 37 to the end.
  CheckHeader h(std::string(85, '.'));
  h.set_balance_date("123183");
  h.set_balance(Exactly(1.0));
  h.set_reconcile_date("113083");
  h.set_reconcile_balance(Exactly(10.0));
  // The last byte of a number is its exponent plus 128, and the mantissa's leading 1 is implied.
  // 1.0 is 0.5 x 2^1, hence 0x81 over zero bytes; 10.0 is 0.625 x 2^4, hence 0x84, and binary .101
  // without its leading 1 leaves 0x20. The explicit length 8 keeps the zero bytes, which would
  // otherwise end the string.
  std::string expected = "123183" + std::string("\0\0\0\0\0\0\0\x81", 8) + std::string(9, '.') +
                         "113083" + std::string("\0\0\0\0\0\0\x20\x84", 8) + std::string(48, '.');
  EXPECT_EQ(h.bytes(), expected);
  EXPECT_EQ(h.balance(), Exactly(1.0));
  EXPECT_EQ(h.reconcile_balance(), Exactly(10.0));
  EXPECT_EQ(h.balance_date(), "123183");
  EXPECT_EQ(h.reconcile_date(), "113083");
}

TEST(CheckHeaderTest, FreshHeaderIsWhatInitializationWrites) {
  const std::string zero(8, '\0');
  // These parts add up to the 59 bytes that initialization rewrites: 6 + 8 + 9, then 6 + 8 + 22.
  // The case's tail supplies the other 26.
  const std::string fresh_head = std::string(6, ' ') + zero + std::string(9, ' ') +
                                 std::string(6, ' ') + zero + std::string(22, ' ');
  const std::string noise = Noise();
  // An existing record passes on its tail only when it is whole. The 84-byte one is a single byte
  // short and gets blanks there, as if there had been no record.
  struct Case {
    const char* what;
    std::string existing;
    std::string tail;  // bytes 59-84
  } cases[] = {
      {"new file", "", std::string(26, ' ')},
      {"re-initialized file keeps bytes 59-84", noise, noise.substr(59)},
      {"a short record is not a header", noise.substr(0, 84), std::string(26, ' ')},
  };
  for (const auto& c : cases) {
    CheckHeader h = CheckHeader::Fresh(c.existing);
    EXPECT_EQ(h.bytes(), fresh_head + c.tail) << c.what;
    EXPECT_TRUE(h.balance().IsZero()) << c.what;
  }
  EXPECT_EQ(CheckHeader().bytes(), CheckHeader::Fresh("").bytes());
}

// Amounts keep all 56 mantissa bits: read and written back, every byte stays,
// the three lowest bits (which no IEEE double holds) included.
TEST(CheckFileTest, AmountsKeepEveryBit) {
  const std::string noise = Noise();
  const char* amounts[] = {"cdcccccccccc4c7d", "0100000000000081", "ffffffffffffff94"};
  for (const char* hex : amounts) {
    const Amount a = FromHex(hex);
    CheckEntry e(noise);
    e.set_amount(a);
    EXPECT_EQ(HexOf(e.amount()), hex);
    CheckEntry back(noise);
    // The amount makes a second trip, out of a record rebuilt from raw bytes and into fresh noise,
    // so a bit lost by getter or setter shows up as a changed byte.
    back.set_amount(CheckEntry(e.bytes()).amount());
    EXPECT_EQ(back.bytes(), e.bytes()) << hex;
    CheckHeader h(noise);
    h.set_balance(a);
    // The negated amount goes into the other balance: negation must flip the sign without
    // disturbing the low bits.
    h.set_reconcile_balance(-a);
    EXPECT_EQ(HexOf(CheckHeader(h.bytes()).balance()), hex);
    EXPECT_EQ(CheckHeader(h.bytes()).reconcile_balance(), -a) << hex;
  }
}

TEST(CheckEntryTest, KindDecidesSignAndGhost) {
  // The first letter decides, and in upper case only: "GX" is a ghost like "G ", while "c " and "g
  // " are neither debit nor ghost. In this table everything but C, W, S and P has sign +1, ghosts
  // included, so the sign alone does not tell a ghost from a D.
  struct Case {
    const char* kind;
    bool debit, ghost;
  } cases[] = {
      {"C ", true, false},  {"W ", true, false},  {"S ", true, false},  {"P ", true, false},
      {"D ", false, false}, {"G ", false, true},  {"GX", false, true},  {"X ", false, false},
      {"c ", false, false}, {"  ", false, false}, {"g ", false, false},
  };
  for (const auto& c : cases) {
    CheckEntry e;
    e.set_kind(c.kind);
    EXPECT_EQ(e.IsDebit(), c.debit) << '"' << c.kind << '"';
    EXPECT_EQ(e.Sign(), c.debit ? -1 : 1) << '"' << c.kind << '"';
    EXPECT_EQ(e.IsGhost(), c.ghost) << '"' << c.kind << '"';
    EXPECT_EQ(e.view().IsDebit(), c.debit) << '"' << c.kind << '"';
    EXPECT_EQ(e.view().Sign(), c.debit ? -1 : 1) << '"' << c.kind << '"';
    EXPECT_EQ(e.view().IsGhost(), c.ghost) << '"' << c.kind << '"';
  }
}

TEST(CheckEntryTest, OnlyTwoBlanksAreOutstanding) {
  // Reconciled means "not two blanks", not "holds an X": two zero bytes count as reconciled too.
  struct Case {
    std::string mark;
    bool reconciled;
  } cases[] = {
      {"  ", false}, {" X", true}, {"X ", true}, {"XX", true}, {std::string(2, '\0'), true},
      {"", false},  // blank-filled to two blanks
  };
  for (const auto& c : cases) {
    CheckEntry e;
    e.set_reconcile_mark(c.mark);
    EXPECT_EQ(e.IsReconciled(), c.reconciled) << '"' << c.mark << '"';
    EXPECT_EQ(e.view().IsReconciled(), c.reconciled) << '"' << c.mark << '"';
  }
}

TEST(CheckEntryTest, DateKeyPutsTheYearFirst) {
  // The last two characters move to the front: 070483 becomes 83 + 0704. Within a century, keys
  // compared as text then sort by year, month and day, which the stored month-first form does not.
  struct Case {
    const char* date;
    const char* key;
  } cases[] = {{"070483", "830704"}, {"123199", "991231"}, {"010100", "000101"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DateKey(c.date), c.key) << c.date;
    CheckEntry e;
    e.set_date(c.date);
    EXPECT_EQ(e.DateKey(), c.key) << c.date;
  }
}

TEST(CheckFileTest, FileNames) {
  // The parts are drive, colon, a letter for the file's role (C, O or N), the given name and
  // ".TXT". The drive's case is kept as passed.
  EXPECT_EQ(CheckFileName("B", "HOME"), "B:CHOME.TXT");
  EXPECT_EQ(OldChecksFileName("C", "HOME"), "C:OHOME.TXT");
  EXPECT_EQ(SplitWorkFileName("B", "HOME"), "B:NHOME.TXT");
  EXPECT_EQ(CheckFileName("b", "HOME"), "b:CHOME.TXT");
  EXPECT_EQ(CheckFileName("A", "SAVINGS"), "A:CSAVINGS.TXT");
}

}  // namespace
}  // namespace checkbook
