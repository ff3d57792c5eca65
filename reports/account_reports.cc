/*
 * Runs three reports on ledger accounts: a summary, one account asked for by code, and all
 * accounts in turn. Each asks for the output choices, reads its files, and only then writes. The
 * writers return false when input has ended, which becomes Flow::kInputEnded. A user's abort
 * travels separately, as a flag with a true return, and leads to Flow::kGoOn.
 */
#include "reports/account_reports.h"

#include "book/account_summary.h"
#include "book/period_book.h"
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
  // An account without entries writes nothing at all, neither name nor total.
  if (listing.entries.empty()) return true;
  out.PrinterBlank();
  out.device().Line(Printable(listing.name));
  out.add_lines(2);
  out.Blank();
  if (out.to_printer()) out.add_lines(1);
  for (CheckEntryView entry : listing.entries) {
    if (!out.TransactionLine(entry)) return false;
    // True, because an abort is not the end of input; the flag stays set for OneAccount to see and
    // clear. The total is skipped.
    if (out.abort_requested()) return true;
  }
  if (listing.chain_broken_at && !out.ChainBrokenLine(listing.chain_broken_at)) return false;
  out.add_lines(2);
  out.Blank();
  // The total goes to the screen in either case, and to the device as well when printing.
  TotalLine(out.screen(), listing.total);
  if (out.to_printer()) {
    TotalLine(out.device(), listing.total);
    out.PrinterBlank();
    out.add_lines(1);
  }
  return true;
}

bool WriteSummary(ReportOutput& out, const AccountSummary& summary) {
  return out.PeriodHeading() && out.AccountLines(summary.accounts);
}

namespace {

// The files of a report that follows ledger accounts, and over a period
// the period's entries too. Flow::kGoOn with `*ready` when the report can
// go on; otherwise how it ends (a file that could not be read was said).
Flow ReadAccountFiles(Reporting& r, AccountFiles* files, PeriodBook* period, bool* ready) {
  *ready = false;
  Status s = ReadFiles(
      r, files, {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger, &AccountFiles::LoadChecks});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  // ReadPeriod works from the files just loaded, so it comes last, and it sets `*ready` itself.
  if (r.out.period()) return ReadPeriod(r, *files, period, ready);
  *ready = true;
  return Flow::kGoOn;
}

}  // namespace

Flow SummaryOfAccounts(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  PeriodBook period;
  AccountSummary summary;
  // A period's summary is built from the period's entries, so the checks must be read too. Without
  // a period the index and the ledger are enough.
  if (r.out.period()) {
    bool ready = false;
    Flow o = ReadAccountFiles(r, &files, &period, &ready);
    if (!ready) return o;
    summary = BuildPeriodSummary(files, period.ledger());
  } else {
    Status s = ReadFiles(r, &files, {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger});
    if (!s.ok()) return SayFileTrouble(r.out, s);
    summary = BuildAccountSummary(files);
  }
  // With an empty index the report ends without a heading or a pause.
  if (summary.index_empty) return Flow::kGoOn;
  if (!WriteSummary(r.out, summary)) return Flow::kInputEnded;
  if (r.out.to_printer()) {
    r.out.PageEject();
    return Flow::kGoOn;
  }
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Flow OneAccount(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  PeriodBook period;
  bool ready = false;
  Flow o = ReadAccountFiles(r, &files, &period, &ready);
  if (!ready) return o;
  // Null lists the account without a period. Otherwise it points into `period`, which must outlive
  // the loop.
  const PeriodLedger* ledger = r.out.period() ? &period.ledger() : nullptr;
  // The files were read once, above, so every code typed here is answered from the same load. The
  // loop ends on an end answer, an abort or the end of input.
  for (;;) {
    r.screen.Clear();
    std::optional<std::string> answer =
        r.screen.LineEntry("ENTER CODE OF ACCOUNT YOU WANT PRINTED");
    if (!answer) return Flow::kInputEnded;
    if (IsEnd(*answer)) return Flow::kGoOn;
    const std::optional<LedgerListing> listing = FindLedgerListing(files, *answer, ledger);
    if (!listing) {
      r.screen.out().Line("RECORD NOT FOUND");
      r.screen.Linger(kNotFoundMs);
    }
    r.screen.Clear();
    if (!listing) continue;
    // The heading is held back for an account without entries, as ListAccount would write nothing
    // under it.
    if (!listing->entries.empty() && !r.out.PeriodHeading()) return Flow::kInputEnded;
    if (!ListAccount(r.out, *listing)) return Flow::kInputEnded;
    if (r.out.to_printer()) {
      r.out.PageEject();
      // The line count starts again after the eject, so the next account is counted from the top
      // of its page.
      r.out.set_lines(1);
    }
    if (r.out.abort_requested()) {
      // The flag is cleared so that this abort does not carry over into later output.
      r.out.clear_abort();
      return Flow::kGoOn;
    }
    if (!r.out.Pause()) return Flow::kInputEnded;
  }
}

// Writes an account's entries and total, without its name. Unlike ListAccount it sends the total
// to one output only, and it reports an abort through `*aborted` with a true return, so that false
// still means input ended.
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

Flow AllAccounts(Reporting& r) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  PeriodBook period;
  bool ready = false;
  Flow o = ReadAccountFiles(r, &files, &period, &ready);
  if (!ready) return o;
  // Index entries start at record 2, so an end below 2 means there is no account to list.
  if (files.index_end() < 2) return Flow::kGoOn;
  bool separate_pages = false;
  if (r.out.to_printer()) {
    std::optional<std::string> answer =
        r.screen.LineEntry("Do you want a separate page for each account (Y/N)");
    if (!answer) return Flow::kInputEnded;
    // Any answer but Y or y, a blank included, counts as no.
    separate_pages = *answer == "Y" || *answer == "y";
  }
  bool input_ended = !r.out.PeriodHeading(), aborted = false;
  if (!input_ended) {
    ForEachLedgerListing(
        files,
        [&](const LedgerListing& listing) {
          input_ended = !AccountBlock(r.out, listing, separate_pages, &aborted);
          // Returning false stops the walk over the accounts; the two flags tell afterwards which
          // cause it was.
          return !input_ended && !aborted;
        },
        r.out.period() ? &period.ledger() : nullptr);
  }
  if (input_ended) return Flow::kInputEnded;
  if (aborted) return Flow::kGoOn;
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace checkbook::reports
