/*
 * Writes a complete example book: a fresh HELP.DAT, then the check, ledger, group and index files
 * of one account, then a rebuild that derives the rest from them. WriteDemoBook runs these in that
 * order, because Rebuild reads its settings back from the files and works on the records already
 * there. Entries makes up the year from today's date alone, so the same day gives the same book.
 * The record counts put into HELP.DAT must agree with what WriteAccountFiles writes, which is why
 * both get the same entries.
 */
#include "checkbook/demo_book.h"

#include <cstdio>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/entry_rules.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/eof_pointers.h"
#include "book/rebuild/session.h"
#include "foundation/amount.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"

namespace checkbook::checks {

namespace {

constexpr char kAccount[] = "HOME";
// HOME takes the first two EOF records of a fresh book.
constexpr int kCheckEofRecord = kFirstRange.first, kLedgerEofRecord = kFirstRange.first + 1;

struct Ledger {
  const char* code;
  const char* name;
  const char* class_code;
};

// Written in this order as the ledger file's records. Each code has at least one entry in Entries,
// so the rebuild finds something to chain for each; a new account here needs an entry there.
constexpr Ledger kLedgers[] = {
    {"1000", "SALARY", "DP"},       {"1100", "CONSULTING", "DP"},  {"2000", "GROCERIES", "FD"},
    {"2100", "RESTAURANTS", "FD"},  {"3000", "RENT", "HS"},        {"3100", "UTILITIES", "HS"},
    {"3200", "TELEPHONE", "HS"},    {"4000", "CAR REPAIRS", "AU"}, {"4100", "GASOLINE", "AU"},
    {"4200", "BANK CHARGES", "BK"}, {"5000", "MEDICAL", "TX"},     {"5100", "CHARITY", "TX"},
    {"6000", "COMPUTER", "C1"},     {"7000", "TRANSFERS", "IN"},
};

// Titles for four of the class codes used above; DP, TX, C1 and IN have none here.
constexpr const char* kGroups[][2] = {
    {"FD", "FOOD"}, {"HS", "HOUSING"}, {"AU", "AUTOMOBILE"}, {"BK", "BANK"}};

struct Entry {
  char kind;
  std::string number;
  std::string date;
  const char* payee;
  int cents;  // stored as the amount typed would be
  const char* ledger;
  const char* memo;
  bool reconciled;
  const char* customer = "";
};

// Month, day and year as six digits, the order in which Entries takes today's date apart: 4, 1, 86
// gives "040186".
std::string Date(int month, int day, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", month, day, year % 100);
  return buf;
}

// "62.40" for 6240: the amount as it would be typed.
std::string Typed(int cents) {
  // Meant for amounts of zero or more: a negative remainder would put a minus sign after the
  // point.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", cents / 100, cents % 100);
  return buf;
}

// Right-aligned in five places, so 101 becomes two blanks and "101".
std::string Right(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5d", n);
  return buf;
}

// Twelve months up to today's, the latest one not yet reconciled.
std::vector<Entry> Entries(const std::string& today) {
  int month = std::stoi(today.substr(0, 2)), year = std::stoi(today.substr(4, 2));
  std::vector<Entry> out;
  int first_month = month, first_year = year;
  // Eleven steps back make twelve months with the current one: from March 87 the year starts in
  // April 86.
  for (int i = 0; i < 11; ++i) {
    if (--first_month == 0) first_month = 12, --first_year;
  }
  // Stands before the first month's entries as record 2 of the check file, after the header.
  out.push_back({'D', "", Date(first_month, 1, first_year), "BALANCE FORWARD", 250000, "7000",
                 "OPENING BALANCE", true});
  int check = 101, m = first_month, y = first_year;
  for (int i = 0; i < 12; ++i) {
    // The last month stays open, which keeps the balance and the reconciled balance apart.
    bool rec = i < 11;
    // Captures by reference, so each call takes the month, year and mark of the current turn of
    // the loop.
    auto add = [&](char kind, std::string number, int day, const char* payee, int cents,
                   const char* ledger, const char* memo, const char* customer = "") {
      out.push_back(
          {kind, std::move(number), Date(m, day, y), payee, cents, ledger, memo, rec, customer});
    };
    add('D', "", 1, "ACME WIDGET CO", 145000, "1000", "PAY", "");
    add('C', Right(check++), 2, "OAK STREET APTS", 65000, "3000", "RENT");
    // The amounts vary by fixed steps instead of at random: this one goes from 62.40 in the first
    // month to 97.05 in the twelfth.
    add('C', Right(check++), 5, "CORNER MARKET", 6240 + i * 315, "2000", "GROCERIES");
    add('C', Right(check++), 8, "CITY POWER & WATER", 4875 + (i % 4) * 1150, "3100", "UTILITIES");
    // Phone payments count from 900 to 911 by month and leave the check numbers without gaps.
    add('P', Right(900 + i), 12, "BELL TELEPHONE", 3120 + (i % 3) * 405, "3200", "PHONE BILL");
    add('D', "", 15, "ACME WIDGET CO", 145000, "1000", "PAY");
    add('C', Right(check++), 16, "SHELL STATION", 2410 + (i % 5) * 220, "4100", "GAS");
    add('W', "", 20, "CASH WITHDRAWAL", 6000, "2100", "DINNERS");
    add('C', Right(check++), 22, "CORNER MARKET", 7185 + (i % 2) * 940, "2000", "GROCERIES");
    if (i % 3 == 1) {
      add('D', "", 24, "SMITH & SONS", 40000, "1100", "CONSULTING", "  2001");
    }
    if (i % 4 == 2) add('C', Right(check++), 25, "DR. MORGAN", 8500, "5000", "CHECK-UP");
    if (i == 6) add('C', Right(check++), 26, "COMPUTER STORE", 125000, "6000", "NEW COMPUTER");
    if (i == 9) add('C', Right(check++), 27, "RED CROSS", 10000, "5100", "DONATION");
    add('S', "", 28, "FIRST NATIONAL BANK", 350, "4200", "SERVICE CHARGE");
    // The only entry on account 4000, so without it that account would have no chain. `check` is
    // not advanced, as nothing is numbered after it.
    if (i == 11) add('G', Right(check), 28, "MAIN ST GARAGE", 30000, "4000", "BRAKES, PLANNED");
    if (++m == 13) m = 1, ++y;
  }
  return out;
}

// Each step runs only while the ones before it succeeded, but the file is closed in any case.
// `entries` is the number of entries without the check file's header.
Status WriteHelp(Files& files, const AccountBook& book, int entries) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files, &help));
  Status s = help->Update<AccountRecord>(kAccountRecord, [](AccountRecord* r) {
    r->set_current_account(kAccount);
    r->set_toggle('1');
  });
  if (s.ok()) {
    s = help->Update<AccountListRecord>(kAccountListRecord, [](AccountListRecord* r) {
      TakeAccountSlot(r, 1, kAccount);
      r->set_slot_flag(1, '1');
    });
  }
  if (s.ok()) {
    s = help->Update<PercentRecord>(kPercentRecord, [](PercentRecord* r) {
      r->set_credit(1, "1");  // one tenth, as stored
      r->set_depreciation(1, ".20");
    });
  }
  struct Take {
    int record;
    std::string name;
    int eof;
  };
  // The pointer is the number of the last record. The check file has a header, hence the 1 added;
  // the ledger file has none, so its 14 accounts end at record 14.
  for (const Take& t : {Take{kCheckEofRecord, book.check_catalogue_name(), entries + 1},
                        Take{kLedgerEofRecord, book.ledger_catalogue_name(),
                             static_cast<int>(std::size(kLedgers))}}) {
    if (!s.ok()) break;
    s = help->Update<EofRecord>(t.record, [&t](EofRecord* r) {
      TakeEofRecord(r, t.name);
      r->set_eof_pointer(t.eof);
    });
  }
  Status c = help->Close();
  // The first error is the one returned; a failure to close counts only if the updates went well.
  return s.ok() ? c : s;
}

