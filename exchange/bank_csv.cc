/*
 * Turns the text of a bank's CSV export into statement transactions and passes them to the bank
 * statement import. ReadBankCsv checks and reads each row by the columns of the rules, filling two
 * lists in step: the transactions and their line numbers. ImportBankCsv needs both, since it names
 * a row by looking up its line at the transaction's index. It checks the ledger codes of the rules
 * and rows before anything else, then either shows the first rows or hands the statement on with
 * the merged payee rules and a fallback code.
 */
#include "exchange/bank_csv.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <tuple>

#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "exchange/csv.h"
#include "exchange/ofx_import.h"
#include "exchange/reply.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

// Begins with a blank because it is put straight after the full stop of a message.
constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";
// Enough to judge a rules file by, few enough to read.
constexpr size_t kShownRows = 10;

// The sign is written apart from the digits, since whole units alone would lose it: -50 cents has
// 0 units and has to read -0.50.
std::string SignedCents(int64_t cents) {
  char buf[32];
  const long long a = cents < 0 ? -cents : cents;
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

// The remainders hold the parts to four, two and two digits, so the text fits the buffer.
std::string Iso(const BankTransaction& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
  return buf;
}

// The payee as the entry holds it, for its history.
std::string StoredPayee(const std::string& utf8) {
  // The conversion comes before the cut, since the width counts characters of one byte each, and a
  // letter such as É takes two in UTF-8. The cut can end on a blank, hence the second Trim.
  return Trim(Trim(Utf8ToCp437Nearest(utf8, nullptr)).substr(0, CheckEntry::kPayeeWidth));
}

std::string Hex(unsigned char byte) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", byte);
  return hex;
}

// A field as UTF-8, or why the file's encoding cannot be what the rules say:
// a wrong encoding would put other letters into the book than the bank's.
Status FieldToUtf8(bool windows_1252, std::string* field) {
  // This branch rewrites the field, while the UTF-8 branch below only checks it and leaves its
  // bytes alone. `bad` is the position of the first byte that has no character.
  if (windows_1252) {
    std::string utf8;
    size_t bad = 0;
    if (!Windows1252ToUtf8(*field, &utf8, &bad)) {
      return Status::InvalidArgument(
          "THE BYTE " + Hex(static_cast<unsigned char>((*field)[bad])) +
          " (HEXADECIMAL) IS NOT WINDOWS-1252: THE FILE IS NOT WINDOWS-1252 (SAY \"encoding "
          "utf-8\" IN THE RULES FILE IF IT IS UTF-8).");
    }
    *field = std::move(utf8);
    return Status::Ok();
  }
  // Steps from character to character by the length each one has, so `at` stands on the first byte
  // that cannot be decoded when n is 0.
  for (size_t at = 0; at < field->size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(std::string_view(*field).substr(at), &cp);
    if (n == 0) {
      return Status::InvalidArgument(
          "THE BYTE " + Hex(static_cast<unsigned char>((*field)[at])) +
          " (HEXADECIMAL) IS NOT UTF-8: THE FILE IS NOT UTF-8 (SAY \"encoding windows-1252\" IN "
          "THE RULES FILE IF IT IS).");
    }
    at += n;
  }
  return Status::Ok();
}

std::string Described(int line, const BankTransaction& t) {
  return "line " + std::to_string(line) + " (" + Iso(t) + " " + SignedCents(t.cents) + " " +
         t.payee + ")";
}

}  // namespace

std::string DefaultRulesPath(const std::string& csv_path) { return csv_path + ".rules"; }

