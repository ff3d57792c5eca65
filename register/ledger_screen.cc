/*
 * Lists the ledger accounts in code order, either to maintain them or to pick one for a form. The
 * key loop draws, reads a key and hands it to a method that asks its questions, calls the store
 * and has the records reloaded. The list holds record numbers rather than accounts, so it must be
 * rebuilt after a reload before anything looks up the chosen account. The functions at the end
 * open the list in one of its two modes, or make a new account by prompts alone, which both the
 * list and a form's code check use.
 */
#include "register/ledger_screen.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/group_screen.h"
#include "register/layout.h"
#include "register/list_view.h"

namespace checkbook::check_register {

namespace {

// Text longer than `width` is cut to its first `width` characters, so a row keeps its length.
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

// The widths add up to the 78 inner columns: 6 + 20 + 4 + 27 + 1 + 7 + 1 + 11 + 1. AccountLine
// lays its values out to the same columns, so change both together.
std::string Header() {
  return " CODE " + Field("NAME", 20) + " CL " + Field("MEANING", 27) + " " + Right("ENTRIES", 7) +
         " " + Right("TOTAL", 11) + " ";
}

// Ledger records (from 1) in code order.
std::vector<int> InCodeOrder(const AccountRecords& records) {
  // Sorts record numbers and leaves the ledger itself in file order. With codes 3000 and 1000 in
  // records 1 and 2, the result is 2, 1. The stable sort keeps equal codes in record order.
  std::vector<int> order(records.ledger.size());
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return records.ledger[static_cast<size_t>(a - 1)].code() <
           records.ledger[static_cast<size_t>(b - 1)].code();
  });
  return order;
}

std::string AccountLine(const AccountRecords& records, int record, bool chosen) {
  const LedgerRecord& l = records.ledger[static_cast<size_t>(record - 1)];
  Posting p = Posted(records, l.code());
  std::string line(1, chosen ? kMarker : ' ');
  line += Printable(l.code()) + " " + Printable(l.name()) + " " + Printable(l.class_code()) + " ";
  line += Field(ClassMeaning(records, l.class_code()), 27) + " ";
  line += Right(std::to_string(p.entries), 7) + " " + AmountColumn(p.total, 11) + " ";
  return line;
}

// A blank goes before every code, so codes R and U give " R U", and a file without groups gives an
// empty string, which ClassHint tests.
std::string GroupCodes(const AccountRecords& records) {
  std::string codes;
  for (const GroupRecord& g : records.groups) codes += " " + Trim(Printable(g.code()));
  return codes;
}

std::string ClassHint(const AccountRecords& records) {
  std::string hint = "DP INCOME  TX DEDUCTION  IN LN NEITHER  C1-C4 CAPITAL";
  std::string groups = GroupCodes(records);
  return groups.empty() ? hint + "  OR AN EXPENSE CODE" : hint + "  GROUPS:" + groups;
}

// `view_` counts positions in `order_`, and `order_` holds record numbers from 1, so a ledger
// lookup takes two steps and subtracts 1.
class LedgerScreen {
 public:
  LedgerScreen(Ui& ui, bool picking) : ui_(ui), picking_(picking) { Refresh(); }

  Pick Run();

 private:
  // Must follow every reload and precede the next use of Chosen, since an addition or deletion
  // changes both the order and the count.
  void Refresh() {
    order_ = InCodeOrder(ui_.records);
    view_.count = static_cast<int>(order_.size());
    view_.Clamp();
  }
  // The record number at the chosen position, or 0 for an empty list, which callers test before
  // they index the ledger.
  int Chosen() const { return order_.empty() ? 0 : order_[static_cast<size_t>(view_.chosen)]; }
  // Needs the code as the record holds it, with its padding. When no account has it, the choice
  // stays at its old position, within the list.
  void Choose(const std::string& code) {
    for (size_t i = 0; i < order_.size(); ++i) {
      if (ui_.records.ledger[static_cast<size_t>(order_[i] - 1)].code() == code) {
        view_.chosen = static_cast<int>(i);
      }
    }
    view_.Clamp();
  }
  void Draw();
  Flow Rename(bool name);
  Flow Delete();
  Flow Find();
  // After a change through the store: the records read again, and what it says.
  Flow Saved(const Status& s, const std::string& done);

  Ui& ui_;
  bool picking_;
  std::vector<int> order_;
  ListView view_;
  std::string message_;
};

