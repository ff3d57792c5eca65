// For the tests of the write path and of the programs above it: the suite's
// test book (book_testing.h) filled with a register of a month and a half,
// ten ledger accounts and two groups, with one stale record past the
// end-of-file pointer; the store over a platform's files; the complete rebuild.
#ifndef CHECKBOOK_BOOK_STORE_TESTING_H_
#define CHECKBOOK_BOOK_STORE_TESTING_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/book_testing.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/session.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/fake_platform.h"
#include "foundation/help_image_testing.h"
#include "foundation/invariants_testing.h"
#include "foundation/programs.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"

namespace checkbook {

constexpr char kBookToday[] = "070487";  // HELP.DAT's current date and the clock's
constexpr int kCheckEofRecord = TestBook::kCheckEof, kLedgerEofRecord = TestBook::kLedgerEof;

inline const std::vector<TestEntry>& RegisterEntries() {
  static const std::vector<TestEntry> entries = {
      {"D ", "", "060187", "BALANCE FORWARD", 1000.00, "7000", "OPENING BALANCE", "* "},
      {"D ", "", "060187", "ACME WIDGET CO", 1450.00, "1000", "PAY", "* "},
      {"C ", "  101", "060287", "OAK STREET APTS", 650.00, "3000", "RENT", "* "},
      {"C ", "  102", "060587", "CORNER MARKET", 62.40, "2000", "GROCERIES", "* "},
      {"C ", "  103", "060887", "CITY POWER & WATER", 48.75, "3100", "UTILITIES", "* "},
      {"P ", "  900", "061287", "BELL TELEPHONE", 31.20, "3100", "PHONE BILL", "* "},
      {"D ", "", "061587", "ACME WIDGET CO", 1450.00, "1000", "PAY", "* "},
      {"C ", "  104", "061687", "SHELL STATION", 24.10, "2000", "GAS", "* "},
      {"W ", "", "062087", "CASH WITHDRAWAL", 60.00, "2000", "DINNERS", "* "},
      {"C ", "  105", "062287", "CORNER MARKET", 71.85, "2000", "GROCERIES", "* "},
      {"D ", "", "062487", "SMITH & SONS", 400.00, "1000", "CONSULTING", "  ", "  2001"},
      {"C ", "  106", "062587", "DR. MORGAN", 85.00, "5000", "CHECK-UP"},
      {"S ", "", "062887", "FIRST NATIONAL BANK", 3.50, "4200", "SERVICE CHARGE"},
      {"D ", "", "070187", "ACME WIDGET CO", 1450.00, "1000", "PAY"},
      {"C ", "  107", "070287", "OAK STREET APTS", 650.00, "3000", "RENT"},
      {"C ", "  108", "070387", "CORNER MARKET", 58.20, "2000", "GROCERIES"},
      {"G ", "  109", "070387", "MAIN ST GARAGE", 300.00, "4000", "BRAKES, PLANNED"},
      {"C ", "  110", "070387", "COMPUTER STORE", 1250.00, "6000", "NEW COMPUTER"},
  };
  return entries;
}

// The book of account HOME: `entries` of the register above (all when
// negative; 0 leaves only the header), rebuilt, and then past the pointer a
// stale record, as an earlier program's deletion may leave one.
inline TestBook RegisterBook(int entries = -1) {
  TestBook book;
  book.current_date = kBookToday;
  book.slot = 1;
  book.credit[0] = "1";
  book.depreciation[0] = ".20";
  const std::vector<TestEntry>& all = RegisterEntries();
  book.entries.assign(all.begin(), entries < 0 ? all.end() : all.begin() + entries);
  book.accounts = {
      {"1000", "SALARY", "DP"},    {"3000", "RENT", "HS"},        {"2000", "GROCERIES", "FD"},
      {"3100", "UTILITIES", "HS"}, {"4000", "CAR REPAIRS", "AU"}, {"4200", "BANK CHARGES", "BK"},
      {"5000", "MEDICAL", "TX"},   {"6000", "COMPUTER", "C1"},    {"7000", "TRANSFERS", "IN"},
      {"8000", "GIFTS", "FD"},
  };
  book.groups = {{"FD", "FOOD"}, {"HS", "HOUSING"}};
  return book;
}

inline void WriteTestBook(Platform& p, int entries = -1) {
  TestBook book = RegisterBook(entries);
  Status s = book.Write(p.files);
  ASSERT_TRUE(s.ok()) << s.message();
  const TestEntry stale = {"C ", "  999", "010187", "STALE RECORD", 9.99, "2000", "STALE"};
  s = WriteRecords(p.files, book.Book().check_file(), static_cast<int>(book.entries.size()) + 2,
                   stale.Record().bytes());
  ASSERT_TRUE(s.ok()) << s.message();
}

// A second account of the test book, WORK in slot 2: a register of its own
// and two ledger accounts, one of them (2000 GROCERIES) as HOME has it.
inline TestBook WorkBook() {
  TestBook book;
  book.current_account = "WORK";
  book.slot = 2;
  book.entries = {
      {"D ", "", "050187", "BALANCE FORWARD", 200.00, "", "OPENING BALANCE", "* "},
      {"D ", "", "051587", "TRAVEL REFUND", 120.00, "9000", "MAY TRIP", "* "},
      {"C ", " 3001", "052087", "CORNER MARKET", 35.25, "2000", "OFFICE COFFEE"},
  };
  book.accounts = {{"2000", "GROCERIES", "FD"}, {"9000", "REFUNDS", "DP"}};
  return book;
}

// The test book (WriteTestBook) with WORK beside HOME, and SAVINGS in slot 3,
// added to the list but not initialized: no files. HOME stays current.
inline void WriteThreeAccountBook(Platform& p) {
  WriteTestBook(p);
  Status s = WorkBook().WriteBeside(p.files);
  ASSERT_TRUE(s.ok()) << s.message();
  TestBook savings;
  savings.current_account = "SAVINGS";
  savings.slot = 3;
  savings.slot_flag = '0';
  s = savings.WriteBeside(p.files);
  ASSERT_TRUE(s.ok()) << s.message();
}

// REBUILD's complete rebuild of the current account, quiet: byte for byte
// what its choice 5 leaves.
inline void CompleteRebuild(Platform& p) {
  StartupSettings settings;
  ASSERT_TRUE(ReadStartupSettings(p.files, ProgramId::kRebuild, &settings).ok());
  Catalogue catalogue(p.files, settings.current_date);
  AccountBook book = AccountBook::From(settings);
  rebuild::Session session(p.files, catalogue, book, settings.current_date, nullptr);
  ASSERT_TRUE(rebuild::CompleteRebuild(session).ok());
}

// What REBUILD's complete rebuild makes of these files.
inline FileSnapshot RebuiltCopy(const FileSnapshot& files) {
  FakePlatform other;
  for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
  CompleteRebuild(other.platform);
  return Snapshot(other.files);
}

// REGISTER's store over a platform's files, with a catalogue of its own, as
// the program makes it.
struct StoreFor {
  explicit StoreFor(Files& files)
      : book_files(files, "TEST"),
        settings(Settings(files)),
        catalogue(book_files, settings.current_date),
        book(AccountBook::From(settings)),
        store(book_files, catalogue, book, settings.current_date) {}
  static StartupSettings Settings(Files& files) {
    StartupSettings s;
    EXPECT_TRUE(ReadStartupSettings(files, ProgramId::kRegister, &s).ok());
    return s;
  }
  Store* operator->() { return &store; }

