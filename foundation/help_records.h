// The record types of HELP.DAT, one per layout of the record map: each wraps
// the record's 64 bytes and changes only the bytes it owns, so reserved
// bytes and other programs' fields survive. Then the fixed values programs
// write into them.
#ifndef CHECKBOOK_FOUNDATION_HELP_RECORDS_H_
#define CHECKBOOK_FOUNDATION_HELP_RECORDS_H_

#include <string>
#include <string_view>

#include "foundation/help_file.h"

namespace checkbook {

// Base of the typed records: the 64 bytes, kept whole.
class HelpRecord {
 public:
  HelpRecord() : bytes_(kHelpRecordLength, ' ') {}
  explicit HelpRecord(std::string bytes) : bytes_(std::move(bytes)) {
    bytes_.resize(kHelpRecordLength, ' ');
  }
  const std::string& bytes() const { return bytes_; }

 protected:
  std::string bytes_;
};

// Records 1 to 4: a title line in bytes 0-26.
class TitleRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kTitleOffset = 0, kTitleWidth = 27;
  std::string title() const { return bytes_.substr(kTitleOffset, kTitleWidth); }
  void set_title(std::string_view t);
};

// Record 3: title line 3, version, current account and its initialize toggle.
class AccountRecord : public TitleRecord {
 public:
  using TitleRecord::TitleRecord;
  static constexpr size_t kVersionOffset = 41, kVersionWidth = 5;  // after reserved 27-40
  static constexpr size_t kCurrentOffset = 56, kCurrentWidth = 7;  // after reserved 46-55
  static constexpr size_t kToggleOffset = 63;
  std::string version() const { return bytes_.substr(kVersionOffset, kVersionWidth); }
  std::string current_account() const { return bytes_.substr(kCurrentOffset, kCurrentWidth); }
  char toggle() const { return bytes_[kToggleOffset]; }
  void set_version(std::string_view v);
  void set_current_account(std::string_view name);
  void set_toggle(char c) { bytes_[kToggleOffset] = c; }
};

// Record 5: four investment-credit and four first-year depreciation values,
// each a 4-character text.
class PercentRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kCreditOffset = 27, kDepreciationOffset = 43, kValueWidth = 4;
  // k is 1 to 4.
  std::string credit(int k) const;
  std::string depreciation(int k) const;
  void set_credit(int k, std::string_view v);
  void set_depreciation(int k, std::string_view v);
};

// Record 6: the three drive letters, the current date and the record-6 copy
// of the second catalogue range's bounds.
class DriveRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kDriveOffset = 1;         // 3 letters: checkbook, index, old checks
  static constexpr size_t kDateOffset = 52;         // after reserved 4-51
  static constexpr size_t kSecondFirstOffset = 58;  // 2-byte integer
  static constexpr size_t kSecondLastOffset = 62;   // after reserved 60-61
  enum Drive { kCheckbook = 0, kIndex = 1, kOldChecks = 2 };
  char drive(Drive d) const { return bytes_[kDriveOffset + d]; }
  void set_drive(Drive d, char letter) { bytes_[kDriveOffset + d] = letter; }
  std::string current_date() const { return bytes_.substr(kDateOffset, 6); }
  void set_current_date(std::string_view mmddyy);
  int second_first() const;
  int second_last() const;
  void set_second_first(int r);
  void set_second_last(int r);
};

// Record 7: the clear-screen code (length byte, up to 4 bytes) and the
// backspace code.
class CodesRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kLengthOffset = 0, kCodeOffset = 1, kBackspaceOffset = 5;
  static constexpr size_t kMaxClearCode = 4;
  int clear_length() const { return static_cast<unsigned char>(bytes_[kLengthOffset]); }
  // The first n bytes from offset 1, n as stored but at most 4.
  std::string clear_code() const;
  char backspace() const { return bytes_[kBackspaceOffset]; }
  // Up to 4 bytes; the length byte follows the code.
  void set_clear_code(std::string_view code);
  void set_backspace(char c) { bytes_[kBackspaceOffset] = c; }
};

