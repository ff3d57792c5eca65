// The record types of every file layout over any bytes: a record keeps the
// bytes it was read from, a field set to what it holds changes nothing, and a
// field set anew changes its own bytes alone.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/int16.h"
#include "foundation/ledger_file.h"
#include "foundation/startup_settings.h"

namespace checkbook {
namespace {

// The abort turns a broken rule into a crash the fuzzer keeps with its input. Being noreturn, it
// lets the checks below carry on without an else branch.
[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "records: %s\n", what.c_str());
  std::abort();
}

// `set` applied to a copy of `r` changes no byte outside [from, from + width).
template <typename R, typename Set>
void OnlyOwn(const R& r, size_t from, size_t width, const char* field, Set set) {
  R copy = r;
  set(copy);
  const std::string &was = r.bytes(), &is = copy.bytes();
  if (was.size() != is.size()) Broke(std::string(field) + " changed the record's length");
  for (size_t i = 0; i < was.size(); ++i) {
    // With from 6 and width 8, bytes 6-13 may differ; a change at byte 5 or 14 is reported with
    // its position.
    if (was[i] != is[i] && (i < from || i >= from + width)) {
      Broke(std::string(field) + " changed byte " + std::to_string(i));
    }
  }
}

// Setting a field to what it holds changes nothing at all.
template <typename R, typename Set>
void Keeps(const R& r, const char* field, Set set) {
  // A width of 0 leaves no byte inside the allowed range, so a change anywhere in the record is
  // reported.
  OnlyOwn(r, 0, 0, field, set);
}

template <typename R>
void Whole(const R& r, std::string_view input, size_t length, const char* what) {
  // The length must be right however short or long the input was. The bytes are compared only when
  // the input is exactly one record long, since otherwise the record cannot equal it.
  if (r.bytes().size() != length) Broke(std::string(what) + " is not a whole record");
  if (input.size() == length && r.bytes() != input) Broke(std::string(what) + " lost its bytes");
}

// One input is read as both a check header and a check entry. The text v is at most 31 bytes and
// may be empty, so the text setters meet values shorter and longer than their fields; n is 0 to
// 32767.
void CheckRecords(std::string_view in, std::string_view v, int n, const Amount& x) {
  CheckHeader h{std::string(in)};
  Whole(h, in, kCheckRecordLength, "a check header");
  Keeps(h, "balance date", [&](auto& c) { c.set_balance_date(h.balance_date()); });
  Keeps(h, "reconcile date", [&](auto& c) { c.set_reconcile_date(h.reconcile_date()); });
  // An amount is exact: written back it keeps its bytes, but for a zero (e = 0),
  // which writes eight zero bytes whatever its mantissa held.
  if (h.bytes()[13] != 0) Keeps(h, "balance", [&](auto& c) { c.set_balance(h.balance()); });
  // Byte 36 is the last of the reconcile balance's eight (29-36) and holds its exponent, as byte
  // 13 does for the balance at 6-13.
  if (h.bytes()[36] != 0) {
    Keeps(h, "reconcile balance", [&](auto& c) { c.set_reconcile_balance(h.reconcile_balance()); });
  }
  // A v longer than six bytes must be cut here, or it would run into the balance that starts at
  // byte 6.
  OnlyOwn(h, 0, 6, "balance date", [&](auto& c) { c.set_balance_date(v); });
  OnlyOwn(h, 6, 8, "balance", [&](auto& c) { c.set_balance(x); });
  OnlyOwn(h, 23, 6, "reconcile date", [&](auto& c) { c.set_reconcile_date(v); });
  OnlyOwn(h, 29, 8, "reconcile balance", [&](auto& c) { c.set_reconcile_balance(x); });
  (void)CheckHeader::Fresh(in);

  CheckEntry e{std::string(in)};
  Whole(e, in, kCheckRecordLength, "a check entry");
  Keeps(e, "kind", [&](auto& c) { c.set_kind(e.kind()); });
  Keeps(e, "number", [&](auto& c) { c.set_check_number(e.check_number()); });
  Keeps(e, "date", [&](auto& c) { c.set_date(e.date()); });
  Keeps(e, "payee", [&](auto& c) { c.set_payee(e.payee()); });
  Keeps(e, "ledger", [&](auto& c) { c.set_ledger_account(e.ledger_account()); });
  Keeps(e, "description", [&](auto& c) { c.set_description(e.description()); });
  Keeps(e, "mark", [&](auto& c) { c.set_reconcile_mark(e.reconcile_mark()); });
  Keeps(e, "account", [&](auto& c) { c.set_account(e.account()); });
  if (e.bytes()[40] != 0) Keeps(e, "amount", [&](auto& c) { c.set_amount(e.amount()); });
  // A negative stored link is left out of this check; the setter is tried only with links of 0 or
  // more, here and with n below.
  if (e.chain_link() >= 0) Keeps(e, "chain", [&](auto& c) { c.set_chain_link(e.chain_link()); });
  // From here the ranges join end to end over bytes 0-84, so a setter that writes one byte too
  // many shows up in its neighbour. The kind letter is the exception, as byte 0 lies within the
  // kind's two bytes.
  OnlyOwn(e, 0, 2, "kind", [&](auto& c) { c.set_kind(v); });
  OnlyOwn(e, 0, 1, "kind letter", [&](auto& c) { c.set_kind_letter(v.empty() ? 'C' : v[0]); });
  OnlyOwn(e, 2, 5, "number", [&](auto& c) { c.set_check_number(v); });
  OnlyOwn(e, 7, 6, "date", [&](auto& c) { c.set_date(v); });
  OnlyOwn(e, 13, 20, "payee", [&](auto& c) { c.set_payee(v); });
  OnlyOwn(e, 33, 8, "amount", [&](auto& c) { c.set_amount(x); });
  OnlyOwn(e, 41, 4, "ledger", [&](auto& c) { c.set_ledger_account(v); });
  // At 31 bytes, v is one longer than this field, just enough to reach the reconcile mark at byte
  // 75 if it were not cut.
  OnlyOwn(e, 45, 30, "description", [&](auto& c) { c.set_description(v); });
  OnlyOwn(e, 75, 2, "mark", [&](auto& c) { c.set_reconcile_mark(v); });
  OnlyOwn(e, 77, 2, "chain", [&](auto& c) { c.set_chain_link(n); });
  OnlyOwn(e, 79, 6, "account", [&](auto& c) { c.set_account(v); });
  (void)e.DateKey();
}

void LedgerRecords(std::string_view in, std::string_view v, int n, const Amount& x) {
  LedgerRecord l{std::string(in)};
  Whole(l, in, kLedgerRecordLength, "a ledger record");
  Keeps(l, "code", [&](auto& c) { c.set_code(l.code()); });
  Keeps(l, "name", [&](auto& c) { c.set_name(l.name()); });
  Keeps(l, "class", [&](auto& c) { c.set_class_code(l.class_code()); });
  // Byte 35 is the exponent of the total at 28-35; a zero total need not give its old mantissa
  // back, so it is skipped.
  if (l.bytes()[35] != 0) Keeps(l, "total", [&](auto& c) { c.set_total(l.total()); });
  if (l.ledger_pointer() >= 0) {
    Keeps(l, "pointer", [&](auto& c) { c.set_ledger_pointer(l.ledger_pointer()); });
  }
  OnlyOwn(l, 0, 4, "code", [&](auto& c) { c.set_code(v); });
  OnlyOwn(l, 4, 20, "name", [&](auto& c) { c.set_name(v); });
  OnlyOwn(l, 24, 2, "pointer", [&](auto& c) { c.set_ledger_pointer(n); });
  OnlyOwn(l, 26, 2, "class", [&](auto& c) { c.set_class_code(v); });
  OnlyOwn(l, 28, 8, "total", [&](auto& c) { c.set_total(x); });
  (void)l.Classify();

  // Group headers and group records have the same length, and both use bytes 0-1: the header for
  // its pointer, the record for its code.
  GroupHeader g{std::string(in)};
  Whole(g, in, kGroupRecordLength, "a group header");
  OnlyOwn(g, 0, 2, "group pointer", [&](auto& c) { c.set_pointer(n); });
  GroupRecord r{std::string(in)};
  Whole(r, in, kGroupRecordLength, "a group record");
  Keeps(r, "group code", [&](auto& c) { c.set_code(r.code()); });
  Keeps(r, "group title", [&](auto& c) { c.set_title(r.title()); });
  OnlyOwn(r, 0, 2, "group code", [&](auto& c) { c.set_code(v); });
  OnlyOwn(r, 2, 30, "group title", [&](auto& c) { c.set_title(v); });
}

void IndexRecords(std::string_view in, std::string_view v, int n) {
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    // The record length depends on the kind, so positions are counted from the end: the pointer
    // takes the last two bytes in each layout.
    const size_t length = static_cast<size_t>(GetIndexLayout(k).record_length);
    IndexHeader h(k, std::string(in));
    Whole(h, in, length, "an index header");
    OnlyOwn(h, length - 2, 2, "index pointer", [&](auto& c) { c.set_pointer(n); });
    // Decode gets the input at whatever length it has, even empty, and Encode must still give one
    // whole record.
    IndexEntry e = IndexEntry::Decode(k, in);
    std::string encoded = e.Encode();
    if (encoded.size() != length) Broke("an index entry is not a whole record");
    // The length is tested first, so DecodeInt16 reads the last two bytes only of a full record.
    // Entries with a negative pointer are not held to giving their bytes back.
    if (in.size() == length && DecodeInt16(std::string(in), length - 2) >= 0 && encoded != in) {
      Broke("an index entry lost its bytes");
    }
    (void)e.sort_key();
    (void)e.kind_letter();
    // A new entry is built from v as it comes, so an empty or overlong key must still be fitted to
    // the layout.
    if (IndexEntry(k, v, n).Encode().size() != length) Broke("a new index entry is not whole");
    // Only the deposit layout has this second way to build an entry, from up to six characters of
    // v and a separate letter; 'D' is used when v is empty, as v[0] would then not exist.
    if (k == IndexKind::kDeposit) {
      (void)IndexEntry::Deposit(v.substr(0, 6), v.empty() ? 'D' : v[0], n).Encode();
    }
  }
}

