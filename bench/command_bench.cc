// What every command costs as a whole process, against its floor: `floor`
// (floor.cc) copying the files the command reads and writes to one file, as
// cat does, and for a command that changes the book, pushing a copy of each
// file it writes to the disk with one fdatasync, and one of a journal that
// keeps them all. The files it writes are those its first run changed: the
// book's, the undo history and what a program files in the archive. Each
// command runs from the same book each time (put back untimed), alternately
// with its floor; the ratio of the medians is the figure (goal 4 times),
// with its processor time and peak memory (goal under 16 MiB).
//
// The books, once with keys of every kind and once with every entry under
// one sort key, each with a second account, SAVE, and a check format: the
// bench's book of 32,766 entries; one of 32,000 for the single changes, with
// room to add, a transfer and an entry added already (for undo to take
// back); one of 22,000 for the imports of 10,000 rows.
//
// Beside them, the peers on the same data: ledger and hledger reading the
// book's journal for its balances and its register.
//
// Then each single change on a book of 1,000 entries against the same on
// one of 32,000 (goal 1.5 times), and what the front door costs over the
// program it starts, as processor time (goal under 0.5 ms more).
//
// Usage: command_bench BIN_DIR [ROUNDS [WORD]]  (WORD: only the commands
//                                              whose title holds it)
//        command_bench --make-inputs DIR  (the files imported, to look at or profile)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_book.h"
#include "book/account_book.h"
#include "book/book_testing.h"
#include "book/update_stamp.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/startup_settings.h"

namespace checkbook::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kScaleGoal = 1.5, kFrontDoorGoalMs = 0.5;
constexpr int kFrontDoorRuns = 51, kImportRows = 10000;
constexpr int kChangeEntries = 32000, kImportEntries = 22000, kSmallEntries = 1000;
// What the bench leaves in a book's folder; none of it is the book's.
constexpr char kOwnPrefix[] = "BENCH.", kLock[] = "CHECKBOOK.LOCK";
constexpr char kOut[] = "BENCH.OUT", kCopy[] = "BENCH.COPY";
constexpr char kPrinter[] = "BENCH.PRN", kPdf[] = "BENCH.PDF";
// A copy of what the command made for its reader, beside the book's folder
// (which a change's run puts back), for its floor to copy.
constexpr char kMadeCopy[] = "BENCH.MADE";
// Copies of a book: as REBUILD leaves it (and with what the commands need),
// and as made, before any rebuild.
constexpr char kRebuilt[] = "rebuilt", kMade[] = "made";
constexpr char kDate[] = "122287";
// The ledger account of the transfers between HOME and SAVE.
constexpr char kTransfers[] = "9900";

// Which book a command runs on.
enum class Shelf { kFull, kChange, kImport, kSmall };

struct Book {
  Shelf shelf;
  bool one_key;
  std::string dir;  // holds work/, where the commands run, and the copies
  std::string work() const { return dir + "/work"; }
};

struct Command {
  std::string title;
  Shelf shelf = Shelf::kFull;
  std::vector<std::string> argv;                 // checkbook's arguments
  std::string keys = "";                         // its standard input
  std::string expect = "";                       // a pattern in what it wrote on standard output
  bool changes = false;                          // the book is put back before each run
  std::string base = kRebuilt;                   // the copy of the book it starts from
  std::vector<std::string> reads = BookFiles();  // besides those it writes
  std::string product = kOut;                    // a file it must leave with bytes
  bool scaled = false;                           // also timed on 1,000 entries against 32,000
  std::string program = "";                      // another than checkbook: a peer's
};

struct Context {
  std::string bin, inputs;  // inputs holds the files imported and the keys
  int rounds;
  std::string keys() const { return inputs + "/keys"; }
};

std::string Input(const Context& c, const std::string& name) { return c.inputs + "/" + name; }

std::vector<std::string> Plus(std::vector<std::string> v, const std::string& more) {
  v.push_back(more);
  return v;
}

