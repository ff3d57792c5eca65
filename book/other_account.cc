#include "book/other_account.h"

#include <cctype>

#include "book/entry_rules.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

std::string Upper(std::string_view text) {
  std::string out = Trim(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "HOME", "HOME AND SAVINGS", "HOME, CASH AND SAVINGS".
std::string Listed(const std::vector<BookAccount>& accounts) {
  std::string out;
  for (size_t i = 0; i < accounts.size(); ++i) {
    out += (i == 0                     ? ""
            : i + 1 == accounts.size() ? " AND "
                                       : ", ") +
           Printable(accounts[i].name, '?');
  }
  return out;
}

}  // namespace

Status ReadBookAccounts(Files& files, const StartupSettings& settings,
                        std::vector<BookAccount>* accounts) {
  accounts->clear();
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  std::string bytes;
  Status s = help->Read(kAccountListRecord, &bytes);
  Status closed = help->Close();
  CHECKBOOK_RETURN_IF_ERROR(s);
  CHECKBOOK_RETURN_IF_ERROR(closed);
  const AccountListRecord list(bytes);
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    const std::string slot = list.slot_name(k);
    if (NoCurrentAccount(slot)) continue;
    BookAccount a;
    a.name = AccountName(slot);
    // The current account's toggle is what every program goes by.
    const bool current = !NoCurrentAccount(settings.current_account) && a.name == settings.account;
    a.initialized = (current ? settings.toggle : list.slot_flag(k)) != '0';
    accounts->push_back(std::move(a));
  }
  return Status::Ok();
}

Status FindBookAccount(const std::vector<BookAccount>& accounts, std::string_view typed,
                       BookAccount* found) {
  const std::string wanted = Upper(typed);
  for (const BookAccount& a : accounts) {
    if (wanted.empty() || (Upper(a.name) != wanted && a.name != wanted)) continue;
    if (!a.initialized) {
      return Status::InvalidArgument("THE ACCOUNT " + Printable(a.name, '?') +
                                     " IS NOT INITIALIZED: MADE CURRENT IN KELBRIN (MAIN MENU 5, "
                                     "CHOICE 7), IT IS INITIALIZED BY ALLOCATE (MAIN MENU 4).");
    }
    *found = a;
    return Status::Ok();
  }
  if (accounts.empty()) return Status::InvalidArgument("THE BOOK HAS NO ACCOUNTS.");
  const std::string named = wanted.empty()
                                ? "NO ACCOUNT IS NAMED"
                                : "THERE IS NO ACCOUNT " + Printable(wanted, '?') + " IN THE BOOK";
  return Status::InvalidArgument(named + ": ITS ACCOUNTS ARE " + Listed(accounts) + ".");
}

OtherAccount::OtherAccount(BookFiles& files, const StartupSettings& settings,
                           const std::string& name)
    : catalogue_(files, settings.current_date),
      // One set of drives serves every account of the book.
      book_(AccountBook::From(settings).Named(name)),
      store_(files, catalogue_, book_, settings.current_date) {}

Status OtherAccount::Open(BookFiles& files, const StartupSettings& settings, std::string_view name,
                          std::unique_ptr<OtherAccount>* out) {
  out->reset();
  std::vector<BookAccount> accounts;
  CHECKBOOK_RETURN_IF_ERROR(ReadBookAccounts(files, settings, &accounts));
  BookAccount found;
  CHECKBOOK_RETURN_IF_ERROR(FindBookAccount(accounts, name, &found));
  std::unique_ptr<OtherAccount> opened(new OtherAccount(files, settings, found.name));
  CHECKBOOK_RETURN_IF_ERROR(opened->Reload());
  *out = std::move(opened);
  return Status::Ok();
}

Status OtherAccount::Reload() {
  Status s = store_.Load(&records_);
  if (s.ok() || !store_.stopped() || store_.stop_lines().empty()) return s;
  return Status::NotFound(store_.stop_lines()[0]);
}

}  // namespace checkbook