// The same bytes are read as one HELP.DAT record type after another, so each type meets contents
// meant for the others.
void HelpRecords(std::string_view in, std::string_view v, int n) {
  const std::string bytes(in);
  const size_t len = kHelpRecordLength;
  // An empty v has no first character to read, so a fixed letter takes its place.
  const char letter = v.empty() ? 'A' : v[0];
  AccountRecord a(bytes);
  Whole(a, in, len, "record 3");
  Keeps(a, "title", [&](auto& c) { c.set_title(a.title()); });
  Keeps(a, "version", [&](auto& c) { c.set_version(a.version()); });
  Keeps(a, "current account", [&](auto& c) { c.set_current_account(a.current_account()); });
  OnlyOwn(a, 0, 27, "title", [&](auto& c) { c.set_title(v); });
  OnlyOwn(a, 41, 5, "version", [&](auto& c) { c.set_version(v); });
  OnlyOwn(a, 56, 7, "current account", [&](auto& c) { c.set_current_account(v); });
  OnlyOwn(a, 63, 1, "toggle", [&](auto& c) { c.set_toggle(letter); });

  PercentRecord p(bytes);
  for (int k = 1; k <= 4; ++k) {
    Keeps(p, "credit", [&](auto& c) { c.set_credit(k, p.credit(k)); });
    Keeps(p, "depreciation", [&](auto& c) { c.set_depreciation(k, p.depreciation(k)); });
    // Credits take bytes 27-42 and depreciations 43-58, four bytes each with k counted from 1.
    // Credit 4 starts at 27 + 4 * 3 = 39 and ends right before depreciation 1.
    OnlyOwn(p, 27 + 4 * (k - 1), 4, "credit", [&](auto& c) { c.set_credit(k, v); });
    OnlyOwn(p, 43 + 4 * (k - 1), 4, "depreciation", [&](auto& c) { c.set_depreciation(k, v); });
  }

  DriveRecord d(bytes);
  Keeps(d, "date", [&](auto& c) { c.set_current_date(d.current_date()); });
  OnlyOwn(d, 2, 1, "index drive", [&](auto& c) { c.set_drive(DriveRecord::kIndex, letter); });
  OnlyOwn(d, 52, 6, "date", [&](auto& c) { c.set_current_date(v); });
  // Bytes 60-61 lie between the two range fields and belong to neither, so both setters must leave
  // them alone.
  OnlyOwn(d, 58, 2, "second first", [&](auto& c) { c.set_second_first(n); });
  OnlyOwn(d, 62, 2, "second last", [&](auto& c) { c.set_second_last(n); });

  CodesRecord codes(bytes);
  if (codes.clear_code().size() > CodesRecord::kMaxClearCode) Broke("a clear code past 4 bytes");
  // The setter may change five bytes although the code read back has at most four characters; the
  // backspace follows directly at byte 5.
  OnlyOwn(codes, 0, 5, "clear code", [&](auto& c) { c.set_clear_code(v); });
  OnlyOwn(codes, 5, 1, "backspace", [&](auto& c) { c.set_backspace(letter); });

  AccountListRecord list(bytes);
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    // Slots are eight bytes apart, so slot 3 starts at byte 16. The name setter owns the first
    // seven; only TakeAccountSlot may change the eighth as well.
    const size_t at = 8 * static_cast<size_t>(k - 1);
    Keeps(list, "slot", [&](auto& c) { c.set_slot_name(k, list.slot_name(k)); });
    OnlyOwn(list, at, 7, "slot name", [&](auto& c) { c.set_slot_name(k, v); });
    OnlyOwn(list, at, 8, "slot", [&](auto& c) { TakeAccountSlot(&c, k, v); });
  }
  const int found = list.FindSlot(v);
  // Slots count from 1, so a result of 0 names no slot and is accepted along with 1 to kSlots.
  if (found < 0 || found > AccountListRecord::kSlots) Broke("FindSlot gave no slot number");

  RangesRecord r(bytes);
  // Each call writes two 2-byte numbers: bytes 0-3 here and 8-11 below. Bytes 4-7 in between must
  // stay as they were.
  OnlyOwn(r, 0, 4, "first range", [&](auto& c) { c.set_first(n, n); });
  OnlyOwn(r, 8, 4, "second range", [&](auto& c) { c.set_second(n, n); });

  CheckFormatRecord f(bytes);
  for (int k = 1; k <= 8; ++k) {
    Keeps(f, "format item", [&](auto& c) { c.set_item(k, f.item(k)); });
  }
  Keeps(f, "check length", [&](auto& c) { c.set_check_length(f.check_length()); });

  EofRecord e(bytes);
  Keeps(e, "name", [&](auto& c) { c.set_name(e.name()); });
  Keeps(e, "date", [&](auto& c) { c.set_mod_date(e.mod_date()); });
  Keeps(e, "in use", [&](auto& c) { c.set_in_use(e.in_use()); });
  // The three numbers are put back in one go and compared once; the checks below hold each setter
  // to its own two bytes.
  Keeps(e, "pointers", [&](auto& c) {
    c.set_eof_pointer(e.eof_pointer());
    c.set_free_pointer(e.free_pointer());
    c.set_lrl(e.lrl());
  });
  OnlyOwn(e, 0, 8, "name", [&](auto& c) { c.set_name(v); });
  OnlyOwn(e, 9, 2, "eof pointer", [&](auto& c) { c.set_eof_pointer(n); });
  OnlyOwn(e, 11, 2, "free pointer", [&](auto& c) { c.set_free_pointer(n); });
  OnlyOwn(e, 15, 2, "lrl", [&](auto& c) { c.set_lrl(n); });
  OnlyOwn(e, 17, 6, "date", [&](auto& c) { c.set_mod_date(v); });
  // Taking a record may rewrite several fields at once, so the whole stretch 0-22 is open to it
  // and only the bytes from 23 on must stay.
  OnlyOwn(e, 0, 23, "taking", [&](auto& c) { TakeEofRecord(&c, v); });
  EofRecord freed = e;
  freed.set_in_use(!e.in_use());
  // Setting bit 0 on both sides hides the one bit that may change. Going from 6 to 7 passes, as
  // both give 7; going from 4 to 7 would compare 5 with 7 and fail.
  if ((freed.availability() | 1) != (e.availability() | 1)) Broke("in use changed bits 1-7");
}

}  // namespace
}  // namespace checkbook

