// Test books for the report tests: a HELP.DAT with the current account HOME
// and its catalogue entries, and the account's check file, ledger file,
// ledger index and ledger group file, with chains, pointers and totals as a
// rebuild leaves them. Header only; used by the tests alone.
#ifndef CHECKBOOK_REPORTS_BOOK_TESTING_H_
#define CHECKBOOK_REPORTS_BOOK_TESTING_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/check_file.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/int16.h"
#include "foundation/ledger_file.h"
#include "foundation/text.h"
#include "reports/reports.h"

namespace checkbook::reports {

// One check-file record, as the values that CheckEntry's setters take. Books fill it by position
// in braces, so the field order is part of the interface: swapping two strings here would still
// compile and would put the values in the wrong fields.
struct BookEntry {
  std::string kind, number, date, payee;
  double amount = 0;
  std::string ledger, description, mark = "  ", account;
};

struct BookAccount {
  std::string code, name, class_code;
};

struct BookGroup {
  std::string code, title;
};

// Builds the files from the public fields afresh at each call and keeps nothing between calls, so
// a test changes the fields first and calls Install or RunReports afterwards.
class TestBook {
 public:
  static constexpr int kHelpRecord = 64;
  static constexpr int kCheckEof = 22, kLedgerEof = 23;  // their EOF records

  std::vector<BookEntry> entries;     // check-file records 2 on
  std::vector<BookAccount> accounts;  // ledger records 1 on
  std::vector<BookGroup> groups;      // group records 2 on
  std::string current_date = "021587";
  // Element k - 1 is the rate text for capital class k. The credit counts in tenths: "1" for class
  // 2 makes 1 * 1000 / 10 = 100 on an item of 1000.
  std::string credit[4] = {"10", "1", "", ""};
  std::string depreciation[4] = {".2", ".15", "", ""};
  // Help() reads characters 0 to 2, so a replacement needs at least three letters.
  std::string drives = "BCD";
  // Catalogue pointers; none: as many records as the files hold.
  std::optional<int> check_eof, ledger_eof;
  // False leaves LHOME.GRP out of the book. Empty `groups` with true still gives a group file, a
  // header alone with pointer 1.
  bool with_groups = true;

  // Every file of the book by its name on the default drive.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    files["HELP.DAT"] = Help();
    files["CHOME.TXT"] = CheckFile();
    files["LHOME.TXT"] = LedgerFile();
    files["LHOME.NDX"] = LedgerIndex();
    if (with_groups) files["LHOME.GRP"] = GroupFile();
    return files;
  }

  // Writes the bytes as the fields stand now. It sets files and removes none, so a group file
  // already in `fake` stays there when with_groups is false.
  void Install(FakeFiles& fake) const {
    for (const auto& [name, bytes] : Files()) fake.SetContents(name, bytes);
  }

  // Begins with the file that WriteFreshHelpFile leaves in a scratch file system, then takes out
  // one record at a time, changes it through its record class and puts it back whole. Bytes that
  // no setter touches stay as the fresh file has them.
  std::string Help() const {
    FakeFiles scratch;
    (void)WriteFreshHelpFile(scratch, current_date);
    std::string help = scratch.Contents("HELP.DAT");
    // Records count from 1: record 22 starts at byte 21 * 64 = 1344.
    auto record = [&](int n) { return help.substr(static_cast<size_t>(n - 1) * kHelpRecord, 64); };
    // `bytes` must be 64 long; another length would shift the records that follow.
    auto put = [&](int n, const std::string& bytes) {
      help.replace(static_cast<size_t>(n - 1) * kHelpRecord, 64, bytes);
    };
    AccountRecord r3(record(kAccountRecord));
    // HOME has to agree with the names CHOME and LHOME in Files() and in the catalogue records
    // below, and with slot 1 of the account list.
    r3.set_current_account("HOME");
    r3.set_toggle('1');
    put(kAccountRecord, r3.bytes());
    PercentRecord r5(record(kPercentRecord));
    for (int k = 1; k <= 4; ++k) {
      r5.set_credit(k, credit[k - 1]);
      r5.set_depreciation(k, depreciation[k - 1]);
    }
    put(kPercentRecord, r5.bytes());
    DriveRecord r6(record(kDriveRecord));
    for (int d = 0; d < 3; ++d) {
      r6.set_drive(static_cast<DriveRecord::Drive>(d), drives[static_cast<size_t>(d)]);
    }
    r6.set_current_date(current_date);
    put(kDriveRecord, r6.bytes());
    AccountListRecord r11(record(kAccountListRecord));
    TakeAccountSlot(&r11, 1, "HOME");
    r11.set_slot_flag(1, '1');
    put(kAccountListRecord, r11.bytes());
    EofRecord checks(record(kCheckEof)), ledger(record(kLedgerEof));
    TakeEofRecord(&checks, "CHOME");
    // The pointer is the number of the last record. The check file's header takes record 1, so
    // StandardBook's 17 entries give 18; the ledger file has no header, so its 13 accounts give
    // 13. A test sets check_eof or ledger_eof to make the pointer disagree with the file.
    checks.set_eof_pointer(check_eof.value_or(static_cast<int>(entries.size()) + 1));
    checks.set_mod_date("021487");
    TakeEofRecord(&ledger, "LHOME");
    ledger.set_eof_pointer(ledger_eof.value_or(static_cast<int>(accounts.size())));
    ledger.set_mod_date("021487");
    put(kCheckEof, checks.bytes());
    put(kLedgerEof, ledger.bytes());
    return help;
  }

