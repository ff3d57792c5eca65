// `--account NAME` on every command that works on one account: the account
// named is read or changed, the current account's files stay byte for byte,
// and HELP.DAT changes in nothing but what the command itself writes (the
// named account's EOF records); its current account stays.
#include <gtest/gtest.h>

#include <functional>

#include "book/store_testing.h"
#include "checkbook/checkbook.h"
#include "foundation/help_image_testing.h"

namespace checkbook::checks {
namespace {

// WorkBook's EOF records, the first two free after HOME's (WriteBeside).
constexpr int kWorkCheckEof = TestBook::kLedgerEof + 1, kWorkLedgerEof = TestBook::kLedgerEof + 2;

// The bank download of the data commands' tests.
std::string BankOfx() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../exchange/testdata/bank.ofx";
}

class AccountOptionTest : public testing::Test {
 public:
  AccountOptionTest() { Fresh(); }
  // The book anew, with the files the imports read.
  void Fresh() {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteThreeAccountBook(fake_->platform);
    fake_->files.SetOutside(
        "work.csv",
        "kind,number,date,payee,amount,ledger,description,reconciled,account\r\n"
        "D,,070187,GIFT,10.00,9000,,N,\r\n");
    fake_->files.SetOutside("ledger.csv", "code,name,class\r\n9100,TIPS,DP\r\n");
    fake_->files.SetOutside("groups.csv", "code,title\r\nOF,OFFICE\r\n");
    fake_->files.SetOutside("bank.csv",
                            "Date,Check No.,Description,Withdrawal,Deposit,Balance\n"
                            "07/01/1987,,WORK LUNCH,12.00,,0\n");
    fake_->files.SetOutside("bank.csv.rules",
                            "skip 1\nfields date, number, payee, out, in, _\n"
                            "date-format MM/DD/YYYY\nledger 2000\n");
  }
  // The command line run as `checkbook` runs it; what it said, on standard
  // output and error or on the screen.
  int Run(const std::vector<std::string>& args, std::string* said) {
    const Command command = ParseCommandLine(args);
    if (command.kind == Command::Kind::kStart) {
      const int status = RunCommand(fake_->platform, command);
      *said = fake_->console.ScreenText();
      return status;
    }
    std::string out, err;
    const int status = RunInProcess(fake_->platform, command, &out, &err);
    *said = out + err + fake_->console.ScreenText();
    return status;
  }
  // The files whose name has `part` ("HOME", "WORK").
  FileSnapshot FilesOf(const std::string& part) const {
    FileSnapshot of;
    for (const auto& [path, bytes] : Snapshot(fake_->files)) {
      if (path.find(part) != std::string::npos) of[path] = bytes;
    }
    return of;
  }
  std::string Help() const { return HelpImage::Of(fake_->files).bytes(); }

  std::unique_ptr<FakePlatform> fake_;
};

TEST_F(AccountOptionTest, EveryCommandWorksOnTheAccountNamed) {
  const std::vector<std::string> on_work = {"--account", "WORK"};
  struct Case {
    std::vector<std::string> args;  // --account WORK follows
    bool changes_work;
    const char* said;  // in what it said
    std::function<void(AccountOptionTest&)> before = nullptr;
  };
  const Case cases[] = {
      {{"add", "D", "--payee", "BONUS", "--amount", "50", "--ledger", "9000"}, true, "5\n"},
      {{"change", "4", "--payee", "CORNER SHOP"}, true, "CORNER SHOP"},
      {{"void", "4"}, true, "IS VOID"},
      {{"delete", "4"}, true, "RECORD 4"},
      {{"undo"},
       true,
       "TAKEN BACK",
       [](AccountOptionTest& t) {
         std::string said;
         ASSERT_EQ(t.Run({"void", "4", "--account", "WORK"}, &said), 0) << said;
       }},
      {{"import", "checks", "work.csv"}, true, ""},
      {{"import", "ledger", "ledger.csv"}, true, ""},
      {{"import", "groups", "groups.csv"}, true, ""},
      {{"import", "ofx", BankOfx(), "--ledger", "9000"}, true, "ADD"},
      {{"import", "csv", "bank.csv"}, true, "WORK LUNCH"},
      {{"export", "checks"}, false, "TRAVEL REFUND"},
      {{"export", "ledger"}, false, "REFUNDS"},
      {{"export", "groups"}, false, "code,title"},
      {{"export", "journal"}, false, "Assets:Checking:WORK"},
      {{"show"}, false, "ACCOUNT WORK\n  check file"},
      {{"print-checks", "--confirm"},
       true,
       "CHECK 3001 WAS PRINTED ON THE PRINTER AND RECORDED AS PRINTED.",
       [](AccountOptionTest& t) {
         HelpImage help = HelpImage::Of(t.fake_->files);
         help.Edit<CheckFormatRecord>(kCheckFormatRecord, [](CheckFormatRecord* f) {
           f->set_item(1, {1, 70, 1});
           f->set_check_length(1);
         });
         help.WriteTo(t.fake_->files);
       }},
      {{"verify"}, false, "NO INCONSISTENCY FOUND."},
      {{"reconcile"}, false, "ACCOUNT WORK"},
      // The programs run here, ending at once with their input.
      {{"register"}, false, "ACCOUNT WORK"},
      {{"reports"}, false, "LIST SUMMARY OF ACCOUNTS"},
      {{"rebuild"}, false, "COMPLETE REBUILD"},
      {{"split"}, false, "FIRST SPLIT FOR THE YEAR"},
      {{"allocate"}, false, "This Account is already initialized."},
  };
  for (const Case& c : cases) {
    Fresh();
    const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    if (c.before) c.before(*this);
    const FileSnapshot home = FilesOf("HOME"), work = FilesOf("WORK");
    const std::string help = Help();
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, on_work.begin(), on_work.end());  // anywhere after the word
    std::string said;
    EXPECT_EQ(Run(args, &said), 0) << what << "\n" << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << what << "\n" << said;
    EXPECT_EQ(FilesOf("HOME"), home) << what;
    EXPECT_EQ(FilesOf("WORK") != work, c.changes_work) << what;
    // HELP.DAT: at most WORK's end-of-file pointers, as the catalogue keeps them.
    std::string want = Help();
    for (int n : {kWorkCheckEof, kWorkLedgerEof}) {
      PatchHelp(&want, n, 0, HelpImage(help).Record(n));
    }
    EXPECT_TRUE(SameHelp(help, want)) << what;
    EXPECT_TRUE(fake_->starter.started().empty()) << what << ": nothing else was started";
  }
}

