// `checkbook show`: what HELP.DAT holds (title lines, version, date, drives,
// accounts and the current one, the catalogue with each EOF record) and what
// the current account's files hold (records, balances, pointers), as text a
// person reads. It changes nothing and reads a damaged book too.
#ifndef CHECKBOOK_EXCHANGE_SHOW_H_
#define CHECKBOOK_EXCHANGE_SHOW_H_

#include <string>
#include <string_view>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::exchange {

// Fails (one line) only when HELP.DAT cannot be read, or an `account` is
// named (instead of the current one, whose files are then shown) that the
// book does not have.
Status Show(Files& files, std::string* out, std::string_view account = "");

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_SHOW_H_
