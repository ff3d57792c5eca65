#include "checkbook/checkbook.h"

#include <cctype>

#include "allocate/allocate.h"
#include "book/startup.h"
#include "checkbook/demo_book.h"
#include "exchange/data_command.h"
#include "exchange/entry_command.h"
#include "foundation/console.h"
#include "foundation/detached_posix.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/programs.h"
#include "foundation/startup_settings.h"
#include "kelbrin/kelbrin.h"
#include "rebuild/rebuild.h"
#include "register/register.h"
#include "reports/html_command.h"
#include "reports/report_command.h"
#include "reports/reports.h"
#include "split/split.h"

namespace checkbook::checks {

namespace {

struct MenuItem {
  char key;
  ProgramId program;
  const char* line;
};

// Run compares the upper-cased key with these keys after testing for E, so an item keyed E could
// not be reached and a letter key must be a capital.
constexpr MenuItem kMenu[] = {
    {'1', ProgramId::kReports, "1. REPORTS"},
    {'2', ProgramId::kRebuild, "2. REBUILD INDICES, CHAINS AND BALANCES"},
    {'3', ProgramId::kSplit, "3. YEAR-END SPLIT"},
    {'4', ProgramId::kAllocate, "4. INITIALIZE THE CURRENT ACCOUNT"},
    {'5', ProgramId::kKelbrin, "5. CONFIGURATION (KELBRIN)"},
    {'6', ProgramId::kRegister, "6. CHECK REGISTER"},
};
constexpr char kExitLine[] = "E. EXIT TO THE SHELL";
constexpr int kFrameWidth = 59, kFrameColumn = 10;

// A plain screen for the moments before HELP.DAT can be read.
ScreenSetup PlainSetup() { return {"\x1b[2J", 8, {}}; }

// Writes today's date into HELP.DAT record 6 for the programs to read. A
// book on read-only media can still be used with the date it holds:
// `*notice` then says that the date was not written.
Status StampToday(Files& files, const std::string& today, std::string* notice) {
  Status s = UpdateHelpRecord<DriveRecord>(files, kDriveRecord,
                                           [&](DriveRecord* r) { r->set_current_date(today); });
  // Ok passes through here along with errors other than I/O; an I/O error alone becomes a notice
  // and an Ok result.
  if (!s.IsIOError()) return s;
  *notice = "Today's date was not written into HELP.DAT: " + s.message();
  return Status::Ok();
}

// Offers a new book where there is none. Returns false when the user
// declines or input ends, with `*status` set.
bool OfferNewBook(Platform& p, int* status) {
  Screen screen(p.console, PlainSetup());
  screen.out().Line("There is no book (HELP.DAT) in " + p.files.DriveDirectory(0) + ".");
  std::optional<std::string> answer = screen.LineEntry("Create a new book here (Y/N)");
  // End of input, an empty line and a first letter other than y or Y all decline; "yes" accepts.
  // The cast keeps toupper defined for bytes above 127.
  if (!answer || answer->empty() || std::toupper(static_cast<unsigned char>((*answer)[0])) != 'Y') {
    // Both cases get this line, but the exit status differs: 1 after a typed answer, 0 when input
    // ended.
    screen.out().Line("Nothing was created.");
    *status = answer ? 1 : 0;
    return false;
  }
  Status s = WriteFreshHelpFile(p.files, p.clock.Today());
  if (!s.ok()) {
    screen.out().Line(s.message());
    *status = 1;
    return false;
  }
  screen.out().Line("A new book was created in " + p.files.DriveDirectory(0) + ".");
  return true;
}

// Started directly, a program works with today's date as from the menu.
// Without a book, or with one it cannot read, the program says so itself.
void StampTodayIfBook(Platform& p, Screen& screen) {
  bool exists = false;
  std::string notice;
  // StampToday runs only on an existing file; its status is dropped, and just the I/O notice
  // reaches the screen.
  if (p.files.Exists(kHelpFileName, &exists).ok() && exists) {
    (void)StampToday(p.files, p.clock.Today(), &notice);
  }
  if (!notice.empty()) screen.out().Line(notice);
}

// A program started on an account the book does not have would only say so
// on its own screen; the shell gets the one line instead, and nothing starts.
Status CheckAccountNamed(Files& files, ProgramId program, const std::string& account) {
  if (account.empty()) return Status::Ok();
  StartupSettings settings;
  Status s = ReadStartupSettings(files, program, &settings, account);
  return s.IsInvalidArgument() ? Status::InvalidArgument(s.message() + " NOTHING WAS STARTED.")
                               : Status::Ok();
}

// The programs that `checkbook NAME` runs in this process, as their own
// mains would: started by exec, each would cost a second start of a process,
// about as much again as its own, for nothing. The menu, whose place a
// program takes, starts them by exec.
struct InProcess {
  ProgramId program;
  int (*run)(Platform&);
};
constexpr InProcess kInProcess[] = {
    {ProgramId::kKelbrin, kelbrin::Run}, {ProgramId::kAllocate, allocate::Run},
    {ProgramId::kRebuild, rebuild::Run}, {ProgramId::kReports, reports::Run},
    {ProgramId::kSplit, split::Run},     {ProgramId::kRegister, check_register::Run},
};

// Runs `program` on `account` of the book ("" the current one), as its main
// does with `--account`; a program not in the table is started.
int RunProgram(Platform& p, ProgramId program, const std::string& account, Screen& screen) {
  for (const InProcess& in : kInProcess) {
    if (in.program != program) continue;
    if (account.empty()) return in.run(p);
    GivenSettings given(p.settings, kAccountSetting, account);
    Platform on_account{p.files, p.console, p.printer, p.starter, p.clock, given};
    return in.run(on_account);
  }
  Status s = StartProgram(p.starter, program, account);
  if (s.ok()) return 0;
  screen.out().Line(s.message());
  return 1;
}

void ShowMenu(Screen& screen, const StartupSettings& settings) {
  screen.Heading();
  screen.out().Tab(22).Line("=> MAIN MENU <=").EndLine();
  std::string account = settings.current_account;
  // Seven blanks stand for no current account.
  screen.out().Line("Account: " + (account == "       " ? std::string("(none)") : account));
  screen.out().EndLine();
  std::vector<std::string> lines;
  for (const MenuItem& item : kMenu) lines.emplace_back(item.line);
  lines.emplace_back(kExitLine);
  screen.MenuFrame(kFrameWidth, kFrameColumn, lines);
}

}  // namespace

int Run(Platform& p) {
  bool exists = false;
  Status s = p.files.Exists(kHelpFileName, &exists);
  // When Exists itself fails, s skips both the offer and the stamping, and its message is shown
  // below.
  if (s.ok() && !exists) {
    int status = 0;
    if (!OfferNewBook(p, &status)) return status;
  }
  std::string notice;
  if (s.ok()) s = StampToday(p.files, p.clock.Today(), &notice);
  if (!s.ok()) {
    Screen screen(p.console, PlainSetup());
    screen.out().Line(s.message());
    return kProgramFailed;
  }
  std::unique_ptr<ProgramContext> run = BeginProgram(p, ProgramId::kChecks);
  if (!run) return kProgramFailed;
  Screen& screen = run->screen;
  for (;;) {
    ShowMenu(screen, run->settings);
    if (!notice.empty()) screen.out().Line(notice);
    std::optional<char> key = screen.ChoicePrompt();
    if (!key) return 0;
    char k = static_cast<char>(std::toupper(static_cast<unsigned char>(*key)));
    if (k == 'E') {
      screen.out().Control(kNormal);
      screen.Clear();
      return 0;
    }
    // The notice has been shown once; a failed start below may set a new one, and a key with no
    // item simply redraws the menu.
    notice.clear();
    for (const MenuItem& item : kMenu) {
      if (item.key != k) continue;
      screen.out().Control(kNormal);
      Status started = StartProgram(p.starter, item.program);
      if (started.ok()) return 0;
      notice = started.message();
    }
  }
}

int RunInProcess(Platform& p, const Command& command, Output& out, std::string* err) {
  if (!command.account.empty()) {
    // The account goes with the platform: every command opens its account
    // through the one start-up, which takes it from there.
    GivenSettings given(p.settings, kAccountSetting, command.account);
    Platform on_account{p.files, p.console, p.printer, p.starter, p.clock, given};
    Command on_it = command;
    on_it.account.clear();
    return RunInProcess(on_account, on_it, out, err);
  }
  switch (command.kind) {
    case Command::Kind::kEntry: {
      std::string said;
      const int status = exchange::EntryCommand(p, command.words, &said, err);
      out.Write(said);
      // What changed stays changed; only what the command says is lost.
      if (Status s = out.Flush(); !s.ok()) {
        *err += "checkbook " + command.words.front() +
                ": NOTE THE CHANGE IS MADE, BUT WHAT IT SAYS IS NOT WHOLE: " + s.message() + ".\n";
      }
      return status;
    }
    case Command::Kind::kData:
      return exchange::DataCommand(p, exchange::PosixInputs(), command.words, out, err);
    case Command::Kind::kReport:
      if (command.words.size() >= 2 && command.words[1] == "html") {
        return reports::HtmlReportCommand(p, command.words, StartDetached, out, err);
      }
      return reports::ReportCommand(p, command.words, out, err);
    case Command::Kind::kReconcile: {
      Screen screen(p.console, {"", 8, {}});
      StampTodayIfBook(p, screen);
      return check_register::RunReconcile(p);
    }
    default:
      return RunCommand(p, command);
  }
}

int RunInProcess(Platform& p, const Command& command, std::string* out, std::string* err) {
  StringOutput text(out);
  return RunInProcess(p, command, text, err);
}

int RunCommand(Platform& p, const Command& command) {
  Screen screen(p.console, {"", 8, {}});
  switch (command.kind) {
    case Command::Kind::kMenu:
      return Run(p);
    case Command::Kind::kNew:
    case Command::Kind::kDemo: {
      Status s = command.kind == Command::Kind::kNew ? WriteFreshHelpFile(p.files, p.clock.Today())
                                                     : WriteDemoBook(p);
      screen.out().Line(s.ok() ? "A new book was created in " + p.files.DriveDirectory(0) + "."
                               : s.message());
      return s.ok() ? 0 : 1;
    }
    case Command::Kind::kStart: {
      std::optional<ProgramId> program = FindProgram(command.program);
      if (program) StampTodayIfBook(p, screen);
      Status s = program ? CheckAccountNamed(p.files, *program, command.account)
                         : Status::InvalidArgument("There is no program " + command.program + ".");
      if (s.ok()) return RunProgram(p, *program, command.account, screen);
      screen.out().Line(s.message());
      return 1;
    }
    case Command::Kind::kReconcile:
    case Command::Kind::kEntry:
    case Command::Kind::kData:
    case Command::Kind::kReport: {
      std::string out, err;
      int status = RunInProcess(p, command, &out, &err);
      p.console.Write(out + err);
      return status;
    }
    case Command::Kind::kText:
      break;
  }
  screen.out().Text(command.text);
  return command.exit_status;
}

}  // namespace checkbook::checks
