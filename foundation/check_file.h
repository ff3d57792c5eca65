// The check file, the register of one checking account: 85-byte records
// numbered from 1. Record 1 is the header with the two balances; records 2 on
// are entries (record 2 the balance-forward entry). The old checks file and the
// split work file share the layout. Each record type wraps the record's 85
// bytes and changes only the bytes it owns, so reserved bytes and fields of
// other programs survive a rewrite.
#ifndef CHECKBOOK_FOUNDATION_CHECK_FILE_H_
#define CHECKBOOK_FOUNDATION_CHECK_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/amount.h"

namespace checkbook {

constexpr int kCheckRecordLength = 85;

// The register's file names: drive as given (a lower-case "b" stays "b"), a
// colon, the prefix letter, the account name, ".TXT".
std::string CheckFileName(std::string_view drive, std::string_view account);      // "B:CHOME.TXT"
std::string OldChecksFileName(std::string_view drive, std::string_view account);  // "C:OHOME.TXT"
std::string SplitWorkFileName(std::string_view drive, std::string_view account);  // "B:NHOME.TXT"

// "830704" from "070483": the last two characters, then the first four, so
// dates order within one century. `mmddyy` must hold 6 characters.
std::string DateKey(std::string_view mmddyy);

// Record 1.
class CheckHeader {
 public:
  static constexpr size_t kBalanceDateOffset = 0;  // MMDDYY, 6
  static constexpr size_t kBalanceOffset = 6;      // MBF double, 8
  static constexpr size_t kReservedOffset = 14;    // 9, kept
  static constexpr size_t kReservedWidth = 9;
  static constexpr size_t kReconcileDateOffset = 23;     // MMDDYY, 6
  static constexpr size_t kReconcileBalanceOffset = 29;  // MBF double, 8
  static constexpr size_t kReserved2Offset = 37;         // 22, kept
  static constexpr size_t kReserved2Width = 22;
  static constexpr size_t kUnassignedOffset = 59;  // 26, kept; no program reads it
  static constexpr size_t kUnassignedWidth = 26;

  // Blank dates and reserved bytes, both balances 0.
  CheckHeader();
  // Bytes of another length are cut or blank-filled to 85.
  explicit CheckHeader(std::string bytes);

  // The header a new or re-initialized account gets: blanks in both dates and
  // in bytes 14-22 and 37-58, 0 in both balances. Bytes 59-84 come from
  // `existing` when it is a whole 85-byte record, blanks otherwise.
  static CheckHeader Fresh(std::string_view existing);

  const std::string& bytes() const { return bytes_; }

  std::string balance_date() const { return bytes_.substr(kBalanceDateOffset, 6); }
  Amount balance() const;
  std::string reconcile_date() const { return bytes_.substr(kReconcileDateOffset, 6); }
  Amount reconcile_balance() const;

  void set_balance_date(std::string_view mmddyy);
  void set_reconcile_date(std::string_view mmddyy);
  // Exact: every amount has its 8 bytes.
  void set_balance(const Amount& amount);
  void set_reconcile_balance(const Amount& amount);

 private:
  std::string bytes_;
};

// Entry kind letters.
constexpr char kCheckKind = 'C';
constexpr char kGhostKind = 'G';
constexpr char kPhoneKind = 'P';
constexpr char kDepositKind = 'D';
constexpr char kWKind = 'W';
constexpr char kSKind = 'S';

// C, W, S and P subtract from the balances; every other letter adds.
bool IsDebitKind(char kind_letter);

class CheckEntryView;

// Records 2 onward. A kind letter outside the six above is a valid entry:
// positive, posted to its ledger account, indexed nowhere.
class CheckEntry {
 public:
  static constexpr size_t kKindOffset = 0, kKindWidth = 2;       // letter, then a blank
  static constexpr size_t kNumberOffset = 2, kNumberWidth = 5;   // after kind 2
  static constexpr size_t kDateOffset = 7, kDateWidth = 6;       // MMDDYY
  static constexpr size_t kPayeeOffset = 13, kPayeeWidth = 20;   // after date 6
  static constexpr size_t kAmountOffset = 33;                    // MBF double, 8
  static constexpr size_t kLedgerOffset = 41, kLedgerWidth = 4;  // after amount 8
  static constexpr size_t kDescriptionOffset = 45, kDescriptionWidth = 30;
  static constexpr size_t kMarkOffset = 75, kMarkWidth = 2;        // after description 30
  static constexpr size_t kChainOffset = 77;                       // 2-byte integer
  static constexpr size_t kAccountOffset = 79, kAccountWidth = 6;  // to the end, 85

  // Blank text fields, amount 0, chain link 0.
  CheckEntry();
  // Bytes of another length are cut or blank-filled to 85.
  explicit CheckEntry(std::string bytes);

