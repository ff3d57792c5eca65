#include "register/ui.h"

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/layout.h"

namespace checkbook::check_register {

Status Ui::Reload() {
  // Records that cannot be read again leave the ones shown: an empty register
  // on the screen would invite a balance forward into a full one. The stamp
  // is taken first, so that a change between the two is read at the next
  // look rather than missed.
  ChangeStamp now;
  const bool stamped =
      TakeChangeStamp(store.files(), store.account_book(), store.current_date(), &now).ok();
  AccountRecords fresh;
  Status s = store.Load(&fresh);
  if (!s.ok()) return s;
  records = std::move(fresh);
  tally = Count(records);
  // Without its side file a check shows no mark; nothing else is lost.
  PrintedChecks now_printed;
  if (now_printed.Read(store.files(), store.account_book()).ok()) printed = std::move(now_printed);
  stamp = stamped ? now : ChangeStamp();
  return s;
}

Status Ui::ReloadIfChanged(bool* reloaded) {
  ChangeStamp now;
  *reloaded = false;
  if (TakeChangeStamp(store.files(), store.account_book(), store.current_date(), &now).ok() &&
      now == stamp) {
    return Status::Ok();
  }
  *reloaded = true;
  return Reload();
}

Status Ui::StillAsRead(int record, const CheckEntry& read) {
  CHECKBOOK_RETURN_IF_ERROR(Reload());
  return checkbook::StillAsRead(record <= records.last_record() ? &records.entry(record) : nullptr,
                                record, read);
}

Status Ui::StillAsRead(EntrySpan span, const std::vector<CheckEntry>& read) {
  CHECKBOOK_RETURN_IF_ERROR(Reload());
  for (int r = span.first; r < span.first + static_cast<int>(read.size()); ++r) {
    CHECKBOOK_RETURN_IF_ERROR(
        checkbook::StillAsRead(r <= records.last_record() ? &records.entry(r) : nullptr, r,
                               read[static_cast<size_t>(r - span.first)]));
  }
  // A part added after the last one read makes it another entry too.
  if (EntryAt(records, span.first).last != span.first + static_cast<int>(read.size()) - 1) {
    return checkbook::StillAsRead(nullptr, span.first, read.front());
  }
  return Status::Ok();
}

void Ui::Heading(const std::string& name, const std::string& what) {
  DrawHeading(canvas, settings,
              {"=> " + name + " <=", "ACCOUNT " + settings.account + "  " + ShowDate(today), what});
}

void Ui::Message(const std::string& message, const std::string& hint) {
  // A message too long for its row goes on over the hint's.
  constexpr size_t kWidth = Canvas::kColumns - 2;
  if (message.size() <= kWidth) {
    canvas.Row(kMessageRow, " " + message);
    canvas.Row(kStatusRow, " " + hint);
    return;
  }
  size_t cut = message.rfind(' ', kWidth);
  if (cut == std::string::npos || cut == 0) cut = kWidth;
  canvas.Row(kMessageRow, " " + message.substr(0, cut));
  canvas.Row(kStatusRow, " " + Trim(message.substr(cut)));
}

}  // namespace checkbook::check_register

namespace checkbook::check_register {

bool Ui::AskText(LinePrompt prompt, const std::string& hint, std::string* text, bool* ended) {
  return Ask(
      std::move(prompt), hint,
      [&](const LineAnswer& a) {
        *text = Trim(a.text);
        return Status::Ok();
      },
      ended);
}

bool Ui::Ask(LinePrompt prompt, const std::string& hint,
             const std::function<Status(const LineAnswer&)>& take, bool* ended) {
  *ended = false;
  prompt.row = kKeysRow;
  std::string message;
  for (;;) {
    Message(message, hint);
    canvas.Row(kKeys2Row, " ENTER KEEPS [ ]  ESC OR END CANCELS");
    LineAnswer a = AskLine(screen, canvas, prompt);
    if (a.exit == LineExit::kEnded) {
      *ended = true;
      return false;
    }
    if (a.exit == LineExit::kCancel) return false;
    if (a.exit != LineExit::kAccept && a.exit != LineExit::kSave) continue;
    Status s = take(a);
    if (s.ok()) return true;
    message = s.message();
    prompt.initial = a.typed ? a.text : "";
  }
}

}  // namespace checkbook::check_register
