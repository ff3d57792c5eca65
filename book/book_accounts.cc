/*
 * Gathers the figures of every account in HELP.DAT's account list. ReadAccountFigures takes the
 * shared lock first and holds it to the end, reads the settings and the list, and hands each
 * initialized account to ReadFigures. That loads the account's files through a Store and keeps a
 * failure in the account's own entry, so one unreadable account does not stop the rest.
 */
#include "book/book_accounts.h"

#include "book/account_book.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/help_file.h"
#include "foundation/programs.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

// One account's register, read through the store as REGISTER reads it.
void ReadFigures(BookFiles& files, StartupSettings settings, AccountFigures* f) {
  // `settings` is a copy: the caller still needs its own current account to compare the next names
  // with.
  settings.current_account = f->account.name;
  settings.account = AccountName(f->account.name);
  settings.toggle = f->account.flag;
  const AccountBook book = AccountBook::From(settings);
  Catalogue catalogue(files, settings.current_date);
  Store store(files, catalogue, book, settings.current_date);
  AccountRecords records;
  f->read = store.Load(&records);
  if (!f->read.ok()) {
    // A stopped store has its own lines to say why; the first replaces the general status, since
    // `read` holds one line.
    if (store.stopped() && !store.stop_lines().empty()) {
      f->read = Status::NotFound(store.stop_lines()[0]);
    }
    return;
  }
  f->entries = static_cast<int>(records.entries.size());
  f->balance = records.header.balance();
  f->reconciled = records.header.reconcile_balance();
  for (const CheckEntry& e : records.entries) {
    // Dates that name no day are passed over.
    std::optional<Date> d = Date::FromMmddyy(e.date());
    if (d && (!f->latest || *d > *f->latest)) f->latest = d;
  }
}

}  // namespace

Status ReadAccountFigures(BookFiles& files, std::vector<AccountFigures>* out) {
  out->clear();
  std::unique_ptr<FileLock> reading;
  CHECKBOOK_RETURN_IF_ERROR(files.BeginReading(&reading));
  StartupSettings settings;
  CHECKBOOK_RETURN_IF_ERROR(ReadStartupSettings(files, ProgramId::kRegister, &settings));
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  std::string r11;
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountListRecord, &r11));
  CHECKBOOK_RETURN_IF_ERROR(help->Close());
  for (const BookAccount& account : BookAccounts(AccountListRecord(r11))) {
    AccountFigures f;
    f.account = account;
    f.current = account.name == settings.current_account;
    if (account.initialized()) ReadFigures(files, settings, &f);
    out->push_back(std::move(f));
  }
  return Status::Ok();
}

}  // namespace checkbook
