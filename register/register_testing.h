// For REGISTER's tests only: a small book of account HOME written through the
// record types and finished by REBUILD's complete rebuild, golden screens
// with an update mode, and snapshots of every file of a fake platform.
#ifndef CHECKBOOK_REGISTER_REGISTER_TESTING_H_
#define CHECKBOOK_REGISTER_REGISTER_TESTING_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/help_file.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"
#include "foundation/programs.h"
#include "rebuild/rebuild.h"
#include "register/store.h"

namespace checkbook::check_register {

constexpr char kBookToday[] = "070487";  // HELP.DAT's current date and the clock's
constexpr int kCheckEofRecord = 22, kLedgerEofRecord = 23;

inline std::string HelpRecordOf(const std::string& help, int n) {
  return help.substr(static_cast<size_t>(n - 1) * kHelpRecordLength, kHelpRecordLength);
}

inline void PutHelpRecord(std::string* help, int n, const std::string& bytes) {
  help->replace(static_cast<size_t>(n - 1) * kHelpRecordLength, kHelpRecordLength, bytes);
}

// An entry of the test book.
struct TestEntry {
  char kind;
  const char* number;
  const char* date;
  const char* payee;
  double amount;
  const char* ledger;
  const char* memo;
  bool reconciled;
  const char* account = "";
};

inline const std::vector<TestEntry>& TestEntries() {
  static const std::vector<TestEntry> entries = {
      {'D', "", "060187", "BALANCE FORWARD", 1000.00, "7000", "OPENING BALANCE", true},
      {'D', "", "060187", "ACME WIDGET CO", 1450.00, "1000", "PAY", true},
      {'C', "  101", "060287", "OAK STREET APTS", 650.00, "3000", "RENT", true},
      {'C', "  102", "060587", "CORNER MARKET", 62.40, "2000", "GROCERIES", true},
      {'C', "  103", "060887", "CITY POWER & WATER", 48.75, "3100", "UTILITIES", true},
      {'P', "  900", "061287", "BELL TELEPHONE", 31.20, "3100", "PHONE BILL", true},
      {'D', "", "061587", "ACME WIDGET CO", 1450.00, "1000", "PAY", true},
      {'C', "  104", "061687", "SHELL STATION", 24.10, "2000", "GAS", true},
      {'W', "", "062087", "CASH WITHDRAWAL", 60.00, "2000", "DINNERS", true},
      {'C', "  105", "062287", "CORNER MARKET", 71.85, "2000", "GROCERIES", true},
      {'D', "", "062487", "SMITH & SONS", 400.00, "1000", "CONSULTING", false, "  2001"},
      {'C', "  106", "062587", "DR. MORGAN", 85.00, "5000", "CHECK-UP", false},
      {'S', "", "062887", "FIRST NATIONAL BANK", 3.50, "4200", "SERVICE CHARGE", false},
      {'D', "", "070187", "ACME WIDGET CO", 1450.00, "1000", "PAY", false},
      {'C', "  107", "070287", "OAK STREET APTS", 650.00, "3000", "RENT", false},
      {'C', "  108", "070387", "CORNER MARKET", 58.20, "2000", "GROCERIES", false},
      {'G', "  109", "070387", "MAIN ST GARAGE", 300.00, "4000", "BRAKES, PLANNED", false},
      {'C', "  110", "070387", "COMPUTER STORE", 1250.00, "6000", "NEW COMPUTER", false},
  };
  return entries;
}

struct TestLedger {
  const char* code;
  const char* name;
  const char* class_code;
};

inline const std::vector<TestLedger>& TestLedgers() {
  static const std::vector<TestLedger> ledgers = {
      {"1000", "SALARY", "DP"},    {"3000", "RENT", "HS"},        {"2000", "GROCERIES", "FD"},
      {"3100", "UTILITIES", "HS"}, {"4000", "CAR REPAIRS", "AU"}, {"4200", "BANK CHARGES", "BK"},
      {"5000", "MEDICAL", "TX"},   {"6000", "COMPUTER", "C1"},    {"7000", "TRANSFERS", "IN"},
      {"8000", "GIFTS", "FD"},
  };
  return ledgers;
}

inline std::string TestEntryBytes(const TestEntry& t) {
  CheckEntry c;
  c.set_kind(std::string(1, t.kind) + " ");
  c.set_check_number(t.number);
  c.set_date(t.date);
  c.set_payee(t.payee);
  EXPECT_TRUE(c.set_amount(t.amount).ok());
  c.set_ledger_account(t.ledger);
  c.set_description(t.memo);
  c.set_reconcile_mark(t.reconciled ? "* " : "  ");
  c.set_account(t.account);
  return c.bytes();
}

// REBUILD's complete rebuild, run as the user runs it (choice 5), its screen
// dropped.
inline void CompleteRebuild(Platform& p) {
  ScriptedConsole console;
  console.Type("5");
  RecordingStarter starter;
  Platform quiet{p.files, console, p.printer, starter, p.clock, p.settings};
  rebuild::Run(quiet);
}

// The test book on `p`: account HOME current and initialized, its EOF records
// in HELP records 22 and 23, the entries above with one stale record beyond
// the end-of-file pointer, the ledger accounts above, groups FD and HS, all
// rebuilt. `entries` shortens the register (0: only the header).
inline void WriteTestBook(Platform& p, int entries = -1) {
  ASSERT_TRUE(WriteFreshHelpFile(p.files, kBookToday).ok());
  const std::vector<TestEntry>& all = TestEntries();
  const size_t n = entries < 0 ? all.size() : static_cast<size_t>(entries);
  std::string check = CheckHeader::Fresh("").bytes();
  for (size_t i = 0; i < n; ++i) check += TestEntryBytes(all[i]);
  // What a deletion of an earlier program or a split may leave past the end.
  check += TestEntryBytes({'C', "  999", "010187", "STALE RECORD", 9.99, "2000", "STALE", false});
  std::string ledger;
  for (const TestLedger& l : TestLedgers()) {
    LedgerRecord r;
    r.set_code(l.code);
    r.set_name(l.name);
    r.set_class_code(l.class_code);
    ledger += r.bytes();
  }
  GroupHeader header = GroupHeader::Fresh();
  header.set_pointer(3);
  std::string groups = header.bytes();
  for (auto [code, title] : {std::pair{"FD", "FOOD"}, std::pair{"HS", "HOUSING"}}) {
    GroupRecord g;
    g.set_code(code);
    g.set_title(title);
    groups += g.bytes();
  }
  auto write = [&](const std::string& name, int length, const std::string& bytes) {
    std::unique_ptr<RecordFile> f;
    ASSERT_TRUE(p.files.Open(name, length, Files::OpenMode::kCreate, &f).ok()) << name;
    ASSERT_TRUE(f->WriteRange(1, bytes).ok()) << name;
    ASSERT_TRUE(f->Close().ok());
  };
  write("A:CHOME.TXT", kCheckRecordLength, check);
  write("A:LHOME.TXT", kLedgerRecordLength, ledger);
  write("A:LHOME.GRP", kGroupRecordLength, groups);
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    write(IndexFileName(k, "A", "HOME"), GetIndexLayout(k).record_length,
          IndexHeader::Fresh(k).bytes());
  }
  std::unique_ptr<RecordFile> help;
  ASSERT_TRUE(
      p.files.Open(kHelpFileName, kHelpRecordLength, Files::OpenMode::kExisting, &help).ok());
  auto update = [&](int r, auto change) {
    std::string bytes;
    ASSERT_TRUE(help->Read(r, &bytes).ok());
    ASSERT_TRUE(help->Write(r, change(bytes)).ok());
  };
  update(kAccountRecord, [](const std::string& b) {
    AccountRecord r(b);
    r.set_current_account("HOME");
    r.set_toggle('1');
    return r.bytes();
  });
  update(kAccountListRecord, [](const std::string& b) {
    AccountListRecord r(b);
    TakeAccountSlot(&r, 1, "HOME");
    r.set_slot_flag(1, '1');
    return r.bytes();
  });
  update(kPercentRecord, [](const std::string& b) {
    PercentRecord r(b);
    r.set_credit(1, "1");
    r.set_depreciation(1, ".20");
    return r.bytes();
  });
  struct Pointer {
    int record;
    const char* name;
    int eof;
  };
  for (const Pointer& pointer :
       {Pointer{kCheckEofRecord, "CHOME", static_cast<int>(n) + 1},
        Pointer{kLedgerEofRecord, "LHOME", static_cast<int>(TestLedgers().size())}}) {
    update(pointer.record, [&](const std::string& b) {
      EofRecord r(b);
      TakeEofRecord(&r, pointer.name);
      r.set_eof_pointer(pointer.eof);
      return r.bytes();
    });
  }
  ASSERT_TRUE(help->Close().ok());
  CompleteRebuild(p);
}

