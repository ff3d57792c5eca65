/*
 * Renders the book's accounts as a text table, and gathers its initialized accounts into a single
 * journal. The table comes from figures read in one call, with header and rows going through the
 * same two formatting helpers so that their columns line up. The journal path takes the reading
 * lock, reads the account list, opens a session per initialized account and hands the collected
 * records, settings and transfer links to the journal writer in one go.
 */
#include "exchange/accounts.h"

#include <cstdio>
#include <vector>

#include "book/account_session.h"
#include "book/book_accounts.h"
#include "book/entry_rules.h"
#include "exchange/journal.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// The name, the current mark and whether initialized, then the figures.
std::string Lead(const std::string& name, const char* current, const char* initialized) {
  char buf[64];
  // The widths are minimums, so a longer name pushes the rest of its row right instead of being
  // cut at 7. Up to that length the figures start after 7+2+7+2+11+2 = 31 characters.
  std::snprintf(buf, sizeof buf, "%-7s  %-7s  %-11s  ", name.c_str(), current, initialized);
  return buf;
}

std::string Figures(const std::string& entries, const std::string& balance,
                    const std::string& reconciled, const std::string& latest) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%7s  %11s  %11s  %s\n", entries.c_str(), balance.c_str(),
                reconciled.c_str(), latest.c_str());
  return buf;
}

}  // namespace

Status ListAccounts(BookFiles& files, std::string* out) {
  std::vector<AccountFigures> accounts;
  // Reading comes before the first assignment, so a failure returns with `*out` as the caller left
  // it.
  CHECKBOOK_RETURN_IF_ERROR(ReadAccountFigures(files, &accounts));
  *out = Lead("ACCOUNT", "CURRENT", "INITIALIZED") +
         Figures("ENTRIES", "BALANCE", "RECONCILED", "LAST ENTRY");
  for (const AccountFigures& f : accounts) {
    // The whole name, as --account takes it.
    const std::string name = Cp437ToUtf8(Printable(Trim(f.account.name), '?'));
    const char* current = f.current ? "*" : "";
    const char* initialized = f.account.initialized() ? "yes" : "no";
    *out += Lead(name, current, initialized);
    // A failed read concerns this row alone: its message replaces the figures and the loop goes on
    // to the next account.
    if (!f.read.ok()) {
      *out += Cp437ToUtf8(Printable(f.read.message(), '?')) + "\n";
    } else if (!f.figures()) {
      *out += Figures("-", "-", "-", "-");
    } else {
      *out += Figures(std::to_string(f.entries), CentsText(f.balance), CentsText(f.reconciled),
                      f.latest ? f.latest->Iso() : "-");
    }
  }
  if (accounts.empty()) *out += "(no accounts: KELBRIN, main menu 5, adds one with choice 6)\n";
  return Status::Ok();
}

Status AllAccountsJournal(Platform& p, Output& out) {
  BookFiles book(p.files, "checkbook export");
  // Held until the function returns, so the account list and every account are read under one
  // lock.
  std::unique_ptr<FileLock> reading;
  CHECKBOOK_RETURN_IF_ERROR(book.BeginReading(&reading));
  std::unique_ptr<HelpFile> help;
  std::string r11;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(book, &help));
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountListRecord, &r11));
  CHECKBOOK_RETURN_IF_ERROR(help->Close());
  // Each account opened as `--account` opens it, by its name as stored.
  std::vector<std::unique_ptr<GivenSettings>> given;
  // Each session is built on its own Platform, which differs from `p` only in the settings that
  // name the account. Heap allocation keeps their addresses fixed while the vectors grow, and the
  // declaration order destroys sessions before platforms, and platforms before settings.
  std::vector<std::unique_ptr<Platform>> platforms;
  std::vector<std::unique_ptr<AccountSession>> sessions;
  std::vector<AccountJournal> journals;
  for (const BookAccount& account : BookAccounts(AccountListRecord(r11))) {
    if (!account.initialized()) continue;
    given.push_back(std::make_unique<GivenSettings>(p.settings, kAccountSetting, account.name));
    platforms.push_back(std::make_unique<Platform>(
        Platform{p.files, p.console, p.printer, p.starter, p.clock, *given.back()}));
    sessions.push_back(std::make_unique<AccountSession>(*platforms.back(), "checkbook export"));
    Status s = sessions.back()->Open();
    if (!s.ok()) {
      return Status::NotFound("ACCOUNT " + Printable(Trim(account.name), '?') + ": " + s.message());
    }
    std::vector<TransferLink> links;
    CHECKBOOK_RETURN_IF_ERROR(ReadTransferLinks(book, sessions.back()->account(), &links));
    journals.push_back({sessions.back()->records(), sessions.back()->settings(), std::move(links)});
  }
  if (journals.empty()) {
    return Status::NotFound(
        "THE BOOK HAS NO INITIALIZED ACCOUNT: ALLOCATE (MAIN MENU 4) INITIALIZES ONE.");
  }
  // Reached only once every account has been read, so an error in the last one still leaves `out`
  // unwritten.
  WriteBookJournal(journals, out);
  return Status::Ok();
}

}  // namespace checkbook::exchange
