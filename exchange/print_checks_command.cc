/*
 * Runs print-checks from its words to its exit status. The words become options, the book is read
 * under a shared lock, the chosen checks are laid out, and only then does anything go to the
 * printer or a PDF. Recording comes last, after the run has been sent and either --confirm or a Y
 * has vouched for it, so a refusal or failure before that leaves the checks as they were. A
 * preview leaves by an earlier return, before anything is sent.
 */
#include "exchange/print_checks_command.h"

#include <optional>

#include "book/account_session.h"
#include "book/check_output.h"
#include "book/check_run.h"
#include "book/date.h"
#include "book/entry_rules.h"
#include "book/printed_checks.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Starts with a blank because it is appended to a message that already ends with its full stop;
// Sentence supplies the stop where a message may lack one.
constexpr char kNothingPrinted[] = " NOTHING WAS PRINTED.";

// The defaults are what a bare command line means: the unprinted checks, on the configured output.
// With `to` at 99999, --from alone runs to the highest number.
struct Options {
  enum class Pick { kUnprinted, kNumbers, kRecord } pick = Pick::kUnprinted;
  int from = 0, to = 99999, record = 0;
  std::string pdf;
  bool preview = false, test = false, align = false, again = false, confirm = false;
};

// A whole number from 1 to `most`; false for anything else.
bool Number(const std::string& text, int most, int* n) {
  // Digits only, so a sign or blank is refused, and at most five of them, so std::stoi cannot
  // overflow. Leading zeros count: "00105" is 105, "000105" is refused.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *n = std::stoi(text);
  // `*n` is set even when this is false, as with "0"; Parse returns at once then, so the value
  // goes unused.
  return *n >= 1 && *n <= most;
}

// The usage line's words into `*o`; "" when they are a command line, else
// why not.
std::string Parse(const std::vector<std::string>& args, Options* o) {
  // Both options have defaults that look like a choice, so these flags remember whether the user
  // really gave them.
  bool picked = false, to_given = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like and moves `i` past it: "--pdf --test" names a
    // file "--test".
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--unprinted" || a == "--from" || a == "--record") {
      // Giving the same one twice is refused as well, since `picked` doesn't say which came first.
      if (picked) return "--unprinted, --from and --record choose the checks: one of them";
      picked = true;
    }
    if (a == "--unprinted") {
      o->pick = Options::Pick::kUnprinted;
    } else if (a == "--from") {
      if (!value(&v) || !Number(v, 99999, &o->from)) return "--from needs a check number";
      o->pick = Options::Pick::kNumbers;
    } else if (a == "--to") {
      if (!value(&v) || !Number(v, 99999, &o->to)) return "--to needs a check number";
      to_given = true;
    } else if (a == "--record") {
      if (!value(&v) || !Number(v, kRecordLimit, &o->record)) return "--record needs a record";
      o->pick = Options::Pick::kRecord;
    } else if (a == "--pdf") {
      if (!value(&o->pdf) || o->pdf.empty()) return "--pdf needs a file";
    } else if (a == "--preview") {
      o->preview = true;
    } else if (a == "--test") {
      o->test = true;
    } else if (a == "--align") {
      o->align = true;
    } else if (a == "--again") {
      o->again = true;
    } else if (a == "--confirm") {
      o->confirm = true;
    } else {
      return "unexpected argument '" + a + "'";
    }
  }
  // Checked after the loop so that --to may stand before --from.
  if (to_given && o->pick != Options::Pick::kNumbers) return "--to goes with --from";
  // Holds trivially without --from: `from` is then 0 and `to` 99999.
  if (o->to < o->from) return "--to is a check number from --from's on";
  if (o->preview && !o->pdf.empty()) return "--preview or --pdf, not both";
  if (o->preview && o->confirm) return "a preview records nothing: --preview or --confirm";
  // --pdf and --preview remain allowed, as they only say where the page goes.
  if (o->align && (picked || o->test || o->again || o->confirm)) {
    return "--align prints the alignment page alone";
  }
  return "";
}