// The refusals: one line, naming the accounts the book has, or saying what
// initializes the account; nothing changed, nothing started.
TEST_F(AccountOptionTest, AnAccountItCannotWorkOnIsRefused) {
  const char* kNoSuch = "THE BOOK HAS NO ACCOUNT CAR; ITS ACCOUNTS ARE HOME, WORK AND SAVINGS.";
  const char* kNotInitialized =
      "THE ACCOUNT SAVINGS IS NOT INITIALIZED: ALLOCATE (checkbook allocate --account SAVINGS) "
      "INITIALIZES IT.";
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"add", "D", "--payee", "X", "--amount", "1", "--ledger", "9000", "--account", "car"},
       kNoSuch},
      {{"export", "journal", "--account", "CAR"}, kNoSuch},
      {{"show", "--account", "CAR"}, kNoSuch},
      {{"verify", "--account", "CAR"}, kNoSuch},
      {{"register", "--account", "CAR"}, kNoSuch},
      {{"add", "D", "--payee", "X", "--amount", "1", "--ledger", "9000", "--account", "SAVINGS"},
       kNotInitialized},
      {{"verify", "--account", "savings"}, kNotInitialized},
      {{"import", "checks", "work.csv", "--account", "SAVINGS"}, kNotInitialized},
  };
  for (const auto& c : cases) {
    Fresh();
    const FileSnapshot before = Snapshot(fake_->files);
    std::string said;
    EXPECT_EQ(Run(c.args, &said), 1) << c.args[0];
    EXPECT_NE(said.find(c.said), std::string::npos) << c.args[0] << "\n" << said;
    EXPECT_EQ(Snapshot(fake_->files), before) << c.args[0];
    EXPECT_TRUE(fake_->starter.started().empty()) << c.args[0];
  }
  for (const std::vector<std::string>& misuse : {std::vector<std::string>{"add", "--account"},
                                                 {"show", "--account", "WORK", "--account", "HOME"},
                                                 {"kelbrin", "--account", "WORK"},
                                                 {"accounts", "--account", "WORK"}}) {
    const Command c = ParseCommandLine(misuse);
    EXPECT_TRUE(c.kind == Command::Kind::kText
                    ? c.exit_status == 2
                    : c.kind == Command::Kind::kData && c.account.empty())
        << misuse[0];
  }
}

// A program started on another account runs on it: REGISTER opens on WORK's
// register, and ALLOCATE initializes SAVINGS, setting its flag in the list
// and leaving record 3 (HOME, initialized) as it is.
TEST_F(AccountOptionTest, TheProgramsStartedWorkOnTheAccountNamed) {
  std::string said;
  EXPECT_EQ(Run({"register", "--account", "work"}, &said), 0);
  EXPECT_NE(said.find("ACCOUNT WORK  07/04/87"), std::string::npos) << said;

  const std::string help = Help();
  fake_->console.Type("\r\r\r\r\r\r");  // drives A, no errors, go on, continue
  EXPECT_EQ(Run({"allocate", "--account", "SAVINGS"}, &said), 0) << said;
  EXPECT_TRUE(fake_->files.Has("CSAVINGS.TXT"));
  std::string want = help;
  PatchHelp(&want, kAccountListRecord, 3 * 8 - 1, "1");
  EXPECT_TRUE(SameHelp(want, Help()));
}

}  // namespace
}  // namespace checkbook::checks