  const std::string& bytes() const { return bytes_; }
  // The fields read in place, as long as this entry lives unchanged.
  CheckEntryView view() const;

  // Both bytes of the kind field; SPLIT's ghost test wants "G " exactly.
  std::string kind() const { return bytes_.substr(kKindOffset, kKindWidth); }
  char kind_letter() const { return bytes_[kKindOffset]; }
  std::string check_number() const { return bytes_.substr(kNumberOffset, kNumberWidth); }
  std::string date() const { return bytes_.substr(kDateOffset, kDateWidth); }
  std::string payee() const { return bytes_.substr(kPayeeOffset, kPayeeWidth); }
  Amount amount() const;  // as entered, without the kind's sign
  std::string ledger_account() const { return bytes_.substr(kLedgerOffset, kLedgerWidth); }
  std::string description() const { return bytes_.substr(kDescriptionOffset, kDescriptionWidth); }
  std::string reconcile_mark() const { return bytes_.substr(kMarkOffset, kMarkWidth); }
  // Record number of the previous entry of the same ledger account; 0 ends.
  int chain_link() const;
  std::string account() const { return bytes_.substr(kAccountOffset, kAccountWidth); }

  // Text setters cut or blank-fill to the field's width.
  void set_kind(std::string_view two_bytes);
  void set_kind_letter(char letter) { bytes_[kKindOffset] = letter; }  // byte 1 kept
  void set_check_number(std::string_view v);
  void set_date(std::string_view mmddyy);
  void set_payee(std::string_view v);
  void set_amount(const Amount& amount);
  void set_ledger_account(std::string_view code);
  void set_description(std::string_view v);
  void set_reconcile_mark(std::string_view v);
  // A record number, 0 to 32767.
  void set_chain_link(int record);
  // The same in the entry whose 85 bytes start at `at` in `records`.
  static void SetChainLink(std::string* records, size_t at, int record);
  void set_account(std::string_view v);

  // C, W, S and P subtract from the balances; every other letter adds.
  bool IsDebit() const;
  // -1 for a debit, +1 otherwise; callers skip ghosts before applying it.
  int Sign() const { return IsDebit() ? -1 : 1; }
  bool IsGhost() const { return kind_letter() == kGhostKind; }
  // Anything but exactly two blanks in the mark, " X" included.
  bool IsReconciled() const { return reconcile_mark() != "  "; }
  std::string DateKey() const;  // YYMMDD
  std::string month() const { return bytes_.substr(kDateOffset, 2); }
  std::string year() const { return bytes_.substr(kDateOffset + 4, 2); }

 private:
  std::string bytes_;
};

// An entry read in place, from bytes held elsewhere (a whole check file in
// memory, say): CheckEntry's fields, none of them copied, for the scans over
// every entry. The bytes must be the record's 85 and outlive the view.
class CheckEntryView {
 public:
  explicit CheckEntryView(std::string_view bytes) : bytes_(bytes) {}

  std::string_view bytes() const { return bytes_; }

  std::string_view kind() const { return bytes_.substr(E::kKindOffset, E::kKindWidth); }
  char kind_letter() const { return bytes_[E::kKindOffset]; }
  std::string_view check_number() const { return bytes_.substr(E::kNumberOffset, E::kNumberWidth); }
  std::string_view date() const { return bytes_.substr(E::kDateOffset, E::kDateWidth); }
  std::string_view payee() const { return bytes_.substr(E::kPayeeOffset, E::kPayeeWidth); }
  Amount amount() const;
  std::string_view ledger_account() const {
    return bytes_.substr(E::kLedgerOffset, E::kLedgerWidth);
  }
  std::string_view description() const {
    return bytes_.substr(E::kDescriptionOffset, E::kDescriptionWidth);
  }
  std::string_view reconcile_mark() const { return bytes_.substr(E::kMarkOffset, E::kMarkWidth); }
  int chain_link() const;
  std::string_view account() const { return bytes_.substr(E::kAccountOffset, E::kAccountWidth); }

  bool IsDebit() const { return IsDebitKind(kind_letter()); }
  int Sign() const { return IsDebit() ? -1 : 1; }
  bool IsGhost() const { return kind_letter() == kGhostKind; }
  bool IsReconciled() const { return reconcile_mark() != "  "; }
  std::string DateKey() const;
  std::string_view month() const { return bytes_.substr(E::kDateOffset, 2); }
  std::string_view year() const { return bytes_.substr(E::kDateOffset + 4, 2); }

 private:
  using E = CheckEntry;
  std::string_view bytes_;
};

inline CheckEntryView CheckEntry::view() const { return CheckEntryView(bytes_); }

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CHECK_FILE_H_
