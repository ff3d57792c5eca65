#include "exchange/change_command.h"

#include <algorithm>
#include <functional>

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/split_entry.h"
#include "book/transfer.h"
#include "exchange/entry_options.h"
#include "exchange/reply.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";

// The record number, the first word; false with `*why` for none.
bool TakeRecord(std::vector<std::string>* words, int* record, std::string* why) {
  if (words->empty()) {
    *why = "the record number is missing";
    return false;
  }
  const std::string word = words->front();
  words->erase(words->begin());
  if (word.empty() || word.size() > 9 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    *why = "'" + word + "' is no record number";
    return false;
  }
  *record = std::stoi(word);
  return true;
}

// A record that holds an entry of the register.
Status CheckEntryRecord(const AccountRecords& records, int record) {
  if (record == 1) return Status::InvalidArgument("RECORD 1 IS THE CHECK FILE'S HEADER, NO ENTRY.");
  if (record >= 2 && record <= records.last_record()) return Status::Ok();
  const std::string none = "THERE IS NO RECORD " + std::to_string(record) + ": ";
  return Status::InvalidArgument(
      none + (records.last_record() < 2
                  ? "THE REGISTER HOLDS NO ENTRIES YET."
                  : "THE LAST IS RECORD " + std::to_string(records.last_record()) + "."));
}

// "RECORD 12", "RECORDS 20 TO 22".
std::string RecordsOf(int first, size_t count) {
  if (count == 1) return "RECORD " + std::to_string(first);
  return "RECORDS " + std::to_string(first) + " TO " +
         std::to_string(first + static_cast<int>(count) - 1);
}

// "CHECK 111 SAFEWAY $85.00": a split entry with its records' amount in all.
std::string DescribedEntry(const std::vector<CheckEntry>& records) {
  CheckEntry shown = records.front();
  if (records.size() > 1) SetAmountBytes(&shown, SplitAmount(records).ToMbf());
  return Cp437ToUtf8(DescribeEntry(shown));
}

// What a change of a transfer's side does to the other side: ask (refused),
// the same to both, or this one alone with the link dropped.
enum class Sides { kAsk, kBoth, kThisSide };

// The words of void and delete: the record number alone, and --both or
// --this-side.
bool RecordAlone(const std::vector<std::string>& args, int* record, Sides* sides,
                 std::string* why) {
  std::vector<std::string> words;
  *sides = Sides::kAsk;
  for (const std::string& a : args) {
    if (a != "--both" && a != "--this-side") {
      words.push_back(a);
      continue;
    }
    const Sides given = a == "--both" ? Sides::kBoth : Sides::kThisSide;
    if (*sides != Sides::kAsk && *sides != given) {
      *why = "--both or --this-side, not both";
      return false;
    }
    *sides = given;
  }
  if (!TakeRecord(&words, record, why)) return false;
  if (!words.empty()) *why = "unexpected argument '" + words.front() + "'";
  return words.empty();
}

// "SAVINGS RECORD 5, DEPOSIT FROM HOME $100.00".
std::string OtherSideText(const OtherSide& other) {
  return other.account->name() + " " + RecordsOf(other.span.first, other.records.size()) + ", " +
         DescribedEntry(other.records);
}

// The other side of the transfer entry `span` is a side of, when there is
// one, as `sides` asks: a transfer's side is refused unless --both or
// --this-side says what becomes of the other; --both of an entry that is no
// side is refused. `verb` names the act in the refusal ("VOIDS"). The step
// of the history is named for what is done.
Status OtherSideAsAsked(AccountSession& session, EntrySpan span, Sides sides, const char* verb,
                        const std::string& done, std::unique_ptr<OtherSide>* other) {
  CHECKBOOK_RETURN_IF_ERROR(
      FindOtherSide(session.files(), session.settings(), session.records(), span, other));
  const std::string record = "RECORD " + std::to_string(span.first);
  if (!*other) {
    if (sides != Sides::kBoth) return Status::Ok();
    return Status::InvalidArgument(record + " IS NO SIDE OF A TRANSFER: --both HAS NO OTHER SIDE.");
  }
  if (sides == Sides::kAsk) {
    return Status::InvalidArgument(record + " IS ONE SIDE OF A TRANSFER; THE OTHER IS " +
                                   OtherSideText(**other) + ": --both " + verb +
                                   " BOTH, --this-side THIS ONE ALONE.");
  }
  const std::string here = (*other)->here + " " + record;
  session.files().NameStep(sides == Sides::kBoth
                               ? "TRANSFER " + done + ": " + here + " AND " +
                                     (*other)->account->name() + " RECORD " +
                                     std::to_string((*other)->span.first)
                               : "ENTRY " + std::to_string(span.first) + " OF " + (*other)->here +
                                     " " + done + ", ITS TRANSFER LINK DROPPED");
  return Status::Ok();
}

