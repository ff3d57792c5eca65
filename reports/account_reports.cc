/*
 * Writes the three account reports from files loaded once at the start of each. Choose picks the
 * output before anything is read; then the index is walked from record 2, or searched for a typed
 * code, and each ledger record reached gives a name, a stored total and the pointer its chain
 * starts from. A false from an output step means input has ended and is passed up as kInputEnded,
 * while an abort request travels separately and leads back to the menu.
 */
#include "reports/account_reports.h"

#include <algorithm>

#include "foundation/record_io.h"

namespace checkbook::reports {

namespace {

// "RECORD NOT FOUND" stays this long before the screen is cleared; a key
// typed meanwhile ends the wait and is kept for the next question.
constexpr int kNotFoundMs = 1000;

// The first L characters of `code` against `wanted` (L its length).
int ComparePrefix(std::string_view code, std::string_view wanted) {
  // Code "4100" against "41" is cut to "41" and matches; "1000" against "10000" has nothing to cut
  // and comes out smaller as the shorter text.
  std::string_view head = code.substr(0, wanted.size());
  size_t n = std::min(head.size(), wanted.size());
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed, which would sort byte C4 before the letters.
    auto a = static_cast<unsigned char>(head[i]), b = static_cast<unsigned char>(wanted[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (head.size() == wanted.size()) return 0;
  return head.size() < wanted.size() ? -1 : 1;
}

std::vector<std::string> IndexCodes(const AccountFiles& files) {
  std::vector<std::string> codes;
  // Index record 2 lands in codes[0], the offset FindLedgerCode expects.
  for (int i = 2; i <= files.index_end(); ++i) codes.push_back(files.index(i).key());
  return codes;
}

void TotalLine(LineOutput& out, const Amount& total) {
  out.Text(kAccountTotal).Pattern(kAmountPattern, {total}).EndLine();
}

}  // namespace

int FindLedgerCode(const std::vector<std::string>& codes, std::string_view wanted) {
  const int pointer = static_cast<int>(codes.size()) + 1;
  if (pointer < 2) return 0;
  auto order = [&](int record) {
    return ComparePrefix(codes[static_cast<size_t>(record - 2)], wanted);
  };
  const int limit = pointer;
  // The match, if there is one, lies from low up to but not including high, which starts one past
  // the last record. Seven codes 1000, 1100, 2000, 2100, 3000, 4000, 4100 and "41" wanted: probe 5
  // (2100) is small, probe 7 (4000) is small, probe 8 (4100) matches.
  int low = 2, high = pointer + 1, mid = high;
  for (;;) {
    high = mid;
    mid = (low + high) / 2;
    for (;;) {
      if (low == high) return order(mid) == 0 ? mid : 0;
      int o = order(mid);
      if (o == 0) return mid;
      if (o > 0) break;  // look below mid
      low = mid + 1;
      mid = (low + high) / 2;
      // A text above the last code pushes low past the end; without this test the next probe would
      // read beyond codes.
      if (mid > limit) return 0;
    }
  }
}

bool ListAccount(Reporting& r, const AccountFiles& files, const LedgerRecord& account) {
  int repeated = 0;
  std::vector<int> chain = files.Chain(account.ledger_pointer(), &repeated);
  if (chain.empty()) return true;
  ReportOutput& out = r.out;
  out.PrinterBlank();
  out.device().Line(Shown(account.name()));
  // The name and the empty line count toward the page, so on the screen 20 entries fit before the
  // first pause.
  out.add_lines(2);
  out.Blank();
  if (out.to_printer()) out.add_lines(1);
  for (int n : chain) {
    if (!out.TransactionLine(files.entry(n))) return false;
    // Tested after the line is written, so one more entry follows the pause at which the abort key
    // was pressed.
    if (out.abort_requested()) return true;
  }
  if (repeated && !out.ChainBrokenLine(repeated)) return false;
  out.add_lines(2);
  out.Blank();
  // The screen gets the total even when the entries go to the printer, which then receives its own
  // copy below.
  TotalLine(out.screen(), account.total());
  if (out.to_printer()) {
    TotalLine(out.device(), account.total());
    out.PrinterBlank();
    out.add_lines(1);
  }
  return true;
}

Flow SummaryOfAccounts(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = files.LoadIndex();
  if (s.ok()) s = files.LoadLedger();
  if (!s.ok()) return SayFileTrouble(r.out, s);
  if (files.index_end() < 2) return Flow::kGoOn;
  for (int i = 2; i <= files.index_end(); ++i) {
    const LedgerRecord* account = files.IndexedLedger(i);
    if (account && !r.out.AccountLine(account->name(), account->total())) {
      return Flow::kInputEnded;
    }
  }
  if (r.out.to_printer()) {
    r.out.PageEject();
    return Flow::kGoOn;
  }
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Flow OneAccount(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = files.LoadIndex();
  if (s.ok()) s = files.LoadLedger();
  if (s.ok()) s = files.LoadChecks();
  if (!s.ok()) return SayFileTrouble(r.out, s);
  // Files and codes are read once, and each question in the loop is answered from this copy.
  const std::vector<std::string> codes = IndexCodes(files);
  for (;;) {
    r.screen.Clear();
    std::optional<std::string> answer =
        r.screen.LineEntry("ENTER CODE OF ACCOUNT YOU WANT PRINTED");
    if (!answer) return Flow::kInputEnded;
    if (IsEnd(*answer)) return Flow::kGoOn;
    // The search compares bytes, so small letters must become capitals first. IsEnd above sees the
    // answer as typed.
    int found = FindLedgerCode(codes, Capitals(*answer));
    if (!found) {
      r.screen.out().Line("RECORD NOT FOUND");
      r.screen.Linger(kNotFoundMs);
    }
    r.screen.Clear();
    if (!found) continue;
    // An index entry naming a record the ledger file lacks lists nothing.
    const LedgerRecord* account = files.IndexedLedger(found);
    if (account && !ListAccount(r, files, *account)) return Flow::kInputEnded;
    if (r.out.to_printer()) {
      r.out.PageEject();
      r.out.set_lines(1);
    }
    // A request raised at the Pause below comes after this test, so it stays up and stops the next
    // account after its first line.
    if (r.out.abort_requested()) {
      r.out.clear_abort();
      return Flow::kGoOn;
    }
    if (!r.out.Pause()) return Flow::kInputEnded;
  }
}

namespace {

// One account's block of report 3: the entries of its `chain` (which came back
// to `repeated`, or 0) and its total line. Sets `*aborted` when the abort
// request stopped it.
bool AccountBlock(Reporting& r, const AccountFiles& files, const LedgerRecord& account,
                  const std::vector<int>& chain, int repeated, bool separate_pages, bool* aborted) {
  ReportOutput& out = r.out;
  for (int n : chain) {
    if (!out.TransactionLine(files.entry(n))) return false;
    if (out.abort_requested()) {
      *aborted = true;
      return true;
    }
  }
  if (repeated && !out.ChainBrokenLine(repeated)) return false;
  out.add_lines(1);
  if (!out.to_printer()) {
    // The empty line and the total are counted one by one on the screen, and input may end at
    // either count.
    if (!out.Count()) return false;
    out.screen().EndLine();
    TotalLine(out.screen(), account.total());
    return out.Count();
  }
  TotalLine(out.device(), account.total());
  out.add_lines(1);
  if (separate_pages) {
    out.PageEject();
    out.TopOfPage();
  }
  return true;
}

}  // namespace

Flow AllAccounts(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = files.LoadIndex();
  if (s.ok()) s = files.LoadChecks();
  if (s.ok()) s = files.LoadLedger();
  if (!s.ok()) return SayFileTrouble(r.out, s);
  if (files.index_end() < 2) return Flow::kGoOn;
  bool separate_pages = false;
  if (r.out.to_printer()) {
    std::optional<std::string> answer =
        r.screen.LineEntry("Do you want a separate page for each account (Y/N)");
    if (!answer) return Flow::kInputEnded;
    // Just the single letter counts as yes; "YES" prints without separate pages.
    separate_pages = *answer == "Y" || *answer == "y";
  }
  for (int i = 2; i <= files.index_end(); ++i) {
    const LedgerRecord* account = files.IndexedLedger(i);
    if (!account) continue;
    int repeated = 0;
    const std::vector<int> chain = files.Chain(account->ledger_pointer(), &repeated);
    // Nothing is written for an account without entries.
    if (chain.empty()) continue;
    bool aborted = false;
    if (!AccountBlock(r, files, *account, chain, repeated, separate_pages, &aborted)) {
      return Flow::kInputEnded;
    }
    // An abort skips the closing pause and the remaining accounts.
    if (aborted) return Flow::kGoOn;
  }
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace checkbook::reports
