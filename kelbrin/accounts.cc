#include "kelbrin/accounts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "foundation/file_name.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook::kelbrin {

namespace {

constexpr size_t kNameWidth = AccountListRecord::kNameWidth;
// The account's two catalogue names, under its 7-character slot name.
constexpr char kPrefixes[] = {kCheckPrefix, kLedgerPrefix};
constexpr size_t kNames = sizeof kPrefixes;
constexpr char kAlreadyExists[] = "This account ALREADY EXISTS; you can't use it";
// The original counted to 2000 here; a key ends the moment early.
constexpr int kMomentMs = 1500;

bool Yes(const std::string& answer) { return answer == "Y" || answer == "y"; }

std::string Trimmed(const std::string& name) {
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// The sort work file of REBUILD that one of the account's files would be on
// some drive, as the account book names them; "" when none would. Every
// drive is tried, since ALLOCATE may put the account on any of them.
std::string SharedWorkFile(Files& files, const std::string& slot_name) {
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const std::string d(1, drive);
    const std::string work = AccountBook(AccountName(slot_name), {d, d, d}).SharedWorkFile(files);
    if (!work.empty()) return work;
  }
  return "";
}

// A line for an account whose name, as the data programs shorten it, begins
// with another's or is the start of one: their catalogue names then match by
// prefix. "" when there is none.
std::string PrefixNote(const AccountListRecord& r11, int k, const std::string& slot_name) {
  const std::string mine = AccountName(slot_name);
  for (int j = 1; j <= AccountListRecord::kSlots; ++j) {
    if (j == k || IsBlank(r11.slot_name(j))) continue;
    const std::string other = AccountName(r11.slot_name(j));
    if (other == mine) continue;
    if (other.starts_with(mine)) {
      return "Note: the name " + Trimmed(mine) + " is the start of " + Trimmed(other) +
             ", another account's name.";
    }
    if (mine.starts_with(other)) {
      return "Note: the name " + Trimmed(mine) + " begins with " + Trimmed(other) +
             ", another account's name.";
    }
  }
  return "";
}

// Whether record `next`, just after the second range, may become an EOF record.
bool CanGrow(const RangesRecord& r12, int next) {
  bool in_first = next >= r12.first_first() && next <= r12.first_last();
  return r12.second_first() != 0 && next > kSettingsRecords && next <= kRecordLimit && !in_first;
}

// What an add writes: for each catalogue name the EOF record it takes (0
// when the name is in use already), and the second range's new last record
// when it grows (0 when it does not).
struct AddPlan {
  std::array<std::string, kNames> names;
  std::array<int, kNames> records{};
  int grown_last = 0;
};

class AccountList {
 public:
  explicit AccountList(Session& s) : s_(s) {}
  Outcome Run();

 private:
  void Show(const AccountListRecord& r11);
  Outcome Add(int k, const std::string& name, const AccountListRecord& r11);
  Status PlanAdd(const std::string& name, AddPlan* plan, std::string* refusal);
  Status FindFree(const RangesRecord& r12, const AddPlan& plan, int* f);
  Status WriteAdd(int k, const std::string& name, const AddPlan& plan);
  Status WriteAddRecords(int k, const std::string& name, const AddPlan& plan);
  Outcome Kill(int k, const std::string& victim);
  Status LookUp(const std::string& n, int* record, bool* in_use);
  // The ranges checked against the end of HELP.DAT; `*refusal` says why not.
  Status CheckRanges(std::string* refusal);
  Outcome Refuse(const std::string& line) { return ShowRefusal(s_.screen, line); }

  Session& s_;
  std::unique_ptr<HelpFile> help_;
};

Outcome AccountList::Run() {
  for (;;) {
    if (!help_) CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kAccountListRecord, &bytes));
    AccountListRecord r11(bytes);
    Show(r11);
    std::optional<std::string> answer = s_.screen.LineEntry("Enter Line # to Add/Delete");
    if (!answer) return Flow::kInputEnded;
    if (IsEnd(*answer)) return CloseHelp(&help_);
    int k = Choice(*answer, AccountListRecord::kSlots);
    if (k == 0) continue;
    std::optional<std::string> typed =
        s_.screen.LineEntry("Enter Account Name (up to 7 characters)");
    if (!typed) return Flow::kInputEnded;
    std::string name = Field(UpperCase(*typed), kNameWidth);
    Outcome r = Status::Ok();
    // A blank name would fill no slot but take two EOF records; it counts as empty.
    if (!IsBlank(name) && IsBlank(r11.slot_name(k))) {
      r = Add(k, name, r11);
    } else {
      std::optional<std::string> kill =
          s_.screen.LineEntry("Does this mean you want to kill this account");
      if (!kill) return Flow::kInputEnded;
      if (Yes(*kill)) r = Kill(k, r11.slot_name(k));
    }
    if (!r.ok()) {
      (void)CloseHelp(&help_);  // the operation's own failure is the one to say
      return r;
    }
  }
}

