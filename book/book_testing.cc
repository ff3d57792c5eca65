/*
 * Builds whole account books for tests, from plain lists of entries, accounts and groups. TestBook
 * first writes HELP.DAT, then the account's files, and, if asked, runs the real complete rebuild
 * over them, which needs the pointers in HELP.DAT to match the files. WriteBeside adds a further
 * account to a book already written. Files and Install build in a scratch file system and hand
 * over the result. FakeBook starts with HELP.DAT alone, and its setters keep the end-of-file
 * pointers in step with the files they write.
 */
#include "book/book_testing.h"

#include <gtest/gtest.h>

#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/session.h"
#include "foundation/bytes_testing.h"
#include "foundation/catalogue.h"
#include "foundation/golden_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook {

// An amount that cannot be held fails the test here, with its value, but does not stop it.
TestAmount::TestAmount(double v) { EXPECT_TRUE(Amount::FromDouble(v, &value).ok()) << v; }

CheckEntry TestEntry::Record() const {
  CheckEntry e;
  e.set_kind(kind);
  e.set_check_number(number);
  e.set_date(date);
  e.set_payee(payee);
  e.set_amount(amount.value);
  e.set_ledger_account(ledger);
  e.set_description(description);
  e.set_reconcile_mark(mark);
  e.set_chain_link(link);
  e.set_account(account);
  return e;
}

LedgerRecord TestAccount::Record() const {
  LedgerRecord r;
  r.set_code(code);
  r.set_name(name);
  r.set_ledger_pointer(pointer);
  r.set_class_code(class_code);
  r.set_total(total.value);
  std::string bytes = r.bytes();
  // The reserved bytes are put straight into the finished record, so that a test can fill them
  // with whatever it needs to find again.
  PutField(&bytes, LedgerRecord::kReservedOffset, LedgerRecord::kReservedWidth, reserved);
  return LedgerRecord(bytes);
}

std::string RecognisableHeader() {
  std::string h(kCheckRecordLength, ' ');
  // Bytes 14 to 22 become a to i, and bytes 37 to 84 run through A to Z and on to V. Each has its
  // own letter for its place within a run of 26, so a byte that is lost or shifted shows when the
  // header is compared.
  for (size_t i = 14; i < 23; ++i) h[i] = static_cast<char>('a' + i - 14);
  for (size_t i = 37; i < 85; ++i) h[i] = static_cast<char>('A' + (i - 37) % 26);
  CheckHeader header(h);
  header.set_balance_date("010180");
  header.set_reconcile_date("010180");
  header.set_balance(TestAmount(12.5).value);
  header.set_reconcile_balance(TestAmount(-3).value);
  return header.bytes();
}

// The book is made from settings by AccountBook::From, as the programs make theirs, so that the
// file names agree.
AccountBook TestBook::Book() const {
  StartupSettings settings;
  settings.account = AccountName(current_account);
  for (size_t d = 0; d < 3; ++d) settings.drives[d] = drives[d];
  return AccountBook::From(settings);
}

// The check file's record 1 is its header, so three entries give a pointer of 4. The ledger has no
// header: three accounts give 3. A test may set either pointer to something else.
std::string TestBook::Help() const {
  return Help(check_eof.value_or(static_cast<int>(entries.size()) + 1),
              ledger_eof.value_or(static_cast<int>(accounts.size())));
}

std::string TestBook::Help(int check_pointer, int ledger_pointer) const {
  HelpImage help = HelpImage::Fresh(current_date);
  help.Edit<AccountRecord>(kAccountRecord, [&](AccountRecord* r3) {
    r3->set_current_account(current_account);
    r3->set_toggle(toggle);
  });
  help.Edit<PercentRecord>(kPercentRecord, [&](PercentRecord* r5) {
    // The record counts its percentages from 1, the arrays from 0.
    for (int k = 1; k <= 4; ++k) {
      r5->set_credit(k, credit[static_cast<size_t>(k - 1)]);
      r5->set_depreciation(k, depreciation[static_cast<size_t>(k - 1)]);
    }
  });
  help.Edit<DriveRecord>(kDriveRecord, [&](DriveRecord* r6) {
    for (int d = 0; d < 3; ++d) {
      r6->set_drive(static_cast<DriveRecord::Drive>(d), drives[static_cast<size_t>(d)]);
    }
  });
  // Slot 0 leaves the account out of the account list, though it is still the current account.
  if (slot > 0) {
    help.Edit<AccountListRecord>(kAccountListRecord, [&](AccountListRecord* r11) {
      TakeAccountSlot(r11, slot, current_account);
      r11->set_slot_flag(slot, slot_flag);
    });
  }
  // Without this the book has no end-of-file records for its two files. The free pointer and the
  // date are the same in both.
  if (catalogued) {
    const AccountBook book = Book();
    for (auto [n, name, pointer] :
         {std::tuple{kCheckEof, book.check_catalogue_name(), check_pointer},
          std::tuple{kLedgerEof, book.ledger_catalogue_name(), ledger_pointer}}) {
      EofRecord eof(help.Record(n));
      TakeEofRecord(&eof, name);
      eof.set_eof_pointer(pointer);
      eof.set_free_pointer(free_pointer);
      eof.set_mod_date(eof_date);
      help.Put(n, eof.bytes());
    }
  }
  return help.bytes();
}