std::vector<Command> SingleChanges() {
  const Shelf s = Shelf::kChange;
  return {
      {.title = "add",
       .shelf = s,
       .argv = {"add", "C", "--payee", "BENCH", "--amount", "12.34", "--ledger", "1000", "--date",
                kDate},
       .expect = "^[0-9]+\n$",
       .changes = true,
       .scaled = true},
      {.title = "change",
       .shelf = s,
       .argv = {"change", "500", "--amount", "1.23"},
       .expect = "IS NOW",
       .changes = true,
       .scaled = true},
      {.title = "void",
       .shelf = s,
       .argv = {"void", "501"},
       .expect = "IS VOID",
       .changes = true,
       .scaled = true},
      {.title = "delete",
       .shelf = s,
       .argv = {"delete", "502"},
       .expect = "WAS DELETED",
       .changes = true,
       .scaled = true},
      {.title = "undo",
       .shelf = s,
       .argv = {"undo"},
       .expect = "TAKEN BACK",
       .changes = true,
       .reads = Plus(BookFiles(), "CHOME.UND"),
       .scaled = true},
      {.title = "transfer",
       .shelf = s,
       .argv = {"transfer", "--from", "HOME", "--to", "SAVE", "--amount", "25", "--date", kDate},
       .expect = "SAVE",
       .changes = true},
  };
}

std::vector<Command> Imports(const Context& c) {
  std::vector<Command> out = {
      {.title = "import csv", .argv = {"import", "csv", Input(c, "bank.csv")}},
      {.title = "import ofx", .argv = {"import", "ofx", Input(c, "bank.ofx"), "--ledger", "1000"}},
      {.title = "import checks", .argv = {"import", "checks", Input(c, "checks.csv")}},
  };
  for (Command& i : out) {
    i.shelf = Shelf::kImport;
    i.expect = i.title == "import checks" ? "10000 ENTRIES IMPORTED" : "10000 ENTRIES ADDED";
    i.changes = true;
    i.reads.push_back(i.argv[2]);
    if (i.title == "import csv") i.reads.push_back(i.argv[2] + ".rules");
  }
  return out;
}

std::vector<Command> Listings() {
  std::vector<Command> out = {
      {.title = "export checks", .argv = {"export", "checks"}, .expect = "^kind,number,date"},
      {.title = "export ledger", .argv = {"export", "ledger"}, .expect = "^code,name,class"},
      {.title = "export groups", .argv = {"export", "groups"}, .expect = "^code,title"},
      {.title = "export journal", .argv = {"export", "journal"}, .expect = "Assets:Checking:HOME"},
      {.title = "show", .argv = {"show"}, .expect = "ACCOUNT HOME"},
      {.title = "verify", .argv = {"verify"}, .expect = "NO INCONSISTENCY FOUND"},
      {.title = "accounts",
       .argv = {"accounts"},
       .expect = "SAVE",
       .reads = {"HELP.DAT", "CHOME.TXT", "CSAVE.TXT"}},
      {.title = "years", .argv = {"years"}, .expect = "1986", .reads = {"HELP.DAT", "CHOME.TXT"}},
      {.title = "report html", .argv = {"report", "html"}, .expect = "<!DOCTYPE html>"},
  };
  for (int n = 1; n <= 7; ++n) {
    Command r{.title = "report " + std::to_string(n), .argv = {"report", std::to_string(n)}};
    if (n == 2) r.argv.insert(r.argv.end(), {"--ledger", "1000"});
    out.push_back(r);
  }
  return out;
}

// The peers on the same data: ledger and hledger reading the book's journal
// (checkbook export journal), for its balances and its register, beside
// REPORTS' income statement and its transactions by account. Skipped where
// the tool is not installed.
constexpr char kJournal[] = "BENCH.JOURNAL";

