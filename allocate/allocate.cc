/*
 * Takes the current account through a keyboard dialogue that ends with its files created and its
 * flags set. Control runs through Allocation::Run, which checks the account, asks for drives, asks
 * for confirmation and then writes, with the platform, screen and settings shared through one
 * ProgramContext. The writes form three separate changes in a fixed order: drive letters, account
 * files, then the initialized marks. A stop between two of them keeps what was already committed,
 * and the marks come last so that they never stand for files that were not made. A step that can
 * run out of keys reports it by an empty optional or Flow::kInputEnded, and Run turns that into a
 * quiet exit.
 */
#include "allocate/allocate.h"

#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include "book/startup.h"
#include "foundation/account_list.h"
#include "foundation/check_file.h"
#include "foundation/flow.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook::allocate {

namespace {

constexpr int kRefused = kProgramFailed;
// Running out of keys is an ordinary end, so it shares its status with a completed run; the exit
// status alone does not tell the two apart.
constexpr int kInputEnded = 0;

// The three drive answers, each a letter as typed (no colon).

constexpr const char* kDrivePrompts[3] = {
    "ENTER FIRST (CHECKBOOK) DRIVESPEC",
    "ENTER SECOND (INDEX) DRIVESPEC",
    "ENTER THIRD (OLD CHECKS) DRIVESPEC",
};

constexpr char kBadDrive[] =
    "A DRIVESPEC IS ONE LETTER A TO Z (A COLON MAY FOLLOW). ENTER THEM AGAIN.";

// One run of the program. It holds references into the ProgramContext, which must outlive it.
class Allocation {
 public:
  explicit Allocation(ProgramContext& run)
      : run_(run), p_(run.platform), screen_(run.screen), settings_(run.settings) {}
  int Run();

 private:
  // The warning for an account already initialized: Enter goes on, any
  // other key stops.
  Flow Warned();
  // Empty means that input ended. Unacceptable answers never leave this method, because it asks
  // again until all three are good.
  std::optional<AccountBook::Drives> AskDrives();
  Status RecordDrives(const AccountBook::Drives& drives);
  // `body` as one change of the book: in whole, or taken back.
  Status InChange(std::string_view what, const std::function<Status()>& body);
  // Three outcomes: empty when input ended, true to go on, false when the user refused.
  std::optional<bool> LastConfirmation();
  Status WriteIndexFiles(const AccountBook& book);
  Status WriteCheckFile(const AccountBook& book);
  Status WriteGroupFile(const AccountBook& book);
  // `slot_found` is kept apart from the status because a missing slot is not an error. It has
  // meaning only when the status is ok.
  Status MarkInitialized(bool* slot_found);
  int Fail(const Status& s, const std::string& what_stays);
  std::string SupportLine();

