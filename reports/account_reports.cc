#include "reports/account_reports.h"

#include "book/account_summary.h"
#include "foundation/text.h"

namespace checkbook::reports {

namespace {

// "RECORD NOT FOUND" stays this long before the screen is cleared; a key
// typed meanwhile ends the wait and is kept for the next question.
constexpr int kNotFoundMs = 1000;

void TotalLine(LineOutput& out, const Amount& total) {
  out.Text(kAccountTotal).Pattern(kAmountPattern, {total}).EndLine();
}

}  // namespace

bool ListAccount(ReportOutput& out, const LedgerListing& listing) {
  if (listing.entries.empty()) return true;
  out.PrinterBlank();
  out.device().Line(Printable(listing.name));
  out.add_lines(2);
  out.Blank();
  if (out.to_printer()) out.add_lines(1);
  for (CheckEntryView entry : listing.entries) {
    if (!out.TransactionLine(entry)) return false;
    if (out.abort_requested()) return true;
  }
  if (listing.chain_broken_at && !out.ChainBrokenLine(listing.chain_broken_at)) return false;
  out.add_lines(2);
  out.Blank();
  TotalLine(out.screen(), listing.total);
  if (out.to_printer()) {
    TotalLine(out.device(), listing.total);
    out.PrinterBlank();
    out.add_lines(1);
  }
  return true;
}

Flow SummaryOfAccounts(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = ReadFiles(r, &files, {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  const AccountSummary summary = BuildAccountSummary(files);
  if (summary.index_empty) return Flow::kGoOn;
  if (!r.out.AccountLines(summary.accounts)) return Flow::kInputEnded;
  if (r.out.to_printer()) {
    r.out.PageEject();
    return Flow::kGoOn;
  }
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Flow OneAccount(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = ReadFiles(
      r, &files, {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger, &AccountFiles::LoadChecks});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  for (;;) {
    r.screen.Clear();
    std::optional<std::string> answer =
        r.screen.LineEntry("ENTER CODE OF ACCOUNT YOU WANT PRINTED");
    if (!answer) return Flow::kInputEnded;
    if (IsEnd(*answer)) return Flow::kGoOn;
    const std::optional<LedgerListing> listing = FindLedgerListing(files, *answer);
    if (!listing) {
      r.screen.out().Line("RECORD NOT FOUND");
      r.screen.Linger(kNotFoundMs);
    }
    r.screen.Clear();
    if (!listing) continue;
    if (!ListAccount(r.out, *listing)) return Flow::kInputEnded;
    if (r.out.to_printer()) {
      r.out.PageEject();
      r.out.set_lines(1);
    }
    if (r.out.abort_requested()) {
      r.out.clear_abort();
      return Flow::kGoOn;
    }
    if (!r.out.Pause()) return Flow::kInputEnded;
  }
}

namespace {

// One account's block of report 3: its entries and its total line. Sets
// `*aborted` when the abort request stopped it.
bool AccountBlock(ReportOutput& out, const LedgerListing& listing, bool separate_pages,
                  bool* aborted) {
  for (CheckEntryView entry : listing.entries) {
    if (!out.TransactionLine(entry)) return false;
    if (out.abort_requested()) {
      *aborted = true;
      return true;
    }
  }
  if (listing.chain_broken_at && !out.ChainBrokenLine(listing.chain_broken_at)) return false;
  out.add_lines(1);
  if (!out.to_printer()) {
    if (!out.Count()) return false;
    out.screen().EndLine();
    TotalLine(out.screen(), listing.total);
    return out.Count();
  }
  TotalLine(out.device(), listing.total);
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
  Status s = ReadFiles(
      r, &files, {&AccountFiles::LoadIndex, &AccountFiles::LoadChecks, &AccountFiles::LoadLedger});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  if (files.index_end() < 2) return Flow::kGoOn;
  bool separate_pages = false;
  if (r.out.to_printer()) {
    std::optional<std::string> answer =
        r.screen.LineEntry("Do you want a separate page for each account (Y/N)");
    if (!answer) return Flow::kInputEnded;
    separate_pages = *answer == "Y" || *answer == "y";
  }
  bool input_ended = false, aborted = false;
  ForEachLedgerListing(files, [&](const LedgerListing& listing) {
    input_ended = !AccountBlock(r.out, listing, separate_pages, &aborted);
    return !input_ended && !aborted;
  });
  if (input_ended) return Flow::kInputEnded;
  if (aborted) return Flow::kGoOn;
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace checkbook::reports
