/*
 * Carries out the data subcommands, chosen by the first argument. DataCommand hands Run a Reply
 * that gathers what the command says; Run first takes back an interrupted change, except for
 * verify, and then passes control to the subcommand. An import is one change of the book: open the
 * account, begin the change, add the rows, commit, and only then report. The gathered text is
 * written after Run returns, so a failing output is noticed when the book may already have
 * changed, and the exit status depends on which of the two happened.
 */
#include "exchange/data_command.h"

#include <algorithm>

#include "book/account_session.h"
#include "book/archive.h"
#include "book/journal.h"
#include "book/period.h"
#include "exchange/accounts.h"
#include "exchange/bank_csv.h"
#include "exchange/bank_rules.h"
#include "exchange/csv_tables.h"
#include "exchange/journal.h"
#include "exchange/ofx_import.h"
#include "exchange/print_checks_command.h"
#include "exchange/reply.h"
#include "exchange/show.h"
#include "exchange/verify.h"
#include "exchange/years_command.h"

namespace checkbook::exchange {

namespace {

// The book's payee rules, `checkbook.rules` in the data folder; none when
// there is no such file.
Status ReadBookRules(Files& files, PayeeRules* rules) {
  std::string dir = files.DriveDirectory('\0');
  // The slash is added only to a directory that has a name. An empty one leaves the plain file
  // name, where a slash in front would point to the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string text;
  Status s = files.ReadOutside(dir + "checkbook.rules", &text);
  // Only a missing file counts as no rules. Any other read error stops the import, which would
  // otherwise go on without payee rules that the book does have.
  if (s.IsNotFound()) return Status::Ok();
  if (!s.ok()) return s;
  return ParsePayeeRules(text, "checkbook.rules", rules);
}

// `import csv`: the rules are read and every row judged before the book is
// opened for the change.
int ImportCsv(Platform& p, const std::string& path, const std::string& rules_given,
              const BankCsvOptions& options, const Reply& reply) {
  const std::string rules_path = rules_given.empty() ? DefaultRulesPath(path) : rules_given;
  std::string text, rules_text;
  Status s = p.files.ReadOutside(path, &text);
  if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
  s = p.files.ReadOutside(rules_path, &rules_text);
  if (!s.ok()) {
    return reply.Fail(s.message() + ": a bank CSV needs its rules file. NOTHING WAS CHANGED.");
  }
  // Messages show the file name without its folder: bank/may.rules becomes may.rules. Without a
  // slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  const std::string rules_name = rules_path.substr(rules_path.find_last_of('/') + 1);
  const std::string csv_name = path.substr(path.find_last_of('/') + 1);
  CsvRules rules;
  PayeeRules book_rules;
  Statement statement;
  std::vector<int> lines;
  // Each step runs only if the one before it succeeded, so s holds the first failure. An account
  // named in the rules goes before the one taken from the path.
  s = ParseCsvRules(rules_text, rules_name, &rules);
  if (s.ok()) s = ReadBookRules(p.files, &book_rules);
  if (s.ok()) {
    s = ReadBankCsv(text, rules, rules.account.empty() ? AccountOfPath(path) : rules.account,
                    csv_name, &statement, &lines);
  }
  if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
  AccountSession session(p, "checkbook import");
  std::string report;
  if (options.show) {
    // Read under the shared lock, as show does: no change is seen half made.
    std::unique_ptr<FileLock> reading;
    s = session.OpenReading(&reading);
    if (s.ok()) s = ImportBankCsv(session, statement, lines, rules, book_rules, options, &report);
    if (!s.ok()) return reply.Fail(s.message());
    reply.Say(report);
    return kDone;
  }
  // The files are read under the change's lock, once.
  s = session.OpenAccount();
  if (!s.ok()) return reply.Fail(s.message());
  s = session.BeginChange("IMPORT CSV");
  if (s.ok()) s = ImportBankCsv(session, statement, lines, rules, book_rules, options, &report);
  // Commit is reached only when every row went in. A dry run comes back as a refusal with its
  // report filled, so it never commits, and its report is said before the failure.
  if (s.ok()) s = session.Commit();
  if (!s.ok()) {
    reply.Say(report);  // a dry run's, said before its refusal
    return reply.Fail(s.message());
  }
  reply.Say(report);
  return kDone;
}

int Import(Platform& p, const Inputs& inputs, const std::vector<std::string>& args,
           const Reply& reply) {
  std::vector<std::string> words;
  OfxOptions options;
  bool ledger_given = false, show = false;
  std::string rules;
  // Starts at 1 because args[0] is the subcommand itself. Options may stand anywhere; what remains
  // has to be two words, the table and then the file.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--dry-run") {
      options.dry_run = true;
    } else if (args[i] == "--show") {
      show = true;
    } else if (args[i] == "--rules") {
      if (i + 1 >= args.size()) return reply.Misuse("--rules needs a rules file");
      // The next argument is taken as the value whatever it looks like, so in `--rules --show` the
      // rules file is named --show.
      rules = args[++i];
    } else if (args[i] == "--ledger") {
      if (i + 1 >= args.size()) return reply.Misuse("--ledger needs a ledger code");
      options.ledger = args[++i];
      // Kept apart from the value, so that `--ledger` with an empty code still counts as given
      // when a table import refuses the option.
      ledger_given = true;
    } else if (args[i] == "--from-account" || args[i] == "--from-account-id") {
      if (i + 1 >= args.size()) return reply.Misuse(args[i] + " needs an account");
      const std::string& v = args[++i];
      // i already stands on the value, so the option's name is one back. For a number, the length
      // and digit checks must come before std::stoi: at most 4 digits, so 9999 at the highest, can
      // neither throw nor overflow. Zero is refused because 0 means that no number was given.
      if (args[i - 1] == "--from-account-id") {
        options.from_account_id = v;
      } else if (v.empty() || v.size() > 4 ||
                 v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) == 0) {
        return reply.Misuse("--from-account needs the account's number in the download's list");
      } else {
        options.from_account = std::stoi(v);
      }
    } else if (args[i].starts_with("--")) {
      return reply.Misuse("unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.size() != 2) return reply.Misuse("a table (or ofx or csv) and a file are wanted");
  if ((show || !rules.empty()) && words[0] != "csv") {
    return reply.Misuse("--rules and --show are for csv only");
  }
  const bool account_chosen = options.from_account != 0 || !options.from_account_id.empty();
  if (account_chosen && words[0] != "ofx") {
    return reply.Misuse("--from-account and --from-account-id are for ofx only");
  }
  // A bank CSV leaves here, before a session exists, since ImportCsv judges its rules and rows
  // before it opens the book.
  if (words[0] == "csv") {
    if (show && options.dry_run) return reply.Misuse("--show or --dry-run, not both");
    return ImportCsv(p, words[1], rules, {options.ledger, options.dry_run, show}, reply);
  }
  // Only a starting value: TableNamed sets it for a table, and an ofx import makes no use of it.
  Table table = Table::kChecks;
  const bool ofx = words[0] == "ofx";
  if (!ofx && !TableNamed(words[0], &table)) {
    return reply.Misuse("there is no table '" + words[0] + "'");
  }
  if (!ofx && (options.dry_run || ledger_given)) {
    return reply.Misuse("--ledger and --dry-run are for ofx and csv only");
  }
  AccountSession session(p, "checkbook import");
  Status s = session.OpenAccount();
  if (!s.ok()) return reply.Fail(s.message());
  std::string report;
  std::string text;
  // The whole import is one change of the book, matched against the files
  // as they are under its lock, read once there: every row or none.
  s = session.BeginChange("IMPORT " + words[0]);
  if (!s.ok()) return reply.Fail(s.message());
  if (ofx) {
    Statement statement;
    // Not read through the platform first: the reader stops a huge file
    // after its first megabytes.
    s = inputs.read_statement(words[1], &statement);
    // Said before the status is looked at, so the warnings appear even when the statement is
    // refused.
    for (const std::string& w : statement.warnings) reply.Note(w);
    PayeeRules book_rules;
    if (s.ok()) s = ReadBookRules(p.files, &book_rules);
    // Checked against the records of this change, so it has to come after BeginChange.
    if (s.ok()) s = CheckRuleLedgers(session.records(), book_rules);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
    // A pointer to a local of this block, so ImportStatement has to run before the block ends.
    options.rules = &book_rules;
    s = ImportStatement(session, statement, options, &report);
    if (!s.ok()) reply.Say(report);  // a dry run's, said before its refusal
  } else {
    s = p.files.ReadOutside(words[1], &text);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
    s = ImportTable(session, table, text, &report);
    // ImportTable's report is one line without its line end.
    if (s.ok()) report += "\n";
  }
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say(report);
  return kDone;
}

// The entries of a period, the archive's and the register's, read in one
// pass under the shared lock.
int ExportPeriod(AccountSession& session, const Period& period, bool journal, const Reply& reply,
                 Output& out) {
  std::vector<ArchiveFile> archive;
  std::unique_ptr<FileLock> reading;
  // The lock comes first, and LoadArchive needs the account that this opens. With both parts read
  // under one lock, entries cannot move from the register to the archive between the two reads.
  Status s = session.OpenReading(&reading);
  if (s.ok()) s = LoadArchive(session.files(), session.account(), &archive);
  if (!s.ok()) return reply.Fail(s.message());
  std::vector<CheckEntryView> entries;
  for (const CheckEntry& e : session.records().entries) entries.push_back(e.view());
  const PeriodRegister dates = BuildPeriodRegister(
      session.records(), BookSources(archive, session.account().check_file().name, entries),
      period);
  // Written once the lock is let go: a slow reader of the output holds no
  // change of the book up.
  reading.reset();
  // No table has to be passed here: for a period, Export has already refused everything but the
  // journal and the checks.
  if (journal) {
    WriteJournal(dates.records, session.settings(), out, &dates.where, period.Shown());
  } else {
    WriteTable(dates.records, Table::kChecks, out);
  }
  return kDone;
}

int Export(Platform& p, const std::vector<std::string>& args, const Reply& reply, Output& out) {
  PeriodOptions options;
  std::vector<std::string> words;
  bool all_accounts = false;
  for (size_t i = 1; i < args.size(); ++i) {
    // Take returns false for an argument that is not its own, which then counts as a word. An
    // option unknown to it is thus a second word beside the table and is refused by the count
    // below. A true result with a refusal set means a period option that is wrong.
    Status refused;
    if (args[i] == "--all-accounts") {
      all_accounts = true;
    } else if (!options.Take(args, &i, &refused)) {
      words.push_back(args[i]);
    } else if (!refused.ok()) {
      return reply.Misuse(refused.message());
    }
  }
  if (words.size() != 1) return reply.Misuse("one table is wanted");
  Table table = Table::kChecks;
  const bool journal = words[0] == "journal";
  if (!journal && !TableNamed(words[0], &table)) {
    return reply.Misuse("there is no table '" + words[0] + "'");
  }
  std::optional<Period> period;
  Status s = options.Result(&period);
  if (!s.ok()) return reply.Misuse(s.message());
  if (period && !journal && table != Table::kChecks) {
    return reply.Misuse("--year, --from and --to are for checks and journal only");
  }
  if (all_accounts) {
    if (!journal) return reply.Misuse("--all-accounts is for journal only");
    if (!GivenAccount(p.settings).empty()) return reply.Misuse("--all-accounts or --account");
    if (period) return reply.Misuse("--all-accounts or --year, --from and --to");
    s = AllAccountsJournal(p, out);
    if (!s.ok()) return reply.Fail(s.message());
    return kDone;
  }
  AccountSession session(p);
  // A period may reach back into the archive, so it is exported on its own path; without one the
  // register alone is written.
  if (period) return ExportPeriod(session, *period, journal, reply, out);
  s = session.Open();
  if (!s.ok()) return reply.Fail(s.message());
  // The data themselves, as they are: a reader of CSV or a journal reads no
  // terminal codes.
  if (journal) {
    WriteJournal(session.records(), session.settings(), out);
  } else {
    WriteTable(session.records(), table, out);
  }
  return kDone;
}

// Whether the command line changes the book when it succeeds: then a report
// that cannot be written leaves the change made.
bool Changes(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  // Finds the option at any position after or before the file name, since the parsers allow that
  // too.
  const auto has = [&](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  // An import or a printing of checks counts as a change unless an option holds it back, while
  // years counts as one only with --file. A new subcommand that writes has to be added here, or a
  // failed output would be reported as a plain failure although the book has changed.
  if (args[0] == "import") return !has("--dry-run") && !has("--show");
  if (args[0] == "years") return has("--file");
  if (args[0] == "print-checks") return !has("--preview") && !has("--align");
  return false;
}

int Run(Platform& p, const Inputs& inputs, const std::vector<std::string>& args, const Reply& reply,
        Output& out) {
  const std::string& word = reply.word;
  // Recovery runs before the word is even recognized, so a mistyped subcommand also takes an
  // interrupted change back. verify goes without it and therefore examines the files as they
  // stand.
  if (word != "verify") {
    // A change that a program cut off is taken back first, as at any start.
    std::string said;
    Status s = RecoverBook(p.files, &said);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
    // What was recovered goes to the error text, away from the command's own output, and the
    // command then goes on.
    if (!said.empty()) *reply.err += "checkbook " + word + ": " + said + "\n";
  }
  if (word == "import") return Import(p, inputs, args, reply);
  if (word == "export") return Export(p, args, reply, out);
  if (word == "years") return Years(p, args, reply);
  if (word == "print-checks") return PrintChecks(p, args, reply, out);
  if (word != "show" && word != "verify" && word != "accounts") {
    return reply.Misuse("unknown subcommand");
  }
  // Just show, verify and accounts get this far, and none of them takes arguments.
  if (args.size() > 1) return reply.Misuse("unexpected argument '" + args[1] + "'");
  // Both read the book in one pass under its shared lock: no change is seen
  // half made.
  BookFiles book(p.files, "checkbook " + word);
  std::unique_ptr<FileLock> reading;
  Status locked = book.BeginReading(&reading);
  if (!locked.ok()) return reply.Fail(locked.message());
  if (word == "accounts") {
    std::string listing;
    Status s = ListAccounts(book, &listing);
    if (!s.ok()) return reply.Fail(s.message());
    reply.Say(listing);
    return kDone;
  }
  if (word == "show") {
    std::string listing;
    Status s = Show(p.files, &listing, GivenAccount(p.settings));
    if (!s.ok()) return reply.Fail(s.message());
    reply.Say(listing);
    return kDone;
  }
  std::vector<std::string> problems;
  Status s = Verify(p.files, &problems, GivenAccount(p.settings));
  if (!s.ok()) return reply.Fail(s.message());
  for (const std::string& line : problems) reply.Say(line + "\n");
  if (problems.empty()) reply.Say("NO INCONSISTENCY FOUND.\n");
  // Inconsistencies are a result and not an error of reading: they are listed on the output, and
  // only the status tells a caller that the book did not pass.
  return problems.empty() ? kDone : kRefused;
}

}  // namespace

int DataCommand(Platform& p, const Inputs& inputs, const std::vector<std::string>& args,
                Output& out, std::string* err) {
  std::string said;
  const Reply reply{args.empty() ? "" : args[0], &said, err};
  const int status = Run(p, inputs, args, reply, out);
  // An export has written its data to out during Run already, so the gathered text follows it. The
  // flush brings out write errors that would otherwise be lost.
  out.Write(said);
  const Status written = out.Flush();
  if (written.ok()) return status;
  // The status stays a success because the change is committed. A failure would suggest trying
  // again, and a second import of a checks table would add its rows once more.
  if (status == kDone && Changes(args)) {
    reply.Note(Sentence("THE CHANGE IS MADE, BUT WHAT IT SAYS IS NOT WHOLE: " + written.message()));
    return status;
  }
  return reply.Fail("THE OUTPUT IS NOT WHOLE: " + written.message());
}

// The same command with its output gathered in a string, which is how the tests call it.
int DataCommand(Platform& p, const Inputs& inputs, const std::vector<std::string>& args,
                std::string* out, std::string* err) {
  StringOutput text(out);
  return DataCommand(p, inputs, args, text, err);
}

}  // namespace checkbook::exchange