void LedgerScreen::Draw() {
  ui_.Heading(picking_ ? "CHOOSE A LEDGER ACCOUNT" : "LEDGER ACCOUNTS",
              std::to_string(order_.size()) + " ACCOUNTS, " +
                  std::to_string(ui_.records.groups.size()) + " GROUPS");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(Header()));
  c.Row(kRuleRow, FrameRule());
  for (int i = 0; i < kLineRows; ++i) {
    int at = view_.top + i;
    if (at < view_.count) {
      bool chosen = at == view_.chosen;
      c.Row(kFirstLineRow + i,
            Framed(AccountLine(ui_.records, order_[static_cast<size_t>(at)], chosen)),
            chosen ? 2 : 0, chosen ? 79 : 0);
    } else if (order_.empty() && i == 2) {
      c.Row(kFirstLineRow + i, Framed("   THERE ARE NO LEDGER ACCOUNTS YET: A MAKES ONE."));
    } else {
      c.Row(kFirstLineRow + i, Framed(""));
    }
  }
  c.Row(kFrameBottomRow, FrameBottom());
  std::string detail;
  if (Chosen()) {
    const LedgerRecord& l = ui_.records.ledger[static_cast<size_t>(Chosen() - 1)];
    detail =
        Trim(Printable(l.code())) + ": " + ClassDetail(ui_.records, ui_.settings, l.class_code());
  }
  // A message takes the place of the class detail until the next key clears it.
  ui_.Message(message_.empty() ? detail : message_,
              picking_ ? "" : "RECORD " + std::to_string(Chosen()) + " OF THE LEDGER FILE");
  if (picking_) {
    c.Row(kKeysRow, " ENTER TAKES IT  A NEW ACCOUNT  F FIND  ESC OR E BACK TO THE FORM");
  } else {
    c.Row(kKeysRow,
          " A ADD  N RENAME  K CLASS  X DELETE  G GROUPS  F FIND  E BACK TO THE REGISTER");
  }
  c.Row(kKeys2Row, " ARROWS, PAGE UP, PAGE DOWN, HOME AND END MOVE");
  c.Cursor(kFirstLineRow + view_.chosen - view_.top, 2);
}

// A stopped store is not read again, and the reload itself may stop it, hence the two tests. The
// store's error is shown before a reload error, and `done` only if both succeeded. Refresh comes
// last because it sorts the records just read.
Flow LedgerScreen::Saved(const Status& s, const std::string& done) {
  if (ui_.store.stopped()) return Flow::kStop;
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  message_ = !s.ok() ? s.message() : (!r.ok() ? r.message() : done);
  Refresh();
  return Flow::kGoOn;
}

// Changes the name when `name` is true, the class code otherwise. It works on a copy of the whole
// record, so the field not asked for goes back to the store unchanged.
Flow LedgerScreen::Rename(bool name) {
  if (!Chosen()) return Flow::kGoOn;
  LedgerRecord account = ui_.records.ledger[static_cast<size_t>(Chosen() - 1)];
  const std::string code = Trim(Printable(account.code()));
  LinePrompt prompt;
  prompt.label = (name ? "NEW NAME OF " : "NEW CLASS OF ") + code;
  prompt.default_text = Trim(name ? account.name() : account.class_code());
  bool ended = false;
  bool taken = ui_.Ask(
      prompt, name ? "UP TO 20 CHARACTERS" : ClassHint(ui_.records),
      [&](const LineAnswer& a) {
        std::string t;
        if (name) {
          CHECKBOOK_RETURN_IF_ERROR(ParseText(a.text, LedgerRecord::kNameWidth, "NAME", true, &t));
          account.set_name(t);
        } else {
          CHECKBOOK_RETURN_IF_ERROR(ParseClassCode(a.text, &t));
          account.set_class_code(t);
        }
        return Status::Ok();
      },
      &ended);
  // Ask also returns false when the input ends, so this is tested before the answer counts as a
  // cancel.
  if (ended) return Flow::kInputEnded;
  if (!taken) {
    message_ = "NOTHING WAS CHANGED.";
    return Flow::kGoOn;
  }
  Status s = ui_.store.ChangeLedger(Chosen(), account);
  // `code` was trimmed for the messages; Choose compares the full stored code, so that is kept
  // here to find the account again after the list is rebuilt.
  std::string code4 = account.code();
  Flow f = Saved(s, "LEDGER ACCOUNT " + code +
                        (name ? " RENAMED " + Trim(account.name())
                              : " IS NOW OF CLASS " + Trim(account.class_code())) +
                        ".");
  Choose(code4);
  return f;
}