Status TestBook::WriteHelp(checkbook::Files& files) const {
  return WriteRecords(files, {kHelpFileName, kHelpRecordLength}, 1, Help());
}

Status TestBook::WriteAccountFiles(checkbook::Files& files, bool beside) const {
  const AccountBook book = Book();
  // No header given means a fresh one; a given header is written as it is, even if its balances do
  // not fit the entries.
  std::string check = header ? *header : CheckHeader::Fresh("").bytes();
  for (const TestEntry& e : entries) check += e.Record().bytes();
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.check_file(), 1, check));
  std::string ledger;
  for (const TestAccount& a : accounts) ledger += a.Record().bytes();
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.ledger_file(), 1, ledger));
  if (with_groups) {
    GroupHeader group_header = GroupHeader::Fresh();
    // Record 1 is the group file's header, so two groups give a pointer of 3.
    group_header.set_pointer(static_cast<int>(groups.size()) + 1);
    std::string bytes = group_header.bytes();
    for (const TestGroup& g : groups) {
      GroupRecord r;
      r.set_code(g.code);
      r.set_title(g.title);
      bytes += r.bytes();
    }
    CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.group_file(), 1, bytes));
  }
  // The index files get a header and no entries. Only the rebuild below fills them, so a book that
  // is not rebuilt has empty indexes.
  for (IndexKind kind : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost,
                         IndexKind::kPhone, IndexKind::kDeposit}) {
    CHECKBOOK_RETURN_IF_ERROR(
        WriteRecords(files, book.index_file(kind), 1, IndexHeader::Fresh(kind).bytes()));
  }
  if (!rebuilt) return Status::Ok();
  // REBUILD's own complete rebuild, quietly, with the book's own start-up.
  StartupSettings settings;
  // WriteBeside leaves another account as HELP.DAT's current one, so the start-up must be told
  // which account to rebuild. Otherwise the blank name lets HELP.DAT decide.
  CHECKBOOK_RETURN_IF_ERROR(
      ReadStartupSettings(files, ProgramId::kRebuild, &settings, beside ? current_account : ""));
  Catalogue catalogue(files, settings.current_date);
  const AccountBook started = AccountBook::From(settings);
  rebuild::Session session(files, catalogue, started, settings.current_date, nullptr);
  Outcome o = rebuild::CompleteRebuild(session);
  if (o.ok()) return Status::Ok();
  // The session's own lines are added to the status, so that a failed test shows what the rebuild
  // objected to.
  std::string why = o.status().message();
  for (const std::string& line : session.failure()) why += "\n" + line;
  return Status::IOError("the test book could not be rebuilt: " + why);
}

Status TestBook::Write(checkbook::Files& files) const {
  // Rebuilt with the pointers the files call for; a test's own pointers
  // come after, so that they change nothing but the catalogue.
  CHECKBOOK_RETURN_IF_ERROR(
      WriteRecords(files, {kHelpFileName, kHelpRecordLength}, 1,
                   Help(static_cast<int>(entries.size()) + 1, static_cast<int>(accounts.size()))));
  CHECKBOOK_RETURN_IF_ERROR(WriteAccountFiles(files));
  if (check_eof || ledger_eof) CHECKBOOK_RETURN_IF_ERROR(WriteHelp(files));
  return Status::Ok();
}

