// How long REBUILD's complete rebuild takes on the largest book the files can
// hold: a check file of 32,767 records (32,766 entries of every kind) posted
// to 300 ledger accounts. The real rebuild binary runs on real files with the
// keys "5" piped in; its screen goes to /dev/null.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "foundation/check_file.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"

namespace checkbook {
namespace {

constexpr int kRecords = 32767, kLedgers = 300;

bool Check(const Status& s) {
  if (!s.ok()) std::fprintf(stderr, "%s\n", s.message().c_str());
  return s.ok();
}

bool WriteAll(Files& files, const std::string& name, int length, const std::string& bytes) {
  std::unique_ptr<RecordFile> f;
  return Check(files.Open(name, length, Files::OpenMode::kCreate, &f)) &&
         Check(f->WriteRange(1, bytes)) && Check(f->Close());
}

std::string Code(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", 1000 + i * 7 % 9000);
  return buf;
}

// HELP.DAT with HOME current and its EOF records, then HOME's files.
bool MakeBook(const std::string& dir) {
  PosixFiles files{DriveMap(dir)};
  if (!Check(WriteFreshHelpFile(files, "122226"))) return false;
  std::unique_ptr<HelpFile> help;
  if (!Check(HelpFile::Open(files, &help))) return false;
  std::string bytes;
  help->Read(kAccountRecord, &bytes);
  AccountRecord r3(bytes);
  r3.set_current_account("HOME");
  r3.set_toggle('1');
  help->Write(kAccountRecord, r3.bytes());
  help->Read(kAccountListRecord, &bytes);
  AccountListRecord r11(bytes);
  TakeAccountSlot(&r11, 1, "HOME");
  r11.set_slot_flag(1, '1');
  help->Write(kAccountListRecord, r11.bytes());
  for (auto [n, name, eof] : {std::tuple{22, "CHOME", kRecords}, {23, "LHOME", kLedgers}}) {
    help->Read(n, &bytes);
    EofRecord r(bytes);
    TakeEofRecord(&r, name);
    r.set_eof_pointer(eof);
    help->Write(n, r.bytes());
  }
  help->Close();

  std::mt19937 rng(1);
  const char kinds[] = "CCCCCDDWSPPG";
  std::string check = CheckHeader::Fresh("").bytes();
  for (int r = 2; r <= kRecords; ++r) {
    CheckEntry e;
    e.set_kind(std::string(1, kinds[rng() % 12]) + " ");
    e.set_check_number(std::to_string(100 + r / 2));
    char date[8];
    std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28), 86 + static_cast<int>(rng() % 2));
    e.set_date(date);
    e.set_payee("PAYEE");
    if (!Check(e.set_amount(static_cast<double>(rng() % 100000) / 100))) return false;
    e.set_ledger_account(Code(static_cast<int>(rng() % kLedgers)));
    e.set_reconcile_mark(rng() % 2 ? "  " : "R ");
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
  if (!WriteAll(files, "CHOME.TXT", kCheckRecordLength, check)) return false;
  if (!WriteAll(files, "LHOME.TXT", kLedgerRecordLength, ledger)) return false;
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    if (!WriteAll(files, IndexFileName(k, "A", "HOME"), GetIndexLayout(k).record_length,
                  IndexHeader::Fresh(k).bytes())) {
      return false;
    }
  }
  return WriteAll(files, "LHOME.GRP", kGroupRecordLength, GroupHeader::Fresh().bytes());
}

}  // namespace
}  // namespace checkbook

int main(int argc, char** argv) {
  std::string bin = std::filesystem::absolute(argc > 1 ? argv[1] : "build/bin").string();
  int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  checkbook::TempDir dir;
  if (!checkbook::MakeBook(dir.path())) return 2;
  std::string cmd = "cd " + dir.path() + " && printf 5 | " + bin + "/rebuild > /dev/null";
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 2;
    best = std::min(best, s);
  }
  std::printf("complete rebuild of %d check records and %d ledger accounts: %.3f s (best of %d)\n",
              checkbook::kRecords, checkbook::kLedgers, best, runs);
  return 0;
}
