#include "kelbrin/accounts.h"

#include <optional>
#include <string>

#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook::kelbrin {

namespace {

constexpr int kUnit = 1;
constexpr size_t kNameWidth = AccountListRecord::kNameWidth;
// The account's two catalogue names, under its 7-character slot name.
constexpr char kPrefixes[] = {kCheckPrefix, kLedgerPrefix};
constexpr char kAlreadyExists[] = "This account ALREADY EXISTS; you can't use it";
// The original counted to 2000 here; a key ends the moment early.
constexpr int kMomentMs = 1500;

bool Yes(const std::string& answer) { return answer == "Y" || answer == "y"; }

class AccountList {
 public:
  explicit AccountList(Session& s) : s_(s) {}
  Result Run();

 private:
  void Show(const AccountListRecord& r11);
  Result CreateEofRecords(const std::string& name);
  Result CreateEofRecord(const std::string& n);
  Status TakeRecord(HelpFile& help, const std::string& n);
  Status Allocate(HelpFile& help, const std::string& n, int* f);
  Status Kill(int k, const std::string& victim);
  Status FreeEofRecord(const std::string& n);

  Session& s_;
  std::unique_ptr<HelpFile> help_;
};

Result AccountList::Run() {
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  for (;;) {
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
    // A blank name would fill no slot but take two EOF records; it counts as empty.
    if (!IsBlank(name) && IsBlank(r11.slot_name(k))) {
      TakeAccountSlot(&r11, k, name);
      CHECKBOOK_RETURN_IF_ERROR(help_->Write(kAccountListRecord, r11.bytes()));
      CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
      Result created = CreateEofRecords(name);
      if (!created.ok()) return created;
      CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
      continue;
    }
    std::optional<std::string> kill =
        s_.screen.LineEntry("Does this mean you want to kill this account");
    if (!kill) return Flow::kInputEnded;
    if (Yes(*kill)) CHECKBOOK_RETURN_IF_ERROR(Kill(k, r11.slot_name(k)));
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

Result AccountList::CreateEofRecords(const std::string& name) {
  for (char prefix : kPrefixes) {
    Result r = CreateEofRecord(CatalogueName(prefix, name));
    if (!r.ok()) return r;
  }
  return Status::Ok();
}

Result AccountList::CreateEofRecord(const std::string& n) {
  Catalogue& catalogue = s_.catalogue;
  bool found = false;
  Registration reg = catalogue.RegisterConfig(kUnit, n, &found);
  ShowRegistration(s_.out(), reg);
  Status s = reg.status();
  bool exists = false;
  if (s.ok() && found) {
    EofRecord eof;
    s = catalogue.ReadEof(kUnit, &eof);
    exists = s.ok() && eof.in_use();
  }
  Status released = catalogue.ReleaseConfig(kUnit);
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(released);
  if (!exists) {
    CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
    CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_, TakeRecord(*help_, n)));
    return Status::Ok();
  }
  s_.out().Line(kAlreadyExists);
  // Only a pause: a key typed meanwhile is kept for the next question, and
  // an end of input here must not leave the account without its other
  // record; the next question ends the program.
  s_.screen.Linger(kMomentMs);
  return Status::Ok();
}

Status AccountList::TakeRecord(HelpFile& help, const std::string& n) {
  int f = 0;
  CHECKBOOK_RETURN_IF_ERROR(Allocate(help, n, &f));
  std::string bytes;
  bool past_end = false;
  CHECKBOOK_RETURN_IF_ERROR(ReadRangeRecord(help, f, &bytes, &past_end));
  if (past_end) bytes.assign(kHelpRecordLength, '\0');  // zero bytes for the fields not set
  EofRecord e(bytes);
  TakeEofRecord(&e, n);
  return help.Write(f, e.bytes());
}

// The first free EOF record of a range, or 0.
Status FirstFree(HelpFile& help, int first, int last, int* f) {
  *f = 0;
  Span span = RangeSpan(first, last);
  for (int r = span.first; r <= span.last; ++r) {
    std::string bytes;
    bool past_end = false;
    CHECKBOOK_RETURN_IF_ERROR(ReadRangeRecord(help, r, &bytes, &past_end));
    if (past_end) break;
    if (!EofRecord(bytes).in_use()) {
      *f = r;
      break;
    }
  }
  return Status::Ok();
}

// Whether record `next`, just after the second range, may become an EOF record.
bool CanGrow(const RangesRecord& r12, int next) {
  bool in_first = next >= r12.first_first() && next <= r12.first_last();
  return r12.second_first() != 0 && next > kSettingsRecords && next <= kRecordLimit && !in_first;
}

Status AccountList::Allocate(HelpFile& help, const std::string& n, int* f) {
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help.Read(kRangesRecord, &bytes));
  CHECKBOOK_RETURN_IF_ERROR(
      FirstFree(help, RangesRecord(bytes).first_first(), RangesRecord(bytes).first_last(), f));
  CHECKBOOK_RETURN_IF_ERROR(help.Read(kRangesRecord, &bytes));
  RangesRecord r12(bytes);
  if (*f == 0 && r12.second_first() != 0) {
    CHECKBOOK_RETURN_IF_ERROR(FirstFree(help, r12.second_first(), r12.second_last(), f));
  }
  bool grows = *f == 0;
  if (grows) {
    int next = r12.second_last() + 1;
    if (!CanGrow(r12, next)) {
      return Status::InvalidArgument("No EOF record free for " + n +
                                     "; first RESET HELP file pointers (1, then 3).");
    }
    *f = next;
    CHECKBOOK_RETURN_IF_ERROR(help.Update<DriveRecord>(
        kDriveRecord, [&](DriveRecord* r6) { r6->set_second_last(next); }));
  }
  s_.out().EndLine().Text("EOF record for " + n + " will be ==>").Number(*f).EndLine();
  // Only a grown range moves the last record, so that both copies stay equal.
  if (!grows) return Status::Ok();
  CHECKBOOK_RETURN_IF_ERROR(help.Read(kRangesRecord, &bytes));
  r12 = RangesRecord(bytes);
  if (r12.second_last() >= *f) return Status::Ok();
  r12.set_second(r12.second_first(), *f);
  return help.Write(kRangesRecord, r12.bytes());
}

Status AccountList::Kill(int k, const std::string& victim) {
  CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
  for (char prefix : kPrefixes) {
    CHECKBOOK_RETURN_IF_ERROR(FreeEofRecord(CatalogueName(prefix, victim)));
  }
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  return help_->Update<AccountListRecord>(
      kAccountListRecord, [k](AccountListRecord* r11) { r11->set_slot_name(k, ""); });
}

Status AccountList::FreeEofRecord(const std::string& n) {
  Catalogue& catalogue = s_.catalogue;
  bool found = false;
  Registration reg = catalogue.RegisterConfig(kUnit, n, &found);
  ShowRegistration(s_.out(), reg);
  Status s = reg.status();
  if (s.ok()) {
    s_.out().Line("KILLing " + n);
    if (found) {
      EofRecord eof;
      s = catalogue.ReadEof(kUnit, &eof);
      eof.set_in_use(false);
      if (s.ok()) s = catalogue.WriteEof(kUnit, eof);
    }
  }
  Status released = catalogue.ReleaseConfig(kUnit);
  return s.ok() ? released : s;
}

}  // namespace

Result EditAccountList(Session& s) { return AccountList(s).Run(); }

}  // namespace checkbook::kelbrin
