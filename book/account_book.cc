/*
 * Builds the names and record lengths of an account's files from two stored values, the account
 * name and a set of drives. Names are put together afresh on each call, so nothing here needs a
 * particular order of calls. The side files take their names from the check, ledger or group file,
 * so a change to one of those names carries over to them. The sort work files depend on the index
 * kind alone, not on the account, which is why two methods check whether an account's own files
 * coincide with them.
 */
#include "book/account_book.h"

#include <filesystem>
#include <iterator>
#include <utility>

#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/file_name.h"
#include "foundation/help_file.h"
#include "foundation/ledger_file.h"
#include "foundation/rebuild_mark.h"

namespace checkbook {

namespace {

// A drive's folder as a path that compares equal whatever way it was written
// ("/data/.", "/data/B/..", "/data/").
std::string Folder(Files& files, char drive) {
  // Normalizing is purely textual and can leave a slash at the end: "/data/." and "/data/B/.."
  // both become "/data/", which the loop cuts to "/data".
  std::string dir = std::filesystem::path(files.DriveDirectory(drive)).lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Whether the two names lead to one file: one leaf, as the files take it, in
// one folder. A name the files refuse leads nowhere.
bool SameFile(Files& files, std::string_view a, std::string_view b) {
  FileName fa, fb;
  if (!ParseFileName(a, &fa).ok() || !ParseFileName(b, &fb).ok()) return false;
  // Drives are compared by the folder they stand for, not by letter, so two letters set to one
  // folder count as the same place.
  return UpperLeaf(fa.leaf) == UpperLeaf(fb.leaf) && fa.folder == fb.folder &&
         Folder(files, fa.drive) == Folder(files, fb.drive);
}

}  // namespace

AccountBook::AccountBook(std::string account, Drives drives)
    : account_(std::move(account)), drives_(std::move(drives)) {}

// Each drive is a single character in the settings and becomes a one-character string, in the same
// position, so DriveRecord's constants must index both alike.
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

FileSpec AccountBook::archived_old_checks_file(int year) const {
  // The year goes in as a folder after the drive prefix, if there is one: with 1986, "B:X.OLD"
  // becomes "B:1986/X.OLD" and "X.OLD" becomes "1986/X.OLD". The year is written as given, so the
  // caller must pass all its digits.
  std::string name = old_checks_file().name;
  const size_t leaf = name.find(':') == 1 ? 2 : 0;
  return {name.insert(leaf, std::to_string(year) + "/"), kCheckRecordLength};
}

// The ledger, group and index files share the index drive; the check and split work files are on
// the checkbook drive.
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

namespace {

// The account file whose name, and so whose drive, a side file borrows.
enum class BesideFile { kCheck, kLedger, kGroup };
struct SideFileInfo {
  SideFile file;
  BesideFile beside;
  const char* extension;  // in the place of the account file's
  int record_length;
  const char* title;
};
// Rows must stand in the order of SideFile's values, because lookups use the value as the index. A
// new side file needs its row at the matching place.
constexpr SideFileInfo kSideFileInfo[] = {
    {SideFile::kRegisterWork, BesideFile::kCheck, ".NEW", kCheckRecordLength,
     "REGISTER'S WORK FILE"},
    {SideFile::kLedgerWork, BesideFile::kLedger, ".NEW", kLedgerRecordLength,
     "REGISTER'S WORK FILE"},
    {SideFile::kGroupWork, BesideFile::kGroup, ".GNW", kGroupRecordLength, "REGISTER'S WORK FILE"},
    {SideFile::kBankIds, BesideFile::kCheck, ".BID", kBankIdRecordLength, "BANK ID FILE"},
    {SideFile::kReconcile, BesideFile::kCheck, ".RCN", kReconcileRecordLength, "RECONCILE FILE"},
    {SideFile::kReconcileWork, BesideFile::kCheck, ".RCW", kReconcileRecordLength,
     "RECONCILE WORK FILE"},
    {SideFile::kUndoHistory, BesideFile::kCheck, ".UND", 1, "HISTORY OF CHANGES"},
    {SideFile::kPrintedChecks, BesideFile::kCheck, ".PCK", kPrintedCheckRecordLength,
     "PRINTED CHECKS FILE"},
    {SideFile::kTransferLinks, BesideFile::kCheck, ".TRF", kTransferLinkRecordLength,
     "TRANSFER LINK FILE"},
    {SideFile::kTransferWork, BesideFile::kCheck, ".TRW", kTransferLinkRecordLength,
     "TRANSFER LINK WORK FILE"},
    {SideFile::kUpdateStamp, BesideFile::kCheck, ".UPS", 1, "UPDATE STAMP"},
};

// Checks at compile time that row i holds the SideFile of value i and that there are as many rows
// as kSideFiles has entries, so a misplaced or forgotten row stops the build instead of giving
// another file's name.
constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kSideFileInfo); ++i) {
    if (static_cast<size_t>(kSideFileInfo[i].file) != i) return false;
  }
  return std::size(kSideFileInfo) == std::size(kSideFiles);
}
static_assert(InOrder(), "side_file looks kSideFileInfo up by SideFile");

}  // namespace

