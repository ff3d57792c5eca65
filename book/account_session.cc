#include "book/account_session.h"

#include "foundation/programs.h"
#include "foundation/text.h"

namespace checkbook {

namespace {
constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";
}  // namespace

Status AccountSession::Open() {
  Status s = ReadStartupSettings(platform_.files, ProgramId::kRegister, &settings_);
  if (!s.ok()) return s;
  if (NoCurrentAccount(settings_.current_account)) {
    return Status::InvalidArgument(std::string("THERE IS NO CURRENT ACCOUNT: KELBRIN (6, 7) "
                                               "ADDS ONE AND MAKES IT CURRENT.") +
                                   kNothingChanged);
  }
  if (settings_.toggle == '0') {
    return Status::InvalidArgument("THE ACCOUNT " + settings_.account +
                                   " IS NOT INITIALIZED: ALLOCATE (MAIN MENU 4) DOES IT." +
                                   kNothingChanged);
  }
  catalogue_.emplace(platform_.files, settings_.current_date);
  account_.emplace(AccountBook::From(settings_));
  store_.emplace(platform_.files, *catalogue_, *account_, settings_.current_date);
  return Reload();
}

Status AccountSession::Reload() {
  Status s = store_->Load(&book_);
  if (s.ok()) return s;
  const std::string cause =
      store_->stopped() && !store_->stop_lines().empty() ? store_->stop_lines()[0] : s.message();
  return Status::NotFound(cause + kNothingChanged);
}

}  // namespace checkbook
