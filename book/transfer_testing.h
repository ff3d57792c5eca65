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
#include "foundation/help_records.h"

namespace checkbook {

constexpr char kSavings[] = "SAVINGS";
// The fake's names of the second account's files.
constexpr char kSavingsCheck[] = "/data/CSAVINGS.TXT";
constexpr char kSavingsLedger[] = "/data/LSAVINGS.TXT";
// Its EOF records follow HOME's in the catalogue's first range.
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

// `account`'s files written beside the book the fake files hold, its slot
// (`account.slot`) and its two EOF records (from `first_eof` on) put into
// the book's HELP.DAT; the current account stays as it was.
inline void AddAccount(FakeFiles& files, const TestBook& account, int first_eof) {
  FakeFiles scratch;
  Status s = account.Write(scratch);
  ASSERT_TRUE(s.ok()) << s.message();
  const AccountBook book = account.Book();
  std::vector<std::string> names = {book.check_file().name, book.ledger_file().name,
                                    book.group_file().name};
  for (IndexKind kind : kIndexKinds) names.push_back(book.index_file(kind).name);
  for (const std::string& name : names) {
    if (scratch.Has(name)) files.SetContents(name, scratch.Contents(name));
  }
  HelpImage help = HelpImage::Of(files);
  const HelpImage theirs = HelpImage::Of(scratch);
  help.Put(first_eof, theirs.Record(TestBook::kCheckEof));
  help.Put(first_eof + 1, theirs.Record(TestBook::kLedgerEof));
  help.Edit<AccountListRecord>(kAccountListRecord, [&](AccountListRecord* r11) {
    TakeAccountSlot(r11, account.slot, account.current_account);
    r11->set_slot_flag(account.slot, account.slot_flag);
  });
  help.WriteTo(files);
}

// The test register of HOME (store_testing.h) and SAVINGS beside it.
inline void WriteTwoAccounts(FakePlatform& fake, const TestBook& savings = SavingsBook()) {
  WriteTestBook(fake.platform);
  AddAccount(fake.files, savings, kSavingsCheckEof);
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
