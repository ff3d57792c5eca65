/*
 * Shows the ledger groups as a scrolling list and lets the user add, change or delete them. The
 * key loop draws the screen, waits for a key, offers it to the list view as a movement, and
 * otherwise starts an edit or a deletion. An accepted change goes to the store and then through
 * one method that reloads the shared records, recounts the list and leaves a message for the next
 * drawing. An edit works on a copy of the group, so the records on screen stay as they were until
 * the store has been called.
 */
#include "register/group_screen.h"

#include <cctype>

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/list_view.h"

namespace checkbook::check_register {

namespace {

// Longer text keeps its first `width` characters, so the result is exactly `width` long and the
// columns after it stay in place.
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

struct Members {
  int accounts = 0;
  Amount total;
  std::string list;
};

// Class codes are compared whole, padding included, so `code` must come as the group record gives
// it, not trimmed.
Members MembersOf(const AccountRecords& records, const std::string& code) {
  Members m;
  for (const LedgerRecord& l : records.ledger) {
    if (l.class_code() != code) continue;
    ++m.accounts;
    (void)m.total.Add(Posted(records, l.code()).total);
    // The list grows as "2000 RENT, 2100 POWER", with the comma only from the second account on.
    m.list +=
        (m.list.empty() ? "" : ", ") + Trim(Printable(l.code())) + " " + Trim(Printable(l.name()));
  }
  return m;
}

class GroupScreen {
 public:
  explicit GroupScreen(Ui& ui) : ui_(ui) {
    view_.count = static_cast<int>(ui.records.groups.size());
  }
  Flow Run();

 private:
  void Draw();
  // Asks a code and a title over `group`; false when cancelled.
  bool Edit(GroupRecord* group, int record, bool* ended);
  Flow Saved(const Status& s, const std::string& done);
  // The record number of the chosen group, 0 when the list is empty. Groups count from record 2,
  // so list position 0 is record 2 and a record's index in the vector is its number less 2.
  int Chosen() const { return view_.count ? view_.chosen + 2 : 0; }