Status WriteAccountFiles(Files& files, const AccountBook& book, const std::vector<Entry>& entries) {
  // The three files are put together in memory first, so an amount that fails to convert returns
  // before any of them is written.
  std::string check = CheckHeader::Fresh("").bytes();
  for (const Entry& e : entries) {
    CheckEntry c;
    c.set_kind(std::string(1, e.kind) + " ");
    c.set_check_number(e.number);
    c.set_date(e.date);
    c.set_payee(e.payee);
    Amount amount;
    CHECKBOOK_RETURN_IF_ERROR(Amount::FromDecimal(Typed(e.cents), &amount));
    c.set_amount(amount);
    c.set_ledger_account(e.ledger);
    c.set_description(e.memo);
    c.set_reconcile_mark(e.reconciled ? kHandMark : "  ");
    c.set_account(e.customer);
    check += c.bytes();
  }
  std::string ledger;
  for (const Ledger& l : kLedgers) {
    LedgerRecord r;
    r.set_code(l.code);
    r.set_name(l.name);
    r.set_class_code(l.class_code);
    ledger += r.bytes();
  }
  GroupHeader header = GroupHeader::Fresh();
  // The header is record 1 and the four groups follow, so the pointer is 5, the last record.
  header.set_pointer(1 + static_cast<int>(std::size(kGroups)));
  std::string groups = header.bytes();
  for (const auto& g : kGroups) {
    GroupRecord r;
    r.set_code(g[0]);
    r.set_title(g[1]);
    groups += r.bytes();
  }
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.check_file(), 1, check));
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.ledger_file(), 1, ledger));
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, book.group_file(), 1, groups));
  // Headers only: the rebuild fills the indices from the check file.
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kPhone, IndexKind::kGhost,
                      IndexKind::kDeposit}) {
    CHECKBOOK_RETURN_IF_ERROR(
        WriteRecords(files, book.index_file(k), 1, IndexHeader::Fresh(k).bytes()));
  }
  return Status::Ok();
}