void AccountList::Show(const AccountListRecord& r11) {
  s_.screen.Clear();
  LineOutput& out = s_.out();
  out.Line("   Account Name");
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    out.Pattern("#. ", {static_cast<double>(k)}).Text(r11.slot_name(k)).NextZone().NextZone();
    out.Text(r11.slot_flag(k) == '1' ? "" : "NOT ").Line("initialized");
  }
  out.EndLine();
}

Status AccountList::CheckRanges(std::string* refusal) {
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
  Status s = CheckRangesInFile(*help_, RangesRecord(bytes));
  if (s.IsCorruption()) {
    *refusal = s.message();
    return Status::Ok();
  }
  return s;
}

// An account is made whole or not at all: the EOF records are found or
// planned first, and written before the slot, so that a slot never names an
// account without them, even when the program is stopped between writes.
Outcome AccountList::Add(int k, const std::string& name, const AccountListRecord& r11) {
  const std::string work = SharedWorkFile(s_.files(), name);
  if (!work.empty()) {
    return Refuse(Trimmed(name) + " cannot be an account: its file " + work +
                  " is one of REBUILD's work files.");
  }
  const std::string note = PrefixNote(r11, k, name);
  if (!note.empty()) {
    s_.out().Line(note);
    s_.screen.Linger(kMomentMs);
  }
  AddPlan plan;
  std::string refusal;
  CHECKBOOK_RETURN_IF_ERROR(PlanAdd(name, &plan, &refusal));
  if (!refusal.empty()) return Refuse(refusal);
  return WriteAdd(k, name, plan);
}

Status AccountList::PlanAdd(const std::string& name, AddPlan* plan, std::string* refusal) {
  CHECKBOOK_RETURN_IF_ERROR(CheckRanges(refusal));
  CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
  if (!refusal->empty()) return Status::Ok();
  for (size_t i = 0; i < kNames; ++i) {
    const std::string n = CatalogueName(kPrefixes[i], name);
    plan->names[i] = n;
    int found = 0;
    bool in_use = false;
    CHECKBOOK_RETURN_IF_ERROR(LookUp(n, &found, &in_use));
    if (in_use) {
      s_.out().Line(kAlreadyExists);
      // Only a pause: a key typed meanwhile is kept for the next question,
      // and an end of input here must not leave the account half made; the
      // next question ends the program.
      s_.screen.Linger(kMomentMs);
      continue;
    }
    CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
    RangesRecord r12(bytes);
    int f = 0;
    CHECKBOOK_RETURN_IF_ERROR(FindFree(r12, *plan, &f));
    CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
    if (f == 0) {
      const int next = (plan->grown_last ? plan->grown_last : r12.second_last()) + 1;
      if (!CanGrow(r12, next)) {
        *refusal = Trimmed(name) + " not added: no EOF record free, " +
                   (r12.second_first() == 0 ? "second range not set: RESET (1, then 3)."
                                            : "and the second range cannot grow.");
        return Status::Ok();
      }
      plan->grown_last = f = next;
    }
    plan->records[i] = f;
    s_.out().EndLine().Text("EOF record for " + n + " will be ==>").Number(f).EndLine();
  }
  return Status::Ok();
}

// The first free EOF record of the first, then the second range that the plan
// has not taken yet; 0 when there is none.
Status AccountList::FindFree(const RangesRecord& r12, const AddPlan& plan, int* f) {
  *f = 0;
  std::array<Span, 2> spans = {RangeSpan(r12.first_first(), r12.first_last()),
                               RangeSpan(r12.second_first(), r12.second_last())};
  if (r12.second_first() == 0) spans[1] = Span{};
  for (const Span& span : spans) {
    for (int r = span.first; r <= span.last; ++r) {
      if (std::find(plan.records.begin(), plan.records.end(), r) != plan.records.end()) continue;
      std::string bytes;
      CHECKBOOK_RETURN_IF_ERROR(help_->Read(r, &bytes));
      if (!EofRecord(bytes).in_use()) {
        *f = r;
        return Status::Ok();
      }
    }
  }
  return Status::Ok();
}