FileSpec AccountBook::side_file(SideFile file) const {
  const SideFileInfo& info = kSideFileInfo[static_cast<size_t>(file)];
  const std::string beside = info.beside == BesideFile::kCheck    ? check_file().name
                             : info.beside == BesideFile::kLedger ? ledger_file().name
                                                                  : group_file().name;
  // Only the part from the last dot on is replaced: "A:X.TXT" with ".BID" gives "A:X.BID". A name
  // without a dot is kept whole and gets the extension added.
  return {beside.substr(0, beside.rfind('.')) + info.extension, info.record_length};
}

const char* AccountBook::SideFileTitle(SideFile file) {
  return kSideFileInfo[static_cast<size_t>(file)].title;
}

std::vector<std::string> AccountBook::RebuiltFiles() const {
  std::vector<std::string> names = {check_file().name, ledger_file().name};
  for (IndexKind kind : kIndexKinds) {
    names.push_back(index_file(kind).name);
    names.push_back(WorkFile(kind).name);
  }
  names.push_back(kHelpFileName);
  names.push_back(kRebuildMarkFile);
  return names;
}

// Takes its record length from the same layout as index_file, so an index and its work file agree
// on it.
FileSpec AccountBook::WorkFile(IndexKind kind) {
  const IndexLayout& layout = GetIndexLayout(kind);
  return {layout.work_file, layout.record_length};
}

// Gives one sentence for each clash between an account file and a sort work file; an empty list
// means there is none.
std::vector<std::string> AccountBook::FilesThatAreWorkFiles(Files& files) const {
  // The work files end in .TXT: only these of the account's files can meet them.
  const std::pair<FileSpec, const char*> own[] = {{check_file(), "check file"},
                                                  {ledger_file(), "ledger file"},
                                                  {old_checks_file(), "old checks file"},
                                                  {split_work_file(), "split work file"}};
  std::vector<std::string> out;
  for (const auto& [record_file, title] : own) {
    for (IndexKind kind : kIndexKinds) {
      const FileSpec work = WorkFile(kind);
      if (SameFile(files, record_file.name, work.name)) {
        out.push_back(record_file.name + ", its " + title + ", is the sort work file " + work.name +
                      ".");
      }
    }
  }
  return out;
}

// Makes the same comparisons as FilesThatAreWorkFiles but stops at the first match and returns the
// work file's name, or an empty string if nothing matches. A file added to one list belongs in the
// other too.
std::string AccountBook::SharedWorkFile(Files& files) const {
  for (const FileSpec& record_file :
       {check_file(), ledger_file(), old_checks_file(), split_work_file()}) {
    for (IndexKind kind : kIndexKinds) {
      const FileSpec work = WorkFile(kind);
      if (SameFile(files, record_file.name, work.name)) return work.name;
    }
  }
  return "";
}

std::string AccountBook::check_catalogue_name() const {
  return CatalogueName(kCheckPrefix, account_);
}

std::string AccountBook::ledger_catalogue_name() const {
  return CatalogueName(kLedgerPrefix, account_);
}

}  // namespace checkbook
