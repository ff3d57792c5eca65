#include "foundation/help_file.h"

#include "foundation/int16.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

int GetInt(const std::string& bytes, size_t offset) { return DecodeInt16(bytes, offset); }

void PutInt(std::string* bytes, size_t offset, int value) {
  EncodeInt16(static_cast<int16_t>(value), bytes, offset);
}

}  // namespace

std::string DescribeHelpRecord(int n) {
  std::string s = "record " + std::to_string(n);
  switch (n) {
    case 1:
    case 2:
    case 4:
      return s + " (title line " + std::to_string(n) + ")";
    case kAccountRecord:
      return s + " (title line 3 and current account)";
    case kPercentRecord:
      return s + " (percentages)";
    case kDriveRecord:
      return s + " (drives and current date)";
    case kCodesRecord:
      return s + " (clear-screen and backspace codes)";
    case kAccountListRecord:
      return s + " (account list)";
    case kRangesRecord:
      return s + " (catalogue ranges)";
    case kCheckFormatRecord:
      return s + " (check printing format)";
    default:
      return s;
  }
}

std::string MissingHelpMessage(Files& files) {
  return "The data directory " + files.DriveDirectory(0) +
         " has no HELP.DAT; create a book there with \"checkbook new\" (or start \"checkbook\").";
}

namespace {

Status OpenHelp(Files& files, Files::OpenMode mode, std::unique_ptr<RecordFile>* file) {
  Status s = files.Open(kHelpFileName, kHelpRecordLength, mode, file);
  if (s.IsNotFound()) return Status::NotFound(MissingHelpMessage(files));
  return s;
}

}  // namespace

Status HelpFile::Open(Files& files, std::unique_ptr<HelpFile>* out) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenHelp(files, Files::OpenMode::kExisting, &file));
  out->reset(new HelpFile(std::move(file)));
  return Status::Ok();
}

Status HelpFile::OpenForReading(Files& files, std::unique_ptr<HelpFile>* out) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenHelp(files, Files::OpenMode::kReadOnly, &file));
  out->reset(new HelpFile(std::move(file)));
  return Status::Ok();
}

Status HelpFile::Read(int n, std::string* record) {
  Status s = file_->Read(n, record);
  if (s.IsEndOfFile() || s.IsInvalidArgument()) {
    // What was or was not changed is the caller's to say.
    return Status::Corruption("HELP.DAT is too short: it has no " + DescribeHelpRecord(n));
  }
  return s;
}

Status HelpFile::Write(int n, std::string_view record) { return file_->Write(n, record); }

Status HelpFile::Close() { return file_->Close(); }

Status ReadHelpRecord(Files& files, int n, std::string* record) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  Status s = help->Read(n, record);
  Status c = help->Close();
  return s.ok() ? c : s;
}

void TitleRecord::set_title(std::string_view t) { PutField(&bytes_, kTitleOffset, kTitleWidth, t); }

void AccountRecord::set_version(std::string_view v) {
  PutField(&bytes_, kVersionOffset, kVersionWidth, v);
}

void AccountRecord::set_current_account(std::string_view name) {
  PutField(&bytes_, kCurrentOffset, kCurrentWidth, name);
}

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

void CodesRecord::set_clear_code(std::string_view code) {
  std::string_view c = code.substr(0, std::min<size_t>(code.size(), kMaxClearCode));
  bytes_[kLengthOffset] = static_cast<char>(c.size());
  bytes_.replace(kCodeOffset, c.size(), c);
}

void AccountListRecord::set_slot_name(int k, std::string_view name) {
  PutField(&bytes_, SlotOffset(k), kNameWidth, name);
}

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
  auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes_[o + i])); };
  return {byte(0), byte(1), byte(2)};
}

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
  bytes_[kAvailOffset] = static_cast<char>(in_use ? (a | 1) : (a & ~1));
}

void ResetCatalogueRanges(RangesRecord* r12, DriveRecord* r6) {
  r12->set_first(kFirstRange.first, kFirstRange.last);
  r12->set_second(kSecondRange.first, kSecondRange.last);
  r6->set_second_first(kSecondRange.first);
  r6->set_second_last(kSecondRange.last);
}

void MarkResetRecord23(std::string* record23) { record23->replace(23, 3, "R22"); }

void TakeEofRecord(EofRecord* r, std::string_view name) {
  r->set_name(name);
  r->set_eof_pointer(!name.empty() && name[0] == 'C' ? 1 : 0);
  r->set_free_pointer(0);
  r->set_in_use(true);
  r->set_lrl(85);
  r->set_mod_date("000000");
}

void TakeAccountSlot(AccountListRecord* r11, int k, std::string_view name) {
  r11->set_slot_name(k, name);
  r11->set_slot_flag(k, '0');
}

namespace {

bool Uses(ProgramId p, int record) {
  switch (record) {
    case kPercentRecord:
      return p == ProgramId::kReports || p == ProgramId::kRegister;
    case kDriveRecord:
      return p != ProgramId::kAllocate;
    default:
      return true;
  }
}

}  // namespace