// Once this side is written as `mine` (and the other as `theirs` with
// --both): the links follow; `*line` gets the line said of the other side,
// `both` with --both.
Status AfterSides(AccountSession& session, Sides sides, OtherSide& other,
                  const std::vector<CheckEntry>& mine, const std::vector<CheckEntry>& theirs,
                  const std::string& both, std::string* line) {
  *line = sides == Sides::kBoth ? both
                                : OtherSideText(other) +
                                      ", STAYS AS IT IS: THE TWO ARE NO LONGER LINKED AS A "
                                      "TRANSFER.\n";
  CHECKBOOK_RETURN_IF_ERROR(session.Reload());
  return FollowLinks(session.files(), session.account(), session.records(), other, mine,
                     sides == Sides::kBoth ? &theirs : nullptr);
}

// What void or delete does to an entry: `done` said of a plain one,
// `done_split` of a split one.
struct RecordAct {
  std::function<Status(const AccountRecords&, int)> refuse;
  // The entry's records as the act leaves them; none when it goes.
  std::function<std::vector<CheckEntry>(const std::vector<CheckEntry>&)> after;
  std::function<Status(Store&, EntrySpan, const std::vector<CheckEntry>& was)> act;
  const char* verb;     // "VOIDS", in the refusal of a transfer's side
  const char* changed;  // "VOIDED", in the step's name
  const char* done;
  const char* done_split;
};

// void's and delete's steps: the record number alone on the line, a record
// that `refuse` lets through, `act` saved on the whole entry it belongs to
// (and on the other side of a transfer with --both); then the entry as it
// was and `done`.
int OnRecord(Platform& p, const Reply& reply, const std::vector<std::string>& args,
             const RecordAct& how) {
  std::string why;
  int record = 0;
  Sides sides = Sides::kAsk;
  if (!RecordAlone(args, &record, &sides, &why)) return reply.Misuse(why);
  AccountSession session(p, "checkbook " + reply.word);
  Status s = session.OpenAccount();
  if (s.ok()) s = session.BeginChange("ENTRY " + std::to_string(record) + " " + how.changed);
  if (!s.ok()) return reply.Fail(s.message());
  const AccountRecords& records = session.records();
  s = how.refuse(records, record);
  if (!s.ok()) return reply.Fail(s.message() + kNothingChanged);
  const EntrySpan span = EntryAt(records, record);
  const std::vector<CheckEntry> was = EntryRecords(records, span);
  std::unique_ptr<OtherSide> other;
  s = OtherSideAsAsked(session, span, sides, how.verb, how.changed, &other);
  if (!s.ok()) return reply.Fail(s.message() + kNothingChanged);
  // The book read whole is no longer needed, but to follow a transfer's
  // links: the change holds less without it.
  if (!other) session.DropRecords();
  s = how.act(session.store(), span, was);
  if (s.ok() && other && sides == Sides::kBoth) {
    s = how.act(other->account->store(), other->span, other->records);
  }
  const auto done = [&](EntrySpan at) {
    return std::string(at.split() ? how.done_split : how.done);
  };
  std::string other_line;
  if (s.ok() && other) {
    s = AfterSides(session, sides, *other, how.after(was), how.after(other->records),
                   OtherSideText(*other) + ", " + done(other->span) + "\n", &other_line);
  }
  // The book read whole is not needed to commit, which keeps what changed.
  session.DropRecords();
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say(RecordsOf(span.first, was.size()) + ", " + DescribedEntry(was) + ", " + done(span) +
            "\n" + other_line);
  return kDone;
}