  ProgramContext& run_;
  Platform& p_;
  Screen& screen_;
  const StartupSettings& settings_;
};

// A drive answer as the suite takes it: empty is "A"; a letter, optionally
// with a colon, is that letter as typed. Anything else is refused.
std::optional<std::string> DriveLetter(const std::string& answer) {
  if (answer.empty()) return "A";
  // The cast keeps a byte such as 0xC4 from reaching isalpha as a negative number, which is
  // undefined. The test against 128 refuses letters that a locale might add beyond ASCII.
  bool letter = std::isalpha(static_cast<unsigned char>(answer[0])) &&
                static_cast<unsigned char>(answer[0]) < 128;
  // "b:" passes and gives "b"; "BC" fails because its second character is not a colon, and ":"
  // fails because it has no letter.
  if (!letter || answer.size() > 2 || (answer.size() == 2 && answer[1] != ':')) return std::nullopt;
  return answer.substr(0, 1);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int Allocation::Run() {
  if (NoCurrentAccount(settings_.current_account)) {
    screen_.Clear();
    screen_.out().Line("There is no CURRENT account. You must run KELBRIN to set one up.");
    return kRefused;
  }
  // Any toggle but '0' counts as initialized, a blank or a stray letter included, so a doubtful
  // record leads to the warning and not to a silent overwrite.
  if (settings_.toggle != '0') {
    const Flow warned = Warned();
    if (warned == Flow::kInputEnded) return kInputEnded;
    if (warned == Flow::kStop) return kRefused;
  }

  screen_.Heading();
  screen_.out().Tab(4).Line("=> INITIALIZATION/ALLOCATION PROGRAM <=");
  screen_.out().EndLine().EndLine();
  screen_.out().Line("Account: " + settings_.current_account);
  std::optional<AccountBook::Drives> drives = AskDrives();
  if (!drives) return kInputEnded;
  // Each group of writes is one change of the book, under its lock; the
  // questions between them wait for keys without it.
  Status s = InChange("DRIVES RECORDED", [&] { return RecordDrives(*drives); });
  // The message holds because a failed change is taken back, and no earlier write has been made.
  if (!s.ok()) return Fail(s, "Nothing was changed.");

  std::optional<bool> go = LastConfirmation();
  if (!go) return kInputEnded;
  // The drive letters are already committed here, so a refusal keeps them while no account file
  // has been touched.
  if (!*go) {
    screen_.Clear();
    screen_.out().Line(SupportLine());
    return kRefused;
  }

  screen_.Clear();
  screen_.out().Line("INITIALIZING INDEX FILES");
  // The answers are applied explicitly because run_ was set up before they were given.
  const AccountBook book = run_.book.OnDrives(*drives);
  // A failure in any of the three steps ends the body early, and the whole group is undone,
  // including index files already reported on the screen.
  s = InChange("ACCOUNT FILES MADE", [&] {
    CHECKBOOK_RETURN_IF_ERROR(WriteIndexFiles(book));
    CHECKBOOK_RETURN_IF_ERROR(WriteCheckFile(book));
    return WriteGroupFile(book);
  });
  if (!s.ok()) return Fail(s, "Nothing was changed; the account is not marked initialized.");
  screen_.out().Line("INITIALIZATION OF FILES COMPLETED");
  screen_.out().Text("ENTER TO CONTINUE");
  // If input ends here the files stay written but the account is not marked.
  if (!screen_.WaitKey()) return kInputEnded;

  bool slot_found = false;
  s = InChange("ACCOUNT MARKED INITIALIZED", [&] { return MarkInitialized(&slot_found); });
  if (!s.ok()) return Fail(s, "The account's files are written; run ALLOCATE again to mark it.");
  // The toggle may be set although the list has no slot, so the user is told and the run still
  // goes back to CHECKS.
  if (!slot_found) {
    screen_.out().EndLine();
    screen_.out().Line("The account list has no slot for " + settings_.account +
                       "; use KELBRIN to add the account to it.");
    if (!screen_.WaitKey()) return kInputEnded;
  }
  return screen_.ReturnToChecks(p_.starter, /*normal_first=*/false);
}

Flow Allocation::Warned() {
  screen_.Clear();
  screen_.out().Line("This Account is already initialized. Unless you are forcing it");
  screen_.out().Line("to reinitialize for some good reason, you should abort and call for help.");
  screen_.out().EndLine();
  screen_.out().Line("Enter any letter before <ENTER> to abort");
  screen_.out().EndLine();
  screen_.out().Text("<ENTER> to continue");
  std::optional<char> key = screen_.WaitKey();
  if (!key) return Flow::kInputEnded;
  // Escape, a blank or any other key but Enter stops the run.
  return *key == kEnter ? Flow::kGoOn : Flow::kStop;
}

std::optional<AccountBook::Drives> Allocation::AskDrives() {
  for (;;) {
    screen_.out().EndLine();
    AccountBook::Drives answers;
    for (int i = 0; i < 3; ++i) {
      std::optional<std::string> a = screen_.LineEntry(kDrivePrompts[i]);
      if (!a) return std::nullopt;
      answers[i] = *a;
    }
    // Checked letters are kept apart from the raw answers, so a set with one bad answer is dropped
    // whole: "BC" followed by two good letters asks for all three again.
    AccountBook::Drives letters;
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
      std::optional<std::string> d = DriveLetter(answers[i]);
      if (d) letters[i] = *d;
      valid = valid && d.has_value();
    }
    if (!valid) {
      screen_.out().Line(kBadDrive);
      continue;
    }
    screen_.out().EndLine();
    std::optional<std::string> errors = screen_.LineEntry("ANY ERRORS");
    if (!errors) return std::nullopt;
    // Exactly "Y" asks again; "y", "YES" and an empty answer accept the letters.
    if (*errors != "Y") return letters;
  }
}

// Returning before Commit, when the body fails, is what leaves the change to be taken back. If the
// change cannot begin, the body is not run at all.
Status Allocation::InChange(std::string_view what, const std::function<Status()>& body) {
  Change change(run_.files(), what);
  CHECKBOOK_RETURN_IF_ERROR(change.begun());
  Status s = body();
  if (!s.ok()) return s;
  return change.Commit();
}

Status Allocation::RecordDrives(const AccountBook::Drives& drives) {
  // Each string must hold at least one character, which AskDrives ensures. Its position in the
  // array is also its DriveRecord::Drive value, so the prompts must keep that order. Letters stay
  // as typed until here, where "b" is stored as 'B'.
  return UpdateHelpRecord<DriveRecord>(p_.files, kDriveRecord, [&](DriveRecord* r) {
    for (int i = 0; i < 3; ++i)
      r->set_drive(static_cast<DriveRecord::Drive>(i), Upper(drives[i][0]));
  });
}

std::optional<bool> Allocation::LastConfirmation() {
  screen_.Clear();
  screen_.out().Line("IF THIS IS NOT THE FIRST TIME YOU ARE USING THIS ACCOUNT,");
  screen_.out().Line("THERE IS SOMETHING SERIOUSLY WRONG!");
  screen_.out().Line(" <ENTER> TO CONTINUE. HIT ANY LETTER  KEY TO ABORT.");
  screen_.out().Text("==> ");
  std::optional<char> key = screen_.WaitKey();
  if (!key) return std::nullopt;
  return *key == kEnter;
}

Status Allocation::WriteIndexFiles(const AccountBook& book) {
  constexpr IndexKind kOrder[] = {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kPhone,
                                  IndexKind::kGhost, IndexKind::kDeposit};
  for (IndexKind kind : kOrder) {
    // Writing the header at record 1 does not shorten an existing file; old entries stay behind
    // the fresh header.
    CHECKBOOK_RETURN_IF_ERROR(
        WriteRecords(p_.files, book.index_file(kind), 1, IndexHeader::Fresh(kind).bytes()));
    screen_.out().Tab(10).Line(GetIndexLayout(kind).title);
  }
  return Status::Ok();
}

Status Allocation::WriteCheckFile(const AccountBook& book) {
  const FileSpec file = book.check_file();
  // A re-initialized file keeps the header bytes that no program assigns. A
  // header that cannot be read counts as none: the write below says what is
  // wrong with the file.
  std::string existing;
  // A missing file also gives an empty string, so a first run and an unreadable header both start
  // from a header with nothing to carry over.
  if (!ReadRecords(p_.files, file, 1, 1, IfMissing::kEmpty, &existing).ok()) existing.clear();
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(p_.files, file, 1, CheckHeader::Fresh(existing).bytes()));
  screen_.out().Line("CHECK FILE INITIALIZED");
  return Status::Ok();
}

