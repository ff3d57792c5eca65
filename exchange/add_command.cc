#include "exchange/add_command.h"

#include <map>

#include "book/account_records.h"
#include "book/account_session.h"
#include "book/entry_rules.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/commands.h"
#include "foundation/console.h"
#include "foundation/programs.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook::exchange {

const std::string kAddUsage = std::string("usage: ") + FindCommand("add")->usage;

namespace {

constexpr int kRefused = 1, kUsage = 2;

struct Request {
  std::string kind;
  std::map<std::string, std::string> options;
};

const char* const kOptions[] = {"--number", "--date",        "--payee",  "--amount",
                                "--ledger", "--description", "--account"};

// The command line's words; false with `*why` for one that is not a request.
bool ParseArgs(const std::vector<std::string>& args, Request* r, std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    bool known = false;
    for (const char* o : kOptions) known = known || word == o;
    if (known) {
      if (i + 1 >= args.size()) {
        *why = word + " needs a value";
        return false;
      }
      if (!r->options.emplace(word, args[i + 1]).second) {
        *why = word + " is given twice";
        return false;
      }
      ++i;
    } else if (word.rfind("--", 0) == 0) {
      *why = "unknown option " + word;
      return false;
    } else if (r->kind.empty()) {
      r->kind = word;
    } else {
      *why = "one kind only, not also " + word;
      return false;
    }
  }
  if (r->kind.empty()) *why = "the kind (C, D, P, W, S or G) is missing";
  for (const char* needed : {"--payee", "--amount", "--ledger"}) {
    if (why->empty() && !r->options.count(needed)) *why = std::string(needed) + " is missing";
  }
  return why->empty();
}

// The entry from the request, checked as REGISTER's form checks it.
Status MakeEntry(const AccountRecords& records, const Request& r, const std::string& today,
                 CheckEntry* e) {
  auto option = [&](const char* name) {
    auto it = r.options.find(name);
    return it == r.options.end() ? std::string() : it->second;
  };
  char kind = 0;
  CHECKBOOK_RETURN_IF_ERROR(ParseKind(r.kind, &kind));
  e->set_kind(std::string(1, kind) + " ");
  std::string number = r.options.count("--number") ? option("--number") : NextNumber(records, kind);
  std::string field;
  CHECKBOOK_RETURN_IF_ERROR(ParseNumber(number, kind == kCheckKind, &field));
  e->set_check_number(field);
  std::string date = today;
  if (r.options.count("--date")) CHECKBOOK_RETURN_IF_ERROR(ParseDate(option("--date"), &date));
  e->set_date(date);
  std::string text;
  CHECKBOOK_RETURN_IF_ERROR(
      ParseText(option("--payee"), CheckEntry::kPayeeWidth, "PAYEE", false, &text));
  e->set_payee(text);
  MbfBytes amount;
  CHECKBOOK_RETURN_IF_ERROR(ParseAmount(option("--amount"), false, &amount));
  SetAmountBytes(e, amount);
  std::string code;
  CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(option("--ledger"), &code));
  if (FindLedger(records, code) == 0) {
    return Status::InvalidArgument("THERE IS NO LEDGER ACCOUNT " + Trim(code) + ".");
  }
  e->set_ledger_account(code);
  CHECKBOOK_RETURN_IF_ERROR(ParseText(option("--description"), CheckEntry::kDescriptionWidth,
                                      "DESCRIPTION", false, &text));
  e->set_description(text);
  CHECKBOOK_RETURN_IF_ERROR(ParseCustomerAccount(option("--account"), &field));
  e->set_account(field);
  e->set_reconcile_mark("  ");
  return Status::Ok();
}

}  // namespace

int AddCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
               std::string* err) {
  // Plain line feeds: the output is for scripts ("n=$(checkbook add ...)").
  auto say = [&](const std::string& text, int status) {
    *err += "checkbook add: " + text + "\n";
    return status;
  };
  Request request;
  std::string why;
  if (!ParseArgs(args, &request, &why)) return say(why + "; " + kAddUsage, kUsage);

  AccountSession session(p, "checkbook add");
  Status s = session.Open();
  if (!session.recovered().empty()) *err += "checkbook add: " + session.recovered() + "\n";
  if (!s.ok()) return say(s.message(), kRefused);
  const AccountRecords& records = session.records();
  CheckEntry entry;
  s = MakeEntry(records, request, p.clock.Today(), &entry);
  if (!s.ok()) return say(s.message() + " NOTHING WAS CHANGED.", kRefused);
  std::vector<CheckEntry> added;
  if (!records.has_balance_forward()) added.push_back(ZeroBalanceForward(entry.date()));
  added.push_back(entry);
  int first = 0;
  s = session.store().AddEntries(added, &first);
  if (!s.ok()) return say(s.message(), kRefused);
  *out += std::to_string(first + static_cast<int>(added.size()) - 1) + "\n";
  return 0;
}

}  // namespace checkbook::exchange