  BookFiles book_files;
  StartupSettings settings;
  Catalogue catalogue;
  AccountBook book;
  Store store;
};

// The files without the history of changes to take back, which the tests of
// undo look at on their own.
inline FileSnapshot WithoutHistory(FileSnapshot files) {
  files.erase(std::string(FakeFiles::kDataDir) + "/CHOME.UND");
  return files;
}

// A check the test register lacks: number 111 to a new payee.
inline CheckEntry NewCheck111() {
  CheckEntry e = RegisterEntries()[3].Record();
  e.set_check_number("  111");
  e.set_payee("HARDWARE STORE");
  return e;
}

// One change of every kind the store makes, on the test register.
struct StoreChange {
  const char* what;
  std::function<Status(Store&)> run;
};

inline const std::vector<StoreChange>& StoreChanges() {
  static const std::vector<StoreChange> kinds = {
      {"an entry added",
       [](Store& s) {
         int r = 0;
         return s.AddEntries({NewCheck111()}, &r);
       }},
      {"an entry changed", [](Store& s) { return s.ChangeEntry(11, NewCheck111()); }},
      {"an entry deleted", [](Store& s) { return s.DeleteEntry(5); }},
      {"reconcile marks",
       [](Store& s) {
         AccountRecords r;
         CHECKBOOK_RETURN_IF_ERROR(s.Load(&r));
         return s.SetReconcileMarks({{13, r.entry(13), "R "}, {14, r.entry(14), "R "}});
       }},
      {"a ledger account added",
       [](Store& s) {
         LedgerRecord gas;
         gas.set_code("4100");
         gas.set_name("GASOLINE");
         gas.set_class_code("AU");
         int r = 0;
         return s.AddLedger(gas, &r);
       }},
      {"a ledger account deleted", [](Store& s) { return s.DeleteLedger(10); }},
      {"a group added",
       [](Store& s) {
         GroupRecord g;
         g.set_code("AU");
         g.set_title("AUTOMOBILE");
         int r = 0;
         return s.AddGroup(g, &r);
       }},
      {"a group deleted", [](Store& s) { return s.DeleteGroup(2); }},
  };
  return kinds;
}

// Record n of a file's bytes as a check-file entry.
inline CheckEntry EntryOf(const std::string& file, int record) {
  return CheckEntry(std::string(RecordAt(file, kCheckRecordLength, record)));
}

// The EOF record `record` of the fake files' HELP.DAT.
inline EofRecord EofOf(const FakeFiles& files, int record) {
  return HelpImage::Of(files).Get<EofRecord>(record);
}

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_STORE_TESTING_H_