Status Allocation::WriteGroupFile(const AccountBook& book) {
  CHECKBOOK_RETURN_IF_ERROR(
      WriteRecords(p_.files, book.group_file(), 1, GroupHeader::Fresh().bytes()));
  screen_.out().Line("LEDGER GROUP FILE INITIALIZED");
  return Status::Ok();
}

Status Allocation::MarkInitialized(bool* slot_found) {
  *slot_found = false;
  std::unique_ptr<HelpFile> help;
  // Both records are updated through one open HelpFile. From here on errors are gathered in `s`
  // instead of returned, so that Close is reached on every path.
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(p_.files, &help));
  std::string bytes;
  Status s = help->Read(kAccountRecord, &bytes);
  // Record 3's toggle is the current account's: an account the command line
  // named leaves it alone unless it is the current one.
  if (s.ok() && (!settings_.account_given ||
                 AccountRecord(bytes).current_account() == settings_.current_account)) {
    s = help->Update<AccountRecord>(kAccountRecord, [](AccountRecord* r3) { r3->set_toggle('1'); });
  }
  if (s.ok()) s = help->Read(kAccountListRecord, &bytes);
  if (s.ok()) {
    AccountListRecord r11(bytes);
    // An account from the command line is looked up by SlotNamed, otherwise FindSlot decides, and
    // that can settle on a longer name: HOME matches a slot holding HOMEX. Slots count from 1, so
    // a result of 0 or less means none.
    int k = settings_.account_given ? SlotNamed(r11, settings_.current_account)
                                    : r11.FindSlot(settings_.account);
    if (k > 0) {
      r11.set_slot_flag(k, '1');
      s = help->Write(kAccountListRecord, r11.bytes());
      *slot_found = true;
    }
  }
  Status c = help->Close();
  // The first error wins; a failure to close is reported when everything before it went well.
  return s.ok() ? c : s;
}

// Returns the exit status so that callers can end the run in one statement. `what_stays` must
// describe what is on disk at the point of the call.
int Allocation::Fail(const Status& s, const std::string& what_stays) {
  screen_.out().EndLine();
  screen_.out().Line(s.message());
  screen_.out().Line(what_stays);
  return kRefused;
}

std::string Allocation::SupportLine() {
  // A setting that is absent and one that is empty are treated alike, and each half of the line
  // falls back by itself.
  std::string name = p_.settings.Get("CHECKBOOK_VENDOR_NAME").value_or("");
  std::string phone = p_.settings.Get("CHECKBOOK_VENDOR_PHONE").value_or("");
  if (name.empty()) name = "YOUR DEALER";
  if (phone.empty()) phone = "THE SUPPORT NUMBER IN YOUR PAPERS";
  return "CALL " + name + " AT " + phone + " FOR HELP IN REPAIRING YOUR SYSTEM!";
}

}  // namespace

int Run(Platform& platform) {
  std::unique_ptr<ProgramContext> run = BeginProgram(platform, ProgramId::kAllocate);
  // Without a context there is no screen or settings to work with, so the run ends before any
  // question.
  if (!run) return kProgramFailed;
  return Allocation(*run).Run();
}

}  // namespace checkbook::allocate
