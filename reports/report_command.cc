#include "reports/report_command.h"

#include <algorithm>
#include <optional>

#include "book/account_files.h"
#include "book/account_session.h"
#include "book/account_summary.h"
#include "book/customer_listing.h"
#include "book/income_statement.h"
#include "book/ledger_listing.h"
#include "book/payee_listing.h"
#include "book/period.h"
#include "book/period_book.h"
#include "foundation/commands.h"
#include "foundation/console.h"
#include "foundation/cp437.h"
#include "foundation/text.h"
#include "reports/account_reports.h"
#include "reports/html_command.h"
#include "reports/income_statement.h"
#include "reports/other_reports.h"
#include "reports/report_output.h"

namespace checkbook::reports {

namespace {

constexpr int kDone = 0, kRefused = 1, kUsage = 2;

// What each report takes besides the period, the width and --pages.
struct ReportInfo {
  const char* title;
  bool ledger = false, payee = false, customer = false;
  const char* what;  // its own options, for --list
};
constexpr ReportInfo kReports[7] = {
    {"LIST SUMMARY OF ACCOUNTS", false, false, false, ""},
    {"LIST ALL TRANSACTIONS FOR ONE ACCOUNT", true, false, false, " --ledger CODE"},
    {"LIST ALL TRANSACTIONS BY ACCOUNT", false, false, false, ""},
    {"PRINT INCOME STATEMENT", false, false, false, ""},
    {"LIST ITEMIZED DEDUCTION SUMMARY", false, false, false, ""},
    {"LIST TRANSACTIONS FOR ONE PAYEE", true, true, false, " [--payee P] [--ledger CODE]"},
    {"REPORT ONE CUSTOMER ACCOUNT", false, false, true, " [--customer N]"},
};

struct Request {
  int number = 0;
  std::optional<Period> period;
  std::optional<std::string> ledger, payee, customer;  // as the files hold text
  bool wide = false, paged = false;
};

// Text for the terminal or a script: UTF-8, no control character.
std::string Shown(std::string_view text) {
  std::string out = Utf8OrCp437ToUtf8(text);
  MaskControls(&out, '?');
  return out;
}

int Say(std::string* err, std::string_view why, int status) {
  *err += "checkbook report: " + Shown(why);
  if (status == kUsage) {
    const CommandWord* c = FindCommand("report");
    *err += std::string("; usage: ") + (c ? c->usage : "");
  } else if (!why.ends_with('.')) {
    *err += ".";
  }
  *err += "\n";
  return status;
}

// Done (0) once `out` has taken the whole report; else a line saying it did
// not (1).
int Written(Output& out, std::string* err) {
  const Status s = out.Flush();
  return s.ok() ? kDone : Say(err, "THE OUTPUT IS NOT WHOLE: " + s.message(), kRefused);
}

std::string List() {
  std::string text;
  for (int n = 1; n <= 7; ++n) {
    const ReportInfo& r = kReports[n - 1];
    text += std::to_string(n) + "  " + r.title + "\n   checkbook report " + std::to_string(n) +
            r.what + " [PERIOD] [--width 80|132] [--pages]\n";
  }
  return text +
         "PERIOD is --year YYYY, --from D, --to D or --from D --to D (a date MMDDYY,\n"
         "MM/DD/YY or YYYY-MM-DD); it reaches into the archive of past years. Without\n"
         "one a report covers the register's year to date.\n";
}

// The command line; `*why` says what makes it none.
bool Parse(const std::vector<std::string>& args, Request* q, std::string* why) {
  if (args.size() < 2) {
    *why = "a report number 1 to 7 is wanted";
    return false;
  }
  const std::string& n = args[1];
  if (n.size() != 1 || n[0] < '1' || n[0] > '7') {
    *why = "there is no report '" + n + "': a report number 1 to 7 is wanted";
    return false;
  }
  q->number = n[0] - '0';
  const ReportInfo& info = kReports[q->number - 1];
  PeriodOptions period;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& word = args[i];
    Status refused;
    if (period.Take(args, &i, &refused)) {
      if (!refused.ok()) {
        *why = refused.message();
        return false;
      }
      continue;
    }
    if (word == "--pages") {
      q->paged = true;
      continue;
    }
    if (word != "--width" && word != "--ledger" && word != "--payee" && word != "--customer") {
      *why = "unknown option " + word;
      return false;
    }
    const bool taken = word == "--width" || (word == "--ledger" && info.ledger) ||
                       (word == "--payee" && info.payee) || (word == "--customer" && info.customer);
    if (!taken) {
      *why = "report " + n + " takes no " + word;
      return false;
    }
    if (i + 1 >= args.size()) {
      *why = word + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (word == "--width") {
      if (value != "80" && value != "132") {
        *why = "--width is 80 or 132";
        return false;
      }
      q->wide = value == "132";
      continue;
    }
    std::string bytes, bad;
    if (!Utf8ToCp437(value, &bytes, &bad)) {
      *why = word + ": the text must be UTF-8 of characters the files can hold";
      return false;
    }
    if (word == "--ledger" && (bytes.empty() || bytes.size() > 4)) {
      *why = "--ledger takes a code of 1 to 4 characters";
      return false;
    }
    (word == "--ledger" ? q->ledger : word == "--payee" ? q->payee : q->customer) = bytes;
  }
  if (q->number == 2 && !q->ledger) {
    *why = "report 2 needs --ledger CODE";
    return false;
  }
  Status s = period.Result(&q->period);
  if (!s.ok()) {
    *why = s.message();
    return false;
  }
  return true;
}

// The printer's lines as a script reads them, on `out` as they come: line
// feeds, UTF-8.
class TextPrinter : public Printer {
 public:
  explicit TextPrinter(Output& out) : out_(out) {}
  Status BeginJob() override { return Status::Ok(); }
  Status Write(std::string_view bytes) override {
    line_.append(bytes);
    size_t at = 0;
    for (size_t end; (end = line_.find("\r\n", at)) != std::string::npos; at = end + 2) {
      Line(std::string_view(line_).substr(at, end - at));
    }
    line_.erase(0, at);
    // A failed output drops the rest of the job, as a failed printer does.
    return out_.ok() ? Status::Ok() : out_.Flush();
  }
  // A last line without its line end is a line too.
  Status EndJob() override {
    if (!line_.empty()) Line(line_);
    line_.clear();
    return out_.ok() ? Status::Ok() : out_.Flush();
  }

