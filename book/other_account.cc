/*
 * Opens a second account by name in one pass: the start-up settings are read and checked, an
 * OtherAccount is built from them, and its records are loaded before the caller gets it. Reload
 * repeats that last step on the same store once a change has been written.
 */
#include "book/other_account.h"

#include "book/account_session.h"
#include "foundation/programs.h"

namespace checkbook {

Status NamedAccount(Files& files, std::string_view name, StartupSettings* settings) {
  CHECKBOOK_RETURN_IF_ERROR(ReadStartupSettings(files, ProgramId::kRegister, settings, name));
  return CheckCurrentAccount(*settings);
}

std::string ListedName(const StartupSettings& settings) {
  const std::string& name = settings.current_account;
  // For "MY ACCT  " the last non-blank is at 6, so 7 characters stay. An all-blank name gives
  // npos, and npos + 1 wraps to 0, so the result is empty.
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// store_ is handed catalogue_ and book_, so the class must keep declaring both before it: members
// are built in declaration order, whatever this list says.
OtherAccount::OtherAccount(BookFiles& files, const StartupSettings& settings)
    : name_(ListedName(settings)),
      catalogue_(files, settings.current_date),
      book_(AccountBook::From(settings)),
      store_(files, catalogue_, book_, settings.current_date) {}

Status OtherAccount::Open(BookFiles& files, std::string_view name,
                          std::unique_ptr<OtherAccount>* out) {
  // Emptied first, so every failure below leaves the caller with null and not an account from an
  // earlier call.
  out->reset();
  StartupSettings settings;
  CHECKBOOK_RETURN_IF_ERROR(NamedAccount(files, name, &settings));
  std::unique_ptr<OtherAccount> opened(new OtherAccount(files, settings));
  CHECKBOOK_RETURN_IF_ERROR(opened->Reload());
  *out = std::move(opened);
  return Status::Ok();
}

Status OtherAccount::Reload() {
  Status s = store_.Load(&records_);
  // When the store stopped with lines of its own, the first of them replaces the status message,
  // which keeps the message to one line. Any other failure passes through as it came.
  if (s.ok() || !store_.stopped() || store_.stop_lines().empty()) return s;
  return Status::NotFound(store_.stop_lines()[0]);
}

}  // namespace checkbook
