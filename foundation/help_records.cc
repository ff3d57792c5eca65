/*
 * Reads and changes fields at fixed places inside a record's bytes. Text fields go through
 * PutField and numbers through a pair of 16-bit helpers, so a setter touches its own field and
 * leaves the rest of the record as it was read. The functions at the end set several fields
 * together, for a catalogue reset and for taking a free catalogue record or account slot. Nothing
 * here reaches the disk: the caller writes the changed records back.
 */
#include "foundation/help_records.h"

#include <algorithm>

#include "foundation/int16.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

int GetInt(const std::string& bytes, size_t offset) { return DecodeInt16(bytes, offset); }

// The value is narrowed to 16 bits, so it must lie between -32768 and 32767 to be read back the
// same.
void PutInt(std::string* bytes, size_t offset, int value) {
  EncodeInt16(static_cast<int16_t>(value), bytes, offset);
}

}  // namespace

void TitleRecord::set_title(std::string_view t) { PutField(&bytes_, kTitleOffset, kTitleWidth, t); }

void AccountRecord::set_version(std::string_view v) {
  PutField(&bytes_, kVersionOffset, kVersionWidth, v);
}

void AccountRecord::set_current_account(std::string_view name) {
  PutField(&bytes_, kCurrentOffset, kCurrentWidth, name);
}

// k counts from 1, as in the other numbered fields: value 1 stands at the start of the group,
// value 2 one width later. k is not checked here.
std::string PercentRecord::credit(int k) const {
  return bytes_.substr(kCreditOffset + kValueWidth * static_cast<size_t>(k - 1), kValueWidth);
}

std::string PercentRecord::depreciation(int k) const {
  return bytes_.substr(kDepreciationOffset + kValueWidth * static_cast<size_t>(k - 1), kValueWidth);
}

void PercentRecord::set_credit(int k, std::string_view v) {
  PutField(&bytes_, kCreditOffset + kValueWidth * static_cast<size_t>(k - 1), kValueWidth, v);
}

void PercentRecord::set_depreciation(int k, std::string_view v) {
  PutField(&bytes_, kDepreciationOffset + kValueWidth * static_cast<size_t>(k - 1), kValueWidth, v);
}

void DriveRecord::set_current_date(std::string_view mmddyy) {
  PutField(&bytes_, kDateOffset, 6, mmddyy);
}
int DriveRecord::second_first() const { return GetInt(bytes_, kSecondFirstOffset); }
int DriveRecord::second_last() const { return GetInt(bytes_, kSecondLastOffset); }
void DriveRecord::set_second_first(int r) { PutInt(&bytes_, kSecondFirstOffset, r); }
void DriveRecord::set_second_last(int r) { PutInt(&bytes_, kSecondLastOffset, r); }

std::string CodesRecord::clear_code() const {
  // The layout gives the code four bytes; a larger length byte must not send
  // the reserved bytes after them to the terminal.
  size_t n = std::min<size_t>(static_cast<size_t>(clear_length()), kMaxClearCode);
  return bytes_.substr(kCodeOffset, n);
}

// A longer code is cut to the size of its field, and the length byte counts what was kept. After a
// shorter code, old bytes may remain in the field, but clear_code reads only as far as the length.
void CodesRecord::set_clear_code(std::string_view code) {
  std::string_view c = code.substr(0, std::min<size_t>(code.size(), kMaxClearCode));
  bytes_[kLengthOffset] = static_cast<char>(c.size());
  bytes_.replace(kCodeOffset, c.size(), c);
}

void AccountListRecord::set_slot_name(int k, std::string_view name) {
  PutField(&bytes_, SlotOffset(k), kNameWidth, name);
}

// Gives the first matching slot, from 1, or 0 for none. Only as many bytes as `account` has are
// compared, so "AB" also finds a slot named "ABC" and an empty text finds slot 1. For an exact
// match, pass the name padded with blanks to the slot's full width.
int AccountListRecord::FindSlot(std::string_view account) const {
  // A longer text would run into the flag byte and the next slot.
  if (account.size() > kNameWidth) return 0;
  for (int k = 1; k <= kSlots; ++k) {
    if (bytes_.compare(SlotOffset(k), account.size(), account) == 0) return k;
  }
  return 0;
}

