#include "reports/other_reports.h"

#include "book/account_files.h"
#include "book/account_summary.h"
#include "book/customer_listing.h"
#include "book/payee_listing.h"
#include "book/period_book.h"
#include "foundation/record_io.h"
#include "reports/account_reports.h"

namespace checkbook::reports {

namespace {

constexpr size_t kEntryWidth = 4;
constexpr char kEndOfEntry = 1;

// The cast keeps bytes from 128 up printable; where char is signed they would be negative and fail
// the comparison with 32.
bool Printable(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 32 && u != 127;
}

// The printer's page-separation question of reports 6 and 7.
std::optional<bool> SeparatePages(Reporting& r) {
  // Screen output needs no question. On the printer only a lone Y or y means yes, so YES gives
  // false; nullopt is kept apart from no because it ends the report.
  if (!r.out.to_printer()) return false;
  std::optional<std::string> answer =
      r.screen.LineEntry("Do you want a separate page for each ACCOUNT");
  if (!answer) return std::nullopt;
  return *answer == "Y" || *answer == "y";
}

// Whether the book holds past years' files: a register without entries
// then still has a period to list.
bool HasArchive(Reporting& r) {
  std::vector<ArchiveFile> archive;
  std::unique_ptr<FileLock> reading;
  Status s = r.files.BeginReading(&reading);
  if (s.ok()) s = LoadArchive(r.files, r.book, &archive);
  return s.ok() && !archive.empty();
}

// Reports 6 and 7 read the check file whole and learn from the catalogue how
// far its entries go; `listings` runs with the last entry to scan.
template <typename Listings>
Flow OverEntries(Reporting& r, Listings listings) {
  AccountFiles files(r.files, r.book);
  Status s = ReadFiles(r, &files, {&AccountFiles::LoadChecks});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  if (!RegisterUnit(r, kCheckUnit, r.book.check_catalogue_name())) return Flow::kStop;
  int last = ScanEnd(r.catalogue.unit(kCheckUnit).eof_pointer, files.check_records());
  (void)r.catalogue.Release(kCheckUnit);  // never modified: writes nothing
  if (last < kFirstListedEntry && !HasArchive(r)) return Flow::kGoOn;
  return listings(files, last);
}

// The entries a listing of report 6 or 7 scans: the register's from record 3
// to `last`, or over a period asked for the period's (`*loaded` false when
// they could not be read, the result then how the report ends).
Flow ListedEntries(Reporting& r, const AccountFiles& files, int last, PeriodBook* period,
                   std::vector<CheckEntryView>* entries, bool* loaded) {
  *loaded = true;
  entries->clear();
  if (r.out.period()) {
    Flow o = ReadPeriod(r, files, period, loaded);
    if (*loaded) *entries = period->entries();
    return o;
  }
  for (int i = kFirstListedEntry; i <= last; ++i) entries->push_back(files.entry(i));
  return Flow::kGoOn;
}

struct PayeeQuestion {
  std::string payee;   // as typed
  std::string ledger;  // the account filter as typed; empty for none
};

// Returns false when input ended; `*leave` for END.
bool AskPayee(Reporting& r, PayeeQuestion* q, bool* leave) {
  std::optional<std::string> payee = r.screen.LineEntry("ENTER PAYEE YOU WANT LISTED");
  if (!payee) return false;
  *leave = IsEnd(*payee);
  if (*leave) return true;
  q->payee = *payee;
  LineOutput& s = r.screen.out();
  s.EndLine();
  s.Line("IF YOU WANT TO LIST ONLY ONE ACCOUNT FOR THIS PAYEE,");
  s.Text("ENTER THE CODE FOR THE ACCOUNT. OTHERWISE SIMPLY ").Text("ENTER. ").EndLine();
  std::optional<std::string> code = FourCharacterEntry(r.screen);
  if (!code) return false;
  r.screen.Clear();
  q->ledger = *code == " " ? "" : *code;
  return true;
}

// The transaction lines of reports 6 and 7; `*aborted` when the abort key
// stopped them, the request cleared for the next question.
bool EntryLines(ReportOutput& out, const std::vector<CheckEntryView>& entries, bool* aborted) {
  for (CheckEntryView entry : entries) {
    if (!out.TransactionLine(entry)) return false;
    if (out.abort_requested()) {
      out.clear_abort();
      *aborted = true;
      return true;
    }
  }
  return true;
}

}  // namespace

bool WritePayeeListing(ReportOutput& out, const PayeeListing& listing, bool separate_pages,
                       bool* aborted) {
  if (!out.PeriodHeading()) return false;
  if (!EntryLines(out, listing.entries, aborted)) return false;
  if (*aborted) return true;
  out.add_lines(2);
  out.screen().EndLine();
  out.PrinterBlank();
  out.device().Tab(20).Text("TOTAL ==> ").Pattern(kAmountPattern, {listing.total}).EndLine();
  if (separate_pages) out.PageEject();
  return true;
}

namespace {

Flow PayeeListings(Reporting& r, const AccountFiles& files, int last) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  PeriodBook period;
  std::vector<CheckEntryView> entries;
  bool loaded = false;
  Flow o = ListedEntries(r, files, last, &period, &entries, &loaded);
  if (!loaded) return o;
  std::optional<bool> separate_pages = SeparatePages(r);
  if (!separate_pages) return Flow::kInputEnded;
  for (;;) {
    PayeeQuestion q;
    bool leave = false, aborted = false;
    if (!AskPayee(r, &q, &leave)) return Flow::kInputEnded;
    if (leave) return Flow::kGoOn;
    const PayeeListing listing = ListPayee(entries, q.payee, q.ledger);
    if (!WritePayeeListing(r.out, listing, *separate_pages, &aborted)) return Flow::kInputEnded;
    if (!aborted && !r.out.Pause()) return Flow::kInputEnded;
  }
}

}  // namespace

