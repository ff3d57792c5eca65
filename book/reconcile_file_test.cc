// The side file byte by byte as doc/formats.md gives it, read back whole,
// refused when it is not one, and replaced in one rename.
#include "book/reconcile_file.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "foundation/fake_platform.h"
#include "foundation/int16.h"
#include "foundation/invariants_testing.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

constexpr size_t kLength = kReconcileRecordLength;

// A text that does not parse is reported as a failure, but the test runs on with whatever `a`
// holds.
Amount Decimal(const std::string& text) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
  return a;
}

// Payee and mark are what tell these entries apart; kind, number and date are the same in all, and
// no amount is set.
CheckEntry Entry(const std::string& payee, const std::string& mark) {
  CheckEntry e;
  e.set_kind("C ");
  e.set_check_number("  106");
  e.set_date("062587");
  e.set_payee(payee);
  e.set_reconcile_mark(mark);
  return e;
}

// The eight bytes must exist before ToMbf writes into them. Expected values come from the same
// conversion the encoder uses, so the tests check where an amount stands in a record, not how a
// number is formed.
std::string Mbf(const std::string& decimal) {
  std::string b(8, '\0');
  Decimal(decimal).ToMbf(&b, 0);
  return b;
}

// A session being finished and a last finish, but no offer. Record 300 is there because it needs
// both bytes of its 16-bit field, being 1 * 256 + 44, where 13 fits in one.
ReconcileFile Full() {
  ReconcileFile f;
  f.session = StatementSession{"063087",
                               Decimal("2863.20"),
                               true,
                               {{13, Entry("DR. MORGAN", "  ")}, {300, Entry("BANK", "  ")}}};
  f.finishing = FinishStart{"R ", Decimal("2951.70"), "070487"};
  f.last = FinishedReconciliation{
      "053187",        Decimal("2951.70"), "060287",           "R ",
      Decimal("1000"), "060187",           Decimal("2951.70"), {{5, Entry("CORNER MARKET", "R ")}}};
  return f;
}

TEST(ReconcileFileTest, TheLayoutByteByByte) {
  const std::string b = EncodeReconcileFile(Full(), "HOME");
  ASSERT_EQ(b.size(), 6 * kLength);  // header, session, 2 ticks, last, 1 marked
  // Counts from 1, as the decoder's messages do.
  auto record = [&](int n) { return b.substr(static_cast<size_t>(n - 1) * kLength, kLength); };
  // 19 is 1 byte of type, 11 of magic and 7 of account, the name padded with blanks.
  EXPECT_EQ(record(1).substr(0, 19), "HRECONCILE 1HOME   ");
  EXPECT_EQ(record(1).substr(19), std::string(kLength - 19, ' '));

  const std::string s = record(2);
  EXPECT_EQ(s.substr(0, 7), "F063087");
  EXPECT_EQ(s.substr(7, 8), Mbf("2863.20"));
  EXPECT_EQ(s[15], 'Y');
  EXPECT_EQ(DecodeInt16(s, 16), 2);
  EXPECT_EQ(s.substr(18, 2), "R ");
  EXPECT_EQ(s.substr(20, 8), Mbf("2951.70"));
  EXPECT_EQ(s.substr(28, 6), "070487");
  // The last field starts at 28 and is 6 long, so from 34 on the record must be blank.
  EXPECT_EQ(s.substr(34), std::string(kLength - 34, ' '));

  EXPECT_EQ(record(3)[0], 'T');
  EXPECT_EQ(DecodeInt16(record(3), 1), 13);
  EXPECT_EQ(record(3).substr(3), Entry("DR. MORGAN", "  ").bytes());
  EXPECT_EQ(DecodeInt16(record(4), 1), 300);

  const std::string l = record(5);
  EXPECT_EQ(l.substr(0, 7), "L053187");
  EXPECT_EQ(l.substr(7, 8), Mbf("2951.70"));
  EXPECT_EQ(l.substr(15, 8), "060287R ");
  EXPECT_EQ(DecodeInt16(l, 23), 1);
  EXPECT_EQ(l.substr(25, 8), Mbf("1000"));
  EXPECT_EQ(l.substr(33, 6), "060187");
  EXPECT_EQ(l.substr(39, 8), Mbf("2951.70"));
  EXPECT_EQ(l.substr(47), std::string(kLength - 47, ' '));
  // The length is given because the literal contains a NUL, where a plain C string would end after
  // two bytes. Record 5 is stored low byte first.
  EXPECT_EQ(record(6).substr(0, 3), std::string("M\x05\x00", 3));
  EXPECT_EQ(record(6).substr(3), Entry("CORNER MARKET", "R ").bytes());

  // An open session: S, and no mark or balance before.
  ReconcileFile open = Full();
  // Dropping `finishing` is what turns the record from F to S; the last finish stands further on
  // and does not affect it.
  open.finishing.reset();
  open.last.reset();
  const std::string o = EncodeReconcileFile(open, "HOME").substr(kLength, kLength);
  EXPECT_EQ(o[0], 'S');
  EXPECT_EQ(o.substr(18, 2), "  ");
  // The balance is a zero amount in zero bytes, while the mark and date around it are blanks.
  EXPECT_EQ(o.substr(20, 8), std::string(8, '\0'));
  EXPECT_EQ(o.substr(28, 6), "      ");
}

