/*
 * Brings a CSV table of checks, ledger accounts or groups into the book and writes one out again.
 * An import goes through ReadCsv and ReadTable to the function for its table, which turns every
 * row into a record, tests codes or split parts and the file's limit, and only then hands all
 * records to the store in one call. A row that fails therefore ends the import before anything is
 * stored. Export runs the other way, from the records through a row of texts to a CSV line.
 */
#include "exchange/csv_tables.h"

#include <map>
#include <vector>

#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "exchange/csv.h"
#include "exchange/reply.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";

// Fit only for refusals made before the store is called, since it promises that nothing was
// changed. Errors from the store are passed on as they are.
Status Refuse(const std::string& why) {
  return Status::InvalidArgument(Sentence(why) + kNothingChanged);
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// `n` must be at least 1: first 20 and n 3 give RECORDS 20 TO 22, but 0 would give a range that
// ends before it starts. ImportTable returns early for a file without rows, so this holds.
std::string Records(int first, size_t n) {
  const int last = first + static_cast<int>(n) - 1;
  return n == 1 ? "RECORD " + std::to_string(first)
                : "RECORDS " + std::to_string(first) + " TO " + std::to_string(last);
}

// A code met twice: in the records already, or on an earlier line.
struct Codes {
  std::map<std::string, int> line;  // 0: in the records

  // emplace leaves an existing entry alone, so a code met a third time is still reported with the
  // line that had it first.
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

// Rows with parts 1, 2, ... in a row are one split entry; every other row an
// entry alone.
Status ImportChecks(AccountSession& session, const std::vector<Row>& rows, std::string* report) {
  const AccountRecords& records = session.records();
  const LedgerCodes codes(records);
  std::vector<CheckEntry> entries;  // the records, of every entry
  size_t count = 0;                 // the entries
  std::vector<CheckEntry> parts;    // of the split entry read so far
  // Points into `rows`, which does not change during the import. It is set whenever `parts` has an
  // entry, because a part above 1 is refused unless part 1 came before.
  const Row* first_part = nullptr;
  // Turns the collected parts into one split entry, counted once however many records it has. What
  // is wrong with the entry as a whole is reported at its first row. With no parts waiting it does
  // nothing, so it can be called before every new entry.
  auto close_split = [&]() -> Status {
    if (parts.empty()) return Status::Ok();
    std::vector<CheckEntry> split;
    Status s = MakeSplit(parts.front(), SplitLines(parts), &split);
    if (!s.ok()) return Refuse(Where(Table::kChecks, *first_part, kPartColumn, s.message()));
    entries.insert(entries.end(), split.begin(), split.end());
    ++count;
    parts.clear();
    return Status::Ok();
  };
  for (const Row& row : rows) {
    CheckEntry e;
    size_t column = 0;
    int part = 0;
    Status s = PartOfRow(row, &part, &column);
    if (!s.ok()) return Refuse(Where(Table::kChecks, row, column, s.message()));
    // Part 0, a plain row, or part 1 shows that the split before it is complete. It must be closed
    // before this row is stored, or the records would leave the file's order.
    if (part <= 1) CHECKBOOK_RETURN_IF_ERROR(close_split());
    // True for the first row alone, and only in a book that has no balance forward yet.
    const bool forward = !records.has_balance_forward() && entries.empty() && parts.empty();
    if (forward && part > 0) {
      // The next part must be one more than those collected: after 1 and 2, a row with part 4
      // fails since 2 + 1 is not 4, and is reported as part 4 after part 2.
      s = Status::InvalidArgument("THE BALANCE FORWARD, THE FIRST ROW HERE, IS NOT SPLIT.");
    } else if (part > 1 && parts.size() + 1 != static_cast<size_t>(part)) {
      s = Status::InvalidArgument("PART " + std::to_string(part) +
                                  (parts.empty()
                                       ? " WITHOUT PART 1 BEFORE IT."
                                       : " AFTER PART " + std::to_string(parts.size()) +
                                             ": THE PARTS OF AN ENTRY ARE 1, 2, ... IN A ROW."));
    }
    if (!s.ok()) return Refuse(Where(Table::kChecks, row, kPartColumn, s.message()));
    s = EntryFromRow(codes, forward, row, &e, &column);
    // Later parts are held against part 1, whose line number goes into the message, and not
    // against the row just before.
    if (s.ok() && part > 1) s = SharesFields(parts.front(), first_part->line, e, &column);
    if (!s.ok()) return Refuse(Where(Table::kChecks, row, column, s.message()));
    if (part == 0) {
      entries.push_back(std::move(e));
      ++count;
      continue;
    }
    if (part == 1) first_part = &row;
    parts.push_back(std::move(e));
  }
  // No row follows the last one to close a split that ends the file; without this call its parts
  // would be dropped.
  CHECKBOOK_RETURN_IF_ERROR(close_split());
  const int last = records.last_record();
  // Compares records, not entries, as each part of a split takes one. A file with 32,760 records
  // has room for 7 more.
  if (last + static_cast<int>(entries.size()) > kMaxRecords) {
    return Refuse("THE CHECK FILE WOULD PASS 32,767 RECORDS: IT HOLDS " + std::to_string(last) +
                  ", THE FILE ADDS " + std::to_string(entries.size()) +
                  ". SPLIT (MAIN MENU 3) MOVES A YEAR OUT.");
  }
  int first = 0;
  // One call for all entries, which also sets `first`. A plain entry and a split of three starting
  // at 20 are reported as 2 ENTRIES, RECORDS 20 TO 23.
  CHECKBOOK_RETURN_IF_ERROR(session.store().AddEntries(entries, &first));
  *report = Count(count, "ENTRY", "ENTRIES") + " IMPORTED: " + Records(first, entries.size()) + ".";
  return Status::Ok();
}

Status ImportLedger(AccountSession& session, const std::vector<Row>& rows, std::string* report) {
  Codes codes;
  // The book's own codes go in first, with 0 for a line, so one lookup finds both kinds of
  // duplicate and the message can tell them apart.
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
  // This limit is in records, one more than the groups held: 32,766 groups fill the file. The
  // ledger's limit above is given in accounts and needs no such addition.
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
  // Failures of reading and of the table's header or rows both leave here as InvalidArgument,
  // whatever code they came with.
  if (!s.ok()) return Refuse(s.message());
  // A header alone is no error: the status is Ok, the report says so, and the store is not called.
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
      // Groups leave the switch for the return below it, which gives the function a result on
      // every path.
      break;
  }
  return ImportGroups(session, rows, report);
}

void WriteTable(const AccountRecords& records, Table table, Output& out) {
  out.Write(CsvLine(Columns(table)));
  switch (table) {
    case Table::kChecks: {
      // One row and one line, used again for every record.
      std::vector<std::string> row;
      std::string line;
      // Record 1 is the file's header, so entries start at 2; last_record is itself included.
      for (int r = 2; r <= records.last_record(); ++r) {
        EntryRow(records.entry(r), &row);
        // The part comes after the columns EntryRow fills. This relies on EntryRow starting the
        // row afresh each time, or the fields of earlier records would pile up.
        row.push_back(PartText(records, r));
        // AppendCsvLine adds to what is there, so the line before has to be cleared; its memory is
        // kept for the next record.
        line.clear();
        AppendCsvLine(row, &line);
        out.Write(line);
      }
      break;
    }
    case Table::kLedger:
      for (const LedgerRecord& a : records.ledger) out.Write(CsvLine(LedgerRow(a)));
      break;
    case Table::kGroups:
      for (const GroupRecord& g : records.groups) out.Write(CsvLine(GroupRow(g)));
      break;
  }
}

}  // namespace checkbook::exchange
