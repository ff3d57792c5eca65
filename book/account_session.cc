/*
 * Opens the current account for a command, reads its files into records_, and brackets a change
 * between BeginChange() and Commit(). OpenAccount() has to succeed before anything else, since it
 * builds the catalogue, the account and the store that Reload() and BeginChange() use. Open() and
 * OpenReading() do both steps, the latter with the shared lock taken in between. Most failures
 * come back as one line that also says nothing was changed.
 */
#include "book/account_session.h"

#include "foundation/programs.h"
#include "foundation/text.h"

namespace checkbook {

namespace {
constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";
}  // namespace

Status CheckCurrentAccount(const StartupSettings& settings) {
  if (NoCurrentAccount(settings.current_account)) {
    return Status::InvalidArgument(
        "THERE IS NO CURRENT ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6) AND MAKES IT CURRENT "
        "(7).");
  }
  // Tested second, because this message names an account and there has to be one to name.
  if (settings.toggle == '0') {
    // ALLOCATE from the main menu initializes the current account only.
    const std::string allocate =
        settings.account_given
            ? "ALLOCATE (checkbook allocate --account " + Printable(settings.account, '?') + ")"
            : "ALLOCATE (MAIN MENU 4)";
    return Status::InvalidArgument("THE ACCOUNT " + Printable(settings.account, '?') +
                                   " IS NOT INITIALIZED: " + allocate + " INITIALIZES IT.");
  }
  return Status::Ok();
}

Status AccountSession::Open() {
  CHECKBOOK_RETURN_IF_ERROR(OpenAccount());
  return Reload();
}

Status AccountSession::OpenReading(std::unique_ptr<FileLock>* reading) {
  CHECKBOOK_RETURN_IF_ERROR(OpenAccount());
  CHECKBOOK_RETURN_IF_ERROR(files_.BeginReading(reading));
  return Reload();
}

Status AccountSession::OpenAccount() {
  // Recovery comes before the settings are read, so that they are not taken from a half-made
  // change.
  Status s = RecoverBook(platform_.files, &recovered_);
  if (!s.ok()) return Status::IOError(s.message() + kNothingChanged);
  s = ReadStartupSettings(files_, ProgramId::kRegister, &settings_,
                          GivenAccount(platform_.settings));
  // An account the book does not have.
  if (s.IsInvalidArgument()) return Status::InvalidArgument(s.message() + kNothingChanged);
  // Other failures keep their own status code and wording.
  if (!s.ok()) return s;
  s = CheckCurrentAccount(settings_);
  if (!s.ok()) return Status::InvalidArgument(s.message() + kNothingChanged);
  // The store is built last because it is constructed from the catalogue and the account.
  catalogue_.emplace(files_, settings_.current_date);
  account_.emplace(AccountBook::From(settings_));
  store_.emplace(files_, *catalogue_, *account_, settings_.current_date);
  return Status::Ok();
}

Status AccountSession::Reload(bool numbers_only) {
  Status s = store_->Load(&records_, numbers_only);
  if (s.ok()) return s;
  // A load that the store stopped may explain itself in several lines; only the first is used, to
  // keep the message to one line.
  const std::string cause =
      store_->stopped() && !store_->stop_lines().empty() ? store_->stop_lines()[0] : s.message();
  return Status::NotFound(cause + kNothingChanged);
}

Status AccountSession::BeginChange(std::string_view what, bool numbers_only) {
  change_.emplace(files_, what, account_->side_file(SideFile::kUndoHistory).name);
  if (!change_->begun().ok()) {
    // The status is copied out before reset() destroys the change it was asked from.
    Status s = change_->begun();
    change_.reset();
    return Status::IOError(s.message() + kNothingChanged);
  }
  return Reload(numbers_only);
}

Status AccountSession::Commit() {
  // Without an open change there is nothing to commit, and that counts as success.
  if (!change_) return Status::Ok();
  Status s = change_->Commit();
  change_.reset();
  return s.ok() ? s : Status::IOError("NOTHING WAS CHANGED: " + s.message());
}

}  // namespace checkbook