// The structs have no equality of their own, so a file is compared by encoding it again. A field
// that encoding left out would go unseen here, which is why TheLayoutByteByByte looks at the bytes
// themselves.
TEST(ReconcileFileTest, WhatIsWrittenReadsBack) {
  // The braces follow the order of ReconcileFile's members: session, finishing, last, offer. That
  // differs from the order in the file, where the offer comes before the last finish.
  struct Case {
    const char* what;
    ReconcileFile file;
  } cases[] = {
      {"everything", Full()},
      {"a session only", {Full().session, {}, {}, {}}},
      {"a last finish only", {{}, {}, Full().last, {}}},
      {"a session without ticks",
       {StatementSession{"010188", Decimal("-12.50"), false, {}}, {}, {}, {}}},
      {"an offer only", {{}, {}, {}, Full().session}},
  };
  for (const Case& c : cases) {
    ReconcileFile back;
    ASSERT_TRUE(DecodeReconcileFile(EncodeReconcileFile(c.file, "HOME"), &back).ok()) << c.what;
    EXPECT_EQ(EncodeReconcileFile(back, "HOME"), EncodeReconcileFile(c.file, "HOME")) << c.what;
    EXPECT_EQ(back.session.has_value(), c.file.session.has_value()) << c.what;
    EXPECT_EQ(back.finishing.has_value(), c.file.finishing.has_value()) << c.what;
    EXPECT_EQ(back.last.has_value(), c.file.last.has_value()) << c.what;
    EXPECT_EQ(back.offer.has_value(), c.file.offer.has_value()) << c.what;
  }
}

// A download's offer stands between the open statement and the last finish,
// laid out as an open statement is.
TEST(ReconcileFileTest, AnOfferBesideTheOthers) {
  ReconcileFile f = Full();
  f.finishing.reset();
  f.offer = StatementSession{"073187", Decimal("1384.10"), false, {{21, Entry("SHELL", "  ")}}};
  const std::string b = EncodeReconcileFile(f, "HOME");
  // Header, session and its two ticks are records 1 to 4, the offer and its tick 5 and 6, the last
  // finish and its entry 7 and 8. The offer therefore starts at 4 * kLength.
  ASSERT_EQ(b.size(), 8 * kLength);
  const std::string o = b.substr(4 * kLength, kLength);
  EXPECT_EQ(o.substr(0, 7), "O073187");
  EXPECT_EQ(o.substr(7, 8), Mbf("1384.10"));
  EXPECT_EQ(o[15], 'N');
  EXPECT_EQ(DecodeInt16(o, 16), 1);
  // 0x15 is record 21, the offer's one tick, of the same type T as a session's.
  EXPECT_EQ(b.substr(5 * kLength, 3), std::string("T\x15\x00", 3));
  EXPECT_EQ(b[6 * kLength], 'L');
  ReconcileFile back;
  ASSERT_TRUE(DecodeReconcileFile(b, &back).ok());
  ASSERT_TRUE(back.offer.has_value());
  // The payee comes back padded to its 20 characters.
  EXPECT_EQ(back.offer->ticked.at(0).entry.payee(), Field("SHELL", 20));
  EXPECT_EQ(EncodeReconcileFile(back, "HOME"), b);
}