// What REBUILD's choices 5 and 6 leave, run quietly: the complete rebuild,
// then the end-of-file pointers measured.
Status Rebuild(Files& files) {
  StartupSettings settings;
  // The book comes from the stored settings and not from WriteDemoBook, so WriteHelp must have
  // made HOME current by now.
  CHECKBOOK_RETURN_IF_ERROR(ReadStartupSettings(files, ProgramId::kRebuild, &settings));
  const AccountBook book = AccountBook::From(settings);
  Catalogue catalogue(files, settings.current_date);
  rebuild::Session session(files, catalogue, book, settings.current_date, /*screen=*/nullptr);
  Outcome o = rebuild::CompleteRebuild(session);
  if (o.ok()) o = rebuild::ResetEofPointers(session);
  if (o.ok()) return Status::Ok();
  std::string why = o.status().message();
  // Adds the session's failure lines after the first to the status message; with one line or none
  // the loop does nothing.
  for (size_t i = 1; i < session.failure().size(); ++i) why += " " + session.failure()[i];
  return Status::IOError("the rebuild of the demo book failed: " + why);
}

}  // namespace

Status WriteDemoBook(Platform& p) {
  // Read once, so HELP.DAT and the entries carry the same date even if midnight passes meanwhile.
  std::string today = p.clock.Today();
  // Must come first: it fails where a HELP.DAT exists, and its error is returned as it is because
  // nothing has been written.
  CHECKBOOK_RETURN_IF_ERROR(WriteFreshHelpFile(p.files, today));
  std::vector<Entry> entries = Entries(today);
  const AccountBook book(kAccount, {"A", "A", "A"});
  Status s = WriteHelp(p.files, book, static_cast<int>(entries.size()));
  if (s.ok()) s = WriteAccountFiles(p.files, book, entries);
  if (s.ok()) s = Rebuild(p.files);
  if (!s.ok()) {
    // From here on files are in place and are not removed, so the message names the directory and
    // says the book is incomplete.
    return Status::IOError("The demo book in " + p.files.DriveDirectory(0) +
                           " is incomplete: " + s.message());
  }
  return Status::Ok();
}

}  // namespace checkbook::checks