 private:
  void Line(std::string_view line) {
    // Most lines are plain ASCII, which Shown leaves as it is.
    const bool plain = std::all_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (plain) {
      out_.Write(line);
    } else {
      out_.Write(Shown(line));
    }
    out_.Write('\n');
  }

  Output& out_;
  std::string line_;  // what came after the last line end
};

// The screen of a report from the shell: what it would show is not wanted.
class NoConsole : public Console {
 public:
  void Write(std::string_view) override {}
  Key Poll(int) override { return Key::End(); }
};

// The files the report reads besides the session's, and the period's
// entries, under the book's shared lock that the session was opened with.
Status Read(AccountSession& session, const Request& q, AccountFiles* files, PeriodBook* period) {
  for (auto load : {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger, &AccountFiles::LoadChecks,
                    &AccountFiles::LoadGroups}) {
    CHECKBOOK_RETURN_IF_ERROR((files->*load)());
  }
  if (!q.period) return Status::Ok();
  return period->Load(session.files(), session.account(), *files, session.records().last_record(),
                      *q.period);
}

// Writes the report; `listing` report 2's account.
void Write(ReportOutput& out, const Request& q, const AccountSession& session,
           const AccountFiles& files, const PeriodBook& period, const LedgerListing* listing) {
  const PeriodLedger* ledger = q.period ? &period.ledger() : nullptr;
  bool aborted = false;
  // These two count their first page from its first line, as REPORTS does.
  if (q.number == 4 || q.number == 5) out.set_lines(1);
  switch (q.number) {
    case 1:
    case 5: {
      const bool deductions = q.number == 5;
      const AccountSummary summary =
          ledger ? (deductions ? BuildPeriodDeductionSummary(files, *ledger)
                               : BuildPeriodSummary(files, *ledger))
                 : (deductions ? BuildDeductionSummary(files) : BuildAccountSummary(files));
      if (summary.index_empty) return;
      (void)WriteSummary(out, summary);
      out.PageEject();
      return;
    }
    case 2:
      if (!listing->entries.empty()) (void)out.PeriodHeading();
      (void)ListAccount(out, *listing);
      out.PageEject();
      return;
    case 3:
      if (files.index_end() < 2 || !out.PeriodHeading()) return;
      ForEachLedgerListing(
          files,
          [&](const LedgerListing& each) {
            return AccountBlock(out, each, /*separate_pages=*/false, &aborted);
          },
          ledger);
      return;
    case 4: {
      StatementPeriod asked;
      asked.range = ledger;
      const int last_ledger = static_cast<int>(session.records().ledger.size());
      (void)WriteStatement(out,
                           BuildPeriodStatement(files, last_ledger, asked, session.settings()));
      return;
    }
    default:
      break;
  }
  std::vector<CheckEntryView> entries;
  if (q.period) {
    entries = period.entries();
  } else {
    const int last = session.records().last_record();
    for (int r = kFirstListedEntry; r <= last; ++r) entries.push_back(files.entry(r));
  }
  if (q.number == 6) {
    (void)WritePayeeListing(out, ListPayee(entries, q.payee.value_or(""), q.ledger.value_or("")),
                            /*separate_pages=*/false, &aborted);
  } else {
    (void)WriteCustomerListing(out, ListCustomer(entries, q.customer.value_or("")),
                               /*separate_pages=*/false, &aborted);
  }
}

}  // namespace

int ReportCommand(Platform& p, const std::vector<std::string>& args, Output& out,
                  std::string* err) {
  if (args.size() == 2 && args[1] == "--list") {
    out.Write(List());
    return Written(out, err);
  }
  if (args.size() >= 2 && args[1] == "html") return HtmlReportCommand(p, args, nullptr, out, err);
  Request q;
  std::string why;
  if (!Parse(args, &q, &why)) return Say(err, why, kUsage);
  AccountSession session(p, "checkbook report");
  // Everything the report reads is read in one pass under the book's shared
  // lock: no change is seen half made.
  std::unique_ptr<FileLock> reading;
  Status s = session.OpenReading(&reading);
  if (!session.recovered().empty()) Say(err, session.recovered(), kDone);
  if (!s.ok()) return Say(err, s.message(), kRefused);
  AccountFiles files(session.files(), session.account());
  PeriodBook period;
  s = Read(session, q, &files, &period);
  reading.reset();
  if (!s.ok()) return Say(err, s.message(), kRefused);
  // A code no account has is refused before a line is written.
  std::optional<LedgerListing> listing;
  if (q.number == 2) {
    listing = FindLedgerListing(files, *q.ledger, q.period ? &period.ledger() : nullptr);
    if (!listing) {
      return Say(err, "NO LEDGER ACCOUNT HAS THE CODE " + Capitals(*q.ledger) + ".", kRefused);
    }
  }
  NoConsole console;
  Screen screen(console, {"", 8, {}});
  TextPrinter printer(out);
  ReportOutput report(screen, printer);
  report.StartText(q.wide, q.paged, q.period);
  Write(report, q, session, files, period, listing ? &*listing : nullptr);
  (void)report.Finish();
  return Written(out, err);
}

int ReportCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                  std::string* err) {
  StringOutput text(out);
  return ReportCommand(p, args, text, err);
}

}  // namespace checkbook::reports
