/*
 * Carries out the HTML report command: it reads the options, loads the book under a shared lock,
 * gathers the figures, and writes the page to the output or to a file, which it can hand to a
 * browser. The figures are complete in memory before the lock is given up, so writing the page
 * holds up nobody who wants to change the book. A failure ends the command through Say, which puts
 * a line on `err` and gives back the exit status.
 */
#include "reports/html_command.h"

#include <optional>
#include <sstream>

#include "book/account_files.h"
#include "book/account_session.h"
#include "book/period.h"
#include "book/period_book.h"
#include "foundation/commands.h"
#include "foundation/cp437.h"
#include "foundation/text.h"
#include "reports/html_report.h"

namespace checkbook::reports {

namespace {

constexpr int kDone = 0, kRefused = 1, kUsage = 2;
constexpr char kOpenedFile[] = "checkbook-report.html";

struct Request {
  std::optional<Period> period;
  std::optional<std::string> output;
  bool open = false;
};

// Gives back `status` unchanged, so that a caller can report and return in one step. With kDone it
// serves for a mere notice, after which the command goes on.
int Say(std::string* err, std::string_view why, int status) {
  // The reason can quote words typed or names from files, so it is turned into UTF-8 and its
  // control characters are masked before it reaches the terminal.
  std::string shown = Utf8OrCp437ToUtf8(why);
  MaskControls(&shown, '?');
  *err += "checkbook report html: " + shown;
  if (status == kUsage) {
    const CommandWord* c = FindCommand("report");
    *err += std::string("; usage: ") + (c ? c->usage : "");
  } else if (!shown.ends_with('.')) {
    *err += ".";
  }
  *err += "\n";
  return status;
}

// Done (0) once `out` has taken all; else a line saying it did not (1).
int Written(Output& out, std::string* err) {
  const Status s = out.Flush();
  return s.ok() ? kDone : Say(err, "THE OUTPUT IS NOT WHOLE: " + s.message(), kRefused);
}

bool Parse(const std::vector<std::string>& args, Request* q, std::string* why) {
  PeriodOptions period;
  // The first two words are "report" and "html".
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& word = args[i];
    Status refused;
    // Take is handed the index as well, so that it can step over an option's value; what it does
    // not know falls through to the options below.
    if (period.Take(args, &i, &refused)) {
      if (!refused.ok()) {
        *why = refused.message();
        return false;
      }
      continue;
    }
    if (word == "--open") {
      q->open = true;
    } else if (word == "--output") {
      // An empty file name is refused just like a missing one.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *why = "--output needs a file";
        return false;
      }
      q->output = args[++i];
    } else {
      *why = "unknown option " + word;
      return false;
    }
  }
  Status s = period.Result(&q->period);
  if (!s.ok()) {
    *why = s.message();
    return false;
  }
  return true;
}

// The browser's words: CHECKBOOK_BROWSER split at its blanks, as a program
// and its options, or xdg-open; the page's file last. Only the user's own
// setting names the program: a book's checkbook.conf does not.
std::vector<std::string> BrowserWords(Platform& p, const std::string& file) {
  std::vector<std::string> argv;
  std::istringstream words(p.settings.FromUser("CHECKBOOK_BROWSER")
                               ? p.settings.Get("CHECKBOOK_BROWSER").value_or("")
                               : "");
  // The setting is split at blanks with no regard to quotes, so a path holding a blank comes
  // apart. A setting of blanks alone gives no word and falls back to xdg-open.
  for (std::string w; words >> w;) argv.push_back(w);
  if (argv.empty()) argv.push_back("xdg-open");
  argv.push_back(file);
  return argv;
}

}  // namespace

int HtmlReportCommand(Platform& p, const std::vector<std::string>& args, const StartProgram& start,
                      Output& out, std::string* err) {
  Request q;
  std::string why;
  if (!Parse(args, &q, &why)) return Say(err, why, kUsage);
  AccountSession session(p, "checkbook report");
  // Everything the page shows is read in one pass under the book's shared
  // lock: no change is seen half made.
  std::unique_ptr<FileLock> reading;
  Status s = session.OpenReading(&reading);
  // Told before the status is looked at, so the notice of a recovery appears even when opening
  // then fails.
  if (!session.recovered().empty()) Say(err, session.recovered(), kDone);
  if (!s.ok()) return Say(err, s.message(), kRefused);
  AccountFiles files(session.files(), session.account());
  PeriodBook period;
  HtmlFigures figures;
  for (auto load : {&AccountFiles::LoadIndex, &AccountFiles::LoadLedger, &AccountFiles::LoadChecks,
                    &AccountFiles::LoadGroups}) {
    // After the first failure the remaining loads are passed over, and `s` keeps the error that
    // came first.
    if (s.ok()) s = (files.*load)();
  }
  if (s.ok() && q.period) {
    s = period.Load(session.files(), session.account(), files, session.records().last_record(),
                    *q.period);
  }
  if (s.ok()) {
    s = GatherHtmlFigures(session.files(), session.account(), session.records(), files, q.period,
                          period, session.settings(), &figures);
  }
  reading.reset();
  if (!s.ok()) return Say(err, s.message(), kRefused);
  if (!q.output && !q.open) {
    WriteHtmlPage(figures, out);
    return Written(out, err);
  }
  // The file takes the page whole, in the place of what it held.
  std::string page;
  {
    StringOutput text(&page);
    WriteHtmlPage(figures, text);
  }
  // With --open but no --output the page goes to checkbook-report.html, since a browser needs a
  // file to open.
  const std::string file = q.output.value_or(kOpenedFile);
  s = p.files.WriteOutside(file, page);
  if (!s.ok()) return Say(err, "the page could not be written: " + s.message(), kRefused);
  if (!q.open) return kDone;
  if (start) {
    s = start(BrowserWords(p, file));
    if (s.ok()) {
      out.Write("The page " + file + " is opened in the browser.\n");
      return Written(out, err);
    }
  }
  // Reached without a starter, when `s` is still good from writing the file and no reason is
  // shown, or after a failed start, whose reason goes in brackets. The page exists either way, so
  // the status stays 0.
  out.Write("No browser could be started" + (s.ok() ? std::string() : " (" + s.message() + ")") +
            "; the page is " + file + ".\n");
  return Written(out, err);
}

int HtmlReportCommand(Platform& p, const std::vector<std::string>& args, const StartProgram& start,
                      std::string* out, std::string* err) {
  StringOutput text(out);
  return HtmlReportCommand(p, args, start, text, err);
}

}  // namespace checkbook::reports