  Ui& ui_;
  ListView view_;
  std::string message_;
};

void GroupScreen::Draw() {
  ui_.Heading("LEDGER GROUPS", std::to_string(view_.count) + " GROUPS");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(" CODE " + Field("TITLE", 30) + " " + Right("ACCOUNTS", 8) + " " +
                           Right("TOTAL", 13)));
  c.Row(kRuleRow, FrameRule());
  for (int i = 0; i < kLineRows; ++i) {
    int at = view_.top + i;
    if (at < view_.count) {
      const GroupRecord& g = ui_.records.groups[static_cast<size_t>(at)];
      Members m = MembersOf(ui_.records, g.code());
      bool chosen = at == view_.chosen;
      std::string line(1, chosen ? kMarker : ' ');
      line += Printable(g.code()) + "    " + Printable(g.title()) + " " +
              Right(std::to_string(m.accounts), 8) + " " + AmountColumn(m.total, 13);
      // Columns 2 to 79 keep the highlight inside the frame's sides.
      c.Row(kFirstLineRow + i, Framed(line), chosen ? 2 : 0, chosen ? 79 : 0);
    } else if (view_.count == 0 && i == 2) {
      c.Row(kFirstLineRow + i, Framed("   THERE ARE NO GROUPS YET: A MAKES ONE."));
    } else {
      c.Row(kFirstLineRow + i, Framed(""));
    }
  }
  c.Row(kFrameBottomRow, FrameBottom());
  std::string detail;
  if (Chosen()) {
    const GroupRecord& g = ui_.records.groups[static_cast<size_t>(Chosen() - 2)];
    Members m = MembersOf(ui_.records, g.code());
    detail = m.accounts ? "CLASS " + Trim(Printable(g.code())) + ": " + m.list
                        : "NO ACCOUNT HAS THE CLASS " + Trim(Printable(g.code())) + " YET";
  }
  // A message hides the detail line for one drawing; the next key clears it.
  ui_.Message(message_.empty() ? detail : message_,
              "THE INCOME STATEMENT LISTS THE GROUPS IN THIS ORDER");
  c.Row(kKeysRow, " A ADD  ENTER CHANGE  X DELETE  E BACK TO THE LEDGER ACCOUNTS");
  c.Row(kKeys2Row, " ARROWS, PAGE UP, PAGE DOWN, HOME AND END MOVE");
  c.Cursor(kFirstLineRow + view_.chosen - view_.top, 2);
}

// Asks the code first, because the title's label shows it. Each answer goes into `*group` as soon
// as it parses, so a cancel at the title leaves the new code there: pass a copy and drop it on
// false. `record` is the group being changed, 0 for a new one.
bool GroupScreen::Edit(GroupRecord* group, int record, bool* ended) {
  LinePrompt code_prompt;
  code_prompt.label = "GROUP CODE";
  code_prompt.default_text = Trim(group->code());
  bool taken = ui_.Ask(
      code_prompt, "THE CLASS CODE OF ITS EXPENSE ACCOUNTS: 1 OR 2 CHARACTERS",
      [&](const LineAnswer& a) {
        std::string code;
        CHECKBOOK_RETURN_IF_ERROR(ParseGroupCode(a.text, &code));
        int other = FindGroup(ui_.records, code);
        // A group may keep its own code: when record 3 is changed, a match at 3 passes and a match
        // at 5 is refused. With record 0 any match is refused.
        if (other != 0 && other != record) {
          return Status::InvalidArgument("THE GROUP CODE " + Trim(code) + " IS TAKEN.");
        }
        group->set_code(code);
        return Status::Ok();
      },
      ended);
  if (!taken) return false;
  LinePrompt title_prompt;
  title_prompt.label = "TITLE OF " + Trim(group->code());
  title_prompt.default_text = Trim(group->title());
  return ui_.Ask(
      title_prompt, "UP TO 30 CHARACTERS: THE HEADING ABOVE ITS ACCOUNTS",
      [&](const LineAnswer& a) {
        std::string t;
        CHECKBOOK_RETURN_IF_ERROR(ParseText(a.text, GroupRecord::kTitleWidth, "TITLE", true, &t));
        group->set_title(t);
        return Status::Ok();
      },
      ended);
}

// The store has already done its work when this is called, as its status is an argument. The
// records are reloaded even after a failed change. The store's error is shown before a reload
// error, and `done` only when both went well.
Flow GroupScreen::Saved(const Status& s, const std::string& done) {
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  message_ = !s.ok() ? s.message() : (!r.ok() ? r.message() : done);
  view_.count = static_cast<int>(ui_.records.groups.size());
  // A deletion can leave the choice past the end of the shorter list.
  view_.Clamp();
  return Flow::kGoOn;
}

Flow GroupScreen::Run() {
  for (;;) {
    Draw();
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    message_.clear();
    if (view_.Move(*key)) continue;
    const Key& k = *key;
    // Keys that are not characters give 0, which matches none of the letters below.
    char c = k.is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch))) : 0;
    if (c == 'E' || k.is(kEscape)) return Flow::kGoOn;
    bool ended = false;
    Flow f = Flow::kGoOn;
    if (c == 'A' || k.is(NavKey::kInsert)) {
      GroupRecord group;
      if (Edit(&group, 0, &ended)) {
        int record = 0;
        Status s = ui_.store.AddGroup(group, &record);
        f = Saved(s, "GROUP " + Trim(group.code()) + " WAS MADE.");
        if (s.ok()) {
          // Runs after Saved, because the position is valid only once the count includes the new
          // group. New record 6 is position 4.
          view_.chosen = record - 2;
          view_.Clamp();
        }
      } else if (!ended) {
        message_ = "NO GROUP WAS MADE.";
      }
    } else if ((k.is(kEnter) || c == 'C') && Chosen()) {
      // A copy, since Edit writes into it and a cancelled edit must leave the records alone.
      GroupRecord group = ui_.records.groups[static_cast<size_t>(Chosen() - 2)];
      if (Edit(&group, Chosen(), &ended)) {
        f = Saved(ui_.store.ChangeGroup(Chosen(), group),
                  "GROUP " + Trim(group.code()) + " WAS CHANGED.");
      } else if (!ended) {
        message_ = "NOTHING WAS CHANGED.";
      }
    } else if ((c == 'X' || k.is(NavKey::kDelete)) && Chosen()) {
      const GroupRecord group = ui_.records.groups[static_cast<size_t>(Chosen() - 2)];
      Members m = MembersOf(ui_.records, group.code());
      std::string question =
          "DELETE GROUP " + Trim(Printable(group.code())) + " " + Trim(Printable(group.title()));
      if (m.accounts) question += " (ITS ACCOUNTS GO TO OTHER)";
      std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow, question);
      // No value means the input ended, which closes the screen; a plain no only leaves a message.
      if (!yes) return Flow::kInputEnded;
      if (*yes) {
        f = Saved(ui_.store.DeleteGroup(Chosen()),
                  "GROUP " + Trim(Printable(group.code())) + " WAS DELETED.");
      } else {
        message_ = "NOTHING WAS DELETED.";
      }
    }
    // A prompt cut off by the end of input leaves `f` at kGoOn, so `ended` has to be tested by
    // itself.
    if (ended) return Flow::kInputEnded;
    if (f != Flow::kGoOn) return f;
  }
}

}  // namespace

Flow LedgerGroups(Ui& ui) { return GroupScreen(ui).Run(); }

}  // namespace checkbook::check_register
