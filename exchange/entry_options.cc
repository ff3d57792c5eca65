/*
 * Turns the shell's words into values, puts them into one register entry and divides that entry
 * over ledger lines. ParseEntryOptions only sorts words into an EntryOptions and judges no value.
 * ApplyEntryOptions converts the values to the files' characters and checks them while it fills
 * the entry. ApplySplitOptions reads the filled entry's kind and amount, so it has to run after
 * that. The first refusal ends each step.
 */
#include "exchange/entry_options.h"

#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

constexpr const char* kValueOptions[] = {"--kind",   "--number", "--date",        "--payee",
                                         "--amount", "--ledger", "--description", "--customer"};

// A check's number that other checks have already. A split check's parts
// share its number and are no other check.
Status CheckNumberIsFree(const AccountRecords& records, const CheckEntry& e, int record) {
  const std::vector<int> others = EntriesWithCheckNumber(records, e.check_number(), record);
  if (others.empty()) return Status::Ok();
  std::string which = others.size() == 1 ? "RECORD " : "RECORDS ";
  for (size_t i = 0; i < others.size(); ++i) {
    // Records 5, 9 and 12 read "RECORDS 5, 9 AND 12": no separator before the first, " AND "
    // before the last, a comma between.
    which += (i == 0 ? "" : i + 1 == others.size() ? " AND " : ", ") + std::to_string(others[i]);
  }
  return Status::InvalidArgument("CHECK " + Trim(e.check_number()) + " IS ALREADY " + which +
                                 "; --allow-duplicate ENTERS IT ANYWAY.");
}

// One --split value, in the files' characters: [KIND:]CODE=AMOUNT, then
// after a second "=" the description, "=" and all.
Status ParseSplitLine(const AccountRecords& records, const std::string& text, char kind,
                      SplitLine* line) {
  // The first "=" ends the code and the second ends the amount, so "C:4000=12.50=A=B" gives kind
  // C, code 4000, amount 12.50 and description "A=B".
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    return Status::InvalidArgument("A SPLIT LINE IS [KIND:]CODE=AMOUNT[=DESCRIPTION].");
  }
  std::string code = text.substr(0, equals);
  const std::string rest = text.substr(equals + 1);
  const std::string trimmed = Trim(code);
  // A kind is one letter, so only a colon in second place marks one. Without it the caller's
  // default in `kind` stands and the whole text is the code.
  if (trimmed.size() >= 2 && trimmed[1] == ':') {
    CHECKBOOK_RETURN_IF_ERROR(ParseKind(trimmed.substr(0, 1), &kind));
    code = trimmed.substr(2);
  }
  line->kind = kind;
  CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(code, &line->ledger));
  if (FindLedger(records, line->ledger) == 0) {
    return Status::InvalidArgument("THERE IS NO LEDGER ACCOUNT " + Trim(line->ledger) + ".");
  }
  const size_t second = rest.find('=');
  // Without a second "=", `second` is npos and substr takes all of `rest` as the amount.
  CHECKBOOK_RETURN_IF_ERROR(ParseAmount(rest.substr(0, second), false, &line->amount));
  const std::string description = second == std::string::npos ? "" : rest.substr(second + 1);
  return ParseText(description, CheckEntry::kDescriptionWidth, "DESCRIPTION", false,
                   &line->description);
}

}  // namespace

bool ParseEntryOptions(const std::vector<std::string>& args, bool with_kind, EntryOptions* o,
                       std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    bool known = false;
    for (const char* option : kValueOptions) {
      // Without `with_kind`, --kind stays unknown here and falls through to the "unknown option"
      // refusal.
      known = known || (word == option && (with_kind || word != "--kind"));
    }
    if (word == "--allow-duplicate") {
      o->allow_duplicate = true;
    } else if (with_kind && (word == "--both" || word == "--this-side")) {
      (word == "--both" ? o->both : o->this_side) = true;
      if (o->both && o->this_side) {
        *why = "--both or --this-side, not both";
        return false;
      }
    } else if (word == "--split") {
      if (i + 1 >= args.size()) {
        *why = "--split needs a value";
        return false;
      }
      // The word after --split is consumed unexamined, even one that starts with "--". Repeats
      // pile up in order, unlike the options in `values`.
      o->splits.push_back(args[++i]);
    } else if (word == "--account") {
      // The front door takes --account NAME, the account of the book, before
      // the words come here: one left is a customer account mistaken.
      *why = "--account is not the customer account: --customer N gives that";
      return false;
    } else if (known) {
      if (i + 1 >= args.size()) {
        *why = word + " needs a value";
        return false;
      }
      // emplace keeps the first value and reports false for a second one, which is how a repeated
      // option is caught.
      if (!o->values.emplace(word, args[i + 1]).second) {
        *why = word + " is given twice";
        return false;
      }
      ++i;
    } else if (word.starts_with("--")) {
      *why = "unknown option " + word;
      return false;
    } else {
      // A word with a single dash, such as "-5", also lands here, since only "--" marks an option.
      o->words.push_back(word);
    }
  }
  return true;
}

