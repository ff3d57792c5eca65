#include "exchange/add_command.h"

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "exchange/entry_options.h"
#include "exchange/reply.h"
#include "foundation/commands.h"

namespace checkbook::exchange {

const std::string kAddUsage = std::string("usage: ") + FindCommand("add")->usage;

int AddCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
               std::string* err) {
  const Reply reply{"add", out, err};
  EntryOptions options;
  std::string why;
  if (!ParseEntryOptions(args, false, &options, &why)) return reply.Misuse(why);
  if (options.words.empty()) return reply.Misuse("the kind (C, D, P, W, S or G) is missing");
  if (options.words.size() > 1) return reply.Misuse("one kind only, not also " + options.words[1]);
  for (const char* needed : {"--payee", "--amount", "--ledger"}) {
    if (!options.Has(needed)) return reply.Misuse(std::string(needed) + " is missing");
  }
  options.values["--kind"] = options.words[0];

  AccountSession session(p, "checkbook add");
  Status s = session.Open();
  if (!session.recovered().empty()) *err += "checkbook add: " + session.recovered() + "\n";
  if (s.ok()) s = session.BeginChange("ENTRY ADDED");
  if (!s.ok()) return reply.Fail(s.message());
  const AccountRecords& records = session.records();
  CheckEntry entry;
  entry.set_date(p.clock.Today());
  entry.set_reconcile_mark("  ");
  s = ApplyEntryOptions(records, options, 0, &entry);
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");
  std::vector<CheckEntry> added;
  if (!records.has_balance_forward()) added.push_back(ZeroBalanceForward(entry.date()));
  added.push_back(entry);
  int first = 0;
  s = session.store().AddEntries(added, &first);
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  // The record number alone, for a script: n=$(checkbook add ...).
  reply.Say(std::to_string(first + static_cast<int>(added.size()) - 1) + "\n");
  return kDone;
}

}  // namespace checkbook::exchange
