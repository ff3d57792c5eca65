#include "book/account_book.h"

#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"

namespace checkbook {

AccountBook::AccountBook(std::string account, Drives drives)
    : account_(std::move(account)), drives_(std::move(drives)) {}

AccountBook AccountBook::From(const StartupSettings& settings) {
  Drives drives;
  for (size_t d = 0; d < drives.size(); ++d) drives[d] = std::string(1, settings.drives[d]);
  return AccountBook(settings.account, std::move(drives));
}

FileSpec AccountBook::check_file() const {
  return {CheckFileName(drives_[DriveRecord::kCheckbook], account_), kCheckRecordLength};
}

FileSpec AccountBook::split_work_file() const {
  return {SplitWorkFileName(drives_[DriveRecord::kCheckbook], account_), kCheckRecordLength};
}

FileSpec AccountBook::old_checks_file() const {
  return {OldChecksFileName(drives_[DriveRecord::kOldChecks], account_), kCheckRecordLength};
}

FileSpec AccountBook::ledger_file() const {
  return {LedgerFileName(drives_[DriveRecord::kIndex], account_), kLedgerRecordLength};
}

FileSpec AccountBook::group_file() const {
  return {GroupFileName(drives_[DriveRecord::kIndex], account_), kGroupRecordLength};
}

FileSpec AccountBook::index_file(IndexKind kind) const {
  return {IndexFileName(kind, drives_[DriveRecord::kIndex], account_),
          GetIndexLayout(kind).record_length};
}

FileSpec AccountBook::WorkFile(IndexKind kind) {
  const IndexLayout& layout = GetIndexLayout(kind);
  return {layout.work_file, layout.record_length};
}

std::string AccountBook::check_catalogue_name() const {
  return CatalogueName(kCheckPrefix, account_);
}

std::string AccountBook::ledger_catalogue_name() const {
  return CatalogueName(kLedgerPrefix, account_);
}

}  // namespace checkbook
