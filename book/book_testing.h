// The one test book of the suite: a HELP.DAT with the current account and
// the catalogue records of its check and ledger files, and the account's
// files, all written through the real record types and record I/O. A rebuilt
// book is finished by REBUILD's own complete rebuild, so every test reads the
// chains, totals, indices and balances that REBUILD makes. Tests of every
// folder and the benchmark build their books here.
#ifndef CHECKBOOK_BOOK_BOOK_TESTING_H_
#define CHECKBOOK_BOOK_BOOK_TESTING_H_

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/fake_platform.h"
#include "foundation/help_file.h"
#include "foundation/ledger_file.h"
#include "foundation/status.h"

namespace checkbook {

// An amount of a test book: a double, stored exactly (the low three bits of
// its mantissa zero), or an exact amount such as a typed one.
struct TestAmount {
  TestAmount(double v);                      // NOLINT(runtime/explicit)
  TestAmount(const Amount& a) : value(a) {}  // NOLINT(runtime/explicit)
  Amount value;
};

// One check-file entry; every text is cut or blank-filled to its field.
struct TestEntry {
  std::string kind = "C ";  // both bytes
  std::string number = "", date = "", payee = "";
  TestAmount amount = 0.0;
  std::string ledger = "", description = "", mark = "  ", account = "";
  int link = 0;  // the chain link as written; a rebuilt book sets its own

  CheckEntry Record() const;
};

// One ledger record.
struct TestAccount {
  std::string code = "", name = "", class_code = "EX";
  int pointer = 0;            // as written; a rebuilt book sets its own
  TestAmount total = 0.0;     // likewise
  std::string reserved = "";  // bytes 36-45, blank-filled

  LedgerRecord Record() const;
};

struct TestGroup {
  std::string code = "", title = "";
};

// A check-file header with recognisable reserved bytes (so a test sees them
// kept), dates 010180, balances 12.50 and -3.
std::string RecognisableHeader();

class TestBook {
 public:
  // The first two EOF records of a fresh book's first range hold the check
  // file's and the ledger file's.
  static constexpr int kCheckEof = kFirstRange.first, kLedgerEof = kFirstRange.first + 1;

  // HELP.DAT: a fresh book dated current_date, then these.
  std::string current_date = "070487";
  std::string current_account = "HOME";  // all blanks: no current account
  char toggle = '1';
  std::string drives = "AAA";  // checkbook, index, old checks
  int slot = 0;                // the account's slot in the account list; 0: none
  char slot_flag = '1';
  std::array<std::string, 4> credit, depreciation;  // record 5 as stored; "" leaves it blank
  bool catalogued = true;                           // the two EOF records taken for the account
  int free_pointer = 0;
  std::string eof_date = "000000";
  // The end-of-file pointers; none: as many records as the files hold.
  std::optional<int> check_eof, ledger_eof;

  // The account's files.
  std::optional<std::string> header;  // check-file record 1; none: a fresh one
  std::vector<TestEntry> entries;     // records 2 on
  std::vector<TestAccount> accounts;  // ledger records 1 on
  bool with_groups = true;            // the ledger group file, with `groups`
  std::vector<TestGroup> groups;
  // True: indices, chains, totals and balances as REBUILD's complete rebuild
  // leaves them. False: everything as given, the indices as ALLOCATE makes them.
  bool rebuilt = true;

  AccountBook Book() const;
  // The HELP.DAT image.
  std::string Help() const;
  // HELP.DAT, then the account's files.
  Status Write(Files& files) const;
  // This book's account added to the book that `files` hold already, as
  // KELBRIN and ALLOCATE would add it: `current_account` in slot `slot` with
  // `slot_flag`, its check and ledger files in the first two free EOF
  // records of the first range, and, unless the flag is "0", its files
  // (rebuilt as `rebuilt` says) on `drives`, which must be the book's.
  // HELP.DAT's current account, toggle, drives and date stay as they are.
  Status WriteBeside(Files& files) const;
  Status WriteHelp(Files& files) const;
  // Every file of the book by its name on the default drive ("LHOME.TXT").
  std::map<std::string, std::string> Files() const;
  // The book's files put into fake files as they are (on the drives the fake
  // maps), without the history of their making; a failure fails the test.
  void Install(FakeFiles& files) const;

 private:
  std::string Help(int check_eof, int ledger_eof) const;
  // `beside`: the account is not HELP.DAT's current one (WriteBeside).
  Status WriteAccountFiles(checkbook::Files& files, bool beside = false) const;
};

// A book on the in-memory platform for tests that set its files record by
// record: HELP.DAT comes from a TestBook, the account's files from the setters.
class FakeBook {
 public:
  explicit FakeBook(TestBook book);

  const TestBook& book() const { return book_; }
  std::string HelpRecord(int n) const;
  void SetHelpRecord(int n, const std::string& bytes);
  void SetEof(int record, int pointer);
  int Eof(int record) const;

  // The check file: `header`, then `entries` as given; its pointer at the last.
  void SetCheckFile(const std::vector<TestEntry>& entries,
                    const std::string& header = RecognisableHeader());
  // The ledger file: the records as given; its pointer at the last.
  void SetLedgerFile(const std::vector<std::string>& records);

  std::string Contents(const std::string& name) const { return fake.files.Contents(name); }
  std::string Screen() const { return fake.console.ScreenText(); }
  // Every screen the output showed, one after the other.
  std::string AllScreens() const;

  FakePlatform fake;

 private:
  TestBook book_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_BOOK_TESTING_H_