// REGISTER's store over a platform's files, with a catalogue of its own, as
// the program makes it.
struct StoreFor {
  explicit StoreFor(Files& files)
      : settings(Settings(files)),
        catalogue(files, settings.current_date),
        book(AccountBook::From(settings)),
        store(files, catalogue, book, settings.current_date) {}
  static StartupSettings Settings(Files& files) {
    StartupSettings s;
    EXPECT_TRUE(ReadStartupSettings(files, ProgramId::kRegister, &s).ok());
    return s;
  }
  Store* operator->() { return &store; }

  StartupSettings settings;
  Catalogue catalogue;
  AccountBook book;
  Store store;
};

inline std::map<std::string, std::string> Snapshot(const FakeFiles& files) {
  std::map<std::string, std::string> out;
  for (const std::string& path : files.Paths()) out[path] = files.Contents(path);
  return out;
}

// Compares a screen with its golden file in testdata/. With
// CHECKBOOK_UPDATE_GOLDEN=1 in the environment it writes the file instead,
// for a reviewer to read.
inline void ExpectScreen(const std::string& screen, const std::string& golden) {
  const std::string path = std::string(CHECKBOOK_TESTDATA) + "/" + golden;
  const char* update = std::getenv("CHECKBOOK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << screen;
    return;
  }
  EXPECT_EQ(screen, ReadFile(path)) << golden;
}

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_REGISTER_TESTING_H_
