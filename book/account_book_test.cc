/*
 * Holds the names and record lengths AccountBook makes from an account name and three drives to a
 * table of expected values, then checks that no two of them meet. The first three tests compare
 * strings and need no files. The last one needs FakeFiles, because whether one of the account's
 * files is also a sort work file depends on the folder a drive leads to, not on the name alone.
 */
#include "book/account_book.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/fake_platform.h"

namespace checkbook {
namespace {

TEST(AccountBookTest, EveryFileOnItsDrive) {
  // Three different drives, so that a file put on the wrong one shows in its name.
  const AccountBook book("HOME", {"B", "C", "D"});
  struct Case {
    FileSpec file;
    const char* name;
    int record_length;
  } cases[] = {
      {book.check_file(), "B:CHOME.TXT", 85},
      {book.split_work_file(), "B:NHOME.TXT", 85},
      {book.old_checks_file(), "D:OHOME.TXT", 85},
      {book.ledger_file(), "C:LHOME.TXT", 46},
      {book.group_file(), "C:LHOME.GRP", 32},
      {book.index_file(IndexKind::kLedger), "C:LHOME.NDX", 6},
      {book.index_file(IndexKind::kCheck), "C:CHOME.NDX", 7},
      {book.index_file(IndexKind::kGhost), "C:GHOME.NDX", 7},
      {book.index_file(IndexKind::kPhone), "C:PHOME.NDX", 7},
      {book.index_file(IndexKind::kDeposit), "C:DHOME.NDX", 9},
      {book.side_file(SideFile::kRegisterWork), "B:CHOME.NEW", 85},
      {book.side_file(SideFile::kLedgerWork), "C:LHOME.NEW", 46},
      {book.side_file(SideFile::kGroupWork), "C:LHOME.GNW", 32},
      {book.side_file(SideFile::kBankIds), "B:CHOME.BID", 64},
      {book.side_file(SideFile::kReconcile), "B:CHOME.RCN", 88},
      {book.side_file(SideFile::kReconcileWork), "B:CHOME.RCW", 88},
      {book.side_file(SideFile::kUndoHistory), "B:CHOME.UND", 1},
      {book.side_file(SideFile::kPrintedChecks), "B:CHOME.PCK", 64},
      {book.side_file(SideFile::kTransferLinks), "B:CHOME.TRF", 48},
      {book.side_file(SideFile::kTransferWork), "B:CHOME.TRW", 48},
      {book.side_file(SideFile::kUpdateStamp), "B:CHOME.UPS", 1},
      {AccountBook::WorkFile(IndexKind::kLedger), "LIX.TXT", 6},
      {AccountBook::WorkFile(IndexKind::kDeposit), "DIX.TXT", 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.file.name, c.name);
    // The name goes into the message because the failing line is the same for every row; EXPECT
    // rather than ASSERT lets the remaining rows run.
    EXPECT_EQ(c.file.record_length, c.record_length) << c.name;
  }
  // Catalogue names carry neither drive nor extension.
  EXPECT_EQ(book.check_catalogue_name(), "CHOME");
  EXPECT_EQ(book.ledger_catalogue_name(), "LHOME");
}

// All on one drive, the account's files and the side files of our own still
// have a name each, whatever the account is called.
TEST(AccountBookTest, NoTwoFilesShareAName) {
  // With one drive for all, the letter cannot keep two names apart: only the prefix and the
  // extension can.
  for (const char* account : {"HOME", "A", "IX", "NEWHOME"}) {
    const AccountBook book(account, {"B", "B", "B"});
    std::vector<std::string> names = {book.check_file().name, book.split_work_file().name,
                                      book.old_checks_file().name, book.ledger_file().name,
                                      book.group_file().name};
    for (IndexKind kind : kIndexKinds) names.push_back(book.index_file(kind).name);
    // A new side file is held to this rule only once it is listed in kSideFiles.
    for (SideFile file : kSideFiles) names.push_back(book.side_file(file).name);
    // The set drops repeats, so it comes out smaller than the list as soon as two names are equal.
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size()) << account;
  }
}

TEST(AccountBookTest, FromTheStartUpSettingsOrOtherDrives) {
  StartupSettings settings;
  // The two account settings differ on purpose: the names below must be built from the shortened
  // one.
  settings.current_account = "MY ACCT";
  settings.account = "MY";
  settings.drives = {'A', 'B', 'C'};
  const AccountBook book = AccountBook::From(settings);
  EXPECT_EQ(book.account(), "MY");
  EXPECT_EQ(book.check_file().name, "A:CMY.TXT");
  EXPECT_EQ(book.ledger_file().name, "B:LMY.TXT");
  EXPECT_EQ(book.old_checks_file().name, "C:OMY.TXT");
  EXPECT_EQ(book.drive(DriveRecord::kIndex), "B");
  // ALLOCATE's drives as typed: a lower-case letter stays so.
  const AccountBook typed = book.OnDrives({"b", "c", "d"});
  EXPECT_EQ(typed.check_file().name, "b:CMY.TXT");
  EXPECT_EQ(typed.index_file(IndexKind::kPhone).name, "c:PMY.NDX");
  // Changing the drives leaves the catalogue name as it was, since it holds no drive.
  EXPECT_EQ(typed.ledger_catalogue_name(), "LMY");
}

TEST(AccountBookTest, FilesThatAreWorkFiles) {
  const std::string cix = "A:CIX.TXT, its check file, is the sort work file CIX.TXT.";
  const std::string lix = "A:LIX.TXT, its ledger file, is the sort work file LIX.TXT.";
  struct Case {
    const char* what;
    const char* account;
    AccountBook::Drives drives;
    const char* b_folder;  // where drive B lives; "" the data folder
    // The expected lines in their order, the check file's before the ledger file's. The name is
    // shown as the account spells it, though "ix" matches the work file CIX.TXT all the same.
    std::vector<std::string> said;
  } cases[] = {
      {"HOME", "HOME", {"A", "A", "A"}, "", {}},
      {"IX on the data folder", "IX", {"A", "A", "A"}, "", {cix, lix}},
      {"ix in lower case",
       "ix",
       {"A", "A", "A"},
       "",
       {"A:Cix.TXT, its check file, is the sort work file CIX.TXT.",
        "A:Lix.TXT, its ledger file, is the sort work file LIX.TXT."}},
      {"IX on drive B, which defaults to the data folder",
       "IX",
       {"B", "A", "A"},
       "",
       {"B:CIX.TXT, its check file, is the sort work file CIX.TXT.", lix}},
      {"IX on drive B written another way",
       "IX",
       {"B", "B", "A"},
       "/data/B/..",
       {"B:CIX.TXT, its check file, is the sort work file CIX.TXT.",
        "B:LIX.TXT, its ledger file, is the sort work file LIX.TXT."}},
      {"IX on a folder of its own", "IX", {"B", "B", "B"}, "/data/B", {}},
      {"IX's register alone on its own folder", "IX", {"B", "A", "B"}, "/data/B", {lix}},
      {"IXX", "IXX", {"A", "A", "A"}, "", {}},
  };
  for (const Case& c : cases) {
    // Fresh files for each case, so that a mapping of drive B does not carry over into the next.
    FakeFiles files;
    files.AddDirectory("/data/B");
    // Without a mapping, B leads to the data folder. "/data/B/.." is that folder too, spelled
    // differently, so comparing paths as text would miss it.
    if (*c.b_folder) files.MapDrive('B', c.b_folder);
    const AccountBook book(c.account, c.drives);
    EXPECT_EQ(book.FilesThatAreWorkFiles(files), c.said) << c.what;
  }
}

}  // namespace
}  // namespace checkbook
