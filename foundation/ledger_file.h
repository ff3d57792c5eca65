// The ledger file (46-byte ledger records, numbered from 1, no header) and the
// ledger group file (32-byte records; record 1 carries the file's own EOF
// pointer, records 2 on are groups). Each record type wraps the record's bytes
// and changes only the bytes it owns.
#ifndef CHECKBOOK_FOUNDATION_LEDGER_FILE_H_
#define CHECKBOOK_FOUNDATION_LEDGER_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/amount.h"

namespace checkbook {

constexpr int kLedgerRecordLength = 46;
constexpr int kGroupRecordLength = 32;

// Drive as given, a colon, "L", the account name, ".TXT" or ".GRP".
std::string LedgerFileName(std::string_view drive, std::string_view account);  // "B:LHOME.TXT"
std::string GroupFileName(std::string_view drive, std::string_view account);   // "B:LHOME.GRP"

// What a class code makes of a ledger account in the reports.
enum class LedgerClass {
  kIncome,          // "DP"
  kDeduction,       // "TX": itemized deduction
  kNeither,         // "IN", "LN": neither income nor expense
  kCapital,         // "C1" to "C4": capital item with a rate
  kUnratedCapital,  // "C" and anything else: an expense in no group, listed with capital items
  kExpense,         // any other code: the group with that code collects it
};

struct ClassCode {
  LedgerClass ledger_class = LedgerClass::kExpense;
  int rate = 0;  // 1 to 4 for kCapital (the HELP file's rate), 0 otherwise
};

// Compares the two bytes exactly: "dp" and "DP " are not "DP".
ClassCode ClassifyClassCode(std::string_view code);

class LedgerRecord {
 public:
  static constexpr size_t kCodeOffset = 0, kCodeWidth = 4;
  static constexpr size_t kNameOffset = 4, kNameWidth = 20;    // after code 4
  static constexpr size_t kPointerOffset = 24;                 // 2-byte integer
  static constexpr size_t kClassOffset = 26, kClassWidth = 2;  // after pointer 2
  static constexpr size_t kTotalOffset = 28;                   // MBF double, 8
  static constexpr size_t kReservedOffset = 36;                // 2 + 8, kept
  static constexpr size_t kReservedWidth = 10;

  // Blank text and reserved bytes, pointer 0, total 0.
  LedgerRecord();
  // Bytes of another length are cut or blank-filled to 46.
  explicit LedgerRecord(std::string bytes);

  const std::string& bytes() const { return bytes_; }

  std::string code() const { return bytes_.substr(kCodeOffset, kCodeWidth); }
  std::string name() const { return bytes_.substr(kNameOffset, kNameWidth); }
  // Check-file record of the newest entry posted here; 0 (or below 1) when none.
  int ledger_pointer() const;
  std::string class_code() const { return bytes_.substr(kClassOffset, kClassWidth); }
  ClassCode Classify() const { return ClassifyClassCode(class_code()); }
  Amount total() const;

  // Text setters cut or blank-fill to the field's width.
  void set_code(std::string_view code);
  void set_name(std::string_view name);
  // A record number, 0 to 32767.
  void set_ledger_pointer(int record);
  void set_class_code(std::string_view code);
  void set_total(const Amount& amount);

 private:
  std::string bytes_;
};

// Group file record 1.
class GroupHeader {
 public:
  static constexpr size_t kPointerOffset = 0;  // 2-byte integer
  static constexpr size_t kLabelOffset = 2, kLabelWidth = 30;
  static constexpr char kFreshLabel[] = "EOF POINTER";

  // Bytes of another length are cut or blank-filled to 32.
  explicit GroupHeader(std::string bytes);
  // Pointer 1 (no groups) and "EOF POINTER" blank-filled to 30.
  static GroupHeader Fresh();

  const std::string& bytes() const { return bytes_; }
  // The last record in use; below 2 means no groups.
  int pointer() const;
  std::string label() const { return bytes_.substr(kLabelOffset, kLabelWidth); }
  // A record number, 0 to 32767; the label is kept.
  void set_pointer(int record);

 private:
  std::string bytes_;
};

// Group file records 2 on: in record order, to the header's pointer.
class GroupRecord {
 public:
  static constexpr size_t kCodeOffset = 0, kCodeWidth = 2;  // a class code
  static constexpr size_t kTitleOffset = 2, kTitleWidth = 30;

  GroupRecord() : bytes_(kGroupRecordLength, ' ') {}
  // Bytes of another length are cut or blank-filled to 32.
  explicit GroupRecord(std::string bytes);

  const std::string& bytes() const { return bytes_; }
  std::string code() const { return bytes_.substr(kCodeOffset, kCodeWidth); }
  std::string title() const { return bytes_.substr(kTitleOffset, kTitleWidth); }
  void set_code(std::string_view code);
  void set_title(std::string_view title);

 private:
  std::string bytes_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_LEDGER_FILE_H_
