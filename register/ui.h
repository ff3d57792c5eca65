// What REGISTER's screens share for one run: the platform, the screen and its
// canvas, the start-up settings, the store, and the records as last read.
#ifndef CHECKBOOK_REGISTER_UI_H_
#define CHECKBOOK_REGISTER_UI_H_

#include <array>
#include <string>

#include "book/account_records.h"
#include "book/change_stamp.h"
#include "book/printed_checks.h"
#include "book/split_entry.h"
#include "book/store.h"
#include "foundation/console.h"
#include "foundation/flow.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"
#include "register/canvas.h"
#include "register/line_entry.h"

namespace checkbook::check_register {

struct Ui {
  Platform& platform;
  Screen& screen;
  Canvas& canvas;
  const StartupSettings& settings;
  Store& store;
  AccountRecords records;
  Tally tally;
  std::string today;      // MMDDYY, from the clock
  ChangeStamp stamp;      // the files as the records were read
  PrintedChecks printed;  // the checks printed, marked in the list

  // Reads the records again after a change; the tally follows. When it cannot be
  // read, the records as last read stays.
  Status Reload();
  // Reads them again only when the files' stamp says that another process
  // changed them since; `*reloaded` tells whether it did.
  Status ReloadIfChanged(bool* reloaded);
  // Reads them again just before a change of entry `record` that was shown
  // as `read`: InvalidArgument, "ANOTHER SESSION CHANGED RECORD 17
  // MEANWHILE.", when the entry there now is another (its chain link aside,
  // which the rebuild sets), or the register is shorter.
  Status StillAsRead(int record, const CheckEntry& read);
  // The same for a whole entry shown as the records `read` from
  // span.first on: the entry there now must be those records, no more.
  Status StillAsRead(EntrySpan span, const std::vector<CheckEntry>& read);
  // The heading with the screen's name on row 1, the account on row 2 and
  // `what` on row 3.
  void Heading(const std::string& name, const std::string& what);
  // The two rows under the frame: a message (or what is chosen) and a hint.
  void Message(const std::string& message, const std::string& hint);
  // Asks on row 24, with `hint` on row 23, until `take` accepts the answer;
  // a refusal shows on row 22 and the answer comes back for mending. False
  // when the user cancels (ESC or END) or input ends (`*ended` set then).
  bool Ask(LinePrompt prompt, const std::string& hint,
           const std::function<Status(const LineAnswer&)>& take, bool* ended);
  // Asks for any text, which comes back trimmed; false as Ask is.
  bool AskText(LinePrompt prompt, const std::string& hint, std::string* text, bool* ended);
};

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_UI_H_