// Asks on the console, which a user at a terminal answers: Y or y is yes;
// any other key is no, and so is input that has ended.
bool Ask(Console& console, const std::string& question) {
  console.Write(question + " ");
  for (;;) {
    const Key k = console.Poll(1000);
    if (k.is_end()) {
      console.Write("\r\n");
      return false;
    }
    // A poll that brings neither a character nor the end of input is not an answer, so the
    // question keeps waiting.
    if (!k.is_char()) continue;
    console.Write(Printable(std::string(1, k.ch)) + "\r\n");
    return k.ch == 'Y' || k.ch == 'y';
  }
}

// Lines for standard output, as they print, without the blanks at their
// ends.
void Preview(const std::vector<std::string>& lines, Output& out) {
  std::string line;
  for (const std::string& printed : lines) {
    const size_t end = printed.find_last_not_of(' ');
    // A line of blanks alone becomes an empty line instead of vanishing, so the preview keeps the
    // form's line count.
    line.assign(printed, 0, end == std::string::npos ? 0 : end + 1);
    line.push_back('\n');
    WriteShown(line, out);
  }
}

// The checks the options choose, in the order they print.
Status Choose(const AccountRecords& records, const PrintedChecks& printed, const Options& o,
              std::vector<RegisterCheck>* chosen) {
  const std::vector<RegisterCheck> all = RegisterChecks(records, printed);
  chosen->clear();
  if (o.pick == Options::Pick::kRecord) {
    // Record 2 passes here although it is no check, so that the message below can call it the
    // balance forward.
    if (o.record < 2 || o.record > records.last_record()) {
      return Status::InvalidArgument("THERE IS NO RECORD " + std::to_string(o.record) + ".");
    }
    const EntrySpan span = EntryAt(records, o.record);
    for (const RegisterCheck& c : all) {
      // Compares the first record of each entry, so the record named need not be the entry's
      // first. Voided checks are not skipped here.
      if (c.span.first == span.first) chosen->push_back(c);
    }
    if (chosen->empty()) {
      return Status::InvalidArgument(
          "RECORD " + std::to_string(o.record) + " IS " +
          (o.record == 2 ? "THE BALANCE FORWARD"
                         : "A " + KindName(records.entry(span.first).kind_letter())) +
          ", NOT A CHECK.");
    }
    return Status::Ok();
  }
  for (const RegisterCheck& c : all) {
    // A voided check prints only when named by its record.
    if (c.voided) continue;
    // Both ends of the range count: 104 to 106 takes 104, 105 and 106. A range also takes checks
    // printed before; PrintChecks refuses those later unless --again.
    if (o.pick == Options::Pick::kUnprinted ? c.printed_on.empty()
                                            : c.number >= o.from && c.number <= o.to) {
      chosen->push_back(c);
    }
  }
  SortForPrinting(chosen);
  return Status::Ok();
}

}  // namespace

