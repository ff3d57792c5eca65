// For the tests only: a book on a FakePlatform with the account HOME current
// (its EOF records in HELP records 22 and 23), builders for check-file entries
// and ledger records, and a session to run one operation without the menu.
#ifndef CHECKBOOK_BOOK_REBUILD_TESTING_H_
#define CHECKBOOK_BOOK_REBUILD_TESTING_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "book/rebuild_session.h"
#include "book/startup.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/console.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/help_file.h"
#include "foundation/ledger_file.h"
#include "foundation/screen_grid.h"

namespace checkbook::rebuild {

inline std::string Golden(const std::string& name) {
  return ReadFile(std::string(CHECKBOOK_TESTDATA) + "/" + name);
}

// Compares a screen with its golden file. With CHECKBOOK_UPDATE_GOLDEN=1 in
// the environment it writes the file instead, for a reviewer to read.
inline void ExpectScreen(const std::string& screen, const std::string& golden) {
  const char* update = std::getenv("CHECKBOOK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(std::string(CHECKBOOK_TESTDATA) + "/" + golden, std::ios::binary) << screen;
    return;
  }
  EXPECT_EQ(screen, Golden(golden)) << golden;
}

constexpr char kToday[] = "070487";  // HELP.DAT's current date in every test book
constexpr int kCheckEofRecord = 22, kLedgerEofRecord = 23;

// Every screen the output showed, one after the other: the output is cut at
// each clear-screen code and each piece rendered on a screen of its own.
inline std::string Screens(const std::string& output) {
  const std::string clear = "\x1b[2J";
  std::string text;
  size_t from = 0;
  for (int n = 1;; ++n) {
    size_t at = output.find(clear, from);
    ScreenGrid grid;
    grid.Feed(output.substr(from, at == std::string::npos ? std::string::npos : at - from));
    text += "----- screen " + std::to_string(n) + " -----\n" + grid.Text();
    if (at == std::string::npos) return text;
    from = at + clear.size();
  }
}

// One check-file entry; the fields REBUILD does not read get fixed fillers.
struct Entry {
  std::string kind;  // both bytes, "C "
  std::string number;
  std::string date;
  double amount = 0;
  std::string ledger;
  std::string mark = "  ";
  int link = 0;
};

inline std::string EntryRecord(const Entry& e) {
  CheckEntry c;
  c.set_kind(e.kind);
  c.set_check_number(e.number);
  c.set_date(e.date);
  c.set_payee("PAYEE " + e.number);
  EXPECT_TRUE(c.set_amount(e.amount).ok());
  c.set_ledger_account(e.ledger);
  c.set_description("MEMO");
  c.set_reconcile_mark(e.mark);
  c.set_chain_link(e.link);
  c.set_account("A-1");
  return c.bytes();
}

inline std::string Entries(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) out += EntryRecord(e);
  return out;
}

// A header with recognisable reserved bytes, so a test sees them kept.
inline std::string HeaderRecord() {
  std::string h(kCheckRecordLength, ' ');
  for (size_t i = 14; i < 23; ++i) h[i] = static_cast<char>('a' + i - 14);
  for (size_t i = 37; i < 85; ++i) h[i] = static_cast<char>('A' + (i - 37) % 26);
  CheckHeader header(h);
  header.set_balance_date("010180");
  header.set_reconcile_date("010180");
  EXPECT_TRUE(header.set_balance(12.5).ok());
  EXPECT_TRUE(header.set_reconcile_balance(-3).ok());
  return header.bytes();
}

inline std::string LedgerBytes(const std::string& code, const std::string& name,
                               const std::string& class_code = "EX", int pointer = 0,
                               double total = 0) {
  LedgerRecord r;
  r.set_code(code);
  r.set_name(name);
  r.set_ledger_pointer(pointer);
  r.set_class_code(class_code);
  EXPECT_TRUE(r.set_total(total).ok());
  std::string bytes = r.bytes();
  bytes.replace(LedgerRecord::kReservedOffset, LedgerRecord::kReservedWidth, "rsv-bytes!");
  return bytes;
}