bool Installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<Command> Peers() {
  std::vector<Command> out;
  for (const char* tool : {"ledger", "hledger"}) {
    if (!Installed(tool)) {
      std::printf("%s: not installed, so not timed (bash tools/deps installs it)\n", tool);
      continue;
    }
    for (const char* report : {"balance", "register"}) {
      out.push_back({.title = std::string(tool) + " " + report + " (a peer, on the same data)",
                     .argv = {"-f", kJournal, report},
                     .expect = "Assets:Checking:HOME",
                     .reads = {kJournal},
                     .program = tool});
    }
  }
  return out;
}

std::vector<Command> CheckRuns() {
  return {
      {.title = "print-checks to the printer",
       .argv = {"print-checks", "--confirm"},
       .expect = "RECORDED AS PRINTED",
       .changes = true,
       .product = kPrinter},
      {.title = "print-checks to a PDF",
       .argv = {"print-checks", "--pdf", kPdf, "--confirm"},
       .expect = "RECORDED AS PRINTED",
       .changes = true,
       .product = kPdf},
  };
}

// The five programs, from a file of keys, through the front door.
std::vector<Command> Programs() {
  return {
      {.title = "REBUILD complete rebuild",
       .argv = {"rebuild"},
       .keys = "5",
       .changes = true,
       .base = kMade},
      // 3, the printer (2), narrow (N), no page per account (N), the closing pause.
      {.title = "REPORTS report 3 to the printer",
       .argv = {"reports"},
       .keys = "32\nN\nN\n\n",
       .product = kPrinter},
      // 1, Enter at the disk warning, the year, Y, N to the rebuild it offers.
      {.title = "SPLIT first split", .argv = {"split"}, .keys = "1\n86\nY\nN\n", .changes = true},
      // A check: its number and date as offered, payee, amount, ledger
      // account, no description or customer; then back to the menu, and out.
      {.title = "REGISTER adds a check",
       .shelf = Shelf::kChange,
       .argv = {"register"},
       .keys = "C\r\rBENCH\r12.34\r1000\r\r\rEE",
       .expect = "SAVED",
       .changes = true},
      // 7, SAVE made the current account, END, E.
      {.title = "KELBRIN makes SAVE current",
       .argv = {"kelbrin"},
       .keys = "7sa\nEND\nE",
       .changes = true},
  };
}