Status ReadStartupSettings(Files& files, ProgramId program, StartupSettings* out) {
  *out = StartupSettings();
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  std::string bytes;
  for (int n = kTitleRecord1; n <= kTitleRecord4; ++n) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(n, &bytes));
    out->titles[static_cast<size_t>(n - 1)] = " " + TitleRecord(bytes).title();
    if (n == kAccountRecord) {
      AccountRecord r(bytes);
      out->current_account = r.current_account();
      out->account = AccountName(out->current_account);
      out->toggle = r.toggle();
      out->version = r.version();
    }
  }
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kCodesRecord, &bytes));
  CodesRecord codes(bytes);
  out->clear_code = codes.clear_code();
  out->backspace = codes.backspace();
  if (Uses(program, kDriveRecord)) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kDriveRecord, &bytes));
    DriveRecord drives(bytes);
    for (int d = 0; d < 3; ++d) out->drives[d] = drives.drive(static_cast<DriveRecord::Drive>(d));
    out->current_date = drives.current_date();
  }
  if (Uses(program, kPercentRecord)) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kPercentRecord, &bytes));
    PercentRecord pct(bytes);
    for (int k = 1; k <= 4; ++k) {
      out->credit[k - 1] = NumericValue(pct.credit(k));
      out->depreciation[k - 1] = NumericValue(pct.depreciation(k));
    }
  }
  return help->Close();
}

const char* const kSuiteTitles[3] = {
    "CHECKBOOK & LEDGER SUITE",
    "FOR THE TERMINAL",
    "YOUR ACCOUNTS, YOUR FILES",
};
const char kSuiteVersion[] = "1.0";

namespace {

constexpr int kFreshRecords = kSecondRange.last;
constexpr char kFreshWorkName[] = "HELP.NEW";

std::string FreshRecord(int n, std::string_view today) {
  std::string blank(kHelpRecordLength, ' ');
  switch (n) {
    case 1:
    case 2: {
      TitleRecord r(blank);
      r.set_title(kSuiteTitles[n - 1]);
      return r.bytes();
    }
    case kAccountRecord: {
      AccountRecord r(blank);
      r.set_title(kSuiteTitles[2]);
      r.set_version(kSuiteVersion);
      r.set_toggle('0');
      return r.bytes();
    }
    case kDriveRecord: {
      DriveRecord r(blank);
      for (int d = 0; d < 3; ++d) r.set_drive(static_cast<DriveRecord::Drive>(d), 'A');
      r.set_current_date(today);
      RangesRecord unused;
      ResetCatalogueRanges(&unused, &r);
      return r.bytes();
    }
    case kCodesRecord: {
      CodesRecord r(blank);
      r.set_clear_code("\x1b[2J");
      r.set_backspace(8);
      return r.bytes();
    }
    case kAccountListRecord: {
      AccountListRecord r(blank);
      for (int k = 1; k <= AccountListRecord::kSlots; ++k) r.set_slot_flag(k, '0');
      return r.bytes();
    }
    case kRangesRecord: {
      RangesRecord r(std::string(kHelpRecordLength, '\0'));
      DriveRecord unused;
      ResetCatalogueRanges(&r, &unused);
      return r.bytes();
    }
    case kCheckFormatRecord:
      return std::string(kHelpRecordLength, '\0');
    default:
      break;
  }
  auto in = [n](RecordRange r) { return n >= r.first && n <= r.last; };
  if (in(kFirstRange) || in(kSecondRange)) {
    EofRecord r(blank);
    r.set_eof_pointer(0);
    r.set_free_pointer(0);
    r.set_in_use(false);
    r.set_lrl(0);
    r.set_mod_date("000000");
    std::string bytes = r.bytes();
    bytes[EofRecord::kAvailOffset] = 0;
    if (n == kResetMarkRecord) MarkResetRecord23(&bytes);
    return bytes;
  }
  return blank;
}

}  // namespace

Status WriteFreshHelpFile(Files& files, std::string_view today) {
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(kHelpFileName, &exists));
  if (exists) {
    return Status::InvalidArgument("The data directory " + files.DriveDirectory(0) +
                                   " already has a HELP.DAT; nothing was changed.");
  }
  std::string all;
  for (int n = 1; n <= kFreshRecords; ++n) all += FreshRecord(n, today);

  (void)files.Delete(kFreshWorkName);  // a leftover of an interrupted run
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(kFreshWorkName, kHelpRecordLength, Files::OpenMode::kCreate, &file));
  Status s = file->WriteRange(1, all);
  if (s.ok()) s = file->Flush();
  Status c = file->Close();
  if (s.ok()) s = c;
  if (s.ok()) s = files.Replace(kFreshWorkName, kHelpFileName);
  if (!s.ok()) {
    (void)files.Delete(kFreshWorkName);
    return Status::IOError("Could not write a new HELP.DAT in " + files.DriveDirectory(0) + ": " +
                           s.message() + "; no book was created.");
  }
  return Status::Ok();
}

}  // namespace checkbook