class TestBook {
 public:
  TestBook() {
    EXPECT_TRUE(WriteFreshHelpFile(fake.files, kToday).ok());
    std::string help = fake.files.Contents("HELP.DAT");
    AccountRecord r3(Record(help, kAccountRecord));
    r3.set_current_account("HOME   ");
    r3.set_toggle('1');
    Put(&help, kAccountRecord, r3.bytes());
    for (auto [n, name] : {std::pair{kCheckEofRecord, "CHOME"}, {kLedgerEofRecord, "LHOME"}}) {
      EofRecord eof(Record(help, n));
      TakeEofRecord(&eof, name);
      eof.set_free_pointer(7);
      Put(&help, n, eof.bytes());
    }
    fake.files.SetContents("HELP.DAT", help);
  }

  static std::string Record(const std::string& help, int n) {
    return help.substr(static_cast<size_t>(n - 1) * kHelpRecordLength, kHelpRecordLength);
  }
  static void Put(std::string* help, int n, const std::string& bytes) {
    help->replace(static_cast<size_t>(n - 1) * kHelpRecordLength, kHelpRecordLength, bytes);
  }
  std::string HelpRecord(int n) const { return Record(fake.files.Contents("HELP.DAT"), n); }
  void SetHelpRecord(int n, const std::string& bytes) {
    std::string help = fake.files.Contents("HELP.DAT");
    Put(&help, n, bytes);
    fake.files.SetContents("HELP.DAT", help);
  }
  void SetEof(int record, int pointer) {
    EofRecord eof(HelpRecord(record));
    eof.set_eof_pointer(pointer);
    SetHelpRecord(record, eof.bytes());
  }
  int Eof(int record) const { return EofRecord(HelpRecord(record)).eof_pointer(); }

  // The check file with HeaderRecord() and `entries`, its pointer at the last.
  void SetCheckFile(const std::vector<Entry>& entries) {
    fake.files.SetContents("CHOME.TXT", HeaderRecord() + Entries(entries));
    SetEof(kCheckEofRecord, static_cast<int>(entries.size()) + 1);
  }
  void SetLedgerFile(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    fake.files.SetContents("LHOME.TXT", bytes);
    SetEof(kLedgerEofRecord, static_cast<int>(records.size()));
  }

  std::string Contents(const std::string& name) const { return fake.files.Contents(name); }
  std::string Screen() const { return fake.console.ScreenText(); }
  std::string AllScreens() const { return Screens(fake.console.output()); }

  FakePlatform fake;
};

// One operation run without the menu, as the menu would run it.
class SessionFor {
 public:
  explicit SessionFor(Platform& p) : run_(BeginProgram(p, ProgramId::kRebuild)) {
    if (!run_) std::abort();  // every test book has a HELP.DAT
    session_ = std::make_unique<Session>(run_->files(), run_->catalogue, run_->book,
                                         run_->settings.current_date, &run_->screen);
  }
  Session& operator*() { return *session_; }
  Session* operator->() { return session_.get(); }

 private:
  std::unique_ptr<ProgramContext> run_;
  std::unique_ptr<Session> session_;
};

// A session without a screen over the book's own start-up settings, as a
// program that rebuilds a book it has written makes one.
struct QuietSession {
  explicit QuietSession(checkbook::Files& files)
      : settings(Settings(files)),
        book(AccountBook::From(settings)),
        catalogue(files, settings.current_date),
        session(files, catalogue, book, settings.current_date, nullptr) {}
  static StartupSettings Settings(checkbook::Files& files) {
    StartupSettings s;
    EXPECT_TRUE(ReadStartupSettings(files, ProgramId::kRebuild, &s).ok());
    return s;
  }
  StartupSettings settings;
  AccountBook book;
  Catalogue catalogue;
  Session session;
};

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_TESTING_H_