std::vector<Command> Commands(const Context& c) {
  std::vector<Command> all;
  for (const auto& part :
       {SingleChanges(), Imports(c), Listings(), Peers(), CheckRuns(), Programs()}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// --- The books.

bool CopyTree(const std::string& from, const std::string& to) {
  std::error_code e;
  fs::remove_all(to, e);
  fs::copy(from, to, fs::copy_options::recursive, e);
  return !e;
}

bool Keep(const Book& b, const std::string& copy) { return CopyTree(b.work(), b.dir + "/" + copy); }

// A book put back from its copy holds what its last update left, but its
// files are new ones to the platform: each account's update stamp is made
// again from them, as a change would find the book in daily use.
bool Restamp(const std::string& dir) {
  PosixFiles files{DriveMap(dir)};
  for (const char* account : {"HOME", "SAVE"}) {
    // A copy made before SAVE was added has HOME alone.
    StartupSettings settings;
    if (!ReadStartupSettings(files, ProgramId::kRegister, &settings, account).ok()) continue;
    const AccountBook book = AccountBook::From(settings);
    const std::string name = book.side_file(SideFile::kUpdateStamp).name;
    const std::string path = dir + "/" + name.substr(name.find(':') + 1);
    if (!fs::exists(path)) continue;
    std::istringstream kept(ReadFile(path));
    std::string head, stamp;
    int check_end = 0, ledger_end = 0;
    std::getline(kept, head);
    kept >> check_end >> ledger_end;
    if (!CurrentUpdateStamp(files, book, check_end, ledger_end, &stamp).ok()) return false;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << stamp;
  }
  return true;
}

bool PutBack(const Book& b, const std::string& copy) {
  return CopyTree(b.dir + "/" + copy, b.work()) && Restamp(b.work());
}

bool Checkbook(const Context& c, const std::string& dir, std::vector<std::string> args) {
  Sample ignored;
  args.insert(args.begin(), c.bin + "/checkbook");
  return RunProcess(args, dir, "", kOut, &ignored, false);
}

// SAVE, in the second slot: the other side of a transfer.
bool AddSavings(const std::string& dir) {
  TestBook save;
  save.current_account = "SAVE";
  save.slot = 2;
  save.current_date = kDate;
  save.entries = {{.kind = "D ",
                   .number = "1",
                   .date = "010187",
                   .payee = "OPENING",
                   .amount = 500.0,
                   .ledger = "1000"}};
  save.accounts = {{LedgerCode(0), "INTEREST", "DP"}, {kTransfers, "TRANSFERS", "IN"}};
  PosixFiles files{DriveMap(dir)};
  Status s = save.WriteBeside(files);
  if (!s.ok()) std::fprintf(stderr, "%s\n", s.message().c_str());
  return s.ok();
}

// Six lines a check: number and date at the right, the payee and the amount
// on line 3, the amount in words on line 4, the memo and ledger code on 5.
bool SetCheckFormat(const std::string& dir) {
  HelpImage help(ReadFile(dir + "/HELP.DAT"));
  help.Edit<CheckFormatRecord>(kCheckFormatRecord, [](CheckFormatRecord* f) {
    *f = CheckFormatRecord(std::string(kHelpRecordLength, '\0'));
    f->set_check_length(6);
    const CheckFormatRecord::Item items[] = {{1, 66, 1}, {2, 66, 2}, {3, 8, 3},  {3, 66, 4},
                                             {5, 8, 6},  {5, 60, 5}, {5, 70, 7}, {4, 3, 0}};
    for (int k = 1; k <= 8; ++k) f->set_item(k, items[k - 1]);
  });
  std::ofstream out(dir + "/HELP.DAT", std::ios::binary | std::ios::trunc);
  out << help.bytes();
  return static_cast<bool>(out.flush());
}

int Entries(Shelf s) {
  switch (s) {
    case Shelf::kFull:
      return kRecords - 1;
    case Shelf::kChange:
      return kChangeEntries;
    case Shelf::kImport:
      return kImportEntries;
    case Shelf::kSmall:
      return kSmallEntries;
  }
  return 0;
}

// A book for the single changes holds a transfer and an entry added after
// it, which undo takes back.
bool FirstChanges(const Context& c, const std::string& dir) {
  return Checkbook(c, dir, {"import", "ledger", Input(c, "transfers.csv")}) &&
         Checkbook(
             c, dir,
             {"transfer", "--from", "HOME", "--to", "SAVE", "--amount", "10", "--date", kDate}) &&
         Checkbook(c, dir,
                   {"add", "D", "--payee", "FIRST", "--amount", "1", "--ledger", "1000", "--date",
                    kDate});
}

bool PrepareBook(const Context& c, const Book& b) {
  Sample ignored;
  fs::create_directories(b.work());
  if (!MakeBook(b.work(), b.one_key, Entries(b.shelf) + 1) || !Keep(b, kMade) ||
      !RunProcess({c.bin + "/rebuild"}, b.work(), kRebuildKeys, kOut, &ignored, false) ||
      !AddSavings(b.work()) || !SetCheckFormat(b.work())) {
    return false;
  }
  const bool room = b.shelf == Shelf::kChange || b.shelf == Shelf::kSmall;
  if (b.shelf == Shelf::kFull) {
    // The journal the peers read, beside the book.
    if (!RunProcess({c.bin + "/checkbook", "export", "journal"}, b.work(), "", kJournal, &ignored,
                    false)) {
      return false;
    }
  }
  return (!room || FirstChanges(c, b.work())) && Keep(b, kRebuilt);
}

std::string RowDate(int i) {
  char d[16];
  std::snprintf(d, sizeof d, "%02d/%02d/1987", 1 + i % 12, 1 + i % 28);
  return d;
}

// Each row's own, so that no row matches another.
std::string RowAmount(int i) {
  char a[16];
  std::snprintf(a, sizeof a, "%d.%02d", 1 + i / 100, i % 100);
  return a;
}

// A bank download of one checking account, around its transactions.
constexpr char kOfxHead[] =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
    "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
    "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>19880101<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>021000021<ACCTID>0001112223"
    "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>19870101<DTEND>19871231\n";
constexpr char kOfxTail[] =
    "</BANKTRANLIST><LEDGERBAL><BALAMT>0<DTASOF>19871231</LEDGERBAL></STMTRS>"
    "</STMTTRNRS></BANKMSGSRSV1></OFX>\n";

// A bank's CSV export, its rules, a bank download and the import's own CSV,
// of kImportRows each, none of them an entry the book has already; their
// payees come back, as a bank's do.
bool MakeInputs(const std::string& dir) {
  fs::create_directories(dir);
  std::ofstream csv(dir + "/bank.csv"), ofx(dir + "/bank.ofx"), checks(dir + "/checks.csv");
  std::ofstream(dir + "/transfers.csv") << "code,name,class\n" << kTransfers << ",TRANSFERS,IN\n";
  std::ofstream(dir + "/bank.csv.rules")
      << "skip 1\nfields date, number, payee, out, in, _\ndate-format MM/DD/YYYY\nledger 1000\n";
  csv << "Date,Check No.,Description,Withdrawal,Deposit,Balance\n";
  ofx << kOfxHead;
  checks << "kind,number,date,payee,amount,ledger,description,reconciled,account\n";
  for (int i = 0; i < kImportRows; ++i) {
    const std::string date = RowDate(i), amount = RowAmount(i),
                      payee = "FEED " + std::to_string(i % 200);
    const bool out = i % 3 != 0;
    csv << date << ",," << payee << "," << (out ? amount + "," : "," + amount) << ",0\n";
    ofx << "<STMTTRN><TRNTYPE>" << (out ? "POS" : "DEP") << "<DTPOSTED>1987" << date.substr(0, 2)
        << date.substr(3, 2) << "<TRNAMT>" << (out ? "-" : "") << amount << "<FITID>" << i
        << "<NAME>" << payee << "</STMTTRN>\n";
    checks << (out ? "C," + std::to_string(20000 + i) : std::string("D,")) << ","
           << date.substr(0, 2) << date.substr(3, 2) << "87," << payee << "," << amount
           << ",1000,IMPORTED,N,\n";
  }
  ofx << kOfxTail;
  return static_cast<bool>(csv.flush()) && static_cast<bool>(ofx.flush()) &&
         static_cast<bool>(checks.flush());
}

// --- One command against its floor.

bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y || FileSize(a) != FileSize(b)) return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin())) {
      return false;
    }
  }
  return true;
}

