// For the tests of REBUILD's operations and menu: REBUILD's test book (the
// account HOME current and initialized, its EOF records in HELP records 22
// and 23, the account's files set record by record), the short form of the
// entries those tests write, and sessions to run one operation without the
// menu, with REBUILD's screen or quietly.
#ifndef CHECKBOOK_BOOK_REBUILD_TESTING_H_
#define CHECKBOOK_BOOK_REBUILD_TESTING_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "book/book_testing.h"
#include "book/rebuild/session.h"
#include "book/startup.h"
#include "foundation/catalogue.h"
#include "foundation/golden_testing.h"
#include "foundation/help_records.h"
#include "foundation/startup_settings.h"

namespace checkbook::rebuild {

constexpr char kToday[] = "070487";  // HELP.DAT's current date in every test book
constexpr int kCheckEofRecord = TestBook::kCheckEof, kLedgerEofRecord = TestBook::kLedgerEof;

// One check-file entry in the short form; the fields REBUILD does not read
// get fixed fillers.
struct Entry {
  std::string kind;  // both bytes, "C "
  std::string number;
  std::string date;
  TestAmount amount = 0.0;
  std::string ledger;
  std::string mark = "  ";
  int link = 0;

  operator TestEntry() const {  // NOLINT(runtime/explicit)
    return {kind, number, date, "PAYEE " + number, amount, ledger, "MEMO", mark, "A-1", link};
  }
};

inline std::string EntryRecord(const Entry& e) { return TestEntry(e).Record().bytes(); }

inline std::string Entries(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) out += EntryRecord(e);
  return out;
}

// A ledger record with recognisable reserved bytes.
inline std::string LedgerBytes(const std::string& code, const std::string& name,
                               const std::string& class_code = "EX", int pointer = 0,
                               TestAmount total = 0.0) {
  return TestAccount{code, name, class_code, pointer, total, "rsv-bytes!"}.Record().bytes();
}

// REBUILD's test book: only HELP.DAT until a test sets the files.
class RebuildBook : public FakeBook {
 public:
  RebuildBook() : FakeBook(Spec()) {}
  void SetCheckFile(const std::vector<Entry>& entries) {
    FakeBook::SetCheckFile(std::vector<TestEntry>(entries.begin(), entries.end()));
  }
  using FakeBook::SetLedgerFile;

 private:
  static TestBook Spec() {
    TestBook b;
    b.current_date = kToday;
    b.free_pointer = 7;
    return b;
  }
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