  // Record n of the check file, chain links set: each entry links to the
  // previous entry of its ledger account.
  std::vector<CheckEntry> CheckEntries() const {
    std::vector<CheckEntry> out;
    std::map<std::string, int> newest;
    for (size_t i = 0; i < entries.size(); ++i) {
      const BookEntry& b = entries[i];
      CheckEntry e;
      e.set_kind(b.kind);
      e.set_check_number(b.number);
      e.set_date(b.date);
      e.set_payee(b.payee);
      (void)e.set_amount(b.amount);
      e.set_ledger_account(b.ledger);
      e.set_description(b.description);
      e.set_reconcile_mark(b.mark);
      e.set_account(b.account);
      // Read back from the record, so that it has the stored form that HasAccount compares with.
      std::string code = e.ledger_account();
      if (HasAccount(code)) {
        // Link 0 ends a chain. In StandardBook the entries of account 2000 are records 4, 10 and
        // 16: 4 links to 0, 10 to 4 and 16 to 10. An entry whose code names no account is given no
        // link.
        e.set_chain_link(newest.count(code) ? newest[code] : 0);
        newest[code] = static_cast<int>(i) + 2;
      }
      out.push_back(e);
    }
    return out;
  }

  std::string CheckFile() const {
    CheckHeader header;
    header.set_balance_date(current_date);
    header.set_reconcile_date(current_date);
    std::string bytes = header.bytes();
    for (const CheckEntry& e : CheckEntries()) bytes += e.bytes();
    return bytes;
  }

  // Goes through the entries once for each account. The pointer is overwritten at each match and
  // so ends on the newest entry, the head of the chain; it stays 0 where none match. Account 2000
  // of StandardBook gets pointer 16 and total 85.40 + 92.15 + 40.00 = 217.55. The kind of an entry
  // does not affect the sum.
  std::vector<LedgerRecord> LedgerRecords() const {
    std::vector<CheckEntry> checks = CheckEntries();
    std::vector<LedgerRecord> out;
    for (const BookAccount& a : accounts) {
      LedgerRecord l;
      l.set_code(a.code);
      l.set_name(a.name);
      l.set_class_code(a.class_code);
      int pointer = 0;
      double total = 0;
      for (size_t i = 0; i < checks.size(); ++i) {
        if (checks[i].ledger_account() != l.code()) continue;
        pointer = static_cast<int>(i) + 2;
        total += checks[i].amount();
      }
      l.set_ledger_pointer(pointer);
      (void)l.set_total(total);
      out.push_back(l);
    }
    return out;
  }

  std::string LedgerFile() const {
    std::string bytes;
    for (const LedgerRecord& l : LedgerRecords()) bytes += l.bytes();
    return bytes;
  }

  std::string LedgerIndex() const {
    std::vector<IndexEntry> sorted;
    for (size_t i = 0; i < accounts.size(); ++i) {
      // Carries the ledger record number, which is not the index position: code 1000 sorts first
      // in StandardBook but is ledger record 2.
      sorted.emplace_back(IndexKind::kLedger, accounts[i].code, static_cast<int>(i) + 1);
    }
    // Stable, so accounts with equal keys keep their ledger order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const IndexEntry& a, const IndexEntry& b) {
      return a.sort_key() < b.sort_key();
    });
    IndexHeader header = IndexHeader::Fresh(IndexKind::kLedger);
    // The header counts as record 1, so 13 accounts give pointer 14.
    header.set_pointer(static_cast<int>(sorted.size()) + 1);
    std::string bytes = header.bytes();
    for (const IndexEntry& e : sorted) bytes += e.Encode();
    return bytes;
  }

  std::string GroupFile() const {
    GroupHeader header = GroupHeader::Fresh();
    // The header is counted here too: three groups give 4, none gives 1.
    header.set_pointer(static_cast<int>(groups.size()) + 1);
    std::string bytes = header.bytes();
    for (const BookGroup& g : groups) {
      GroupRecord r;
      r.set_code(g.code);
      r.set_title(g.title);
      bytes += r.bytes();
    }
    return bytes;
  }

 private:
  bool HasAccount(const std::string& code) const {
    return std::any_of(accounts.begin(), accounts.end(),
                       [&](const BookAccount& a) { return Field(a.code, 4) == code; });
  }
};

