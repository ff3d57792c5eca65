// The real programs killed (SIGKILL) at random instants of their run on a
// book of several thousand entries, as a power cut or a closed terminal would
// stop them. After each kill the book must be in a state the suite explains:
// a change of the book (a split, a rebuild choice, an add, an import, a
// reconcile finish, the record of a print run) is one transaction, and the next start leaves the
// book exactly as it was before it or exactly as it leaves it; ALLOCATE run again completes the
// account; a killed KELBRIN leaves HELP.DAT whole. The seed is fixed, so a failure comes back the
// same way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "foundation/amount_testing.h"
#include "foundation/check_file.h"
#include "foundation/edit_pattern.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/invariants_testing.h"
#include "foundation/ledger_file.h"
#include "foundation/rebuild_mark.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 4000, kLedgers = 40;
constexpr char kToday[] = "031588";
// Byte 0 of the reconcile side file's second record: S a statement left, F a
// finish under way, L only the last finish kept.
constexpr size_t kSideRecord = 88;

std::string Code(int i) { return std::to_string(1000 + 17 * i); }

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

bool Ok(const Status& s) {
  EXPECT_TRUE(s.ok()) << s.ToString();
  return s.ok();
}

void WriteAll(Files& files, const std::string& name, int length, const std::string& bytes) {
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(Ok(files.Open(name, length, Files::OpenMode::kCreate, &f)));
  ASSERT_TRUE(Ok(f->WriteRange(1, bytes)));
  ASSERT_TRUE(Ok(f->Close()));
}

void UpdateHelp(Files& files, int n, const std::function<void(std::string*)>& change) {
  std::unique_ptr<HelpFile> help;
  ASSERT_TRUE(Ok(HelpFile::Open(files, &help)));
  std::string bytes;
  ASSERT_TRUE(Ok(help->Read(n, &bytes)));
  change(&bytes);
  ASSERT_TRUE(Ok(help->Write(n, bytes)));
  ASSERT_TRUE(Ok(help->Close()));
}

// HOME current and initialized: a balance-forward entry and kEntries entries
// of every kind over 1986 and 1987, each with its own payee, posted to
// kLedgers ledger accounts; index files and the group file as ALLOCATE
// leaves them, so that REBUILD has everything to do.
void MakeBook(const std::string& dir) {
  PosixFiles files{DriveMap(dir)};
  ASSERT_TRUE(Ok(WriteFreshHelpFile(files, kToday)));
  UpdateHelp(files, kAccountRecord, [](std::string* b) {
    AccountRecord r(*b);
    r.set_current_account("HOME");
    r.set_toggle('1');
    *b = r.bytes();
  });
  UpdateHelp(files, kAccountListRecord, [](std::string* b) {
    AccountListRecord r(*b);
    TakeAccountSlot(&r, 1, "HOME");
    r.set_slot_flag(1, '1');
    *b = r.bytes();
  });
  for (auto [n, name, eof] : {std::tuple{22, "CHOME", kEntries + 2}, {23, "LHOME", kLedgers}}) {
    UpdateHelp(files, n, [&, name = name, eof = eof](std::string* b) {
      EofRecord r(*b);
      TakeEofRecord(&r, name);
      r.set_eof_pointer(eof);
      *b = r.bytes();
    });
  }
  std::mt19937 rng(9);
  const char kinds[] = "CCCCCDDWSPPG";
  CheckEntry forward;
  forward.set_kind("B ");
  forward.set_date("010186");
  forward.set_payee("BALANCE FORWARD");
  forward.set_amount(Typed("1000"));
  forward.set_reconcile_mark("X ");
  std::string check = CheckHeader::Fresh("").bytes() + forward.bytes();
  for (int i = 0; i < kEntries; ++i) {
    CheckEntry e;
    e.set_kind(std::string(1, kinds[rng() % 12]) + " ");
    e.set_check_number(std::to_string(100 + i));
    char date[8];
    std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28), 86 + i * 2 / kEntries);
    e.set_date(date);
    e.set_payee("PAYEE " + std::to_string(i));
    const unsigned cents = static_cast<unsigned>(rng() % 100000);
    char typed[16];
    std::snprintf(typed, sizeof typed, "%u.%02u", cents / 100, cents % 100);
    e.set_amount(Typed(typed));
    e.set_ledger_account(Code(static_cast<int>(rng() % kLedgers)));
    e.set_reconcile_mark(rng() % 3 ? "R " : "  ");
    check += e.bytes();
  }
  std::string ledger;
  for (int i = 0; i < kLedgers; ++i) {
    LedgerRecord l;
    l.set_code(Code(i));
    l.set_name("ACCOUNT " + std::to_string(i));
    l.set_class_code(i % 5 ? "EX" : "DP");
    ledger += l.bytes();
  }
  WriteAll(files, "CHOME.TXT", kCheckRecordLength, check);
  WriteAll(files, "LHOME.TXT", kLedgerRecordLength, ledger);
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    WriteAll(files, IndexFileName(k, "A", "HOME"), GetIndexLayout(k).record_length,
             IndexHeader::Fresh(k).bytes());
  }
  WriteAll(files, "LHOME.GRP", kGroupRecordLength, GroupHeader::Fresh().bytes());
}

// Every file of the book by its name in the folder ("1986/OHOME.TXT" in the
// archive's year folder).
FileSnapshot Read(const std::string& dir) {
  FileSnapshot b;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string leaf = e.path().lexically_relative(dir).string();
    // The lock says who held it last, not what the book holds.
    if (leaf != "keys.txt" && leaf != "CHECKBOOK.LOCK" && !leaf.ends_with(".UPS")) {
      b[leaf] = ReadFile(e.path().string());
    }
  }
  return b;
}