std::string AccountOfPath(const std::string& csv_path) {
  const size_t slash = csv_path.find_last_of('/');
  std::string name = slash == std::string::npos ? csv_path : csv_path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A name that begins with its only dot, such as .csv, stays whole; cutting there would leave an
  // empty account. Of jan.2026.csv the last dot alone counts, which gives jan.2026.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

Status CheckRuleLedgers(const AccountRecords& records, const PayeeRules& rules) {
  for (const PayeeRule& b : rules.blocks) {
    // The block's own code and those of its split parts are checked alike. An empty code is passed
    // over, since a block may go without one.
    std::vector<std::string> codes = {b.ledger};
    for (const FixedPart& part : b.split) codes.push_back(part.ledger);
    for (const std::string& code : codes) {
      if (!code.empty() && FindLedger(records, code) == 0) {
        return Status::InvalidArgument(b.file + " line " + std::to_string(b.line) +
                                       ": there is no ledger account " + Trim(code));
      }
    }
  }
  return Status::Ok();
}

Status ReadBankCsv(std::string_view text, const CsvRules& rules, const std::string& account,
                   std::string_view name, Statement* statement, std::vector<int>* lines) {
  // Both lists are emptied first and then grow together. After a refusal they still hold the rows
  // before the faulty one, so use them only when the status is Ok.
  statement->transactions.clear();
  lines->clear();
  // The three bytes of the mark are also letters in Windows-1252, so the check of the fields would
  // accept them and they would end up in front of the first field.
  if (rules.windows_1252 && text.starts_with("\xEF\xBB\xBF")) {
    return Status::InvalidArgument(std::string(name) +
                                   " line 1: THE FILE BEGINS AS UTF-8 DOES, WITH ITS BYTE ORDER "
                                   "MARK (SAY \"encoding utf-8\" IN THE RULES FILE).");
  }
  // Read as bytes: the separators and quotes are ASCII in both encodings, and
  // a byte the encoding lacks is then named by its field.
  std::vector<CsvRow> rows;
  Status read = ReadCsv(text, &rows, rules.separator);
  // A reader that cannot be loaded is no fault of the file's.
  if (read.IsIOError()) return read;
  // The reader's message begins with its own line number, so the file's name is all that is added.
  if (!read.ok()) return Status::InvalidArgument(std::string(name) + " " + read.message());
  // Rows alike in date, amount and payee, counted so that each has its id.
  std::map<std::tuple<std::string, int64_t, std::string>, int> alike;
  for (CsvRow& row : rows) {
    // Skipped by line of the file, before the encoding is checked, so a heading may hold bytes
    // that a row may not.
    if (row.line <= rules.skip) continue;
    const std::string line = std::string(name) + " line " + std::to_string(row.line);
    auto fail = [&](const std::string& why) { return Status::InvalidArgument(line + ": " + why); };
    // "line 4, column 3 (date): ", as import checks names a field.
    auto fail_at = [&](size_t i, const std::string& why) {
      const std::string named =
          i < rules.fields.size() ? std::string(" (") + ColumnName(rules.fields[i]) + ")" : "";
      return Status::InvalidArgument(line + ", column " + std::to_string(i + 1) + named + ": " +
                                     why);
    };
    // Covers fields beyond the columns the rules name, too: a wrong encoding often shows in just
    // one place. Such a field is reported by its number without a column name.
    for (size_t i = 0; i < row.fields.size(); ++i) {
      Status s = FieldToUtf8(rules.windows_1252, &row.fields[i]);
      if (!s.ok()) return fail_at(i, s.message());
    }
    // A row may have more fields than the rules name, and the rest is ignored; with fewer, a named
    // column would have no value.
    if (row.fields.size() < rules.fields.size()) {
      return fail("the row has " + std::to_string(row.fields.size()) + " fields, the rules name " +
                  std::to_string(rules.fields.size()));
    }
    BankTransaction t;
    t.account_id = account;
    int64_t in = 0, out = 0;
    for (size_t i = 0; i < rules.fields.size(); ++i) {
      const std::string value = Trim(row.fields[i]);
      Status s;
      switch (rules.fields[i]) {
        case Column::kSkip:
          break;
        case Column::kDate:
          s = ParseBankDate(value, rules.date_format, &t.year, &t.month, &t.day);
          break;
        case Column::kNumber:
          t.check_number = value;
          break;
        case Column::kPayee:
          t.payee = value;
          break;
        case Column::kDescription:
          t.memo = value;
          break;
        case Column::kAmount:
          s = ParseBankAmount(value, &t.cents);
          // For banks that write spending without a sign: 5.00 becomes -500 cents.
          if (rules.out_positive) t.cents = -t.cents;
          break;
        // Some banks sign the out column, some do not.
        case Column::kIn:
          if (!value.empty()) s = ParseBankAmount(value, &in);
          in = in < 0 ? -in : in;
          break;
        case Column::kOut:
          if (!value.empty()) s = ParseBankAmount(value, &out);
          out = out < 0 ? -out : out;
          break;
        case Column::kKind:
          // A letter of the register's, or the bank's word (CHECK, FEE...).
          if (value.size() == 1) {
            s = ParseKind(value, &t.kind);
          } else {
            for (unsigned char c : value) t.type += static_cast<char>(std::toupper(c));
          }
          break;
        case Column::kLedger:
          if (!value.empty()) s = ParseLedgerCode(value, &t.ledger);
          break;
        case Column::kCustomer:
          if (!value.empty()) s = ParseCustomerAccount(value, &t.customer);
          break;
      }
      if (!s.ok()) return fail_at(i, s.message());
    }
    // Leaves the amount column's value alone when both are 0. Otherwise money in less money out:
    // an empty in column and 18.25 in the out column give -1825 cents.
    if (in || out) t.cents = in - out;
    std::string number;
    // Only tests the number; the transaction keeps the text as the bank wrote it. Bank words such
    // as CHECK do not set `kind` and so are not held to this.
    if (t.kind == kCheckKind && !ParseNumber(t.check_number, true, &number).ok()) {
      return fail("a check (kind C) needs its number, 1-99999");
    }
    // Counts from 1. Two withdrawals of 60.00 from ATM on one day get ids that end in 1 and 2, and
    // so both are entered. The key must hold the same parts as the id below, or two rows could
    // share an id.
    const int n = ++alike[{Iso(t), t.cents, t.payee}];
    // Later imports recognize a row by this text, so a change to its form would make rows already
    // entered look new.
    t.bank_id = Iso(t) + " " + SignedCents(t.cents) + " " + t.payee + " " + std::to_string(n);
    statement->transactions.push_back(std::move(t));
    lines->push_back(row.line);
  }
  return Status::Ok();
}

Status ImportBankCsv(AccountSession& session, const Statement& statement,
                     const std::vector<int>& lines, const CsvRules& rules,
                     const PayeeRules& book_rules, const BankCsvOptions& options,
                     std::string* report) {
  const AccountRecords& records = session.records();
  PayeeRules all = rules.payee_rules;
  // The blocks of the CSV's own rules file go in front, which gives them precedence over the
  // book's.
  all.blocks.insert(all.blocks.end(), book_rules.blocks.begin(), book_rules.blocks.end());
  Status checked = CheckRuleLedgers(records, all);
  if (!checked.ok()) return Status::InvalidArgument(Sentence(checked.message()) + kNothingChanged);
  // Needs one element of `lines` for each transaction, as ReadBankCsv fills them.
  for (size_t i = 0; i < statement.transactions.size(); ++i) {
    const BankTransaction& t = statement.transactions[i];
    if (!t.ledger.empty() && FindLedger(records, t.ledger) == 0) {
      return Status::InvalidArgument(Described(lines[i], t) + ": there is no ledger account " +
                                     Trim(t.ledger) + "." + kNothingChanged);
    }
  }
  std::string fallback = rules.ledger;
  if (!fallback.empty() && FindLedger(records, fallback) == 0) {
    return Status::InvalidArgument("the rules' ledger code " + Trim(fallback) +
                                   " is not in the ledger file." + kNothingChanged);
  }
  // The --ledger option counts only when the rules file gives no code of its own.
  if (fallback.empty()) fallback = options.ledger;
  if (options.show) {
    std::string shown;
    for (size_t i = 0; i < statement.transactions.size() && i < kShownRows; ++i) {
      // Goes through the sources in the order the import uses: the row's own code or a payee rule,
      // then the payee's last entry, then the fallback. A row with none of them is shown with a
      // question mark and not refused.
      const BankTransaction t = Placed(&all, statement.transactions[i]);
      std::string code = t.ledger;
      // A split entry's code is its first record's, as UTF-8, as the rules' codes are.
      const int last =
          code.empty() ? EntryAt(records, LastWithPayee(records, StoredPayee(t.payee))).first : 0;
      // `last` is 0 when the payee has no earlier entry, and the code then stays empty for the
      // fallback.
      if (last) code = Cp437ToUtf8(records.entry(last).ledger_account());
      if (code.empty()) code = fallback;
      char buf[200];
      std::snprintf(buf, sizeof buf, "LINE %d: %s %c %5s %-20s %10s %-4s %s\n", lines[i],
                    Iso(t).c_str(), t.kind ? t.kind : ' ', t.check_number.c_str(), t.payee.c_str(),
                    SignedCents(t.cents).c_str(), code.empty() ? "?" : Trim(code).c_str(),
                    t.memo.c_str());
      shown += buf;
    }
    *report =
        shown + std::to_string(statement.transactions.size()) + " ROWS." + kNothingChanged + "\n";
    return Status::Ok();
  }
  OfxOptions ofx;
  ofx.ledger = fallback;
  ofx.dry_run = options.dry_run;
  // `all` is lent by address and `lines` by reference to the function below, so both must outlive
  // the call of ImportStatement; that is why it is made from here.
  ofx.rules = &all;
  ofx.name = [&](size_t i, const BankTransaction& t) { return Described(lines[i], t); };
  ofx.unplaced = [](int count, const std::string& list) {
    return "no ledger code for " + std::to_string(count) + (count == 1 ? " row: " : " rows: ") +
           list + "; give them an if block, a ledger rule or --ledger CODE.";
  };
  return ImportStatement(session, statement, ofx, report);
}

}  // namespace checkbook::exchange