Flow LedgerScreen::Delete() {
  if (!Chosen()) return Flow::kGoOn;
  const LedgerRecord account = ui_.records.ledger[static_cast<size_t>(Chosen() - 1)];
  const std::string code = Trim(Printable(account.code()));
  Posting p = Posted(ui_.records, account.code());
  // An account with entries is refused before any question, so that no entry is left with a code
  // that has no account.
  if (p.entries > 0) {
    message_ = "LEDGER ACCOUNT " + code + " HAS " + std::to_string(p.entries) +
               (p.entries == 1 ? " ENTRY" : " ENTRIES") +
               ": ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO.";
    return Flow::kGoOn;
  }
  std::optional<bool> yes =
      AskYes(ui_.screen, ui_.canvas, kKeysRow,
             "DELETE LEDGER ACCOUNT " + code + " " + Trim(Printable(account.name())));
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS DELETED.";
    return Flow::kGoOn;
  }
  return Saved(ui_.store.DeleteLedger(Chosen()), "LEDGER ACCOUNT " + code + " WAS DELETED.");
}

// The first pass looks for codes that begin with the text, the second for names that hold it, so a
// code wins over any name: "20" goes to account 2000 even if a name higher up contains 20. The
// search starts at the top each time, so the same text finds the same account again.
Flow LedgerScreen::Find() {
  LinePrompt prompt;
  prompt.label = "FIND A CODE OR A NAME";
  bool ended = false;
  std::string wanted;
  bool taken =
      ui_.AskText(prompt, "THE FIRST ACCOUNT WHOSE CODE BEGINS WITH IT, OR WHOSE NAME HOLDS IT",
                  &wanted, &ended);
  if (ended) return Flow::kInputEnded;
  // A cancel or an empty answer leaves the choice where it was, without a message.
  if (!taken || wanted.empty()) return Flow::kGoOn;
  std::string up = wanted;
  for (char& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < order_.size(); ++i) {
      const LedgerRecord& l = ui_.records.ledger[static_cast<size_t>(order_[i] - 1)];
      std::string name = l.name();
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      bool hit =
          pass == 0 ? l.code().compare(0, up.size(), up) == 0 : name.find(up) != std::string::npos;
      if (hit) {
        view_.chosen = static_cast<int>(i);
        view_.Clamp();
        return Flow::kGoOn;
      }
    }
  }
  message_ = "NO ACCOUNT MATCHES " + wanted + ".";
  return Flow::kGoOn;
}

// The code in the result is filled only when picking; LedgerAccounts uses the flow alone.
Pick LedgerScreen::Run() {
  for (;;) {
    Draw();
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return {Flow::kInputEnded, "", ""};
    message_.clear();
    if (view_.Move(*key)) continue;
    const Key& k = *key;
    char c = k.is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch))) : 0;
    if (c == 'E' || k.is(kEscape)) return {Flow::kGoOn, "", ""};
    Flow f = Flow::kGoOn;
    // While picking, Enter takes the account and returns here; in the other mode the same key
    // renames it further down.
    if (picking_ && k.is(kEnter) && Chosen()) {
      return {Flow::kGoOn, ui_.records.ledger[static_cast<size_t>(Chosen() - 1)].code(), ""};
    }
    if (c == 'A' || k.is(NavKey::kInsert)) {
      Pick made = NewLedgerAccount(ui_, "");
      if (made.flow != Flow::kGoOn) return made;
      // NewLedgerAccount may have reloaded the records, so the order is rebuilt before Choose
      // searches it.
      Refresh();
      // An empty message means that the user left one of the questions.
      message_ = made.message.empty() ? "NO ACCOUNT WAS MADE." : made.message;
      if (!made.code.empty()) {
        Choose(made.code);
        if (picking_) return made;
      }
      continue;
    }
    if (c == 'F') f = Find();
    // While picking, only adding and finding are offered; accounts cannot be renamed, reclassed or
    // deleted from a form.
    if (!picking_) {
      if (c == 'N' || k.is(kEnter)) f = Rename(true);
      if (c == 'K') f = Rename(false);
      if (c == 'X' || k.is(NavKey::kDelete)) f = Delete();
      if (c == 'G') {
        f = LedgerGroups(ui_);
        // The groups screen reloads the shared records after its changes, so the order is built
        // again from them.
        Refresh();
      }
    }
    if (f != Flow::kGoOn) return {f, "", ""};
  }
}

}  // namespace