// `change` of a split entry without --split: the shared fields go to the
// entry's first record and on to its parts; a description is record
// `record`'s own.
Status ChangeShared(const AccountRecords& records, const EntryOptions& options, int record,
                    EntrySpan span, std::vector<CheckEntry>* now) {
  for (const char* option : {"--amount", "--ledger", "--kind"}) {
    if (!options.Has(option)) continue;
    return Status::InvalidArgument("RECORD " + std::to_string(record) + " IS OF A SPLIT ENTRY (" +
                                   RecordsOf(span.first, static_cast<size_t>(span.records())) +
                                   "): " + option + " GOES WITH --split, WHICH GIVES ITS LINES.");
  }
  EntryOptions shared = options;
  shared.values.erase("--description");
  CHECKBOOK_RETURN_IF_ERROR(ApplyEntryOptions(records, shared, span.first, &now->front()));
  if (options.Has("--description")) {
    EntryOptions own;
    own.values["--description"] = options.values.at("--description");
    CHECKBOOK_RETURN_IF_ERROR(
        ApplyEntryOptions(records, own, record, &(*now)[static_cast<size_t>(record - span.first)]));
  }
  ShareFields(now);
  return Status::Ok();
}

// The other side of a transfer as `change --both` leaves it: the amount, the
// date and the description given, as both sides share them; the payee, the
// number, the ledger account and the rest are each side's own.
Status OtherSideChanged(const EntryOptions& options, const OtherSide& other,
                        std::vector<CheckEntry>* now) {
  if (other.span.split()) {
    return Status::InvalidArgument("THE OTHER SIDE, " + OtherSideText(other) +
                                   ", IS A SPLIT ENTRY: --this-side CHANGES THIS ONE ALONE.");
  }
  EntryOptions shared;
  for (const char* option : {"--amount", "--date", "--description"}) {
    if (options.Has(option)) shared.values[option] = options.values.at(option);
  }
  *now = other.records;
  return ApplyEntryOptions(other.account->records(), shared, other.span.first, &now->front());
}

}  // namespace

int ChangeCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                  std::string* err) {
  const Reply reply{"change", out, err};
  EntryOptions options;
  std::string why;
  int record = 0;
  if (!ParseEntryOptions(args, true, &options, &why) ||
      !TakeRecord(&options.words, &record, &why)) {
    return reply.Misuse(why);
  }
  if (!options.words.empty()) return reply.Misuse("unexpected argument '" + options.words[0] + "'");
  if (options.values.empty() && options.splits.empty()) {
    return reply.Misuse("nothing to change: give a field's option");
  }

  const bool split = !options.splits.empty();
  for (const char* alone : {"--ledger", "--description"}) {
    if (split && options.Has(alone)) {
      return reply.Misuse(std::string(alone) + " and --split: each split line gives its own");
    }
  }
  if (split && options.both) {
    return reply.Misuse("--split and --both: the other side of a transfer takes one amount");
  }
  const Sides sides = options.both        ? Sides::kBoth
                      : options.this_side ? Sides::kThisSide
                                          : Sides::kAsk;

  AccountSession session(p, "checkbook change");
  Status s = session.OpenAccount();
  if (s.ok()) s = session.BeginChange("ENTRY " + std::to_string(record) + " CHANGED");
  if (!s.ok()) return reply.Fail(s.message());
  const AccountRecords& records = session.records();
  s = CheckEntryRecord(records, record);
  if (s.ok() && split && record == 2) {
    s = Status::InvalidArgument("RECORD 2 CARRIES THE BALANCE FORWARD: IT IS NOT SPLIT.");
  }
  EntrySpan span{record, record};
  std::vector<CheckEntry> was, now;
  if (s.ok()) {
    span = EntryAt(records, record);
    was = EntryRecords(records, span);
    now = was;
    if (split) {
      EntryOptions shared = options;
      shared.splits.clear();
      CheckEntry head = was.front();
      s = ApplyEntryOptions(records, shared, span.first, &head);
      if (s.ok()) s = ApplySplitOptions(records, options, head, &now);
    } else if (span.split()) {
      s = ChangeShared(records, options, record, span, &now);
    } else {
      s = ApplyEntryOptions(records, options, record, &now.front());
    }
  }
  std::unique_ptr<OtherSide> other;
  if (s.ok()) s = OtherSideAsAsked(session, span, sides, "CHANGES", "CHANGED", &other);
  std::vector<CheckEntry> other_now;
  if (s.ok() && other && sides == Sides::kBoth) {
    s = OtherSideChanged(options, *other, &other_now);
  }
  if (!s.ok()) return reply.Fail(s.message() + kNothingChanged);
  const std::string what = "ENTRY " + std::to_string(record) + " CHANGED";
  s = split || span.split() ? session.store().ReplaceEntries(span.first, span.last, now, &was, what)
                            : session.store().ChangeEntry(record, now.front(), &was.front());
  std::string other_line;
  if (s.ok() && other && sides == Sides::kBoth) {
    s = other->account->store().ChangeEntry(other->span.first, other_now.front(),
                                            &other->records.front());
  }
  if (s.ok() && other) {
    const std::string both = other->account->name() + " RECORD " +
                             std::to_string(other->span.first) + " IS NOW " +
                             DescribedEntry(other_now.empty() ? other->records : other_now) + ".\n";
    s = AfterSides(session, sides, *other, now, other_now, both, &other_line);
  }
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  if (now.size() == 1) {
    reply.Say("RECORD " + std::to_string(span.first) + " IS NOW " + DescribedEntry(now) + ".\n" +
              other_line);
    return kDone;
  }
  std::string line = RecordsOf(span.first, now.size()) + " ARE NOW " + DescribedEntry(now) +
                     " IN " + std::to_string(now.size()) + " PARTS";
  if (now.size() != was.size()) {
    const size_t moved =
        now.size() > was.size() ? now.size() - was.size() : was.size() - now.size();
    line += std::string("; THE ENTRIES AFTER IT MOVED ") +
            (now.size() > was.size() ? "DOWN " : "UP ") + std::to_string(moved) +
            (moved == 1 ? " RECORD" : " RECORDS");
  }
  reply.Say(line + ".\n" + other_line);
  return kDone;
}

int VoidCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                std::string* err) {
  auto refuse = [](const AccountRecords& records, int record) {
    CHECKBOOK_RETURN_IF_ERROR(CheckEntryRecord(records, record));
    if (record == 2) {
      return Status::InvalidArgument(
          "THE BALANCE FORWARD IS NOT VOIDED: checkbook change 2 --amount A CHANGES ITS AMOUNT.");
    }
    const std::vector<CheckEntry> entry = EntryRecords(records, EntryAt(records, record));
    if (std::all_of(entry.begin(), entry.end(), [](const CheckEntry& e) { return IsVoid(e); })) {
      return Status::InvalidArgument("RECORD " + std::to_string(record) + " IS VOID ALREADY.");
    }
    return Status::Ok();
  };
  // A split entry is voided whole: every part's amount 0 and VOID.
  auto after = [](const std::vector<CheckEntry>& was) {
    std::vector<CheckEntry> voided = was;
    for (CheckEntry& e : voided) VoidEntry(&e);
    return voided;
  };
  auto act = [after](Store& store, EntrySpan span, const std::vector<CheckEntry>& was) {
    const std::vector<CheckEntry> voided = after(was);
    if (!span.split()) return store.ChangeEntry(span.first, voided.front(), &was.front());
    return store.ReplaceEntries(span.first, span.last, voided, &was,
                                "ENTRY " + std::to_string(span.first) + " VOIDED");
  };
  return OnRecord(p, Reply{"void", out, err}, args,
                  {refuse, after, act, "VOIDS", "VOIDED", "IS VOID.", "ARE VOID."});
}

int DeleteCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                  std::string* err) {
  auto refuse = [](const AccountRecords& records, int record) {
    if (record == 1 || record == 2) {
      return Status::InvalidArgument(
          "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD.");
    }
    return CheckEntryRecord(records, record);
  };
  auto after = [](const std::vector<CheckEntry>&) { return std::vector<CheckEntry>(); };
  auto act = [](Store& store, EntrySpan span, const std::vector<CheckEntry>& was) {
    if (!span.split()) return store.DeleteEntry(span.first, &was.front());
    return store.ReplaceEntries(span.first, span.last, {}, &was,
                                "ENTRY " + std::to_string(span.first) + " DELETED");
  };
  return OnRecord(
      p, Reply{"delete", out, err}, args,
      {refuse, after, act, "DELETES", "DELETED", "WAS DELETED; THE ENTRIES AFTER IT MOVED UP.",
       "WERE DELETED; THE ENTRIES AFTER THEM MOVED UP."});
}

}  // namespace checkbook::exchange