// The files of the book in `work` that differ from those of `copy`, or that
// it has and the copy has not; relative to `work`.
std::vector<std::string> Changed(const Book& b, const std::string& copy) {
  std::vector<std::string> changed;
  for (const auto& f : fs::recursive_directory_iterator(b.work())) {
    const std::string name = f.path().filename().string();
    if (!f.is_regular_file() || name.rfind(kOwnPrefix, 0) == 0 || name == kLock) continue;
    // The update stamps say what the files are, not what they hold: made
    // again with every book put back, and never pushed to the disk.
    if (name.ends_with(".UPS")) continue;
    const std::string rel = fs::relative(f.path(), b.work()).string();
    if (!SameBytes(f.path().string(), b.dir + "/" + copy + "/" + rel)) changed.push_back(rel);
  }
  std::sort(changed.begin(), changed.end());
  return changed;
}

// The first and the last 64 KiB of a file, where a command says what it did.
std::string Ends(const std::string& path) {
  constexpr long long kPart = 1 << 16;
  std::ifstream in(path, std::ios::binary);
  std::string ends(2 * kPart, '\0');
  in.read(ends.data(), kPart);
  const auto head = static_cast<size_t>(in.gcount());
  in.clear();
  in.seekg(std::max(kPart, FileSize(path) - kPart));
  in.read(ends.data() + head, kPart);
  ends.resize(head + static_cast<size_t>(in.gcount()));
  return ends;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

std::vector<std::string> Argv(const Context& c, const Command& cmd) {
  std::vector<std::string> argv = {cmd.program.empty() ? c.bin + "/checkbook" : cmd.program};
  argv.insert(argv.end(), cmd.argv.begin(), cmd.argv.end());
  return argv;
}

// What the last run wrote beside the book goes, so that no run pays for
// freeing its blocks.
bool Clear(const Book& b) {
  std::error_code e;
  for (const char* name : {kOut, kCopy, kPrinter, kPdf}) fs::remove(b.work() + "/" + name, e);
  return !e;
}

bool Run(const Context& c, const Command& cmd, const Book& b, Sample* sample) {
  if (!(cmd.changes ? PutBack(b, cmd.base) : Clear(b))) return false;
  return RunProcess(Argv(c, cmd), b.work(), cmd.keys.empty() ? "" : c.keys(), kOut, sample);
}

// The first run, untimed: false (said) unless it did what it should. Sets
// the files it wrote.
bool Check(const Context& c, const Command& cmd, const Book& b, std::vector<std::string>* written) {
  Sample ignored;
  if (!PutBack(b, cmd.base)) return false;
  std::ofstream(c.keys(), std::ios::binary) << cmd.keys;
  if (!Run(c, cmd, b, &ignored)) return false;
  std::string fault;
  if (FileSize(b.work() + "/" + cmd.product) == 0) fault = cmd.product + " is empty";
  if (!std::regex_search(Ends(b.work() + "/" + kOut), std::regex(cmd.expect))) {
    fault = "its output has no \"" + cmd.expect + "\"";
  }
  *written = Changed(b, cmd.base);
  if (cmd.changes && written->empty()) fault = "it changed nothing";
  if (!cmd.changes && !written->empty()) fault = "it changed " + Joined(*written);
  if (fault.empty()) return true;
  std::fprintf(stderr, "%s: %s\n", Joined(Argv(c, cmd)).c_str(), fault.c_str());
  return false;
}

// cat of what it reads and writes; an fdatasync of each file it writes, and
// of the journal.
std::vector<std::string> FloorArgv(const Context& c, const Command& cmd,
                                   const std::vector<std::string>& written) {
  std::vector<std::string> argv = {c.bin + "/floor"};
  if (cmd.changes) argv.push_back("--journal");
  argv.push_back(kCopy);
  for (const std::string& r : cmd.reads) {
    if (std::find(written.begin(), written.end(), r) == written.end()) argv.push_back(r);
  }
  if (!written.empty()) argv.push_back("--write");
  argv.insert(argv.end(), written.begin(), written.end());
  return argv;
}

struct Figures {
  std::vector<double> run, floor, cpu;
  long peak_kib = 0;
};

void Print(const std::string& title, const Figures& f) {
  const double ratio = Median(f.run) / Median(f.floor);
  const double mib = static_cast<double>(f.peak_kib) / 1024;
  std::printf(
      "%-34s %7.1f ms, floor %6.1f ms: %5.1fx (goal %.0fx: %s); processor %6.1f ms; peak %5.1f MiB "
      "(goal under %.0f MiB: %s)\n",
      title.c_str(), 1000 * Median(f.run), 1000 * Median(f.floor), ratio, kCatGoal,
      Verdict(ratio <= kCatGoal).c_str(), 1000 * Median(f.cpu), mib, kMemoryGoalMiB,
      Verdict(mib < kMemoryGoalMiB).c_str());
}

bool TimeAgainstFloor(const Context& c, const Command& cmd, const Book& b) {
  std::vector<std::string> written;
  if (!Check(c, cmd, b, &written)) return false;
  // What it writes for its reader (its output, a printer's or a PDF file) is
  // a file it writes too: the floor copies one as large.
  std::error_code e;
  fs::copy_file(b.work() + "/" + cmd.product, b.dir + "/" + kMadeCopy,
                fs::copy_options::overwrite_existing, e);
  if (e) return false;
  Command with_product = cmd;
  with_product.reads.push_back(std::string("../") + kMadeCopy);
  const std::vector<std::string> floor = FloorArgv(c, with_product, written);
  Figures f;
  for (int i = 0; i < c.rounds; ++i) {
    Sample r, fl;
    if (!Run(c, cmd, b, &r) || !Clear(b) || !RunProcess(floor, b.work(), "", kOut, &fl)) {
      return false;
    }
    f.run.push_back(r.seconds);
    f.floor.push_back(fl.seconds);
    f.cpu.push_back(r.cpu_seconds);
    f.peak_kib = std::max(f.peak_kib, r.peak_kib);
  }
  Print(cmd.title, f);
  if (cmd.changes) std::printf("%-34s writes %s\n", "", Joined(written).c_str());
  std::fflush(stdout);
  return true;
}

// --- A single change on a large book against a small one.

std::string Thousands(int n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return s;
}

bool TimeScaled(const Context& c, const Command& cmd, const Book& small, const Book& large) {
  std::vector<std::string> ignored;
  if (!Check(c, cmd, small, &ignored) || !Check(c, cmd, large, &ignored)) return false;
  std::vector<double> s, l;
  for (int i = 0; i < c.rounds; ++i) {
    Sample a, b;
    if (!Run(c, cmd, small, &a) || !Run(c, cmd, large, &b)) return false;
    s.push_back(a.seconds);
    l.push_back(b.seconds);
  }
  const double ratio = Median(l) / Median(s);
  std::printf("%-34s %7.1f ms, on %s entries %6.1f ms: %4.2fx (goal %.1fx: %s)\n",
              cmd.title.c_str(), 1000 * Median(l), Thousands(kSmallEntries).c_str(),
              1000 * Median(s), ratio, kScaleGoal, Verdict(ratio <= kScaleGoal).c_str());
  std::fflush(stdout);
  return true;
}

// --- The front door.

struct Door {
  std::string title;
  std::vector<std::string> through, direct;  // the same work
  std::string keys;
};

std::vector<Door> Doors(const Context& c) {
  return {{"front door: checkbook rebuild",
           {c.bin + "/checkbook", "rebuild"},
           {c.bin + "/rebuild"},
           "5"},
          // Against a program that only starts and ends.
          {"front door: checkbook --version",
           {c.bin + "/checkbook", "--version"},
           {c.bin + "/floor", kCopy},
           ""}};
}

// Processor times through the front door and directly, alternately,
// without waiting for the disk: the medians' difference is its cost.
bool TimeDoor(const Context& c, const Door& door, const std::string& dir) {
  std::ofstream(c.keys(), std::ios::binary) << door.keys;
  std::vector<double> through, direct;
  for (int i = 0; i < kFrontDoorRuns; ++i) {
    Sample t, d;
    if (!RunProcess(door.through, dir, c.keys(), kOut, &t, false) ||
        !RunProcess(door.direct, dir, c.keys(), kOut, &d, false)) {
      return false;
    }
    through.push_back(t.cpu_seconds);
    direct.push_back(d.cpu_seconds);
  }
  const double more = 1000 * (Median(through) - Median(direct));
  std::printf("%-34s processor %5.2f ms, %s directly %5.2f ms: %+.2f ms (goal under %.1f ms: %s)\n",
              door.title.c_str(), 1000 * Median(through),
              fs::path(door.direct[0]).filename().c_str(), 1000 * Median(direct), more,
              kFrontDoorGoalMs, Verdict(more < kFrontDoorGoalMs).c_str());
  std::fflush(stdout);
  return true;
}

// --- The whole run.

const char* KindTitle(bool one_key) { return one_key ? "one sort key" : "keys of every kind"; }

const Book& Find(const std::vector<Book>& books, Shelf s, bool one_key) {
  return *std::find_if(books.begin(), books.end(),
                       [&](const Book& b) { return b.shelf == s && b.one_key == one_key; });
}

bool MakeBooks(const Context& c, const std::string& root, std::vector<Book>* books) {
  if (!InChild([&] { return MakeInputs(c.inputs); })) return false;
  for (Shelf s : {Shelf::kFull, Shelf::kChange, Shelf::kImport, Shelf::kSmall}) {
    for (bool one_key : {false, true}) {
      books->push_back({s, one_key, root + "/book" + std::to_string(books->size())});
      if (!InChild([&] { return PrepareBook(c, books->back()); })) return false;
    }
  }
  return true;
}

// The commands whose title holds `only`, and which `also` takes.
std::vector<Command> Matching(const std::vector<Command>& all, const std::string& only,
                              bool (*also)(const Command&)) {
  std::vector<Command> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const Command& cmd) {
    return cmd.title.find(only) != std::string::npos && also(cmd);
  });
  return out;
}

