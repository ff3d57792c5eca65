#include "exchange/csv_tables.h"

#include <map>
#include <vector>

#include "book/entry_rules.h"
#include "exchange/csv.h"
#include "exchange/reply.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";

Status Refuse(const std::string& why) {
  return Status::InvalidArgument(Sentence(why) + kNothingChanged);
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Records(int first, size_t n) {
  const int last = first + static_cast<int>(n) - 1;
  return n == 1 ? "RECORD " + std::to_string(first)
                : "RECORDS " + std::to_string(first) + " TO " + std::to_string(last);
}

// A code met twice: in the records already, or on an earlier line.
struct Codes {
  std::map<std::string, int> line;  // 0: in the records

  Status Take(Table table, const Row& row, size_t column, const std::string& code) {
    auto [it, fresh] = line.emplace(code, row.line);
    if (fresh) return Status::Ok();
    const std::string shown = Cp437ToUtf8(Trim(code));
    return Refuse(Where(table, row, column,
                        it->second == 0 ? "THE CODE " + shown + " IS TAKEN IN THE BOOK."
                                        : "THE CODE " + shown + " IS ON LINE " +
                                              std::to_string(it->second) + " ALREADY."));
  }
};

Status ImportChecks(AccountSession& session, const std::vector<Row>& rows, std::string* report) {
  const AccountRecords& records = session.records();
  std::vector<CheckEntry> entries;
  for (const Row& row : rows) {
    CheckEntry e;
    size_t column = 0;
    const bool forward = !records.has_balance_forward() && entries.empty();
    Status s = EntryFromRow(records, forward, row, &e, &column);
    if (!s.ok()) return Refuse(Where(Table::kChecks, row, column, s.message()));
    entries.push_back(std::move(e));
  }
  const int last = records.last_record();
  if (last + static_cast<int>(entries.size()) > kMaxRecords) {
    return Refuse("THE CHECK FILE WOULD PASS 32,767 RECORDS: IT HOLDS " + std::to_string(last) +
                  ", THE FILE ADDS " + std::to_string(entries.size()) +
                  ". SPLIT (MAIN MENU 3) MOVES A YEAR OUT.");
  }
  int first = 0;
  CHECKBOOK_RETURN_IF_ERROR(session.store().AddEntries(entries, &first));
  *report = Count(entries.size(), "ENTRY", "ENTRIES") +
            " IMPORTED: " + Records(first, entries.size()) + ".";
  return Status::Ok();
}

Status ImportLedger(AccountSession& session, const std::vector<Row>& rows, std::string* report) {
  Codes codes;
  for (const LedgerRecord& r : session.records().ledger) codes.line.emplace(r.code(), 0);
  std::vector<LedgerRecord> accounts;
  for (const Row& row : rows) {
    LedgerRecord a;
    size_t column = 0;
    Status s = LedgerFromRow(row, &a, &column);
    if (!s.ok()) return Refuse(Where(Table::kLedger, row, column, s.message()));
    CHECKBOOK_RETURN_IF_ERROR(codes.Take(Table::kLedger, row, 0, a.code()));
    accounts.push_back(std::move(a));
  }
  const size_t held = session.records().ledger.size();
  if (held + accounts.size() > static_cast<size_t>(kMaxLedgerAccounts)) {
    return Refuse("THE LEDGER FILE WOULD PASS 32,766 ACCOUNTS: IT HOLDS " + std::to_string(held) +
                  ", THE FILE ADDS " + std::to_string(accounts.size()) + ".");
  }
  int first = 0;
  CHECKBOOK_RETURN_IF_ERROR(session.store().AddLedgers(accounts, &first));
  *report = Count(accounts.size(), "LEDGER ACCOUNT", "LEDGER ACCOUNTS") +
            " IMPORTED: " + Records(first, accounts.size()) + ".";
  return Status::Ok();
}

Status ImportGroups(AccountSession& session, const std::vector<Row>& rows, std::string* report) {
  Codes codes;
  for (const GroupRecord& g : session.records().groups) codes.line.emplace(g.code(), 0);
  std::vector<GroupRecord> groups;
  for (const Row& row : rows) {
    GroupRecord g;
    size_t column = 0;
    Status s = GroupFromRow(row, &g, &column);
    if (!s.ok()) return Refuse(Where(Table::kGroups, row, column, s.message()));
    CHECKBOOK_RETURN_IF_ERROR(codes.Take(Table::kGroups, row, 0, g.code()));
    groups.push_back(std::move(g));
  }
  const size_t held = session.records().groups.size() + 1;
  if (held + groups.size() > static_cast<size_t>(kMaxRecords)) {
    return Refuse("THE LEDGER GROUP FILE WOULD PASS 32,767 RECORDS: IT HOLDS " +
                  std::to_string(held) + ", THE FILE ADDS " + std::to_string(groups.size()) + ".");
  }
  int first = 0;
  CHECKBOOK_RETURN_IF_ERROR(session.store().AddGroups(groups, &first));
  *report =
      Count(groups.size(), "GROUP", "GROUPS") + " IMPORTED: " + Records(first, groups.size()) + ".";
  return Status::Ok();
}

}  // namespace

Status ImportTable(AccountSession& session, Table table, std::string_view csv,
                   std::string* report) {
  std::vector<CsvRow> lines;
  Status s = ReadCsv(csv, &lines);
  std::vector<Row> rows;
  if (s.ok()) s = ReadTable(table, lines, &rows);
  if (!s.ok()) return Refuse(s.message());
  if (rows.empty()) {
    *report = "THE FILE HAS NO ROWS BELOW ITS HEADER: NOTHING WAS CHANGED.";
    return Status::Ok();
  }
  switch (table) {
    case Table::kChecks:
      return ImportChecks(session, rows, report);
    case Table::kLedger:
      return ImportLedger(session, rows, report);
    case Table::kGroups:
      break;
  }
  return ImportGroups(session, rows, report);
}

std::string ExportTable(const AccountRecords& records, Table table) {
  std::string out = CsvLine(Columns(table));
  switch (table) {
    case Table::kChecks:
      for (const CheckEntry& e : records.entries) out += CsvLine(EntryRow(e));
      break;
    case Table::kLedger:
      for (const LedgerRecord& a : records.ledger) out += CsvLine(LedgerRow(a));
      break;
    case Table::kGroups:
      for (const GroupRecord& g : records.groups) out += CsvLine(GroupRow(g));
      break;
  }
  return out;
}

}  // namespace checkbook::exchange
