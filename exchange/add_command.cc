#include "exchange/add_command.h"

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "exchange/entry_options.h"
#include "exchange/reply.h"
#include "foundation/commands.h"

namespace checkbook::exchange {

// Made when asked rather than before main: every command starts this binary.
std::string AddUsage() { return std::string("usage: ") + FindCommand("add")->usage; }

namespace {

// The entry the options give, and its records (more than one for a split
// entry), by the rules REGISTER's form has.
Status MakeEntry(const AccountRecords& records, const EntryOptions& options, bool split,
                 const std::string& today, CheckEntry* entry, std::vector<CheckEntry>* of_entry) {
  *entry = CheckEntry();
  entry->set_date(today);
  entry->set_reconcile_mark("  ");
  Status s = ApplyEntryOptions(records, options, 0, entry);
  *of_entry = {*entry};
  if (s.ok() && split) s = ApplySplitOptions(records, options, *entry, of_entry);
  return s;
}

}  // namespace

int AddCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
               std::string* err) {
  const Reply reply{"add", out, err};
  EntryOptions options;
  std::string why;
  if (!ParseEntryOptions(args, false, &options, &why)) return reply.Misuse(why);
  if (options.words.empty()) return reply.Misuse("the kind (C, D, P, W, S or G) is missing");
  if (options.words.size() > 1) return reply.Misuse("one kind only, not also " + options.words[1]);
  const bool split = !options.splits.empty();
  // A split's lines give its codes, amounts and descriptions; --amount, when
  // given, is checked against them.
  for (const char* alone : {"--ledger", "--description"}) {
    if (split && options.Has(alone)) {
      return reply.Misuse(std::string(alone) + " and --split: each split line gives its own");
    }
  }
  for (const char* needed : {"--payee", "--amount", "--ledger"}) {
    if (split && std::string(needed) != "--payee") continue;
    if (!options.Has(needed)) return reply.Misuse(std::string(needed) + " is missing");
  }
  options.values["--kind"] = options.words[0];

  AccountSession session(p, "checkbook add");
  Status s = session.OpenAccount();
  if (!session.recovered().empty()) *err += "checkbook add: " + session.recovered() + "\n";
  // The numbers of the entries are all an entry's rules need while the
  // book's indices are whole; a refusal is found again over every entry, so
  // that it names what it names always (a split check's parts apart).
  if (s.ok()) s = session.BeginChange("ENTRY ADDED", /*numbers_only=*/true);
  if (!s.ok()) return reply.Fail(s.message());
  CheckEntry entry;
  std::vector<CheckEntry> records_of_entry;
  s = MakeEntry(session.records(), options, split, p.clock.Today(), &entry, &records_of_entry);
  if (!s.ok() && session.records().numbers) {
    s = session.Reload();
    if (s.ok()) {
      s = MakeEntry(session.records(), options, split, p.clock.Today(), &entry, &records_of_entry);
    }
  }
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");
  const AccountRecords& records = session.records();
  std::vector<CheckEntry> added;
  if (!records.has_balance_forward()) added.push_back(ZeroBalanceForward(entry.date()));
  added.insert(added.end(), records_of_entry.begin(), records_of_entry.end());
  int first = 0;
  s = session.store().AddEntries(added, &first);
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  // The record numbers alone, one a line, for a script: n=$(checkbook add
  // ...) for a plain entry, its first line for a split one.
  const int last = first + static_cast<int>(added.size()) - 1;
  for (int r = last - static_cast<int>(records_of_entry.size()) + 1; r <= last; ++r) {
    reply.Say(std::to_string(r) + "\n");
  }
  return kDone;
}

}  // namespace checkbook::exchange
