/*
 * Reads and writes the fields of ledger and group records in place, inside one fixed-length byte
 * string per record. Constructors bring the bytes to the record length first, so the getters and
 * setters can use fixed offsets without checking. A setter touches its own field alone, which
 * carries reserved bytes and labels through unchanged.
 */
#include "foundation/ledger_file.h"

#include "foundation/int16.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

std::string Sized(std::string bytes, int length) {
  bytes.resize(static_cast<size_t>(length), ' ');
  return bytes;
}

}  // namespace

std::string LedgerFileName(std::string_view drive, std::string_view account) {
  return AccountFileName(drive, 'L', account, ".TXT");
}

std::string GroupFileName(std::string_view drive, std::string_view account) {
  return AccountFileName(drive, 'L', account, ".GRP");
}

// A "C" followed by 1 to 4 gives that digit as the rate, so "C3" is kCapital with rate 3, while "C
// " and "C7" are unrated. A lone "C" of one byte falls through to kExpense, though a record's
// class field is always two bytes.
ClassCode ClassifyClassCode(std::string_view code) {
  if (code == "DP") return {LedgerClass::kIncome, 0};
  if (code == "TX") return {LedgerClass::kDeduction, 0};
  if (code == "IN" || code == "LN") return {LedgerClass::kNeither, 0};
  if (code.size() == 2 && code[0] == 'C') {
    if (code[1] >= '1' && code[1] <= '4') return {LedgerClass::kCapital, code[1] - '0'};
    return {LedgerClass::kUnratedCapital, 0};
  }
  return {LedgerClass::kExpense, 0};
}

LedgerRecord::LedgerRecord() : bytes_(kLedgerRecordLength, ' ') {
  // The blank fill would otherwise read as a pointer of 8224 (0x2020).
  set_ledger_pointer(0);
  // In MBF a zero exponent byte means the value 0, so eight zero bytes make a zero total, which
  // blanks would not.
  bytes_.replace(kTotalOffset, 8, 8, '\0');
}

LedgerRecord::LedgerRecord(std::string bytes)
    : bytes_(Sized(std::move(bytes), kLedgerRecordLength)) {}

int LedgerRecord::ledger_pointer() const { return DecodeInt16(bytes_, kPointerOffset); }

Amount LedgerRecord::total() const { return Amount::FromMbf(bytes_, kTotalOffset); }

void LedgerRecord::set_code(std::string_view code) {
  PutField(&bytes_, kCodeOffset, kCodeWidth, code);
}

void LedgerRecord::set_name(std::string_view name) {
  PutField(&bytes_, kNameOffset, kNameWidth, name);
}

void LedgerRecord::set_ledger_pointer(int record) {
  // The cast narrows to 16 bits, so a record number above 32767 would not survive it.
  EncodeInt16(static_cast<int16_t>(record), &bytes_, kPointerOffset);
}

void LedgerRecord::set_class_code(std::string_view code) {
  PutField(&bytes_, kClassOffset, kClassWidth, code);
}

void LedgerRecord::set_total(const Amount& amount) { amount.ToMbf(&bytes_, kTotalOffset); }

GroupHeader::GroupHeader(std::string bytes) : bytes_(Sized(std::move(bytes), kGroupRecordLength)) {}

GroupHeader GroupHeader::Fresh() {
  GroupHeader h(std::string(kGroupRecordLength, ' '));
  // Record 1 is this header itself, so a pointer of 1 says that no group follows.
  h.set_pointer(1);
  PutField(&h.bytes_, kLabelOffset, kLabelWidth, kFreshLabel);
  return h;
}

int GroupHeader::pointer() const { return DecodeInt16(bytes_, kPointerOffset); }

void GroupHeader::set_pointer(int record) {
  EncodeInt16(static_cast<int16_t>(record), &bytes_, kPointerOffset);
}

GroupRecord::GroupRecord(std::string bytes) : bytes_(Sized(std::move(bytes), kGroupRecordLength)) {}

void GroupRecord::set_code(std::string_view code) {
  PutField(&bytes_, kCodeOffset, kCodeWidth, code);
}

void GroupRecord::set_title(std::string_view title) {
  PutField(&bytes_, kTitleOffset, kTitleWidth, title);
}

}  // namespace checkbook
