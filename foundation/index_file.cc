/*
 * Converts index headers and entries to and from their fixed-length records, with one layout table
 * giving each kind its widths, letter and names. The record length less two is the key field or
 * label, and the last two bytes hold an integer, low byte first. Constructors bring text to its
 * full width, so later reads and writes at those offsets stay inside the string. No file is opened
 * here; callers pass and receive bytes.
 */
#include "foundation/index_file.h"

#include <cctype>
#include <iterator>

#include "foundation/check_file.h"
#include "foundation/int16.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

// Rows stand in IndexKind order because GetIndexLayout uses the kind as a subscript. The key width
// is the record length less 2, except for deposits: 9 - 2 leaves 7 bytes, six of date and one kind
// letter.
constexpr IndexLayout kLayouts[] = {
    {IndexKind::kLedger, 'L', 6, 4, "LIX.TXT", "LEDGER INDEX"},
    {IndexKind::kCheck, 'C', 7, 5, "CIX.TXT", "CHECK INDEX"},
    {IndexKind::kGhost, 'G', 7, 5, "GIX.TXT", "GHOST INDEX"},
    {IndexKind::kPhone, 'P', 7, 5, "PIX.TXT", "PHONE INDEX"},
    {IndexKind::kDeposit, 'D', 9, 6, "DIX.TXT", "DEPOSIT INDEX"},
};

// Evaluated at compile time, so a row out of enum order stops the build instead of giving one
// index another's layout.
constexpr bool IndexedByKind() {
  for (int i = 0; i < static_cast<int>(std::size(kLayouts)); ++i) {
    if (static_cast<int>(kLayouts[i].kind) != i) return false;
  }
  return true;
}
static_assert(IndexedByKind(), "GetIndexLayout looks kLayouts up by IndexKind");

size_t RecordLength(IndexKind kind) {
  return static_cast<size_t>(GetIndexLayout(kind).record_length);
}

// Everything before the trailing 2-byte record number or pointer.
size_t KeyFieldWidth(IndexKind kind) { return RecordLength(kind) - 2; }

}  // namespace

const IndexLayout& GetIndexLayout(IndexKind kind) { return kLayouts[static_cast<int>(kind)]; }

std::string LowerCaseTitle(IndexKind kind) {
  std::string title = GetIndexLayout(kind).title;
  for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return title;
}

std::optional<IndexKind> EntryIndex(char kind_letter) {
  switch (kind_letter) {
    case kCheckKind:
      return IndexKind::kCheck;
    case kGhostKind:
      return IndexKind::kGhost;
    case kPhoneKind:
      return IndexKind::kPhone;
    case kDepositKind:
    case kWKind:
    case kSKind:
      return IndexKind::kDeposit;
    default:
      return std::nullopt;
  }
}

std::string IndexFileName(IndexKind kind, std::string_view drive, std::string_view account) {
  return AccountFileName(drive, GetIndexLayout(kind).letter, account, ".NDX");
}

IndexHeader::IndexHeader(IndexKind kind, std::string bytes)
    : kind_(kind), bytes_(std::move(bytes)) {
  // A short record gets blanks, so pointer() has two bytes to read; two blanks there read as 8224
  // (0x2020).
  bytes_.resize(RecordLength(kind), ' ');
}

IndexHeader IndexHeader::Fresh(IndexKind kind) {
  // Nothing reads the label; it only has to stand where initialization always
  // put it, the deposit index having a label of its own.
  std::string label = kind == IndexKind::kDeposit
                          ? "LOF==>%"
                          : Field("LOF=>", static_cast<size_t>(GetIndexLayout(kind).key_width));
  // The label is two bytes short of the record; the constructor adds two blanks and set_pointer
  // overwrites them.
  IndexHeader h(kind, label);
  h.set_pointer(1);
  return h;
}

int IndexHeader::pointer() const { return DecodeInt16(bytes_, bytes_.size() - 2); }

void IndexHeader::set_pointer(int record) {
  EncodeInt16(static_cast<int16_t>(record), &bytes_, bytes_.size() - 2);
}

IndexEntry::IndexEntry(IndexKind kind, std::string_view key, int record)
    : kind_(kind), key_(Field(key, KeyFieldWidth(kind))), record_(record) {}

IndexEntry IndexEntry::Deposit(std::string_view date_key, char kind_letter, int record) {
  // Bringing the date to exactly 6 characters keeps the letter at offset 6, where kind_letter()
  // reads it.
  return IndexEntry(IndexKind::kDeposit, Field(date_key, 6) + kind_letter, record);
}

IndexEntry IndexEntry::Decode(IndexKind kind, std::string_view bytes) {
  std::string b = Field(bytes, RecordLength(kind));
  size_t width = KeyFieldWidth(kind);
  return IndexEntry(kind, std::string_view(b).substr(0, width), DecodeInt16(b, width));
}

std::string IndexEntry::Encode() const {
  // EncodeInt16 writes in place and cannot lengthen the string, so two blanks make room first.
  std::string b = key_ + "  ";
  EncodeInt16(static_cast<int16_t>(record_), &b, key_.size());
  return b;
}

void IndexEntry::AppendEncoded(IndexKind kind, std::string_view key, int record, std::string* out) {
  const size_t width = KeyFieldWidth(kind), at = out->size();
  out->append(key.substr(0, width));
  // The min keeps the unsigned subtraction from wrapping on a long key. "UT" in a ledger entry
  // gets 2 + 2 blanks, "5551234" in a phone entry only the 2 for the number.
  out->append(width - std::min(width, key.size()) + 2, ' ');
  EncodeInt16(static_cast<int16_t>(record), out, at + width);
}

// The view points into key_, so it must not outlive this entry.
std::string_view IndexEntry::sort_key() const {
  return std::string_view(key_).substr(0, static_cast<size_t>(GetIndexLayout(kind_).key_width));
}

char IndexEntry::kind_letter() const { return kind_ == IndexKind::kDeposit ? key_[6] : '\0'; }

}  // namespace checkbook
