/*
 * Picks the check entries out of an account's records, puts them in printing order, names them for
 * messages and lays the chosen ones out as lines. A RegisterCheck carries its record span from the
 * listing through to LayOutRun, which reads the records again by that span, so both need the same
 * records. The layout functions put the format through CheckFormatPrints first and leave the
 * caller's run as it was when they refuse.
 */
#include "book/check_run.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "book/entry_rules.h"
#include "foundation/help_file.h"

namespace checkbook {

namespace {

// 1 to 99999 when the field holds a number and nothing else.
int NumberOf(const CheckEntry& e) {
  const std::string t = Trim(e.check_number());
  // Five digits at most keep stoi within an int. "00101" gives 101, and a field of zeros gives 0,
  // the same as no number.
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

std::string Named(const RegisterCheck& c) {
  return c.number ? std::to_string(c.number) : "RECORD " + std::to_string(c.span.first);
}

}  // namespace

std::vector<RegisterCheck> RegisterChecks(const AccountRecords& records,
                                          const PrintedChecks& printed) {
  std::vector<RegisterCheck> out;
  for (const EntrySpan& span : Entries(records)) {
    // A split is one span, so its first record speaks for the whole and the check is listed once.
    const CheckEntry& e = records.entry(span.first);
    // The balance forward is no check, whatever its kind.
    if (span.first < 3 || e.kind_letter() != kCheckKind) continue;
    RegisterCheck c;
    c.span = span;
    c.number = NumberOf(e);
    c.voided = IsVoid(e);
    c.printed_on = printed.PrintedOn(records, span);
    out.push_back(std::move(c));
  }
  return out;
}

void SortForPrinting(std::vector<RegisterCheck>* checks) {
  std::stable_sort(checks->begin(), checks->end(),
                   [](const RegisterCheck& a, const RegisterCheck& b) {
                     // 0 would sort first, so it is compared as INT_MAX, above the 99999 that
                     // NumberOf can give. Checks 107 in record 5, 105 in record 9 and 105 in
                     // record 6 come out as records 6, 9, 5.
                     const int na = a.number ? a.number : INT_MAX;
                     const int nb = b.number ? b.number : INT_MAX;
                     return na != nb ? na < nb : a.span.first < b.span.first;
                   });
}

std::string NameChecks(const std::vector<RegisterCheck>& checks) {
  if (checks.empty()) return "NO CHECK";
  if (checks.size() == 1) {
    return checks[0].number ? "CHECK " + Named(checks[0]) : "THE CHECK OF " + Named(checks[0]);
  }
  bool following = true;
  for (size_t i = 1; i < checks.size(); ++i) {
    // The check before must have a number, or a 0 followed by check 1 would pass as a sequence.
    // 105, 105, 106 fails on the repeat.
    following = following && checks[i - 1].number && checks[i].number == checks[i - 1].number + 1;
  }
  const std::string first = Named(checks.front()), last = Named(checks.back());
  // Two checks are joined by AND even when their numbers follow, so this comes before the test of
  // `following`.
  if (checks.size() == 2) return "CHECKS " + first + " AND " + last;
  if (following) return "CHECKS " + first + " TO " + last;
  return std::to_string(checks.size()) + " CHECKS, " + first + " TO " + last;
}

Status ReadCheckFormat(Files& files, CheckFormatRecord* format) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  std::string bytes;
  Status s = help->Read(kCheckFormatRecord, &bytes);
  // Closed before either status is looked at, so a failed read still closes the file. When both
  // fail, the read's error is returned.
  Status c = help->Close();
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(c);
  *format = CheckFormatRecord(std::move(bytes));
  return Status::Ok();
}

Status CheckFormatPrints(const CheckFormatRecord& format) {
  const int length = format.check_length();
  if (length >= 1 && length <= kMaxCheckLength) return Status::Ok();
  return Status::InvalidArgument("THE CHECK FORMAT'S CHECK LENGTH IS " + std::to_string(length) +
                                 (length < 1
                                      ? " LINES, WHICH PRINTS NOTHING"
                                      : " LINES, MORE THAN " + std::to_string(kMaxCheckLength)) +
                                 ": KELBRIN (MAIN MENU 5) SETS THE FORMAT WITH ITS CHOICE 8.");
}

Status LayOutRun(const CheckFormatRecord& format, bool fill, const AccountRecords& records,
                 const std::vector<RegisterCheck>& checks, const std::string& today,
                 CheckRun* run) {
  CHECKBOOK_RETURN_IF_ERROR(CheckFormatPrints(format));
  // Built aside, so a check refused halfway through leaves *run untouched.
  CheckRun r;
  r.check_length = format.check_length();
  for (const RegisterCheck& c : checks) {
    CheckValues values;
    CHECKBOOK_RETURN_IF_ERROR(EntryCheckValues(records, c.span, &values));
    std::vector<std::string> lines = LayOutCheck(format, values, fill);
    r.lines.insert(r.lines.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    // Pushed in step with the loop, so printed[i] belongs to checks[i].
    r.printed.push_back({PrintedKey(records, c.span), today, c.span.first});
  }
  r.checks = checks;
  *run = std::move(r);
  return Status::Ok();
}

Status LayOutTestCheck(const CheckFormatRecord& format, bool fill, CheckRun* run) {
  CHECKBOOK_RETURN_IF_ERROR(CheckFormatPrints(format));
  *run = CheckRun();
  // `checks` and `printed` stay empty, so a test check gives nothing to record.
  run->check_length = format.check_length();
  run->lines = LayOutCheck(format, TestCheckValues(), fill);
  return Status::Ok();
}

Status LayOutAlignment(const CheckFormatRecord& format, CheckRun* run) {
  CHECKBOOK_RETURN_IF_ERROR(CheckFormatPrints(format));
  *run = CheckRun();
  run->check_length = format.check_length();
  run->lines = AlignmentLines(format.check_length());
  return Status::Ok();
}

}  // namespace checkbook