Status ApplyEntryOptions(const AccountRecords& records, const EntryOptions& o, int record,
                         CheckEntry* e) {
  std::map<std::string, std::string> values;  // as the files hold them
  // Every value is converted before any field is set, so text the files cannot hold is refused
  // with `*e` still untouched.
  for (const auto& [option, value] : o.values) {
    Status s = TextFromOutside(value, &values[option]);
    if (!s.ok()) return Status::InvalidArgument(option + ": " + s.message());
  }
  // Leaves `*value` alone when the option is absent, so what it returns must be tested before
  // `text` is used.
  auto given = [&](const char* option, std::string* value) {
    auto it = values.find(option);
    if (it != values.end()) *value = it->second;
    return it != values.end();
  };
  const CheckEntry before = *e;
  const bool forward = record == 2;
  std::string text, field;
  if (forward && (o.Has("--kind") || o.Has("--number"))) {
    return Status::InvalidArgument(
        "RECORD 2 CARRIES THE BALANCE FORWARD: ITS KIND AND NUMBER STAY AS THEY ARE.");
  }
  const bool kind_given = given("--kind", &text);
  if (kind_given) {
    char kind = 0;
    CHECKBOOK_RETURN_IF_ERROR(ParseKind(text, &kind));
    e->set_kind(std::string(1, kind) + " ");
  }
  // A new entry's number defaults as in REGISTER's form; another kind for a
  // kept number is checked against it.
  if (!given("--number", &text)) {
    // The kind is already set by now, so a new entry's default number follows the kind just given.
    text = record == 0 ? NextNumber(records, e->kind_letter()) : e->check_number();
  }
  // A change that gives neither kind nor number skips this, so a number already in the register is
  // not judged again by ParseNumber.
  if (!forward && (record == 0 || kind_given || o.Has("--number"))) {
    CHECKBOOK_RETURN_IF_ERROR(ParseNumber(text, e->kind_letter() == kCheckKind, &field));
    e->set_check_number(field);
  }
  if (given("--date", &text)) {
    CHECKBOOK_RETURN_IF_ERROR(ParseDate(text, &field));
    e->set_date(field);
  }
  if (given("--payee", &text)) {
    CHECKBOOK_RETURN_IF_ERROR(ParseText(text, CheckEntry::kPayeeWidth, "PAYEE", false, &field));
    e->set_payee(field);
  }
  if (given("--amount", &text)) {
    // `forward` lets only the balance forward take a signed amount.
    MbfBytes amount;
    CHECKBOOK_RETURN_IF_ERROR(ParseAmount(text, forward, &amount));
    SetAmountBytes(e, amount);
  }
  if (given("--ledger", &text)) {
    CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(text, &field));
    if (FindLedger(records, field) == 0) {
      return Status::InvalidArgument("THERE IS NO LEDGER ACCOUNT " + Cp437ToUtf8(Trim(field)) +
                                     ".");
    }
    e->set_ledger_account(field);
  }
  if (given("--description", &text)) {
    CHECKBOOK_RETURN_IF_ERROR(
        ParseText(text, CheckEntry::kDescriptionWidth, "DESCRIPTION", false, &field));
    e->set_description(field);
  }
  if (given("--customer", &text)) {
    CHECKBOOK_RETURN_IF_ERROR(ParseCustomerAccount(text, &field));
    e->set_account(field);
  }
  // Compared with the copy taken before any edit. Changing only the payee of check 101 leaves this
  // false, so another check 101 does not block it; turning a deposit numbered 101 into a check
  // makes it true.
  const bool renumbered = record == 0 || e->kind_letter() != before.kind_letter() ||
                          e->check_number() != before.check_number();
  if (e->kind_letter() == kCheckKind && renumbered && !o.allow_duplicate) {
    return CheckNumberIsFree(records, *e, record);
  }
  return Status::Ok();
}

Status ApplySplitOptions(const AccountRecords& records, const EntryOptions& o,
                         const CheckEntry& entry, std::vector<CheckEntry>* split) {
  split->clear();
  std::vector<SplitLine> lines;
  for (size_t i = 0; i < o.splits.size(); ++i) {
    // Counted from 1 as the user sees them: the second --split is reported as "--split 2: ".
    const std::string which = "--split " + std::to_string(i + 1) + ": ";
    std::string text;
    Status s = TextFromOutside(o.splits[i], &text);
    SplitLine line;
    if (s.ok()) s = ParseSplitLine(records, text, entry.kind_letter(), &line);
    if (s.ok() && i == 0 && line.kind != entry.kind_letter()) {
      s = Status::InvalidArgument(std::string("THE FIRST LINE IS THE ENTRY ITSELF: ITS KIND IS ") +
                                  entry.kind_letter() + ".");
    }
    if (!s.ok()) return Status::InvalidArgument(which + s.message());
    lines.push_back(std::move(line));
  }
  CHECKBOOK_RETURN_IF_ERROR(MakeSplit(entry, lines, split));
  // Without --amount there is nothing to compare, and the lines alone decide the total.
  if (o.Has("--amount")) {
    const std::string given = PlainAmount(EntryAmount(entry)),
                      lines_give = PlainAmount(SplitAmount(*split));
    // Compared as printed text, so amounts count as equal when they read the same.
    if (given != lines_give) {
      // MakeSplit has filled `*split` by now; emptying it keeps a refused split from leaving
      // records behind.
      split->clear();
      return Status::InvalidArgument("--amount " + given +
                                     " IS NOT WHAT THE SPLIT LINES COME TO: " + lines_give + ".");
    }
  }
  return Status::Ok();
}

Amount SplitAmount(const std::vector<CheckEntry>& split) {
  // Guards front() below, which needs at least one record.
  if (split.empty()) return Amount();
  const Amount sum = SplitTotal(SplitLines(split));
  // The first record's kind sets the sign. Check parts of 50.00, 20.00 and 15.00 total -85.00 as
  // money moves, and negating that gives 85.00. Parts that outweigh the entry's own direction
  // leave the result below 0.
  return split.front().IsDebit() ? -sum : sum;
}

}  // namespace checkbook::exchange