bool WriteCustomerListing(ReportOutput& out, const CustomerListing& listing, bool separate_pages,
                          bool* aborted) {
  if (!out.PeriodHeading()) return false;
  if (!EntryLines(out, listing.entries, aborted)) return false;
  if (*aborted) return true;
  out.screen().EndLine();
  out.add_lines(2);
  out.PrinterBlank();
  out.device()
      .Pattern(kThreeAmountPattern, {listing.income, listing.expense, listing.total})
      .EndLine();
  if (separate_pages) out.PageEject();
  return true;
}

namespace {

Flow CustomerListings(Reporting& r, const AccountFiles& files, int last) {
  if (!r.out.Choose()) return Flow::kInputEnded;
  PeriodBook period;
  std::vector<CheckEntryView> entries;
  bool loaded = false;
  Flow o = ListedEntries(r, files, last, &period, &entries, &loaded);
  if (!loaded) return o;
  std::optional<bool> separate_pages = SeparatePages(r);
  if (!separate_pages) return Flow::kInputEnded;
  for (;;) {
    r.screen.Clear();
    std::optional<std::string> wanted = r.screen.LineEntry("ENTER CUSTOMER ACCOUNT # YOU WANT");
    if (!wanted) return Flow::kInputEnded;
    if (IsEnd(*wanted)) return Flow::kGoOn;
    r.screen.Clear();
    bool aborted = false;
    const CustomerListing listing = ListCustomer(entries, *wanted);
    if (!WriteCustomerListing(r.out, listing, *separate_pages, &aborted)) {
      return Flow::kInputEnded;
    }
    if (!aborted && !r.out.Pause()) return Flow::kInputEnded;
  }
}

}  // namespace

std::optional<std::string> FourCharacterEntry(Screen& screen) {
  const char backspace = screen.setup().backspace;
  std::string entry;
  for (;;) {
    std::optional<char> key = screen.WaitKey();
    if (!key) return std::nullopt;
    const char c = *key;
    // This test and the one for Enter must come before Printable, which would drop these control
    // codes.
    if (c == backspace || c == 8 || c == 127) {
      if (entry.empty()) continue;
      entry.pop_back();
      // The configured code goes out whichever of the three keys was pressed, and the column count
      // is moved back by one to match.
      screen.out().Control(std::string(1, backspace));
      screen.out().set_column(screen.out().column() - 1);
      continue;
    }
    if (c == kEnter || c == kEndOfEntry) {
      if (entry.empty()) entry.push_back(' ');
      screen.out().EndLine();
      return entry;
    }
    if (!Printable(c) || entry.size() >= kEntryWidth) continue;
    entry.push_back(c);
    screen.out().Text(std::string(1, c));
  }
}

Flow DeductionSummary(Reporting& r) {
  AccountFiles files(r.files, r.book);
  Status s = ReadFiles(r, &files, {&AccountFiles::LoadIndex});
  // A book without accounts never has its ledger file read.
  if (s.ok() && files.index_end() >= 2) s = ReadFiles(r, &files, {&AccountFiles::LoadLedger});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  // A book without accounts ends the report before its output question, and
  // before its ledger file is read.
  if (files.index_end() < 2) return Flow::kGoOn;
  r.screen.Clear();
  if (!r.out.Choose()) return Flow::kInputEnded;
  r.out.set_lines(1);
  AccountSummary summary;
  PeriodBook period;
  if (r.out.period()) {
    s = ReadFiles(r, &files, {&AccountFiles::LoadChecks});
    if (!s.ok()) return SayFileTrouble(r.out, s);
    bool loaded = false;
    Flow o = ReadPeriod(r, files, &period, &loaded);
    if (!loaded) return o;
    summary = BuildPeriodDeductionSummary(files, period.ledger());
  } else {
    summary = BuildDeductionSummary(files);
  }
  if (!WriteSummary(r.out, summary)) return Flow::kInputEnded;
  r.out.PageEject();
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Flow OnePayee(Reporting& r) {
  return OverEntries(
      r, [&r](const AccountFiles& files, int last) { return PayeeListings(r, files, last); });
}

Flow CustomerAccount(Reporting& r) {
  return OverEntries(
      r, [&r](const AccountFiles& files, int last) { return CustomerListings(r, files, last); });
}

}  // namespace checkbook::reports
