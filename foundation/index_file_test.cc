/*
 * Pins down the index files' names and bytes, the sort order and the choice of index for a kind
 * letter. Expected names, lengths and bytes are written out in the cases rather than taken from
 * the layout table, so a changed width or letter there fails a test. Numbers are spelled as two
 * bytes through Int16, independently of the encoder under test. Checks inside the loops mostly
 * print a file name, title or record, which tells the failing case apart.
 */
#include "foundation/index_file.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

// The pointer test loops over this list, so a new kind is covered there only once it is added
// here.
constexpr IndexKind kAllKinds[] = {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost,
                                   IndexKind::kPhone, IndexKind::kDeposit};

// Low byte first, as on disk: 300 is 0x012C and so Int16(0x2C, 1).
std::string Int16(int lo, int hi) {
  return std::string{static_cast<char>(lo), static_cast<char>(hi)};
}

TEST(IndexFileTest, FilesOfEachIndex) {
  struct Case {
    IndexKind kind;
    const char* file;  // account HOME on drive "b", as given
    int record_length;
    const char* work_file;
    const char* title;
  } cases[] = {
      {IndexKind::kLedger, "b:LHOME.NDX", 6, "LIX.TXT", "LEDGER INDEX"},
      {IndexKind::kCheck, "b:CHOME.NDX", 7, "CIX.TXT", "CHECK INDEX"},
      {IndexKind::kGhost, "b:GHOME.NDX", 7, "GIX.TXT", "GHOST INDEX"},
      {IndexKind::kPhone, "b:PHOME.NDX", 7, "PIX.TXT", "PHONE INDEX"},
      {IndexKind::kDeposit, "b:DHOME.NDX", 9, "DIX.TXT", "DEPOSIT INDEX"},
  };
  for (const auto& c : cases) {
    const IndexLayout& s = GetIndexLayout(c.kind);
    // Shows that the lookup by position returned the row of the kind asked for.
    EXPECT_EQ(s.kind, c.kind) << c.file;
    EXPECT_EQ(IndexFileName(c.kind, "b", "HOME"), c.file);
    EXPECT_EQ(s.record_length, c.record_length) << c.file;
    EXPECT_STREQ(s.work_file, c.work_file) << c.file;
    EXPECT_STREQ(s.title, c.title) << c.file;
  }
  // The drive letter's case is kept: "b" stays small in the cases above and "B" stays a capital
  // here.
  EXPECT_EQ(IndexFileName(IndexKind::kLedger, "B", "HOME"), "B:LHOME.NDX");
}

TEST(IndexHeaderTest, FreshHeaderIsWhatInitializationWrites) {
  struct Case {
    IndexKind kind;
    // A std::string, since the pointer's high byte is zero and a C string comparison would stop
    // there.
    std::string bytes;
  } cases[] = {
      {IndexKind::kLedger, "LOF=" + Int16(1, 0)},     {IndexKind::kCheck, "LOF=>" + Int16(1, 0)},
      {IndexKind::kGhost, "LOF=>" + Int16(1, 0)},     {IndexKind::kPhone, "LOF=>" + Int16(1, 0)},
      {IndexKind::kDeposit, "LOF==>%" + Int16(1, 0)},
  };
  for (const auto& c : cases) {
    IndexHeader h = IndexHeader::Fresh(c.kind);
    EXPECT_EQ(h.bytes(), c.bytes) << GetIndexLayout(c.kind).title;
    EXPECT_EQ(h.pointer(), 1) << GetIndexLayout(c.kind).title;
  }
}

// The pointer is the last two bytes; rewriting it keeps every label byte.
TEST(IndexHeaderTest, PointerIsTheLastTwoBytes) {
  for (IndexKind kind : kAllKinds) {
    const size_t length = static_cast<size_t>(GetIndexLayout(kind).record_length);
    std::string noise(length, '\0');
    // Each byte differs from the others and none is a blank, so a label byte that was moved, cut
    // or blanked would show.
    for (size_t i = 0; i < length; ++i) noise[i] = static_cast<char>(0xC0 + i);
    IndexHeader h(kind, noise);
    // 300 needs both bytes, and they differ: read in the wrong order, 0x2C and 0x01 would give
    // 11265.
    h.set_pointer(300);
    EXPECT_EQ(h.bytes(), noise.substr(0, length - 2) + Int16(0x2C, 0x01))
        << GetIndexLayout(kind).title;
    EXPECT_EQ(h.pointer(), 300) << GetIndexLayout(kind).title;
    EXPECT_EQ(h.label(), noise.substr(0, length - 2)) << GetIndexLayout(kind).title;
  }
}

