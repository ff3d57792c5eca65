// For the tests of transfers: the test book of store_testing.h (account HOME,
// current, with a ledger account 7000 TRANSFERS of class IN) and a second
// account SAVINGS beside it in the same HELP.DAT, with a register and a
// ledger of its own and no transfer ledger account yet; REBUILD's complete
// rebuild of either account.
#ifndef CHECKBOOK_BOOK_TRANSFER_TESTING_H_
#define CHECKBOOK_BOOK_TRANSFER_TESTING_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/store_testing.h"

namespace checkbook {

constexpr char kSavings[] = "SAVINGS";
// The fake's names of the second account's files.
constexpr char kSavingsCheck[] = "/data/CSAVINGS.TXT";
constexpr char kSavingsLedger[] = "/data/LSAVINGS.TXT";
// Its EOF records are the first two free after HOME's.
constexpr int kSavingsCheckEof = TestBook::kLedgerEof + 1;

// SAVINGS: a balance forward of $500.00 and a deposit of interest, posted to
// its one ledger account 1100 INTEREST.
inline TestBook SavingsBook() {
  TestBook book;
  book.current_date = kBookToday;
  book.current_account = kSavings;
  book.slot = 2;
  book.entries = {
      {"D ", "", "060187", "BALANCE FORWARD", 500.00, "", "OPENING BALANCE", "* "},
      {"D ", "", "063087", "FIRST NATIONAL BANK", 2.50, "1100", "INTEREST"},
  };
  book.accounts = {{"1100", "INTEREST", "DP"}};
  return book;
}

// The test register of HOME (store_testing.h) and SAVINGS beside it.
inline void WriteTwoAccounts(FakePlatform& fake, const TestBook& savings = SavingsBook()) {
  WriteTestBook(fake.platform);
  Status s = savings.WriteBeside(fake.files);
  ASSERT_TRUE(s.ok()) << s.message();
}

// REBUILD's complete rebuild of `account`, quiet, as its choice 5 leaves it
// when that account is current.
inline void RebuildAccount(Platform& p, const std::string& account) {
  StartupSettings settings;
  ASSERT_TRUE(ReadStartupSettings(p.files, ProgramId::kRebuild, &settings).ok());
  Catalogue catalogue(p.files, settings.current_date);
  const AccountBook book = AccountBook::From(settings).Named(account);
  rebuild::Session session(p.files, catalogue, book, settings.current_date, nullptr);
  ASSERT_TRUE(rebuild::CompleteRebuild(session).ok());
}

// What REBUILD's complete rebuild of `account` makes of these files.
inline FileSnapshot RebuiltCopyOf(const FileSnapshot& files, const std::string& account) {
  FakePlatform other;
  for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
  RebuildAccount(other.platform, account);
  return Snapshot(other.files);
}

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_TRANSFER_TESTING_H_