Status TestBook::WriteBeside(checkbook::Files& files) const {
  std::string bytes;
  // HELP.DAT must be there already, written by the first book: its records are kept, and only a
  // slot and two end-of-file records are added.
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, {kHelpFileName, kHelpRecordLength}, 1, kRecordLimit,
                                        IfMissing::kNotFound, &bytes));
  HelpImage help(bytes);
  help.Edit<AccountListRecord>(kAccountListRecord, [&](AccountListRecord* r11) {
    TakeAccountSlot(r11, slot, current_account);
    r11->set_slot_flag(slot, slot_flag);
  });
  const AccountBook book = Book();
  const int pointers[] = {static_cast<int>(entries.size()) + 1, static_cast<int>(accounts.size())};
  int taken = 0;
  // Takes the first two free records of the range, which need not be adjacent: the first for the
  // check file, the second for the ledger. `taken` picks both the name and the pointer, so it may
  // go up only after the name is chosen.
  for (int n = kFirstRange.first; n <= kFirstRange.last && taken < 2; ++n) {
    EofRecord eof(help.Record(n));
    if (eof.in_use()) continue;
    TakeEofRecord(&eof, taken == 0 ? book.check_catalogue_name() : book.ledger_catalogue_name());
    eof.set_eof_pointer(pointers[taken++]);
    eof.set_mod_date(eof_date);
    help.Put(n, eof.bytes());
  }
  // Nothing has been written up to here, so a full catalogue leaves HELP.DAT as it was.
  if (taken < 2) return Status::InvalidArgument("no free EOF records for " + current_account);
  CHECKBOOK_RETURN_IF_ERROR(
      WriteRecords(files, {kHelpFileName, kHelpRecordLength}, 1, help.bytes()));
  // An account with flag 0 is listed but not initialized, so it gets no files.
  return slot_flag == '0' ? Status::Ok() : WriteAccountFiles(files, /*beside=*/true);
}

std::map<std::string, std::string> TestBook::Files() const {
  FakeFiles scratch;
  Status s = Write(scratch);
  EXPECT_TRUE(s.ok()) << s.message();
  std::map<std::string, std::string> out;
  for (const std::string& path : scratch.Paths()) {
    // The directories are cut off, so that a path ending in /B/CHOME.TXT is found as CHOME.TXT.
    // This relies on no two drives holding files of the same name.
    out[path.substr(path.rfind('/') + 1)] = scratch.Contents(path);
  }
  return out;
}

void TestBook::Install(FakeFiles& files) const {
  // Built aside and copied in, so that the files show no history of their own.
  FakeFiles scratch;
  Status s = Write(scratch);
  EXPECT_TRUE(s.ok()) << s.message();
  const AccountBook book = Book();
  std::vector<std::string> names = {kHelpFileName, book.check_file().name, book.ledger_file().name,
                                    book.group_file().name};
  for (IndexKind kind : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost,
                         IndexKind::kPhone, IndexKind::kDeposit}) {
    names.push_back(book.index_file(kind).name);
  }
  for (const std::string& name : names) {
    // A file the book does not have, such as the group file of a book without groups, is skipped
    // and not made empty.
    if (scratch.Has(name)) files.SetContents(name, scratch.Contents(name));
  }
}

// Only HELP.DAT is written. Its pointers already count the book's entries and accounts, so a test
// that reads those files must first put them there.
FakeBook::FakeBook(TestBook book) : book_(std::move(book)) {
  Status s = book_.WriteHelp(fake.files);
  EXPECT_TRUE(s.ok()) << s.message();
}

std::string FakeBook::HelpRecord(int n) const { return HelpImage::Of(fake.files).Record(n); }

// The whole image is read, changed in one record and written back, so changes made to the other
// records since the start are kept.
void FakeBook::SetHelpRecord(int n, const std::string& bytes) {
  HelpImage help = HelpImage::Of(fake.files);
  help.Put(n, bytes);
  help.WriteTo(fake.files);
}

void FakeBook::SetEof(int record, int pointer) {
  EofRecord eof(HelpRecord(record));
  eof.set_eof_pointer(pointer);
  SetHelpRecord(record, eof.bytes());
}

int FakeBook::Eof(int record) const { return EofRecord(HelpRecord(record)).eof_pointer(); }

// The pointer is set along with the file, or a reader would stop at the old end. The header is
// record 1, hence one more than the entries.
void FakeBook::SetCheckFile(const std::vector<TestEntry>& entries, const std::string& header) {
  std::string bytes = header;
  for (const TestEntry& e : entries) bytes += e.Record().bytes();
  fake.files.SetContents(book_.Book().check_file().name, bytes);
  SetEof(TestBook::kCheckEof, static_cast<int>(entries.size()) + 1);
}

// No header here, so the pointer is the plain count of records.
void FakeBook::SetLedgerFile(const std::vector<std::string>& records) {
  fake.files.SetContents(book_.Book().ledger_file().name, JoinRecords(records));
  SetEof(TestBook::kLedgerEof, static_cast<int>(records.size()));
}

std::string FakeBook::AllScreens() const { return Screens(fake.console.output()); }

}  // namespace checkbook
