/*
 * Turns the words after "transfer" into a TransferRequest and has MakeTransfer carry it out.
 * ParseOptions sorts the words by option name, and Request then decodes and checks their values,
 * so a malformed command line or a bad value ends the run before the book's files are first used.
 * Recovery of a change that was cut off comes next, ahead of the transfer, so that the transfer
 * starts from a whole book. The Reply built at the start carries the refusals, notes and result
 * lines to the two output strings.
 */
#include "exchange/transfer_command.h"

#include <map>

#include "book/entry_rules.h"
#include "book/journal.h"
#include "book/reconcile.h"
#include "book/transfer.h"
#include "exchange/reply.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

constexpr const char* kOptions[] = {"--from", "--to",     "--amount",
                                    "--date", "--number", "--description"};

// The options by name; false with `*why` for an unknown one, one given twice
// or without its value, or a word that is none.
bool ParseOptions(const std::vector<std::string>& args, std::map<std::string, std::string>* values,
                  std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    bool known = false;
    for (const char* option : kOptions) known = known || word == option;
    // Tested ahead of the unknown words: --account is not in kOptions, so the general message
    // would otherwise hide the reason.
    if (word == "--account") {
      *why = "--account: a transfer names both its accounts, with --from and --to";
      return false;
    }
    if (!known) {
      *why =
          word.starts_with("--") ? "unknown option " + word : "unexpected argument '" + word + "'";
      return false;
    }
    if (i + 1 >= args.size()) {
      *why = word + " needs a value";
      return false;
    }
    // The next word is the value whatever it looks like, so in "--amount -5" the -5 gets as far as
    // ParseAmount. On a repeated option emplace keeps the first value and returns false, which is
    // how the repeat is noticed.
    if (!values->emplace(word, args[++i]).second) {
      *why = word + " is given twice";
      return false;
    }
  }
  for (const char* needed : {"--from", "--to", "--amount"}) {
    if (!values->count(needed)) {
      *why = std::string(needed) + " is missing";
      return false;
    }
  }
  return true;
}

// The request from the options' UTF-8 text, by REGISTER's rules.
Status Request(const std::map<std::string, std::string>& values, const std::string& today,
               TransferRequest* r) {
  std::map<std::string, std::string> text;
  for (const auto& [option, value] : values) {
    Status s = TextFromOutside(value, &text[option]);
    if (!s.ok()) return Status::InvalidArgument(option + ": " + s.message());
  }
  // ParseOptions has made sure that --from, --to and --amount are there, so these lookups do not
  // add empty entries.
  r->from = text["--from"];
  r->to = text["--to"];
  CHECKBOOK_RETURN_IF_ERROR(ParseAmount(text["--amount"], false, &r->amount));
  // Today's date stands unless --date is given and overwrites it.
  r->date = today;
  if (text.count("--date")) CHECKBOOK_RETURN_IF_ERROR(ParseDate(text["--date"], &r->date));
  if (text.count("--number"))
    CHECKBOOK_RETURN_IF_ERROR(ParseNumber(text["--number"], true, &r->number));
  if (text.count("--description")) {
    CHECKBOOK_RETURN_IF_ERROR(ParseText(text["--description"], CheckEntry::kDescriptionWidth,
                                        "DESCRIPTION", false, &r->description));
  }
  return Status::Ok();
}

std::string SideLine(const TransferSide& side) {
  return side.account + " RECORD " + std::to_string(side.record) + ": " +
         Cp437ToUtf8(DescribeEntry(side.entry)) + ".\n";
}

}  // namespace

int TransferCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                    std::string* err) {
  const Reply reply{"transfer", out, err};
  std::map<std::string, std::string> values;
  std::string why;
  if (!ParseOptions(args, &values, &why)) return reply.Misuse(why);
  TransferRequest request;
  Status s = Request(values, p.clock.Today(), &request);
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");

  std::string said;
  s = RecoverBook(p.files, &said);
  // Noted before the status is tested, so that what recovery has to say is not lost when it fails.
  if (!said.empty()) reply.Note(said);
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");
  BookFiles files(p.files, "checkbook transfer");
  TransferSide from, to;
  s = MakeTransfer(files, request, &from, &to);
  if (!s.ok()) {
    // The search from position 0 tests the beginning of the message alone. One that already opens
    // with NOTHING does not get the closing sentence a second time.
    const bool said_so = s.message().rfind("NOTHING", 0) == 0;
    return reply.Fail(said_so ? s.message() : s.message() + " NOTHING WAS CHANGED.");
  }
  for (const TransferSide* side : {&from, &to}) {
    if (side->made_code.empty()) continue;
    reply.Note(side->account + " HAD NO TRANSFER LEDGER ACCOUNT: " + side->made_code + " " +
               kTransferName + ", CLASS " + kTransferClass + ", IS MADE FOR IT.");
  }
  reply.Say(SideLine(from) + SideLine(to));
  return kDone;
}

}  // namespace checkbook::exchange