// The book most report tests read: accounts of every class in a ledger file
// that is not in code order, three groups (one that collects nothing), and
// entries of every kind, some of them outside February 1987.
inline TestBook StandardBook() {
  TestBook b;
  // The position is the ledger record number. XX matches none of the groups below, C9 begins like
  // a capital class but has no rate, and 8000 has no entries, so its pointer and total are 0.
  b.accounts = {
      {"2000", "GROCERIES", "FD"},   {"1000", "SALARY", "DP"},     {"6000", "COMPUTER", "C2"},
      {"4000", "MEDICAL", "TX"},     {"3000", "RENT", "HS"},       {"1100", "CONSULTING", "DP"},
      {"2100", "RESTAURANTS", "FD"}, {"5000", "TRANSFERS", "IN"},  {"6100", "TRUCK", "C9"},
      {"7000", "MISC", "XX"},        {"4100", "TAXES PAID", "TX"}, {"8000", "UNUSED", "FD"},
      {"5100", "CAR LOAN", "LN"},
  };
  b.groups = {{"FD", "FOOD"}, {"HS", "HOUSING"}, {"ZZ", "EMPTY GROUP"}};
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 1500.00, "", "", "  ", ""},
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000", "JANUARY PAY", "X ", "   123"},
      {"C ", "00101", "010787", "FOOD MART", 85.40, "2000", "WEEKLY SHOPPING", "X ", ""},
      {"C ", "00102", "010987", "CITY PROPERTIES", 650.00, "3000", "JANUARY RENT", "  ", ""},
      {"P ", "00103", "011287", "DR. SMITH", 120.00, "4000", "CHECKUP", "  ", ""},
      {"G ", "00104", "011587", "COMPUTER STORE", 1000.00, "6000", "DESKTOP COMPUTER AND PRINTER",
       "  ", ""},
      {"W ", "", "012087", "CASH MACHINE", 60.00, "2100", "DINNER", "  ", ""},
      {"D ", "00002", "020287", "JONES & CO", 400.00, "1100", "CONSULTING FEE", "  ", "A00123"},
      {"C ", "00105", "020587", "FOOD MART", 92.15, "2000", "", "  ", ""},
      {"S ", "", "020887", "BANK", 15.00, "7000", "SERVICE CHARGE", "  ", ""},
      {"C ", "00106", "021087", "CITY PROPERTIES", 650.00, "3000", "FEBRUARY RENT", "  ", "123   "},
      {"X ", "00107", "021187", "IRS", 300.00, "4100", "ESTIMATED TAX", "  ", ""},
      {"D ", "00003", "021287", "ACME CORP", 2500.00, "1000", "FEBRUARY PAY", "  ", "   123"},
      {"C ", "00108", "021387", "TRUCK DEALER", 800.00, "6100", "TRUCK DOWN PAYMENT", "  ", ""},
      {"C ", "00109", "021487", "food mart", 40.00, "2000", "", "  ", "   456"},
      {"  ", "00110", "021587", "SAVINGS", 200.00, "5000", "TRANSFER TO SAVINGS", "  ", "   123"},
      {"C ", "00111", "121586", "BIG BANK", 250.00, "5100", "LOAN PAYMENT", "  ", ""},
  };
  return b;
}

// Printer bytes as text: each line end shown as "|" and a new line, so that
// blank printer lines and trailing blanks stay visible.
inline std::string PrinterText(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // `compare` stops at the end of the bytes, so a lone return in last place is copied as it is.
    if (bytes.compare(i, 2, "\r\n") == 0) {
      out += "|\n";
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

inline std::string Golden(const std::string& name) {
  return ReadFile(std::string(CHECKBOOK_TESTDATA) + "/" + name);
}

// A whole screen or printout against testdata/<name>.
inline ::testing::AssertionResult MatchesGolden(const std::string& actual,
                                                const std::string& name) {
  std::string golden = Golden(name);
  if (actual == golden) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " differs; it was:\n" << actual;
}

// One whole run of REPORTS over a fake platform holding `book`; the keys end
// where the run should stop.
struct ReportsRun {
  // Held by pointer, so returning a ReportsRun moves the pointer while the platform stays at its
  // address.
  std::unique_ptr<FakePlatform> fake = std::make_unique<FakePlatform>();
  int status = -1;

  std::string Screen() const { return fake->console.ScreenText(); }
  // What was written during the whole run, where Screen() is what is left at its end. It is a
  // reference into the fake, so keep the run in a variable while using it.
  const std::string& Output() const { return fake->console.output(); }
  // A job that does not exist gives a text instead of an index past the end, and a failed
  // comparison then shows it.
  std::string Printed(size_t job = 0) const {
    const auto& jobs = fake->printer.jobs();
    return job < jobs.size() ? PrinterText(jobs[job]) : "(no print job)";
  }
  size_t Jobs() const { return fake->printer.jobs().size(); }
};

inline ReportsRun RunReports(const TestBook& book, std::string_view keys) {
  ReportsRun run;
  book.Install(run.fake->files);
  run.fake->console.Type(keys);
  run.status = reports::Run(run.fake->platform);
  return run;
}

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_BOOK_TESTING_H_