// The second download is in turn later, earlier and of the same day. An earlier one adds its ticks
// but leaves date and balance alone; one of the same day without ticks changes the balance from 20
// to 25 and keeps tick 12.
TEST(ReconcileFileTest, OffersOfTwoDownloadsAreOne) {
  const auto offer = [](const char* date, const char* balance, std::vector<int> records) {
    StatementSession s{date, Decimal(balance), false, {}};
    // Payees "R5", "R9" and so on; only the record numbers are compared below.
    for (int r : records) s.ticked.push_back({r, Entry("R" + std::to_string(r), "  ")});
    return s;
  };
  struct Case {
    const char* what;
    StatementSession first, second;
    const char* date;
    const char* balance;
    std::vector<int> records;
  } cases[] = {
      {"a later one",
       offer("063087", "10", {5, 9}),
       offer("073187", "20", {9, 12}),
       "073187",
       "20",
       {5, 9, 12}},
      {"an earlier one",
       offer("073187", "20", {12}),
       offer("063087", "10", {5}),
       "073187",
       "20",
       {5, 12}},
      {"the same day",
       offer("073187", "20", {12}),
       offer("073187", "25", {}),
       "073187",
       "25",
       {12}},
  };
  for (const Case& c : cases) {
    ReconcileFile f;
    OfferStatement(c.first, &f);
    OfferStatement(c.second, &f);
    ASSERT_TRUE(f.offer.has_value()) << c.what;
    EXPECT_EQ(f.offer->statement_date, c.date) << c.what;
    EXPECT_EQ(AmountText(f.offer->statement_balance), AmountText(Decimal(c.balance))) << c.what;
    std::vector<int> records;
    for (const TickedEntry& t : f.offer->ticked) records.push_back(t.record);
    EXPECT_EQ(records, c.records) << c.what;
  }
}

TEST(ReconcileFileTest, AFileOfAnotherLayoutIsRefused) {
  const std::string good = EncodeReconcileFile(Full(), "HOME");
  // Overwrites in place and keeps the length, so a case fails for the bytes it changes and not for
  // its size.
  auto with = [&](size_t at, std::string bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  // kLength + 16 is the count in the session record. Counting 3 ticks runs into the L record,
  // counting 1 leaves a tick over, and FF FF is -1. The X replaces the type of the last finish's
  // one marked entry, and the final case puts a sound session record where no section is looked
  // for.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a record cut short", good.substr(0, good.size() - 1)},
      {"another layout's name", with(1, "RECONCILE 2")},
      {"not a header first", with(0, "S")},
      {"more ticks counted than there are", with(kLength + 16, std::string("\x03\x00", 2))},
      {"fewer ticks counted", with(kLength + 16, std::string("\x01\x00", 2))},
      {"a count below 0", with(kLength + 16, std::string("\xFF\xFF", 2))},
      {"a record of no type", with(5 * kLength, "X")},
      {"a second session after the last", good + good.substr(kLength, kLength)},
  };
  for (const Case& c : cases) {
    ReconcileFile f;
    Status s = DecodeReconcileFile(c.bytes, &f);
    EXPECT_TRUE(s.IsCorruption()) << c.what;
    // A refusal must hand back nothing, even when the damage comes after a session that was read
    // in full.
    EXPECT_TRUE(f.empty()) << c.what;
  }
}

// One file taken through its life: missing, written, read, damaged and removed, each step starting
// from what the one before left.
TEST(ReconcileFileTest, WrittenAsideAndRenamedInPlace) {
  FakePlatform fake;
  const AccountBook book("HOME", {"B", "C", "D"});
  EXPECT_EQ(ReconcileFileSpec(book).name, "B:CHOME.RCN");
  EXPECT_EQ(ReconcileWorkSpec(book).name, "B:CHOME.RCW");
  ReconcileFile f;
  ASSERT_TRUE(ReadReconcileFile(fake.files, book, &f).ok()) << "none is an empty one";
  EXPECT_TRUE(f.empty());

  ASSERT_TRUE(WriteReconcileFile(fake.files, book, Full()).ok());
  FileSnapshot files = Snapshot(fake.files);
  ASSERT_EQ(files.size(), 1u) << "the work file is gone";
  EXPECT_EQ(files.begin()->second, EncodeReconcileFile(Full(), "HOME"));
  // The work file no longer exists by now, so the list of created names is what shows it was used.
  // Its name is the final one with the last three characters changed.
  EXPECT_NE(std::find(fake.files.created().begin(), fake.files.created().end(),
                      files.begin()->first.substr(0, files.begin()->first.size() - 3) + "RCW"),
            fake.files.created().end())
      << "written aside first";
  ASSERT_TRUE(ReadReconcileFile(fake.files, book, &f).ok());
  EXPECT_EQ(EncodeReconcileFile(f, "HOME"), EncodeReconcileFile(Full(), "HOME"));

  // A damaged one is said, naming the file.
  fake.files.SetContents(files.begin()->first, "GARBAGE");
  // `f` still holds the full file from the read before, which must not keep the damage from being
  // reported.
  Status s = ReadReconcileFile(fake.files, book, &f);
  EXPECT_TRUE(s.IsCorruption());
  // rfind from position 0 finds the text only at the very start, so this tests for a prefix.
  EXPECT_EQ(s.message().rfind("B:CHOME.RCN: ", 0), 0u) << s.message();

  // Nothing left to keep removes the file.
  ASSERT_TRUE(WriteReconcileFile(fake.files, book, ReconcileFile()).ok());
  EXPECT_TRUE(Snapshot(fake.files).empty());
}

}  // namespace
}  // namespace checkbook