bool AgainstFloors(const Context& c, const std::vector<Book>& books,
                   const std::vector<Command>& commands) {
  for (bool one_key : {false, true}) {
    if (commands.empty()) break;
    std::printf("Each command against its floor, %s; medians of %d runs:\n", KindTitle(one_key),
                c.rounds);
    for (const Command& cmd : commands) {
      const Book& b = Find(books, cmd.shelf, one_key);
      // The printer output goes to a file beside the book.
      setenv("CHECKBOOK_PRINTER", (b.work() + "/" + kPrinter).c_str(), 1);
      if (!TimeAgainstFloor(c, cmd, b)) return false;
    }
  }
  return true;
}

bool Scaling(const Context& c, const std::vector<Book>& books,
             const std::vector<Command>& commands) {
  for (bool one_key : {false, true}) {
    if (commands.empty()) break;
    std::printf("Single changes on %s entries against %s, %s; medians of %d runs:\n",
                Thousands(kChangeEntries).c_str(), Thousands(kSmallEntries).c_str(),
                KindTitle(one_key), c.rounds);
    for (const Command& cmd : commands) {
      if (!TimeScaled(c, cmd, Find(books, Shelf::kSmall, one_key),
                      Find(books, Shelf::kChange, one_key))) {
        return false;
      }
    }
  }
  return true;
}