// Record 11: eight account slots of a 7-character name and an initialized flag.
class AccountListRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr int kSlots = 8;
  static constexpr size_t kSlotWidth = 8, kNameWidth = 7;
  // k is 1 to 8.
  std::string slot_name(int k) const { return bytes_.substr(SlotOffset(k), kNameWidth); }
  char slot_flag(int k) const { return bytes_[SlotOffset(k) + kNameWidth]; }
  std::string slot(int k) const { return bytes_.substr(SlotOffset(k), kSlotWidth); }
  void set_slot_name(int k, std::string_view name);
  void set_slot_flag(int k, char flag) { bytes_[SlotOffset(k) + kNameWidth] = flag; }
  // The first slot whose first n characters equal the n characters of
  // `account`; 0 when none does, and for a text longer than a name.
  int FindSlot(std::string_view account) const;

 private:
  static size_t SlotOffset(int k) { return kSlotWidth * static_cast<size_t>(k - 1); }
};

// Record 12: the bounds of both catalogue ranges (the second range's bounds
// are also kept in record 6 for the data programs).
class RangesRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kFirstFirst = 0, kFirstLast = 2;     // then reserved 4-7
  static constexpr size_t kSecondFirst = 8, kSecondLast = 10;  // then reserved 12-63
  int first_first() const;
  int first_last() const;
  int second_first() const;
  int second_last() const;
  void set_first(int first, int last);
  void set_second(int first, int last);
};

// Record 13: eight format items of line, column and what-to-print code, then
// the check length.
class CheckFormatRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kItemWidth = 3, kCheckLengthOffset = 24;
  struct Item {
    int line = 0, column = 0, code = 0;
  };
  // k is 1 to 8.
  Item item(int k) const;
  void set_item(int k, Item item);
  int check_length() const;
  void set_check_length(int n);
};

// An EOF record of the catalogue: one data file's pointers. Only bytes 0-31
// carry fields.
class EofRecord : public HelpRecord {
 public:
  using HelpRecord::HelpRecord;
  static constexpr size_t kNameOffset = 0, kNameWidth = 8;
  static constexpr size_t kBufferOffset = 8;
  static constexpr size_t kEofOffset = 9;     // 2-byte integer
  static constexpr size_t kFreeOffset = 11;   // 2-byte integer
  static constexpr size_t kAvailOffset = 13;  // bit 0: in use
  static constexpr size_t kReservedOffset = 14;
  static constexpr size_t kLrlOffset = 15;   // 2-byte integer
  static constexpr size_t kDateOffset = 17;  // MMDDYY; reserved 23-63 follow
  std::string name() const { return bytes_.substr(kNameOffset, kNameWidth); }
  char buffer() const { return bytes_[kBufferOffset]; }
  int eof_pointer() const;
  int free_pointer() const;
  int availability() const { return static_cast<unsigned char>(bytes_[kAvailOffset]); }
  bool in_use() const { return availability() & 1; }
  int lrl() const;
  std::string mod_date() const { return bytes_.substr(kDateOffset, 6); }
  void set_name(std::string_view n);
  void set_buffer(char c) { bytes_[kBufferOffset] = c; }
  void set_eof_pointer(int p);
  void set_free_pointer(int p);
  // Changes bit 0 alone; bits 1 to 7 are kept.
  void set_in_use(bool in_use);
  void set_lrl(int lrl);
  void set_mod_date(std::string_view mmddyy);

 private:
  friend void MarkResetRecord23(EofRecord* record23);
};

// The fixed values that programs write into HELP.DAT, each changing only its
// own bytes.

// A catalogue reset: kFirstRange and kSecondRange in record 12 and the
// second range's copy in record 6.
void ResetCatalogueRanges(RangesRecord* r12, DriveRecord* r6);
// Record 23 after a reset carries "R22" in bytes 23-25.
void MarkResetRecord23(EofRecord* record23);
// An EOF record taken for a new data file `name` ("C..." or "L..." and the
// account): end-of-file pointer 1 for a check file, 0 otherwise; free record
// pointer 0; in use (bits 1-7 of the availability byte kept); LRL 85; date
// "000000". Buffer number and reserved bytes stay as they were.
void TakeEofRecord(EofRecord* r, std::string_view name);
// A new account in slot k: its name and the flag "0".
void TakeAccountSlot(AccountListRecord* r11, int k, std::string_view name);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_HELP_RECORDS_H_
