/*
 * Loads an account's ledger index, ledger, checks and groups into memory and answers lookups from
 * there. Each load empties its own list, then fills it through ReadAllRecords, which closes the
 * file before it returns. The lookups touch no file, so the lists they use must be loaded first:
 * the index and ledger for IndexedLedger, the checks for Chain. Record numbers count from 1 and
 * the lists from 0, hence the n - 1 in the code.
 */
#include "reports/account_files.h"

#include <algorithm>
#include <memory>

#include "foundation/catalogue.h"

namespace checkbook::reports {

namespace {

constexpr int64_t kMaxRecords = 32767;  // record numbers are 2-byte integers

}  // namespace

Status ReadAllRecords(Files& files, const std::string& name, int record_length,
                      std::vector<std::string>* records) {
  records->clear();
  // Exists first: a missing drive is a fault to say, a missing file is not.
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(name, &exists));
  if (!exists) return Status::Ok();
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, record_length, Files::OpenMode::kReadOnly, &file));
  int64_t count = 0;
  std::string bytes;
  Status s = file->CountRecords(&count);
  // The count is capped before the cast, so a longer file yields its first 32767 records.
  if (s.ok()) s = file->ReadRange(1, static_cast<int>(std::min(count, kMaxRecords)), &bytes);
  // The file is closed even when the read failed; the read's error is the one returned if both
  // fail.
  Status c = file->Close();
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(c);
  const auto len = static_cast<size_t>(record_length);
  // A short piece at the end is dropped: with records of 128 bytes, 300 bytes give two records and
  // the last 44 are left out.
  for (size_t at = 0; at + len <= bytes.size(); at += len)
    records->push_back(bytes.substr(at, len));
  return Status::Ok();
}

AccountFiles::AccountFiles(Files& files, const StartupSettings& settings)
    : files_(files),
      account_(settings.account),
      check_drive_(settings.drives[DriveRecord::kCheckbook]),
      index_drive_(settings.drives[DriveRecord::kIndex]) {}

std::string AccountFiles::check_name() const {
  return CheckFileName(std::string(1, check_drive_), account_);
}
std::string AccountFiles::ledger_name() const {
  return LedgerFileName(std::string(1, index_drive_), account_);
}
std::string AccountFiles::index_name() const {
  return IndexFileName(IndexKind::kLedger, std::string(1, index_drive_), account_);
}
std::string AccountFiles::group_name() const {
  return GroupFileName(std::string(1, index_drive_), account_);
}

Status AccountFiles::LoadIndex() {
  std::vector<std::string> records;
  index_.clear();
  index_end_ = 0;
  CHECKBOOK_RETURN_IF_ERROR(ReadAllRecords(
      files_, index_name(), GetIndexLayout(IndexKind::kLedger).record_length, &records));
  if (records.empty()) return Status::Ok();
  IndexHeader header(IndexKind::kLedger, records[0]);
  // Record 1 is the header, and its pointer together with the file's size decides the last record
  // to read. Entries start at record 2, so index_[0] holds record 2. Without any records
  // index_end_ stays 0.
  index_end_ = ScanEnd(header.pointer(), static_cast<int64_t>(records.size()));
  for (int r = 2; r <= index_end_; ++r) {
    index_.push_back(IndexEntry::Decode(IndexKind::kLedger, records[static_cast<size_t>(r - 1)]));
  }
  return Status::Ok();
}

Status AccountFiles::LoadLedger() {
  std::vector<std::string> records;
  ledger_.clear();
  CHECKBOOK_RETURN_IF_ERROR(ReadAllRecords(files_, ledger_name(), kLedgerRecordLength, &records));
  for (std::string& r : records) ledger_.emplace_back(std::move(r));
  return Status::Ok();
}

Status AccountFiles::LoadChecks() {
  std::vector<std::string> records;
  checks_.clear();
  CHECKBOOK_RETURN_IF_ERROR(ReadAllRecords(files_, check_name(), kCheckRecordLength, &records));
  for (std::string& r : records) checks_.emplace_back(std::move(r));
  return Status::Ok();
}

Status AccountFiles::LoadGroups() {
  std::vector<std::string> records;
  groups_.clear();
  CHECKBOOK_RETURN_IF_ERROR(ReadAllRecords(files_, group_name(), kGroupRecordLength, &records));
  // The header is read from the first record, so an empty list must return before it.
  if (records.empty()) return Status::Ok();
  int end = ScanEnd(GroupHeader(records[0]).pointer(), static_cast<int64_t>(records.size()));
  for (int g = 2; g <= end; ++g) groups_.emplace_back(records[static_cast<size_t>(g - 1)]);
  return Status::Ok();
}

// Null for a number outside the file, such as a pointer of 0, so callers must test the result.
const LedgerRecord* AccountFiles::ledger(int n) const {
  if (n < 1 || n > ledger_records()) return nullptr;
  return &ledger_[static_cast<size_t>(n - 1)];
}

const LedgerRecord* AccountFiles::IndexedLedger(int record) const {
  return ledger(index(record).record());
}

std::vector<int> AccountFiles::Chain(int pointer) const {
  std::vector<int> chain;
  const int records = check_records();
  // A link outside the file ends the chain. The size limit stops links that run in a circle: with
  // three records, 1 to 2 and back to 1 gives 1, 2, 1 and ends.
  for (int n = pointer; n >= 1 && n <= records && static_cast<int>(chain.size()) < records;
       n = entry(n).chain_link()) {
    chain.push_back(n);
  }
  return chain;
}

}  // namespace checkbook::reports
