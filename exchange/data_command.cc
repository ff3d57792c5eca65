#include "exchange/data_command.h"

#include "book/account_session.h"
#include "book/journal.h"
#include "exchange/csv_tables.h"
#include "exchange/journal.h"
#include "exchange/ofx_import.h"
#include "exchange/reply.h"
#include "exchange/show.h"
#include "exchange/verify.h"

namespace checkbook::exchange {

namespace {

int Import(Platform& p, const Inputs& inputs, const std::vector<std::string>& args,
           const Reply& reply) {
  std::vector<std::string> words;
  OfxOptions options;
  bool ofx_only = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--dry-run") {
      options.dry_run = true;
    } else if (args[i] == "--ledger") {
      if (i + 1 >= args.size()) return reply.Misuse("--ledger needs a ledger code");
      options.ledger = args[++i];
      ofx_only = true;
    } else if (args[i] == "--from-account" || args[i] == "--from-account-id") {
      if (i + 1 >= args.size()) return reply.Misuse(args[i] + " needs an account");
      const std::string& v = args[++i];
      if (args[i - 1] == "--from-account-id") {
        options.from_account_id = v;
      } else if (v.empty() || v.size() > 4 ||
                 v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) == 0) {
        return reply.Misuse("--from-account needs the account's number in the download's list");
      } else {
        options.from_account = std::stoi(v);
      }
      ofx_only = true;
    } else if (args[i].starts_with("--")) {
      return reply.Misuse("unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.size() != 2) return reply.Misuse("a table (or ofx) and a file are wanted");
  Table table = Table::kChecks;
  const bool ofx = words[0] == "ofx";
  if (!ofx && !TableNamed(words[0], &table)) {
    return reply.Misuse("there is no table '" + words[0] + "'");
  }
  if (!ofx && (options.dry_run || ofx_only)) {
    return reply.Misuse("--ledger and --dry-run are for ofx only");
  }
  AccountSession session(p, "checkbook import");
  Status s = session.Open();
  if (!s.ok()) return reply.Fail(s.message());
  std::string report;
  std::string text;
  // The whole import is one change of the book, matched against the files
  // as they are under its lock: every row or none.
  s = session.BeginChange("IMPORT " + words[0]);
  if (!s.ok()) return reply.Fail(s.message());
  if (ofx) {
    Statement statement;
    // Not read through the platform first: the reader stops a huge file
    // after its first megabytes.
    s = inputs.read_statement(words[1], &statement);
    if (!s.ok()) return reply.Fail(s.message() + ". NOTHING WAS CHANGED.");
    s = ImportStatement(session, statement, options, &report);
  } else {
    s = p.files.ReadOutside(words[1], &text);
    if (!s.ok()) return reply.Fail(s.message() + ". NOTHING WAS CHANGED.");
    s = ImportTable(session, table, text, &report);
    if (s.ok()) report += "\n";
  }
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say(report);
  return kDone;
}

int Export(Platform& p, const std::vector<std::string>& args, const Reply& reply) {
  if (args.size() != 2) return reply.Misuse("one table is wanted");
  Table table = Table::kChecks;
  const bool journal = args[1] == "journal";
  if (!journal && !TableNamed(args[1], &table)) {
    return reply.Misuse("there is no table '" + args[1] + "'");
  }
  AccountSession session(p);
  Status s = session.Open();
  if (!s.ok()) return reply.Fail(s.message());
  // The data themselves, as they are: a reader of CSV or a journal reads no
  // terminal codes.
  *reply.out += journal ? Journal(session.records(), session.settings())
                        : ExportTable(session.records(), table);
  return kDone;
}

}  // namespace

int DataCommand(Platform& p, const Inputs& inputs, const std::vector<std::string>& args,
                std::string* out, std::string* err) {
  Reply reply{args.empty() ? "" : args[0], out, err};
  const std::string& word = reply.word;
  if (word != "verify") {
    // A change that a program cut off is taken back first, as at any start.
    std::string said;
    Status s = RecoverBook(p.files, &said);
    if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");
    if (!said.empty()) *err += "checkbook " + word + ": " + said + "\n";
  }
  if (word == "import") return Import(p, inputs, args, reply);
  if (word == "export") return Export(p, args, reply);
  if (word != "show" && word != "verify") return reply.Misuse("unknown subcommand");
  if (args.size() > 1) return reply.Misuse("unexpected argument '" + args[1] + "'");
  // Both read the book in one pass under its shared lock: no change is seen
  // half made.
  BookFiles book(p.files, "checkbook " + word);
  std::unique_ptr<FileLock> reading;
  Status locked = book.BeginReading(&reading);
  if (!locked.ok()) return reply.Fail(locked.message());
  if (word == "show") {
    std::string listing;
    Status s = Show(p.files, &listing);
    if (!s.ok()) return reply.Fail(s.message());
    reply.Say(listing);
    return kDone;
  }
  std::vector<std::string> problems;
  Status s = Verify(p.files, &problems);
  if (!s.ok()) return reply.Fail(s.message());
  for (const std::string& line : problems) reply.Say(line + "\n");
  if (problems.empty()) reply.Say("NO INCONSISTENCY FOUND.\n");
  return problems.empty() ? kDone : kRefused;
}

}  // namespace checkbook::exchange