bool FrontDoor(const Context& c, const Book& small, const std::string& only) {
  bool said = false;
  for (const Door& door : Doors(c)) {
    if (door.title.find(only) == std::string::npos) continue;
    if (!said) {
      std::printf("The front door, on %s entries; medians of %d runs:\n",
                  Thousands(kSmallEntries).c_str(), kFrontDoorRuns);
      said = PutBack(small, kRebuilt);
    }
    if (!said || !TimeDoor(c, door, small.work())) return false;
  }
  return true;
}

int Main(int argc, char** argv) {
  // Both sides of every comparison write the same characters.
  setenv("CHECKBOOK_CHARSET", "utf-8", 1);
  // Today is the book's date, which a program started stamps into it.
  setenv("CHECKBOOK_DATE", kDate, 1);
  if (argc == 3 && std::string(argv[1]) == "--make-inputs") return MakeInputs(argv[2]) ? 0 : 2;
  checkbook::TempDir root;
  Context c{fs::absolute(argc > 1 ? argv[1] : "build/bin").string(), root.path() + "/inputs",
            argc > 2 ? std::max(1, std::atoi(argv[2])) : 9};
  const std::string only = argc > 3 ? argv[3] : "";
  std::vector<Book> books;
  if (!MakeBooks(c, root.path(), &books)) return 2;
  const std::vector<Command> all = Commands(c);
  const bool ok =
      AgainstFloors(c, books, Matching(all, only, [](const Command&) { return true; })) &&
      Scaling(c, books, Matching(all, only, [](const Command& cmd) { return cmd.scaled; })) &&
      FrontDoor(c, Find(books, Shelf::kSmall, false), only);
  return ok ? 0 : 2;
}

}  // namespace
}  // namespace checkbook::bench

int main(int argc, char** argv) { return checkbook::bench::Main(argc, argv); }
