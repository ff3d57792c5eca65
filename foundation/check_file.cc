/*
 * Builds and decodes the 85-byte records of the check file. Text fields are blank-filled
 * characters, while amounts and the chain link are binary numbers at fixed offsets in the same
 * string. Each setter overwrites its own field within the stored bytes, so a record can be read,
 * changed and written back without disturbing the rest. CheckEntryView decodes the same layout
 * from bytes it does not own and shares the debit rule and the date key with CheckEntry.
 */
#include "foundation/check_file.h"

#include "foundation/int16.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

constexpr size_t kLength = kCheckRecordLength;

// Guarantees the full length, so the getters and setters can use fixed offsets without checking
// bounds.
std::string Sized(std::string bytes) {
  bytes.resize(kLength, ' ');
  return bytes;
}

// An MBF number is zero when its exponent byte is 0. The blanks that fill a new record would
// decode as some other amount, so all eight bytes are cleared.
void PutZeroAmount(std::string* bytes, size_t offset) { bytes->replace(offset, 8, 8, '\0'); }

}  // namespace

std::string CheckFileName(std::string_view drive, std::string_view account) {
  return AccountFileName(drive, 'C', account, ".TXT");
}

std::string OldChecksFileName(std::string_view drive, std::string_view account) {
  return AccountFileName(drive, 'O', account, ".TXT");
}

std::string SplitWorkFileName(std::string_view drive, std::string_view account) {
  return AccountFileName(drive, 'N', account, ".TXT");
}

// Keys compare as plain text only within one century: 122299 gives 991222, which sorts after the
// 000101 of 010100.
std::string DateKey(std::string_view mmddyy) {
  std::string d = Field(mmddyy, 6);
  return d.substr(4, 2) + d.substr(0, 4);
}

CheckHeader::CheckHeader() : bytes_(kLength, ' ') {
  PutZeroAmount(&bytes_, kBalanceOffset);
  PutZeroAmount(&bytes_, kReconcileBalanceOffset);
}

CheckHeader::CheckHeader(std::string bytes) : bytes_(Sized(std::move(bytes))) {}

CheckHeader CheckHeader::Fresh(std::string_view existing) {
  CheckHeader h;
  // Initialization assigns nothing to bytes 59-84, and reopening a file does
  // not shorten it, so a re-initialized register keeps what stood there.
  if (existing.size() == kLength) {
    // Only this stretch of the old record is taken over, and the dates and balances stay fresh.
    // The length test ensures that the bytes copied really stood at these offsets.
    h.bytes_.replace(kUnassignedOffset, kUnassignedWidth,
                     existing.substr(kUnassignedOffset, kUnassignedWidth));
  }
  return h;
}

Amount CheckHeader::balance() const { return Amount::FromMbf(bytes_, kBalanceOffset); }

Amount CheckHeader::reconcile_balance() const {
  return Amount::FromMbf(bytes_, kReconcileBalanceOffset);
}

void CheckHeader::set_balance_date(std::string_view mmddyy) {
  PutField(&bytes_, kBalanceDateOffset, 6, mmddyy);
}

void CheckHeader::set_reconcile_date(std::string_view mmddyy) {
  PutField(&bytes_, kReconcileDateOffset, 6, mmddyy);
}

void CheckHeader::set_balance(const Amount& amount) { amount.ToMbf(&bytes_, kBalanceOffset); }

void CheckHeader::set_reconcile_balance(const Amount& amount) {
  amount.ToMbf(&bytes_, kReconcileBalanceOffset);
}

CheckEntry::CheckEntry() : bytes_(kLength, ' ') {
  PutZeroAmount(&bytes_, kAmountOffset);
  // Two blanks left in this field would read as link 8224 (0x2020) instead of the 0 that ends a
  // chain.
  set_chain_link(0);
}

CheckEntry::CheckEntry(std::string bytes) : bytes_(Sized(std::move(bytes))) {}

Amount CheckEntry::amount() const { return Amount::FromMbf(bytes_, kAmountOffset); }

int CheckEntry::chain_link() const { return DecodeInt16(bytes_, kChainOffset); }

void CheckEntry::set_kind(std::string_view two_bytes) {
  PutField(&bytes_, kKindOffset, kKindWidth, two_bytes);
}

void CheckEntry::set_check_number(std::string_view v) {
  PutField(&bytes_, kNumberOffset, kNumberWidth, v);
}

void CheckEntry::set_date(std::string_view mmddyy) {
  PutField(&bytes_, kDateOffset, kDateWidth, mmddyy);
}

void CheckEntry::set_payee(std::string_view v) { PutField(&bytes_, kPayeeOffset, kPayeeWidth, v); }

void CheckEntry::set_amount(const Amount& amount) { amount.ToMbf(&bytes_, kAmountOffset); }

void CheckEntry::set_ledger_account(std::string_view code) {
  PutField(&bytes_, kLedgerOffset, kLedgerWidth, code);
}

void CheckEntry::set_description(std::string_view v) {
  PutField(&bytes_, kDescriptionOffset, kDescriptionWidth, v);
}

void CheckEntry::set_reconcile_mark(std::string_view v) {
  PutField(&bytes_, kMarkOffset, kMarkWidth, v);
}

// The cast does not check the range: 40000 would be stored as -25536, so callers must keep to
// 32767 at most.
void CheckEntry::set_chain_link(int record) {
  EncodeInt16(static_cast<int16_t>(record), &bytes_, kChainOffset);
}

void CheckEntry::set_account(std::string_view v) {
  PutField(&bytes_, kAccountOffset, kAccountWidth, v);
}

// Deposits, ghosts and unknown letters all fall to the default and count as additions. A sum over
// entries therefore has to leave ghosts out before it uses the sign.
bool IsDebitKind(char kind_letter) {
  switch (kind_letter) {
    case kCheckKind:
    case kWKind:
    case kSKind:
    case kPhoneKind:
      return true;
    default:
      return false;
  }
}

bool CheckEntry::IsDebit() const { return IsDebitKind(kind_letter()); }

// The qualification is needed because the member of the same name hides the free function inside
// the class.
std::string CheckEntry::DateKey() const { return checkbook::DateKey(date()); }

// Patches two bytes inside a buffer of many records without building an entry. The position is a
// byte offset, not a record number: in a buffer that begins with record 1, record 3 starts at 170
// and its link is at 247.
void CheckEntry::SetChainLink(std::string* records, size_t at, int record) {
  EncodeInt16(static_cast<int16_t>(record), records, at + kChainOffset);
}

Amount CheckEntryView::amount() const { return Amount::FromMbf(bytes_, E::kAmountOffset); }

int CheckEntryView::chain_link() const { return DecodeInt16(bytes_, E::kChainOffset); }

// Returns a string of its own, so the key stays valid after the viewed bytes are gone, unlike the
// text fields of the view.
std::string CheckEntryView::DateKey() const { return checkbook::DateKey(date()); }

}  // namespace checkbook
