/*
 * Works from the slots in use: SlotNamed and NoSuchAccount both go through BookAccounts, so a
 * look-up and its refusal see the same accounts. MakeCurrentAccount takes the slot as given, so a
 * 0 from SlotNamed must be turned away before it.
 */
#include "foundation/account_list.h"

#include "foundation/text.h"

namespace checkbook {

std::vector<BookAccount> BookAccounts(const AccountListRecord& r11) {
  std::vector<BookAccount> accounts;
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    if (NoCurrentAccount(r11.slot_name(k))) continue;
    // The slot number is kept because empty slots are skipped: slots 1, 2 and 4 in use land at
    // indexes 0, 1 and 2.
    accounts.push_back({k, r11.slot_name(k), r11.slot_flag(k)});
  }
  return accounts;
}

int SlotNamed(const AccountListRecord& r11, std::string_view name) {
  const std::string upper = UpperCase(name);
  const std::string wanted = Field(upper, AccountListRecord::kNameWidth);
  // The length is tested on the name before Field fits it to 7 characters, so HOMEXYZW is refused.
  if (upper.size() > AccountListRecord::kNameWidth || NoCurrentAccount(wanted)) return 0;
  for (const BookAccount& a : BookAccounts(r11)) {
    if (a.name == wanted) return a.slot;
  }
  return 0;
}

Status NoSuchAccount(const AccountListRecord& r11, std::string_view name) {
  const std::vector<BookAccount> accounts = BookAccounts(r11);
  std::string line = "THE BOOK HAS NO ACCOUNT " + Printable(UpperCase(name), '?');
  if (accounts.empty()) {
    return Status::InvalidArgument(line +
                                   "; IT HAS NO ACCOUNTS YET: KELBRIN (MAIN MENU 5) ADDS "
                                   "ONE (6).");
  }
  line += accounts.size() == 1 ? "; ITS ACCOUNT IS " : "; ITS ACCOUNTS ARE ";
  for (size_t i = 0; i < accounts.size(); ++i) {
    // Three names join as "HOME, HOMEX AND MY ACCT": only the last takes AND.
    if (i > 0) line += i + 1 == accounts.size() ? " AND " : ", ";
    std::string listed = Printable(accounts[i].name, '?');
    line += listed.erase(listed.find_last_not_of(' ') + 1);
  }
  return Status::InvalidArgument(line + ".");
}

Status MakeCurrentAccount(HelpFile& help, const AccountListRecord& r11, int slot) {
  return help.Update<AccountRecord>(kAccountRecord, [&](AccountRecord* r3) {
    r3->set_current_account(r11.slot_name(slot));
    r3->set_toggle(r11.slot_flag(slot));
  });
}

}  // namespace checkbook