Flow LedgerAccounts(Ui& ui) { return LedgerScreen(ui, false).Run().flow; }

Pick PickLedger(Ui& ui) { return LedgerScreen(ui, true).Run(); }

// An existing code comes back at once without a question. Otherwise the caller tells the cases
// apart by the flow and an empty code: the input ended, or no account was made and the form should
// ask again.
Pick LedgerOfCode(Ui& ui, const std::string& code) {
  if (FindLedger(ui.records, code) != 0) return {Flow::kGoOn, code, ""};
  std::optional<bool> make = AskYes(ui.screen, ui.canvas, kKeysRow,
                                    "THERE IS NO LEDGER ACCOUNT " + Trim(code) + ". MAKE IT NOW");
  if (!make) return {Flow::kInputEnded, "", ""};
  if (!*make) return {Flow::kGoOn, "", "NO ACCOUNT WAS MADE: TYPE ANOTHER CODE."};
  Pick made = NewLedgerAccount(ui, code);
  // A cancelled question brings back neither code nor message, so the form gets a text here; an
  // error message from the store is kept.
  if (made.flow == Flow::kGoOn && made.code.empty() && made.message.empty()) {
    made.message = "NO ACCOUNT WAS MADE.";
  }
  return made;
}

// Nothing reaches the store until all the answers are in, so leaving at any question changes no
// record. A given code skips the test for a taken code along with the question, so the caller must
// look it up first, as LedgerOfCode does.
Pick NewLedgerAccount(Ui& ui, const std::string& given) {
  LedgerRecord account;
  bool ended = false;
  std::string code = given;
  if (code.empty()) {
    LinePrompt prompt;
    prompt.label = "CODE OF THE NEW ACCOUNT";
    bool taken = ui.Ask(
        prompt, "1 TO 4 CHARACTERS, SUCH AS 2000",
        [&](const LineAnswer& a) {
          CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(a.text, &code));
          int r = FindLedger(ui.records, code);
          // Record numbers start at 1, so 0 can stand for a free code.
          if (r != 0) {
            return Status::InvalidArgument(
                "THE CODE " + Trim(code) + " IS TAKEN BY " +
                Trim(Printable(ui.records.ledger[static_cast<size_t>(r - 1)].name())) +
                ": ONE CODE, ONE ACCOUNT.");
          }
          return Status::Ok();
        },
        &ended);
    if (!taken) return {ended ? Flow::kInputEnded : Flow::kGoOn, "", ""};
  }
  account.set_code(code);
  LinePrompt name_prompt;
  name_prompt.label = "NAME OF " + Trim(code);
  bool taken = ui.Ask(
      name_prompt, "UP TO 20 CHARACTERS",
      [&](const LineAnswer& a) {
        std::string t;
        CHECKBOOK_RETURN_IF_ERROR(ParseText(a.text, LedgerRecord::kNameWidth, "NAME", true, &t));
        account.set_name(t);
        return Status::Ok();
      },
      &ended);
  if (!taken) return {ended ? Flow::kInputEnded : Flow::kGoOn, "", ""};
  LinePrompt class_prompt;
  class_prompt.label = "CLASS OF " + Trim(code);
  taken = ui.Ask(
      class_prompt, ClassHint(ui.records),
      [&](const LineAnswer& a) {
        std::string t;
        CHECKBOOK_RETURN_IF_ERROR(ParseClassCode(a.text, &t));
        account.set_class_code(t);
        return Status::Ok();
      },
      &ended);
  if (!taken) return {ended ? Flow::kInputEnded : Flow::kGoOn, "", ""};
  int record = 0;
  Status s = ui.store.AddLedger(account, &record);
  if (ui.store.stopped()) return {Flow::kStop, "", ""};
  Status r = ui.Reload();
  if (ui.store.stopped()) return {Flow::kStop, "", ""};
  // With record still 0 the account counts as not made, and no code goes back. If the store
  // reports an error but gave a record number, the code is returned together with that error.
  if (!s.ok() && record == 0) return {Flow::kGoOn, "", s.message()};
  std::string done = "LEDGER ACCOUNT " + Trim(code) + " WAS MADE.";
  if (!s.ok()) done = s.message();
  // Replaces the earlier text, so here a reload error wins over the store's message, the other way
  // round from LedgerScreen::Saved.
  if (!r.ok()) done = r.message();
  return {Flow::kGoOn, account.code(), done};
}

}  // namespace checkbook::check_register