// The cases take in a short key filled with blanks, a long one cut ("5551234" to "55512"), leading
// blanks kept as part of the key, and 32767, the largest record number, stored as FF 7F. Each
// entry is encoded both ways and then decoded from the expected bytes.
TEST(IndexEntryTest, EntriesByteForByte) {
  struct Case {
    IndexEntry entry;
    std::string bytes;
    std::string sort_key;
    char kind_letter;
  } cases[] = {
      {IndexEntry(IndexKind::kLedger, "UTIL", 7), "UTIL" + Int16(7, 0), "UTIL", 0},
      {IndexEntry(IndexKind::kLedger, "UT", 7), "UT  " + Int16(7, 0), "UT  ", 0},
      {IndexEntry(IndexKind::kCheck, "104", 300), "104  " + Int16(0x2C, 1), "104  ", 0},
      {IndexEntry(IndexKind::kGhost, "  104", 32767), "  104" + Int16(0xFF, 0x7F), "  104", 0},
      {IndexEntry(IndexKind::kPhone, "5551234", 2), "55512" + Int16(2, 0), "55512", 0},
      {IndexEntry::Deposit("830704", 'W', 12), "830704W" + Int16(12, 0), "830704", 'W'},
      {IndexEntry(IndexKind::kDeposit, "830704D", 3), "830704D" + Int16(3, 0), "830704", 'D'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.entry.Encode(), c.bytes) << c.bytes;
    // Text already in the output shows that the record number is placed relative to where the
    // entry starts, not to the start of the string.
    std::string appended = "<";
    IndexEntry::AppendEncoded(c.entry.kind(), c.entry.key(), c.entry.record(), &appended);
    EXPECT_EQ(appended, "<" + c.bytes) << c.bytes;
    IndexEntry d = IndexEntry::Decode(c.entry.kind(), c.bytes);
    // The decoded key keeps its blank fill: "UT" comes back as "UT  ".
    EXPECT_EQ(d.key(), c.bytes.substr(0, c.bytes.size() - 2)) << c.bytes;
    EXPECT_EQ(d.sort_key(), c.sort_key) << c.bytes;
    EXPECT_EQ(d.kind_letter(), c.kind_letter) << c.bytes;
    EXPECT_EQ(d.record(), c.entry.record()) << c.bytes;
  }
  // A key as given: blank-filled or cut to the key field.
  std::string appended;
  IndexEntry::AppendEncoded(IndexKind::kLedger, "UT", 7, &appended);
  // The second entry starts at byte 6, after the ledger record, so its number belongs at bytes 11
  // and 12.
  IndexEntry::AppendEncoded(IndexKind::kPhone, "5551234", 2, &appended);
  EXPECT_EQ(appended, "UT  " + Int16(7, 0) + "55512" + Int16(2, 0));
}

// The views compare through char_traits, which orders char as unsigned even where plain char is
// signed; so 0xC4 (196) comes after 'Z' (90). Each view is used within the full expression that
// creates its entry, while the key it points into still exists.
TEST(IndexEntryTest, SortKeysCompareAsUnsignedBytes) {
  // The kind letter takes no part in the deposit order.
  EXPECT_EQ(IndexEntry::Deposit("830704", 'W', 5).sort_key(),
            IndexEntry::Deposit("830704", 'D', 4).sort_key());
  EXPECT_LT(IndexEntry::Deposit("830704", 'W', 5).sort_key(),
            IndexEntry::Deposit("830705", 'D', 4).sort_key());
  // A byte above 127 sorts after every ASCII character.
  EXPECT_LT(IndexEntry(IndexKind::kCheck, "ZZZZZ", 2).sort_key(),
            IndexEntry(IndexKind::kCheck, "\xC4", 3).sort_key());
}

// Small 'c' gives no index, as the match is exact. 'L' gives none either, although it is the
// ledger index's file letter: file letters and entry kind letters are separate sets, and 'W' and
// 'S' have no index file of their own.
TEST(IndexFileTest, EntryKindsAndTheirIndex) {
  struct Case {
    char letter;
    std::optional<IndexKind> index;
  } cases[] = {
      {'C', IndexKind::kCheck},   {'G', IndexKind::kGhost},   {'P', IndexKind::kPhone},
      {'D', IndexKind::kDeposit}, {'W', IndexKind::kDeposit}, {'S', IndexKind::kDeposit},
      {'X', std::nullopt},        {'c', std::nullopt},        {' ', std::nullopt},
      {'L', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryIndex(c.letter), c.index) << c.letter;
}

}  // namespace
}  // namespace checkbook