// Input: a value text of up to 31 bytes (its length first), a 2-byte number,
// then the record's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace checkbook;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // Three bytes are the least that can hold the length byte and the number, with an empty v.
  if (in.size() < 3) return 0;
  const size_t vlen = static_cast<unsigned char>(in[0]) % 32;
  const std::string_view v = in.substr(1, vlen);
  // The size of v is used, not vlen, because substr stops at the end of the input. With 10 bytes
  // and a vlen of 31, v has 9 and exactly 10 are removed; removing 32 would run past the end.
  in.remove_prefix(1 + v.size());
  if (in.size() < 2) return 0;
  // The low byte comes first and the mask drops the sign bit, so FF FF gives 32767 and n cannot be
  // negative.
  const int n =
      (static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8) & 0x7fff;
  in.remove_prefix(2);
  // The amount runs in cents from -100.00 at n = 0 to 227.67 at n = 32767, passing zero at n =
  // 10000, so the setters meet both signs.
  Amount x;
  (void)Amount::FromDouble(n / 100.0 - 100, &x);  // always in range
  // What is left in the input may be empty or of any length; the record types have to fit it to
  // their own size.
  CheckRecords(in, v, n, x);
  LedgerRecords(in, v, n, x);
  IndexRecords(in, v, n);
  HelpRecords(in, v, n);
  return 0;
}
