#include "exchange/change_command.h"

#include <functional>

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "book/reconcile.h"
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

// "RECORD 12, CHECK 1009 CORNER MARKET $45.67": in UTF-8, for a terminal.
std::string Described(int record, const CheckEntry& e) {
  return "RECORD " + std::to_string(record) + ", " + Cp437ToUtf8(DescribeEntry(e));
}

// The words of void and delete: the record number alone.
bool RecordAlone(const std::vector<std::string>& args, int* record, std::string* why) {
  std::vector<std::string> words = args;
  if (!TakeRecord(&words, record, why)) return false;
  if (!words.empty()) *why = "unexpected argument '" + words.front() + "'";
  return words.empty();
}

// void's and delete's steps: the record number alone on the line, a record
// that `refuse` lets through, `act` saved; then the record as it was and
// `done`.
int OnRecord(Platform& p, const Reply& reply, const std::vector<std::string>& args,
             const std::function<Status(const AccountRecords&, int)>& refuse,
             const std::function<Status(Store&, int, const CheckEntry&)>& act, const char* done) {
  std::string why;
  int record = 0;
  if (!RecordAlone(args, &record, &why)) return reply.Misuse(why);
  AccountSession session(p, "checkbook " + reply.word);
  Status s = session.Open();
  if (s.ok()) {
    s = session.BeginChange("ENTRY " + std::to_string(record) +
                            (reply.word == "void" ? " VOIDED" : " DELETED"));
  }
  if (!s.ok()) return reply.Fail(s.message());
  const AccountRecords& records = session.records();
  s = refuse(records, record);
  if (!s.ok()) return reply.Fail(s.message() + kNothingChanged);
  const CheckEntry was = records.entry(record);
  s = act(session.store(), record, was);
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say(Described(record, was) + ", " + done + "\n");
  return kDone;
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
  if (options.values.empty()) return reply.Misuse("nothing to change: give a field's option");

  AccountSession session(p, "checkbook change");
  Status s = session.Open();
  if (s.ok()) s = session.BeginChange("ENTRY " + std::to_string(record) + " CHANGED");
  if (!s.ok()) return reply.Fail(s.message());
  const AccountRecords& records = session.records();
  s = CheckEntryRecord(records, record);
  CheckEntry entry;
  if (s.ok()) {
    entry = records.entry(record);
    s = ApplyEntryOptions(records, options, record, &entry);
  }
  if (!s.ok()) return reply.Fail(s.message() + kNothingChanged);
  s = session.store().ChangeEntry(record, entry, &records.entry(record));
  if (s.ok()) s = session.Commit();
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say("RECORD " + std::to_string(record) + " IS NOW " + Cp437ToUtf8(DescribeEntry(entry)) +
            ".\n");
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
    if (IsVoid(records.entry(record))) {
      return Status::InvalidArgument("RECORD " + std::to_string(record) + " IS VOID ALREADY.");
    }
    return Status::Ok();
  };
  auto act = [](Store& store, int record, CheckEntry entry) {
    VoidEntry(&entry);
    return store.ChangeEntry(record, entry);
  };
  return OnRecord(p, Reply{"void", out, err}, args, refuse, act, "IS VOID.");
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
  auto act = [](Store& store, int record, const CheckEntry&) { return store.DeleteEntry(record); };
  return OnRecord(p, Reply{"delete", out, err}, args, refuse, act,
                  "WAS DELETED; THE ENTRIES AFTER IT MOVED UP.");
}

}  // namespace checkbook::exchange
