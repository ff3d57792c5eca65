// The current account's book: its files by name on their drives with their
// record lengths, and the catalogue names of the two files whose end-of-file
// pointers the catalogue keeps. Made once from the start-up settings; every
// program names the account's files through it and nowhere else.
#ifndef CHECKBOOK_BOOK_ACCOUNT_BOOK_H_
#define CHECKBOOK_BOOK_ACCOUNT_BOOK_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/platform.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"

namespace checkbook {

// The files of our own that the entry programs keep beside the account's
// files: each has a file name of its own, so that none is ever taken for
// another or for one of the account's files (the registry in
// account_book.cc says where each lives, and a test that no two meet).
enum class SideFile {
  kRegisterWork,   // "B:CHOME.NEW": the register rewritten aside, one record less
  kLedgerWork,     // "C:LHOME.NEW": the ledger file rewritten aside
  kGroupWork,      // "C:LHOME.GNW": the group file rewritten aside
  kBankIds,        // "B:CHOME.BID": the ids of the bank transactions imported
  kReconcile,      // "B:CHOME.RCN": a reconciliation left or finished
  kReconcileWork,  // "B:CHOME.RCW": its new version before the rename
  kUndoHistory,    // "B:CHOME.UND": the changes that can be taken back
  kPrintedChecks,  // "B:CHOME.PCK": the checks printed onto forms
  kTransferLinks,  // "B:CHOME.TRF": each side of a transfer and the other side
  kTransferWork,   // "B:CHOME.TRW": its new version before the rename
  kUpdateStamp,    // "B:CHOME.UPS": the files as the last update left them
};
constexpr int kBankIdRecordLength = 64;        // one id, blank-filled
constexpr int kReconcileRecordLength = 88;     // type 1, record 2, entry 85
constexpr int kPrintedCheckRecordLength = 64;  // type 1, key 41, date 6, record 2, blanks
constexpr int kTransferLinkRecordLength = 48;  // type 1, key 16, account 7, key 16, blanks 8
constexpr SideFile kSideFiles[] = {
    SideFile::kRegisterWork, SideFile::kLedgerWork,    SideFile::kGroupWork,
    SideFile::kBankIds,      SideFile::kReconcile,     SideFile::kReconcileWork,
    SideFile::kUndoHistory,  SideFile::kPrintedChecks, SideFile::kTransferLinks,
    SideFile::kTransferWork, SideFile::kUpdateStamp};

class AccountBook {
 public:
  // Checkbook, index and old checks drive, by DriveRecord::Drive.
  using Drives = std::array<std::string, 3>;

  // `account` as file names use it (the shortened current account);
  // `drives` as names take them: a letter, used as given ("b" stays "b").
  AccountBook(std::string account, Drives drives);
  // The current account of the start-up settings on its three drives.
  static AccountBook From(const StartupSettings& settings);
  // The same account on other drives (ALLOCATE's, as typed).
  AccountBook OnDrives(Drives drives) const { return AccountBook(account_, std::move(drives)); }
  // Another account of the book on the same drives: HELP.DAT holds one set
  // of drives for all.
  AccountBook Named(std::string account) const { return AccountBook(std::move(account), drives_); }

  const std::string& account() const { return account_; }
  const std::string& drive(DriveRecord::Drive d) const { return drives_[d]; }

  // On the checkbook drive: the register and the split work file.
  FileSpec check_file() const;       // "B:CHOME.TXT", 85-byte records
  FileSpec split_work_file() const;  // "B:NHOME.TXT"
  // On the old checks drive.
  FileSpec old_checks_file() const;  // "D:OHOME.TXT"
  // The archive of past years: the old checks file of a year's first split,
  // filed in a folder named by the four-digit year, under its own name.
  FileSpec archived_old_checks_file(int year) const;  // "D:1986/OHOME.TXT"
  // On the index drive: the ledger file, the ledger group file, the indices.
  FileSpec ledger_file() const;               // "C:LHOME.TXT", 46-byte records
  FileSpec group_file() const;                // "C:LHOME.GRP", 32-byte records
  FileSpec index_file(IndexKind kind) const;  // "C:LHOME.NDX" and the others
  // A side file, named after the account file it lives beside, with its
  // record length.
  FileSpec side_file(SideFile file) const;
  // What it is, for messages: "REGISTER'S WORK FILE".
  static const char* SideFileTitle(SideFile file);
  // A sort work file on the default drive ("LIX.TXT"), records as the index's.
  static FileSpec WorkFile(IndexKind kind);
  // The account's files that `files` would find in the place of a sort work
  // file, one line each ("A:CIX.TXT, its check file, is the sort work file
  // CIX.TXT."); none for nearly every account. An account named IX whose
  // drives are the data folder has two: its check file and its ledger file.
  std::vector<std::string> FilesThatAreWorkFiles(Files& files) const;
  // The first sort work file that one of the account's files would be
  // ("CIX.TXT"); "" when none would.
  std::string SharedWorkFile(Files& files) const;

  // Every file a complete rebuild of the account writes: the check file,
  // the ledger file, the indices, the sort work files, HELP.DAT and the
  // rebuild mark.
  std::vector<std::string> RebuiltFiles() const;

  // The catalogue names of the check file and the ledger file.
  std::string check_catalogue_name() const;   // "CHOME"
  std::string ledger_catalogue_name() const;  // "LHOME"

 private:
  std::string account_;
  Drives drives_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_BOOK_H_