int RangesRecord::first_first() const { return GetInt(bytes_, kFirstFirst); }
int RangesRecord::first_last() const { return GetInt(bytes_, kFirstLast); }
int RangesRecord::second_first() const { return GetInt(bytes_, kSecondFirst); }
int RangesRecord::second_last() const { return GetInt(bytes_, kSecondLast); }

// Sets both ends in one call, so a range never has a new start with an old end.
void RangesRecord::set_first(int first, int last) {
  PutInt(&bytes_, kFirstFirst, first);
  PutInt(&bytes_, kFirstLast, last);
}

void RangesRecord::set_second(int first, int last) {
  PutInt(&bytes_, kSecondFirst, first);
  PutInt(&bytes_, kSecondLast, last);
}

CheckFormatRecord::Item CheckFormatRecord::item(int k) const {
  size_t o = kItemWidth * static_cast<size_t>(k - 1);
  // Through unsigned char, so that a byte of 200 reads as 200 and not as -56 where char is signed.
  auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes_[o + i])); };
  return {byte(0), byte(1), byte(2)};
}

// Each number is kept in one byte, so only 0 to 255 come back from item() unchanged.
void CheckFormatRecord::set_item(int k, Item item) {
  size_t o = kItemWidth * static_cast<size_t>(k - 1);
  bytes_[o] = static_cast<char>(item.line);
  bytes_[o + 1] = static_cast<char>(item.column);
  bytes_[o + 2] = static_cast<char>(item.code);
}

int CheckFormatRecord::check_length() const { return GetInt(bytes_, kCheckLengthOffset); }
void CheckFormatRecord::set_check_length(int n) { PutInt(&bytes_, kCheckLengthOffset, n); }

int EofRecord::eof_pointer() const { return GetInt(bytes_, kEofOffset); }
int EofRecord::free_pointer() const { return GetInt(bytes_, kFreeOffset); }
int EofRecord::lrl() const { return GetInt(bytes_, kLrlOffset); }
void EofRecord::set_name(std::string_view n) { PutField(&bytes_, kNameOffset, kNameWidth, n); }
void EofRecord::set_eof_pointer(int p) { PutInt(&bytes_, kEofOffset, p); }
void EofRecord::set_free_pointer(int p) { PutInt(&bytes_, kFreeOffset, p); }
void EofRecord::set_lrl(int lrl) { PutInt(&bytes_, kLrlOffset, lrl); }
void EofRecord::set_mod_date(std::string_view mmddyy) { PutField(&bytes_, kDateOffset, 6, mmddyy); }

void EofRecord::set_in_use(bool in_use) {
  int a = availability();
  // Only the lowest bit says whether the record is in use; the others are kept. From 32, taking it
  // gives 33 and freeing it gives 32 again.
  bytes_[kAvailOffset] = static_cast<char>(in_use ? (a | 1) : (a & ~1));
}

// The second range is stored in both records, so the two are set together here and the caller must
// write both back, or they will disagree. The first range is in r12 alone.
void ResetCatalogueRanges(RangesRecord* r12, DriveRecord* r6) {
  r12->set_first(kFirstRange.first, kFirstRange.last);
  r12->set_second(kSecondRange.first, kSecondRange.last);
  r6->set_second_first(kSecondRange.first);
  r6->set_second_last(kSecondRange.last);
}

// Replaces three bytes with three, at offsets 23 to 25, so the record keeps its length.
void MarkResetRecord23(EofRecord* record23) { record23->bytes_.replace(23, 3, "R22"); }

// Gives a catalogue record to a new file, overwriting the former owner's name, pointers, length
// and date.
void TakeEofRecord(EofRecord* r, std::string_view name) {
  r->set_name(name);
  // A name that starts with a capital C begins at 1, any other at 0: "CHK" gives 1, "chk" gives 0.
  // The test for an empty name comes first because name[0] would not exist.
  r->set_eof_pointer(!name.empty() && name[0] == 'C' ? 1 : 0);
  r->set_free_pointer(0);
  r->set_in_use(true);
  r->set_lrl(85);
  r->set_mod_date("000000");
}

// The flag is reset with the name, so a new account does not inherit what the slot's last one
// left.
void TakeAccountSlot(AccountListRecord* r11, int k, std::string_view name) {
  r11->set_slot_name(k, name);
  r11->set_slot_flag(k, '0');
}

}  // namespace checkbook