int PrintChecks(Platform& p, const std::vector<std::string>& args, const Reply& reply,
                Output& out) {
  Options o;
  const std::string misuse = Parse(args, &o);
  if (!misuse.empty()) return reply.Misuse(misuse);
  CheckSettings settings;
  Status s = ReadCheckSettings(p.settings, &settings);
  if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
  AccountSession session(p, "checkbook print-checks");
  s = session.OpenAccount();
  if (!s.ok()) return reply.Fail(s.message());
  PrintedChecks printed;
  CheckFormatRecord format;
  {
    // Read under the shared lock, as show does: no change is seen half made.
    std::unique_ptr<FileLock> reading;
    s = session.files().BeginReading(&reading);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + kNothingPrinted);
    // The account was opened before the lock was held, so its records are read again now, to agree
    // with the printed checks and format read next. The lock ends with this block and is not held
    // while the user answers a question.
    s = session.Reload();
    if (!s.ok()) return reply.Fail(s.message());
    s = printed.Read(session.files(), session.account());
    if (s.ok()) s = ReadCheckFormat(session.files(), &format);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + kNothingPrinted);
  }
  // Stands before the --align branch, so a format that can't print stops the alignment page too.
  s = CheckFormatPrints(format);
  if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
  std::string where;
  if (o.align) {
    CheckRun page;
    s = LayOutAlignment(format, &page);
    if (s.ok() && o.preview) {
      Preview(page.lines, out);
      return kDone;
    }
    if (s.ok()) s = SendRun(p, settings, o.pdf, page, &where);
    if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
    reply.Say("THE ALIGNMENT PAGE WAS PRINTED " + where + ".\n");
    return kDone;
  }

  std::vector<RegisterCheck> chosen;
  s = Choose(session.records(), printed, o, &chosen);
  if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
  if (chosen.empty()) {
    // Nothing left to print is a success, but a range that matches nothing is a refusal. An empty
    // --record choice never gets here, as Choose has already refused it.
    if (o.pick == Options::Pick::kUnprinted) {
      reply.Say("THERE IS NO CHECK LEFT TO PRINT.\n");
      return kDone;
    }
    return reply.Fail("NO CHECK IS NUMBERED " + std::to_string(o.from) +
                      (o.to == o.from ? "" : " TO " + std::to_string(o.to)) + "." +
                      kNothingPrinted);
  }
  std::vector<RegisterCheck> before;
  std::optional<Date> last;
  for (const RegisterCheck& c : chosen) {
    if (c.printed_on.empty()) continue;
    before.push_back(c);
    // A date that doesn't parse is passed over; if none parses, the refusal names no date.
    const std::optional<Date> on = Date::FromMmddyy(c.printed_on);
    if (on && (!last || *on > *last)) last = on;
  }
  // One check printed before refuses the whole run: with 105 and 106 printed, 104 to 106 prints
  // nothing, not even 104.
  if (!before.empty() && !o.again && !o.preview) {
    return reply.Fail(NameChecks(before) + (before.size() == 1 ? " WAS" : " WERE") +
                      " PRINTED BEFORE" +
                      (!last                ? ""
                       : before.size() == 1 ? ", ON " + last->Slashed()
                                            : ", THE LAST ON " + last->Slashed()) +
                      ": --again PRINTS " + (before.size() == 1 ? "IT" : "THEM") + " ONCE MORE." +
                      kNothingPrinted);
  }
  // Both layouts are made before either is sent, so a layout that fails uses up no form.
  CheckRun run, test;
  s = LayOutRun(format, settings.fill, session.records(), chosen, p.clock.Today(), &run);
  if (s.ok() && o.test) s = LayOutTestCheck(format, settings.fill, &test);
  if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
  const std::string named = NameChecks(run.checks);
  if (o.preview) {
    // Without --test these lines are empty and nothing is written for them.
    Preview(test.lines, out);
    Preview(run.lines, out);
    return kDone;
  }
  if (o.test) {
    s = SendRun(p, settings, o.pdf, test, &where);
    if (!s.ok()) return reply.Fail(s.message() + kNothingPrinted);
    // A PDF is printed later, by the user: the test check goes alone, as
    // the next run's would take the file's place.
    if (!o.pdf.empty() || !settings.pdf.empty()) {
      reply.Say("A TEST CHECK OF X'S WAS WRITTEN " + where +
                ": PRINT IT, HOLD IT AGAINST A FORM, THEN PRINT THE CHECKS WITHOUT --test.\n");
      return kDone;
    }
    // Asked even with --confirm, which answers only the question after the run.
    if (!Ask(p.console, "A TEST CHECK OF X'S WAS PRINTED " + where +
                            ". DOES IT SIT RIGHT ON ITS FORM? Y PRINTS " + named + ":")) {
      return reply.Fail("ONLY THE TEST CHECK WAS PRINTED.");
    }
  }
  s = SendRun(p, settings, o.pdf, run, &where);
  // Speaks of recording, as the test check may already be on paper.
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS RECORDED AS PRINTED.");
  const std::string done =
      named + (run.checks.size() == 1 ? " WAS" : " WERE") + " PRINTED " + where;
  // --confirm short-circuits the question, so the console isn't read.
  if (!o.confirm && !Ask(p.console, done + (run.checks.size() == 1 ? ". DID IT" : ". DID THEY") +
                                        " COME OUT RIGHT? Y RECORDS THAT:")) {
    return reply.Fail(done + ", AND LEFT UNPRINTED: --unprinted OFFERS THEM AGAIN.");
  }
  s = RecordPrinted(session.files(), session.account(), run.printed);
  if (!s.ok()) {
    // The run has gone out by now, so the message says so, and the exit status still reports a
    // failure.
    return reply.Fail(done + ", BUT COULD NOT BE RECORDED AS PRINTED: " + Sentence(s.message()));
  }
  reply.Say(done + " AND RECORDED AS PRINTED.\n");
  return kDone;
}

}  // namespace checkbook::exchange