// The EOF records first, then the second range's bounds (record 6, which the
// data programs read, before record 12), then the slot.
Status AccountList::WriteAdd(int k, const std::string& name, const AddPlan& plan) {
  return Save(s_, "ACCOUNT " + name + " ADDED", [&] { return WriteAddRecords(k, name, plan); });
}

Status AccountList::WriteAddRecords(int k, const std::string& name, const AddPlan& plan) {
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  for (size_t i = 0; i < kNames; ++i) {
    const int f = plan.records[i];
    if (f == 0) continue;
    std::string bytes;
    Status read = help_->Read(f, &bytes);
    // HelpFile gives Corruption only for a record the file does not hold: one
    // the add appends, whose fields not set are zero bytes.
    if (read.IsCorruption()) bytes.assign(kHelpRecordLength, '\0');
    if (!read.ok() && !read.IsCorruption()) return read;
    EofRecord e(bytes);
    TakeEofRecord(&e, plan.names[i]);
    CHECKBOOK_RETURN_IF_ERROR(help_->Write(f, e.bytes()));
  }
  if (plan.grown_last) {
    CHECKBOOK_RETURN_IF_ERROR(help_->Update<DriveRecord>(
        kDriveRecord, [&](DriveRecord* r6) { r6->set_second_last(plan.grown_last); }));
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
    RangesRecord r12(bytes);
    if (r12.second_last() < plan.grown_last) {
      r12.set_second(r12.second_first(), plan.grown_last);
      CHECKBOOK_RETURN_IF_ERROR(help_->Write(kRangesRecord, r12.bytes()));
    }
  }
  return help_->Update<AccountListRecord>(
      kAccountListRecord, [&](AccountListRecord* r11) { TakeAccountSlot(r11, k, name); });
}

// The slot is emptied before the EOF records are freed: a program stopped
// between the writes leaves no slot naming an account without them.
Outcome AccountList::Kill(int k, const std::string& victim) {
  std::string refusal;
  CHECKBOOK_RETURN_IF_ERROR(CheckRanges(&refusal));
  CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
  if (!refusal.empty()) return Refuse(refusal);
  std::array<int, kNames> records{};
  for (size_t i = 0; i < kNames; ++i) {
    const std::string n = CatalogueName(kPrefixes[i], victim);
    bool in_use = false;
    CHECKBOOK_RETURN_IF_ERROR(LookUp(n, &records[i], &in_use));
    s_.out().Line("KILLing " + n);
  }
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  return Save(s_, "ACCOUNT " + victim + " DELETED", [&] {
    CHECKBOOK_RETURN_IF_ERROR(help_->Update<AccountListRecord>(
        kAccountListRecord, [k](AccountListRecord* r11) { r11->set_slot_name(k, ""); }));
    for (int r : records) {
      if (r == 0) continue;
      CHECKBOOK_RETURN_IF_ERROR(
          help_->Update<EofRecord>(r, [](EofRecord* e) { e->set_in_use(false); }));
    }
    return Status::Ok();
  });
}

// The catalogue's look-up of `n`, its "was not found!" shown: the record
// found (0 for none) and whether it is in use.
Status AccountList::LookUp(const std::string& n, int* record, bool* in_use) {
  Catalogue& catalogue = s_.catalogue;
  *record = 0;
  *in_use = false;
  bool found = false;
  Registration reg = catalogue.RegisterConfig(kEofLookUpUnit, n, &found);
  ShowRegistration(s_.out(), reg);
  Status s = reg.status();
  if (s.ok() && found) {
    EofRecord eof;
    s = catalogue.ReadEof(kEofLookUpUnit, &eof);
    if (s.ok()) {
      *record = catalogue.unit(kEofLookUpUnit).record;
      *in_use = eof.in_use();
    }
  }
  Status released = catalogue.ReleaseConfig(kEofLookUpUnit);
  return s.ok() ? released : s;
}

}  // namespace

Outcome EditAccountList(Session& s) { return AccountList(s).Run(); }

}  // namespace checkbook::kelbrin