void CopyBook(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to);
}

// Starts a program in `dir` with `keys` as its input, the words `args` after
// its name, and its screen written to `screen` (thrown away by default); its
// own settings only.
pid_t Start(const std::string& program, const std::string& dir, const std::string& keys,
            std::vector<std::string> args = {}, const std::string& screen = "/dev/null",
            rlim_t file_size_limit = RLIM_INFINITY) {
  std::ofstream(dir + "/keys.txt", std::ios::binary) << keys;
  const std::string exe = std::string(CHECKBOOK_BIN_DIR) + "/" + program;
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(126);
  const struct rlimit limit = {file_size_limit, file_size_limit};
  if (file_size_limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  if (!freopen("keys.txt", "rb", stdin) || !freopen(screen.c_str(), "wb", stdout) ||
      !freopen("/dev/null", "wb", stderr)) {
    _exit(126);
  }
  for (const char* v : {"CHECKBOOK_DATA", "CHECKBOOK_PRINTER", "CHECKBOOK_VENDOR_NAME"})
    unsetenv(v);
  setenv("CHECKBOOK_DATE", kToday, 1);
  setenv("CHECKBOOK_CHARSET", "cp437", 1);
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

// Runs a program to its end; the seconds it took.
double RunWhole(const std::string& program, const std::string& dir, const std::string& keys,
                const std::vector<std::string>& args = {},
                const std::string& screen = "/dev/null") {
  auto start = Clock::now();
  pid_t pid = Start(program, dir, keys, args, screen);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program << " status " << status;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a program and kills it after `seconds`, or lets it end first. True
// when the kill came while it ran.
bool RunAndKill(const std::string& program, const std::string& dir, const std::string& keys,
                double seconds, const std::vector<std::string>& args = {}) {
  pid_t pid = Start(program, dir, keys, args);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The book's own files: without the rebuild mark and the sort work files.
FileSnapshot Data(FileSnapshot b) {
  for (const char* leaf : {kRebuildMarkFile, "LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"})
    b.erase(leaf);
  return b;
}

// What the next start makes of a book a kill left: any program takes back a
// change cut off; `checkbook show` changes nothing else.
void Recover(const std::string& dir) { RunWhole("checkbook", dir, "", {"show"}); }

// What of `b` and `want` differs: the names of the files either lacks or
// holds otherwise; "" when they are alike.
std::string Differ(const FileSnapshot& b, const FileSnapshot& want) {
  std::string differ;
  for (const auto& [name, bytes] : want) {
    differ += b.count(name) && b.at(name) == bytes ? "" : " " + name;
  }
  for (const auto& [name, bytes] : b) differ += want.count(name) ? "" : " +" + name;
  return differ;
}

class KillTest : public testing::Test {
 protected:
  KillTest() {
    fs::create_directory(book_);
    MakeBook(book_);
  }
  // The kill instants: uniform over the span an uninterrupted run takes.
  double Instant(double span) { return std::uniform_real_distribution<double>(0, span)(rng_); }
  // A reconcile finish killed at random instants (the test below).
  void FinishKilled(bool adjusted);
  // An import of `rows` rows killed at random instants (the tests below).
  void ImportKilled(const std::vector<std::string>& import, int rows);

  // The span of an uninterrupted run on a fresh copy of the book, the
  // shortest of three: a run slowed by a busy machine must not push the
  // kills past the end of the runs that follow. `run_` is left as the last
  // run left it.
  double Span(const std::string& program, const std::string& keys,
              const std::vector<std::string>& args = {}) {
    double shortest = 1e9;
    for (int i = 0; i < 3; ++i) {
      CopyBook(book_, run_);
      shortest = std::min(shortest, RunWhole(program, run_, keys, args));
    }
    return shortest;
  }

  TempDir temp_;
  const std::string book_ = temp_.path() + "/book";
  const std::string run_ = temp_.path() + "/run";
  std::mt19937 rng_{2026};
};

std::set<std::string> Payees(const std::string& file) {
  std::set<std::string> out;
  for (size_t at = 2 * kCheckRecordLength; at + kCheckRecordLength <= file.size();
       at += kCheckRecordLength) {
    out.insert(CheckEntry(file.substr(at, kCheckRecordLength)).payee());
  }
  return out;
}

// SPLIT killed at random instants: the split, with its filing in the
// archive and the complete rebuild it offers, is one change of the book, so
// the next start leaves the register, the old checks file and every file
// the rebuild writes as they were or as the split leaves them, and no entry
// is lost.
TEST_F(KillTest, SplitLeavesTheBookAsItWasOrSplitAndLosesNoEntry) {
  const struct {
    const char* what;
    const char* keys;  // 1, Enter, the year, Y, the answer to the rebuild, the closing key
    bool rebuilt;
  } cases[] = {
      {"the split filed in the archive", "1\n86\nY\nN\n\n", false},
      {"the split filed in the archive and the rebuild", "1\n86\nY\nY\n\n", true},
  };
  for (const auto& c : cases) {
    const double span = Span("split", c.keys);
    const FileSnapshot before = Read(book_), split = Read(run_);
    ASSERT_NE(split.at("CHOME.TXT"), before.at("CHOME.TXT")) << c.what << ": the split did nothing";
    ASSERT_TRUE(split.count("1986/OHOME.TXT")) << c.what << ": not filed";
    EXPECT_EQ(split.at("CHOME.NDX") != before.at("CHOME.NDX"), c.rebuilt) << c.what;
    std::set<std::string> kept = Payees(split.at("CHOME.TXT")),
                          moved = Payees(split.at("1986/OHOME.TXT"));
    for (const std::string& payee : Payees(before.at("CHOME.TXT"))) {
      EXPECT_TRUE(kept.count(payee) || moved.count(payee))
          << c.what << ": " << payee << " was lost";
    }
    int killed = 0;
    for (int k = 0; k < 40; ++k) {
      CopyBook(book_, run_);
      killed += RunAndKill("split", run_, c.keys, Instant(span));
      Recover(run_);
      const FileSnapshot after = Data(Read(run_));
      if (Differ(after, Data(split)).empty()) continue;
      ASSERT_EQ(Differ(after, Data(before)), "")
          << c.what << ", kill " << k << ": the book is neither as it was nor split ("
          << Differ(after, Data(split)) << ")";
      // Cut off: the split runs again and ends as an uninterrupted one.
      RunWhole("split", run_, c.keys);
      EXPECT_EQ(Differ(Data(Read(run_)), Data(split)), "") << c.what << ", kill " << k << ": again";
    }
    EXPECT_GE(killed, 10) << c.what << ": too few kills came while SPLIT ran";
  }
}

// A killed REBUILD (its complete rebuild, choice 1 or choice 6): the choice is
// one change of the book, so the next start leaves it as it was or as the
// choice leaves it, without the mark; a complete rebuild then gives the bytes
// of an uninterrupted one.
TEST_F(KillTest, AKilledRebuildLeavesTheBookAsItWasOrRebuilt) {
  CopyBook(book_, run_);
  RunWhole("rebuild", run_, "5");
  const FileSnapshot before = Read(book_), rebuilt = Read(run_);
  ASSERT_NE(rebuilt.at("LHOME.NDX"), before.at("LHOME.NDX")) << "the rebuild did nothing";
  const std::string screen = temp_.path() + "/screen.txt";
  struct Case {
    const char* keys;
    int kills;
  } cases[] = {{"5", 60}, {"1", 40}, {"6", 30}};
  for (const Case& c : cases) {
    const double span = Span("rebuild", c.keys);
    const FileSnapshot done = Read(run_);
    ASSERT_FALSE(done.count(kRebuildMarkFile)) << c.keys << ": an uninterrupted run left its mark";
    int killed = 0;
    for (int k = 0; k < c.kills; ++k) {
      CopyBook(book_, run_);
      killed += RunAndKill("rebuild", run_, c.keys, Instant(span));
      Recover(run_);
      FileSnapshot after = Read(run_);
      EXPECT_FALSE(after.count(kRebuildMarkFile)) << c.keys << ", kill " << k << ": a mark is left";
      EXPECT_TRUE(Differ(Data(after), Data(before)).empty() ||
                  Differ(Data(after), Data(done)).empty())
          << c.keys << ", kill " << k << ": the book is part old, part new ("
          << Differ(Data(after), Data(done)) << ")";
      // Choice 6 moves the end-of-file pointers, which a complete rebuild
      // after it keeps: only the others end as one complete rebuild does.
      if (std::string(c.keys) == "6") continue;
      RunWhole("rebuild", run_, "5", {}, screen);
      EXPECT_EQ(Differ(Read(run_), rebuilt), "") << c.keys << ", kill " << k;
    }
    EXPECT_GE(killed, c.kills / 3) << c.keys << ": too few kills came while REBUILD ran";
  }
}

TEST_F(KillTest, AllocateRunAgainCompletesTheAccount) {
  // The account as KELBRIN leaves it: made current, not initialized, with
  // entries already in its register (ALLOCATE writes its header alone).
  PosixFiles files{DriveMap(book_)};
  UpdateHelp(files, kAccountRecord,
             [](std::string* b) { (*b)[AccountRecord::kToggleOffset] = '0'; });
  for (const char* leaf :
       {"LHOME.NDX", "CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX", "LHOME.GRP"}) {
    fs::remove(book_ + "/" + leaf);
  }
  const std::string keys = "a\na\na\n\n\n\n";
  const double span = Span("allocate", keys);
  const FileSnapshot before = Read(book_), allocated = Read(run_);
  ASSERT_EQ(allocated.at("HELP.DAT")[2 * 64 + 63], '1') << "ALLOCATE did not finish";
  const std::string entries = before.at("CHOME.TXT").substr(kCheckRecordLength);
  int killed = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    killed += RunAndKill("allocate", run_, keys, Instant(span));
    EXPECT_EQ(ReadFile(run_ + "/CHOME.TXT").substr(kCheckRecordLength), entries)
        << "kill " << k << ": an entry of the register changed";
    // Once the account is marked initialized ALLOCATE warns first; after a
    // kill the user goes on past the warning.
    const bool marked = ReadFile(run_ + "/HELP.DAT")[2 * 64 + 63] != '0';
    RunWhole("allocate", run_, (marked ? "\n" : "") + keys);
    EXPECT_EQ(Read(run_), allocated) << "kill " << k << ": ALLOCATE run again did not complete";
  }
  EXPECT_GE(killed, 10) << "too few kills came while ALLOCATE ran";
}

// One entry added from the shell at a time, each killed at a random instant
// or let finish; the adds pile up in one book. After every kill and the next
// start the register holds whole records only, every entry it had before the
// adds is there as it was (its chain link aside, which the rebuild sets), and
// so is every entry an add said it had saved.
TEST_F(KillTest, CheckbookAddLosesNoEarlierEntryAndNeverTearsTheRegister) {
  auto add = [](int n) {
    return std::vector<std::string>{"add",      "C",     "--payee",  "ADDED " + std::to_string(n),
                                    "--amount", "12.34", "--ledger", Code(0)};
  };
  // The span of an add as every add after the first finds the book: as its
  // last update left it, so that only what the add changes is written.
  CopyBook(book_, run_);
  RunWhole("checkbook", run_, "", add(0));
  double span = 1e9;
  for (int i = 0; i < 3; ++i) span = std::min(span, RunWhole("checkbook", run_, "", add(0)));
  const std::string before = ReadFile(run_ + "/CHOME.TXT");
  const int first = kEntries + 6;  // the last record before the adds
  auto without_link = [](std::string record) {
    return record.replace(CheckEntry::kChainOffset, 2, "..");
  };
  std::set<std::string> saved;
  int killed = 0;
  for (int k = 1; k <= 30; ++k) {
    pid_t pid = Start("checkbook", run_, "", add(k));
    std::this_thread::sleep_for(std::chrono::duration<double>(Instant(span * 1.25)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "add " << k;
      saved.insert(Field("ADDED " + std::to_string(k), CheckEntry::kPayeeWidth));
    }
    Recover(run_);
    const std::string reg = ReadFile(run_ + "/CHOME.TXT");
    ASSERT_EQ(reg.size() % kCheckRecordLength, 0u) << "kill " << k << ": a record cut short";
    const int eof = EofRecord(ReadFile(run_ + "/HELP.DAT").substr(21 * 64, 64)).eof_pointer();
    ASSERT_GE(eof, first) << "kill " << k;
    ASSERT_LE(static_cast<size_t>(eof) * kCheckRecordLength, reg.size()) << "kill " << k;
    for (int r = 2; r <= first; ++r) {
      const size_t at = static_cast<size_t>(r - 1) * kCheckRecordLength;
      ASSERT_EQ(without_link(reg.substr(at, kCheckRecordLength)),
                without_link(before.substr(at, kCheckRecordLength)))
          << "kill " << k << ": record " << r << " changed";
    }
    std::set<std::string> there;
    for (int r = first + 1; r <= eof; ++r) {
      CheckEntry e(reg.substr(static_cast<size_t>(r - 1) * kCheckRecordLength, kCheckRecordLength));
      EXPECT_EQ(e.payee().rfind("ADDED ", 0), 0u) << "kill " << k << ": record " << r;
      there.insert(e.payee());
    }
    for (const std::string& payee : saved) {
      EXPECT_TRUE(there.count(payee)) << "kill " << k << ": " << payee << " was lost";
    }
  }
  EXPECT_GE(killed, 10) << "too few kills came while checkbook add ran";
  // The book takes the next add as ever, and holds nothing verify finds.
  RunWhole("checkbook", run_, "", add(31));
  RunWhole("checkbook", run_, "", {"verify"});
}

// An entry deleted from the shell, killed at random instants: the register is
// rewritten without it, the later entries moved up, and the book rebuilt; the
// next start leaves all of it as it was or all of it done.
TEST_F(KillTest, AKilledDeleteLeavesTheBookAsItWasOrDeleted) {
  const std::vector<std::string> del = {"delete", "3"};
  const double span = Span("checkbook", "", del);
  const FileSnapshot before = Data(Read(book_)), done = Data(Read(run_));
  ASSERT_NE(Differ(done, before), "") << "the delete did nothing";
  int killed = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    killed += RunAndKill("checkbook", run_, "", Instant(span), del);
    Recover(run_);
    const FileSnapshot after = Data(Read(run_));
    EXPECT_TRUE(Differ(after, before).empty() || Differ(after, done).empty())
        << "kill " << k << ": the book is neither as it was (" << Differ(after, before)
        << ") nor as the delete leaves it (" << Differ(after, done) << ")";
  }
  EXPECT_GE(killed, 10) << "too few kills came while the delete ran";
}

// SAVINGS beside HOME, initialized: its register a balance forward alone, no
// ledger accounts yet, its index files and group file as ALLOCATE leaves them.
void AddSavings(const std::string& dir) {
  PosixFiles files{DriveMap(dir)};
  UpdateHelp(files, kAccountListRecord, [](std::string* b) {
    AccountListRecord r(*b);
    TakeAccountSlot(&r, 2, "SAVINGS");
    r.set_slot_flag(2, '1');
    *b = r.bytes();
  });
  for (auto [n, name, eof] : {std::tuple{24, "CSAVINGS", 2}, {25, "LSAVINGS", 0}}) {
    UpdateHelp(files, n, [&, name = name, eof = eof](std::string* b) {
      EofRecord r(*b);
      TakeEofRecord(&r, name);
      r.set_eof_pointer(eof);
      *b = r.bytes();
    });
  }
  CheckEntry forward;
  forward.set_kind("D ");
  forward.set_date("010188");
  forward.set_payee("BALANCE FORWARD");
  forward.set_amount(Typed("500"));
  forward.set_reconcile_mark("* ");
  WriteAll(files, "CSAVINGS.TXT", kCheckRecordLength,
           CheckHeader::Fresh("").bytes() + forward.bytes());
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    WriteAll(files, IndexFileName(k, "A", "SAVINGS"), GetIndexLayout(k).record_length,
             IndexHeader::Fresh(k).bytes());
  }
  WriteAll(files, "LSAVINGS.GRP", kGroupRecordLength, GroupHeader::Fresh().bytes());
}

// A transfer from HOME to SAVINGS killed at random instants: both sides, the
// transfer ledger account each account gets, both link files and both
// histories are one change of the book, so the next start leaves the book
// with all of them or none.
TEST_F(KillTest, AKilledTransferLeavesBothSidesOrNeither) {
  AddSavings(book_);
  const std::vector<std::string> transfer = {"transfer", "--from",   "HOME",  "--to",
                                             "SAVINGS",  "--amount", "100.00"};
  const double span = Span("checkbook", "", transfer);
  const FileSnapshot before = Data(Read(book_)), done = Data(Read(run_));
  for (const char* leaf :
       {"CHOME.TXT", "CSAVINGS.TXT", "LSAVINGS.TXT", "CHOME.TRF", "CSAVINGS.TRF"}) {
    ASSERT_TRUE(done.count(leaf) && (!before.count(leaf) || before.at(leaf) != done.at(leaf)))
        << "the transfer did not write " << leaf;
  }
  int killed = 0, none = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    killed += RunAndKill("checkbook", run_, "", Instant(span), transfer);
    Recover(run_);
    const FileSnapshot after = Data(Read(run_));
    const bool as_before = Differ(after, before).empty();
    ASSERT_TRUE(as_before || Differ(after, done).empty())
        << "kill " << k << ": the book is neither as it was (" << Differ(after, before)
        << ") nor as the transfer leaves it (" << Differ(after, done) << ")";
    none += as_before ? 1 : 0;
  }
  EXPECT_GE(killed, 10) << "too few kills came while the transfer ran";
  EXPECT_GE(none, 1) << "no kill came before the transfer was in";
  // The book takes the next transfer, and holds nothing verify finds.
  RunWhole("checkbook", run_, "", transfer);
  RunWhole("checkbook", run_, "", {"verify"});
}

// A file size limit that an import meets (the rows, or the journal that
// keeps the files as they were) is a failed write, not a signal: exit 1, and
// after the next start every file as it was.
TEST_F(KillTest, AFileSizeLimitRefusesAnImportAndChangesNothing) {
  const std::string csv = temp_.path() + "/limit.csv";
  {
    std::ofstream out(csv, std::ios::binary);
    out << "kind,number,date,payee,amount,ledger,description,reconciled,account\r\n";
    for (int i = 0; i < 400; ++i) {
      out << "C," << 6000 + i << ",1988-04-01,LIMITED " << i << ",1.00," << Code(0) << ",,N,\r\n";
    }
  }
  CopyBook(book_, run_);
  const FileSnapshot before = Data(Read(run_));
  const rlim_t limit = ReadFile(run_ + "/CHOME.TXT").size() + 100 * kCheckRecordLength;
  pid_t pid = Start("checkbook", run_, "", {"import", "checks", csv}, "/dev/null", limit);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the limit killed the program: signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  Recover(run_);
  EXPECT_EQ(Differ(Data(Read(run_)), before), "");
}

// Two shells adding entries at once, a hundred each, with the next check
// number by default: every add told saved is there, once, each check under
// a number of its own, and verify finds nothing.
TEST_F(KillTest, TwoShellsAddingAtOnceLoseNothing) {
  CopyBook(book_, run_);
  const int before = static_cast<int>(ReadFile(run_ + "/CHOME.TXT").size() / kCheckRecordLength);
  auto shell = [&](const std::string& name, int* saved) {
    for (int i = 0; i < 100; ++i) {
      pid_t pid = Start("checkbook", run_, "",
                        {"add", "C", "--payee", name + " " + std::to_string(i), "--amount", "1.00",
                         "--ledger", Code(0)});
      int status = 0;
      waitpid(pid, &status, 0);
      *saved += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
  };
  int saved_a = 0, saved_b = 0;
  std::thread a(shell, "SHELL A", &saved_a), b(shell, "SHELL B", &saved_b);
  a.join();
  b.join();
  EXPECT_EQ(saved_a + saved_b, 200) << "an add was refused while the other shell added";
  const std::string reg = ReadFile(run_ + "/CHOME.TXT");
  const int eof = EofRecord(ReadFile(run_ + "/HELP.DAT").substr(21 * 64, 64)).eof_pointer();
  EXPECT_EQ(eof, before + saved_a + saved_b);
  std::set<std::string> payees, numbers;
  for (int r = before + 1; r <= eof; ++r) {
    CheckEntry e(reg.substr(static_cast<size_t>(r - 1) * kCheckRecordLength, kCheckRecordLength));
    payees.insert(e.payee());
    numbers.insert(e.check_number());
  }
  EXPECT_EQ(payees.size(), static_cast<size_t>(saved_a + saved_b)) << "an entry was lost";
  EXPECT_EQ(numbers.size(), payees.size()) << "two checks took one number";
  RunWhole("checkbook", run_, "", {"verify"});
}

// A CSV of kImportRows checks imported from the shell, killed at random
// instants of its run. The import is one change of the book: after every
// kill the next start leaves the book exactly as it was or exactly as the
// uninterrupted run left it, and importing again (when none of it is there)
// ends as the uninterrupted run did.
TEST_F(KillTest, AKilledImportLeavesNoneOrAllOfItsRows) {
  constexpr int kImportRows = 500;
  const std::string csv = temp_.path() + "/import.csv";
  {
    std::ofstream out(csv, std::ios::binary);
    out << "kind,number,date,payee,amount,ledger,description,reconciled,account\r\n";
    for (int i = 0; i < kImportRows; ++i) {
      out << "C," << 5000 + i << ",1988-03-" << 1 + i % 28 << ",IMPORTED " << i << ","
          << 10 + i % 90 << "." << 10 + i % 89 << "," << Code(i % kLedgers) << ",ROW " << i
          << ",N,\r\n";
    }
  }
  ImportKilled({"import", "checks", csv}, kImportRows);
}

// A bank's CSV export as its rules file reads it, killed the same way.
TEST_F(KillTest, AKilledBankCsvImportLeavesNoneOrAllOfItsRows) {
  constexpr int kImportRows = 500;
  const std::string csv = temp_.path() + "/bank.csv";
  {
    std::ofstream out(csv, std::ios::binary);
    out << "Date,Check,Description,Withdrawal,Deposit\r\n";
    for (int i = 0; i < kImportRows; ++i) {
      out << "03/" << 1 + i % 28 << "/1988," << (i % 2 ? std::to_string(7000 + i) : "")
          << ",BANK ROW " << i << "," << (i % 3 ? std::to_string(10 + i % 90) + ".25" : "") << ","
          << (i % 3 ? "" : std::to_string(20 + i % 50) + ".00") << "\r\n";
    }
  }
  std::ofstream(csv + ".rules", std::ios::binary)
      << "skip 1\nfields date, number, payee, out, in\ndate-format MM/DD/YYYY\nledger " << Code(0)
      << "\n";
  ImportKilled({"import", "csv", csv}, kImportRows);
}

void KillTest::ImportKilled(const std::vector<std::string>& import, int rows) {
  const double span = Span("checkbook", "", import);
  const FileSnapshot before = Data(Read(book_)), done = Data(Read(run_));
  const int first = kEntries + 2;  // the last record before the import
  auto pointer = [](const FileSnapshot& b) {
    return EofRecord(b.at("HELP.DAT").substr(21 * 64, 64)).eof_pointer();
  };
  ASSERT_EQ(pointer(done), first + rows) << "the import did not add every row";
  int killed = 0, none = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    killed += RunAndKill("checkbook", run_, "", Instant(span), import);
    Recover(run_);
    const FileSnapshot after = Data(Read(run_));
    const bool as_before = Differ(after, before).empty();
    ASSERT_TRUE(as_before || Differ(after, done).empty())
        << "kill " << k << ": the book is neither as it was (" << Differ(after, before)
        << ") nor as the import leaves it (" << Differ(after, done) << ")";
    if (as_before) {
      ++none;
      RunWhole("checkbook", run_, "", import);
      EXPECT_EQ(Differ(Data(Read(run_)), done), "") << "kill " << k << ": imported again";
    }
  }
  EXPECT_GE(killed, 10) << "too few kills came while the import ran";
  EXPECT_GE(none, 1) << "no kill came before the import was in";
}

// The type of the reconcile side file's second record: S a statement left, F
// a finish under way, L only the last finish kept; '-' without the file.
char SideState(const std::string& dir) {
  std::ifstream in(dir + "/CHOME.RCN", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size() > kSideRecord ? bytes[kSideRecord] : '-';
}

// Starts a program and waits until a change of the book is under way (its
// journal is there), which for the reconcile below is the finish; false (the
// program reaped) when it ended first.
bool StartToFinish(const std::string& dir, const std::string& keys,
                   const std::vector<std::string>& args, pid_t* pid) {
  *pid = Start("checkbook", dir, keys, args);
  for (;;) {
    if (fs::exists(dir + "/CHECKBOOK.JOURNAL")) return true;
    int status = 0;
    if (waitpid(*pid, &status, WNOHANG) == *pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// A statement reconciled from the shell: 60 outstanding checks ticked by
// their numbers and the finish, killed at random instants of the whole run
// and, more often, of the finish itself (from the moment its journal is
// there). The finish is one change of the book: after every kill
// the next start leaves it as it was (a statement perhaps left with its
// ticks) or finished, and reconciling again then ends with the bytes of an
// uninterrupted run.
TEST_F(KillTest, AKilledReconcileFinishLeavesTheBookAsItWasOrFinished) {
  RunWhole("rebuild", book_, "5");
  // Once balancing, once a dollar off: the finish then adds its adjustment
  // first, in the same change.
  for (const bool adjusted : {false, true}) {
    SCOPED_TRACE(adjusted ? "with an adjustment" : "balancing");
    FinishKilled(adjusted);
  }
}

void KillTest::FinishKilled(bool adjusted) {
  const FileSnapshot before = Read(book_);
  const std::string& reg = before.at("CHOME.TXT");
  auto entry = [&](int r) {
    return CheckEntry(
        reg.substr(static_cast<size_t>(r - 1) * kCheckRecordLength, kCheckRecordLength));
  };
  const int last = static_cast<int>(reg.size()) / kCheckRecordLength;
  std::set<int> ticked;
  for (int r = 3; r <= last && ticked.size() < 60; ++r) {
    if (entry(r).kind_letter() == 'C' && !entry(r).IsReconciled()) ticked.insert(r);
  }
  // The statement's balance is what the finish makes the reconcile balance.
  Amount cleared;
  for (int r = 2; r <= last; ++r) {
    const CheckEntry e = entry(r);
    if (e.IsGhost() || !(e.IsReconciled() || ticked.count(r))) continue;
    ASSERT_TRUE(cleared.Add(e.IsDebit() ? -e.amount() : e.amount()).ok());
  }
  if (adjusted) {
    MbfBytes dollar;
    ASSERT_TRUE(EncodeDecimalAmount("1.00", &dollar).ok());
    ASSERT_TRUE(cleared.Add(Amount::FromMbf(std::string(dollar.begin(), dollar.end()), 0)).ok());
  }
  std::string keys = "123187\r" + Trimmed(FormatEditPattern("########.##", {cleared})) + "\r";
  for (int r : ticked) keys += Trimmed(entry(r).check_number()) + "\r";
  keys += adjusted ? "FA" + Code(0) + "\rN" : "FN";
  const std::vector<std::string> reconcile = {"reconcile"};
  const double span = Span("checkbook", keys, reconcile);
  const FileSnapshot done = Read(run_);
  ASSERT_EQ(done.at("CHOME.RCN")[kSideRecord], 'L') << "the finish did not end";
  ASSERT_EQ(done.at("CHOME.TXT").find("BALANCE ADJUSTMENT") != std::string::npos, adjusted)
      << "the adjustment is not what the statement asks";
  auto entries = [](const std::string& file) { return file.substr(kCheckRecordLength); };
  ASSERT_NE(entries(done.at("CHOME.TXT")), entries(reg)) << "no mark was written";
  // How long the finish takes, from the side file's word to the end: the
  // shortest of three, as Span takes it.
  double finish = 1e9;
  pid_t pid = 0;
  int status = 0;
  for (int i = 0; i < 3; ++i) {
    CopyBook(book_, run_);
    ASSERT_TRUE(StartToFinish(run_, keys, reconcile, &pid)) << "no finish was seen under way";
    const auto finish_start = Clock::now();
    waitpid(pid, &status, 0);
    finish = std::min(finish, std::chrono::duration<double>(Clock::now() - finish_start).count());
  }

  // Ticks kept in the side file before the finish are a statement left, not
  // a change half made (a kill while they are kept may leave its work file
  // too, which the next keep replaces): the book's other files are as before.
  auto book_files = [](FileSnapshot b) {
    b.erase("CHOME.RCN");
    b.erase("CHOME.RCW");
    return Data(b);
  };
  int killed = 0, under_way = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    if (k % 3 == 0) {
      killed += RunAndKill("checkbook", run_, keys, Instant(span), reconcile);
    } else if (StartToFinish(run_, keys, reconcile, &pid)) {
      ++under_way;
      std::this_thread::sleep_for(std::chrono::duration<double>(Instant(finish)));
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed += WIFSIGNALED(status) ? 1 : 0;
    }
    Recover(run_);
    FileSnapshot after = Read(run_);
    const char side = SideState(run_);
    const bool finished = Differ(Data(after), Data(done)).empty();
    ASSERT_TRUE(finished || Differ(book_files(after), book_files(before)).empty())
        << "kill " << k << ": the book is neither as it was ("
        << Differ(book_files(after), book_files(before)) << ") nor finished ("
        << Differ(Data(after), Data(done)) << ")";
    ASSERT_NE(side, 'F') << "kill " << k << ": a finish is still under way after the start";
    if (finished) continue;
    // The user reconciles again: a statement left is dropped and started anew.
    RunWhole("checkbook", run_, side == 'S' ? "N" + keys : keys, reconcile);
    EXPECT_EQ(Differ(Data(Read(run_)), Data(done)), "")
        << "kill " << k << " (side file " << side
        << "): the next reconcile did not end as an uninterrupted one";
  }
  EXPECT_GE(killed, 10) << "too few kills came while the reconcile ran";
  EXPECT_GE(under_way, 5) << "too few kills came while the finish was under way";
}

// The checks of the register printed from the shell, every one, killed at
// random instants of the run and, more often, once its record of them is
// under way (its journal is there). The record is one change of the book:
// after every kill the next start leaves the printed-checks file without the
// run's checks or with all of them, so the next run of the unprinted prints
// all of them again or none. What reached the printer is paper, not the book.
TEST_F(KillTest, AKilledPrintRunRecordsAllItsChecksOrNone) {
  PosixFiles files{DriveMap(book_)};
  UpdateHelp(files, kCheckFormatRecord, [](std::string* b) {
    CheckFormatRecord r(*b);
    r.set_item(1, {1, 66, 1});
    r.set_item(2, {2, 66, 2});
    r.set_item(3, {3, 8, 3});
    r.set_item(4, {3, 66, 4});
    r.set_item(8, {4, 3, 0});
    r.set_check_length(6);
    *b = r.bytes();
  });
  auto book = [](FileSnapshot b) {
    b.erase("PRINTER.TXT");
    return Data(b);
  };
  const std::vector<std::string> print = {"print-checks", "--confirm"};
  const double span = Span("checkbook", "", print);
  const FileSnapshot before = book(Read(book_)), done = book(Read(run_));
  int checks = 0;
  const std::string& reg = before.at("CHOME.TXT");
  for (size_t at = 2 * kCheckRecordLength; at < reg.size(); at += kCheckRecordLength) {
    checks += reg[at] == 'C' ? 1 : 0;
  }
  ASSERT_GT(checks, 1000);
  ASSERT_EQ(done.at("CHOME.PCK").size(), static_cast<size_t>(checks) * 64)
      << "the run did not record every check";
  // How many checks a run of the unprinted would print now.
  const std::string preview = temp_.path() + "/preview.txt";
  auto unprinted = [&] {
    RunWhole("checkbook", run_, "", {"print-checks", "--preview"}, preview);
    const std::string text = ReadFile(preview);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) / 6;
  };
  int killed = 0, under_way = 0, none = 0;
  pid_t pid = 0;
  int status = 0;
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    if (k % 3 == 0) {
      killed += RunAndKill("checkbook", run_, "", Instant(span), print);
    } else if (StartToFinish(run_, "", print, &pid)) {
      ++under_way;
      std::this_thread::sleep_for(std::chrono::duration<double>(Instant(span / 4)));
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed += WIFSIGNALED(status) ? 1 : 0;
    }
    Recover(run_);
    const FileSnapshot after = book(Read(run_));
    const bool as_before = Differ(after, before).empty();
    ASSERT_TRUE(as_before || Differ(after, done).empty())
        << "kill " << k << ": the book is neither as it was (" << Differ(after, before)
        << ") nor as the run leaves it (" << Differ(after, done) << ")";
    EXPECT_EQ(unprinted(), as_before ? checks : 0) << "kill " << k;
    if (!as_before) continue;
    ++none;
    RunWhole("checkbook", run_, "", print);
    EXPECT_EQ(Differ(book(Read(run_)), done), "") << "kill " << k << ": printed again";
  }
  EXPECT_GE(killed, 10) << "too few kills came while the run went";
  EXPECT_GE(under_way, 5) << "too few kills came while the record was under way";
  EXPECT_GE(none, 1) << "no kill came before the checks were recorded";
}

// Whether every slot of HELP.DAT's account list that names an account has
// both its EOF records in use in the catalogue ranges.
bool EverySlotWhole(const std::string& help) {
  AccountListRecord r11(help.substr((kAccountListRecord - 1) * 64, 64));
  RangesRecord r12(help.substr((kRangesRecord - 1) * 64, 64));
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    const std::string name = r11.slot_name(k);
    if (name == "       ") continue;
    int found = 0;
    for (auto [first, last] : {std::pair{r12.first_first(), r12.first_last()},
                               {r12.second_first(), r12.second_last()}}) {
      for (int r = std::max(first, 1); r <= last && r * 64 <= static_cast<int>(help.size()); ++r) {
        EofRecord e(help.substr(static_cast<size_t>(r - 1) * 64, 64));
        if ((e.name() == "C" + name || e.name() == "L" + name) && e.in_use()) ++found;
      }
    }
    if (found != 2) return false;
  }
  return true;
}

// HELP.DAT after a killed account add or delete: a whole file of records in
// which only what an add or delete writes may differ (the account list, the
// catalogue ranges and their copy, the EOF records), no slot names an account
// without its EOF records, and KELBRIN can start on it again.
void ExpectHelpWhole(const std::string& before, const std::string& after, int k) {
  EXPECT_TRUE(EverySlotWhole(after)) << "kill " << k << ": a slot without its EOF records";
  ASSERT_EQ(after.size() % kHelpRecordLength, 0u) << "kill " << k;
  ASSERT_GE(after.size(), before.size()) << "kill " << k;
  for (size_t r = 1; r * kHelpRecordLength <= before.size(); ++r) {
    const bool owned = r == kDriveRecord || r == kAccountListRecord || r == kRangesRecord ||
                       (r >= 22 && r <= 42) || r >= 58;
    EXPECT_TRUE(owned || before.substr((r - 1) * 64, 64) == after.substr((r - 1) * 64, 64))
        << "kill " << k << ": record " << r << " changed";
  }
}

TEST_F(KillTest, KelbrinAccountAddAndDeleteLeaveHelpWhole) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"add", "62\nCASH\nEND\nE"},
      {"delete", "61\nX\nY\nEND\nE"},
  };
  for (const Case& c : cases) {
    const double span = Span("kelbrin", c.keys);
    const std::string before = ReadFile(book_ + "/HELP.DAT");
    ASSERT_NE(ReadFile(run_ + "/HELP.DAT"), before) << c.what << " changed nothing";
    for (int k = 0; k < 30; ++k) {
      CopyBook(book_, run_);
      RunAndKill("kelbrin", run_, c.keys, Instant(span));
      Recover(run_);
      ExpectHelpWhole(before, ReadFile(run_ + "/HELP.DAT"), k);
      RunWhole("kelbrin", run_, "6END\nE");
    }
  }
}

// Whether HELP.DAT holds the account CASH whole: its slot, and both its EOF
// records in use in the catalogue ranges.
bool CashComplete(const std::string& help) {
  return help.substr(10 * 64 + 8, 7) == "CASH   " && EverySlotWhole(help);
}

TEST_F(KillTest, KelbrinAccountAddAfterAKilledOneCompletesTheAccount) {
  const std::string add = "62\nCASH\nEND\nE";
  const double span = Span("kelbrin", add);
  ASSERT_TRUE(CashComplete(ReadFile(run_ + "/HELP.DAT")));
  for (int k = 0; k < 30; ++k) {
    CopyBook(book_, run_);
    RunAndKill("kelbrin", run_, add, Instant(span));
    Recover(run_);
    // The user sees the slot still free and adds the account again.
    if (ReadFile(run_ + "/HELP.DAT").substr(10 * 64 + 8, 7) != "CASH   ") {
      RunWhole("kelbrin", run_, add);
    }
    EXPECT_TRUE(CashComplete(ReadFile(run_ + "/HELP.DAT"))) << "kill " << k;
  }
}

}  // namespace
}  // namespace checkbook
