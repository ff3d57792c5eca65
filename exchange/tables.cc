/*
 * Turns CSV rows into account file records and records back into CSV rows, for the checks, ledger
 * and groups tables. On the way in, ReadTable matches the header against Columns() and puts every
 * field through TextFromOutside, so its Rows hold code page 437 text in table order. The FromRow
 * functions then index those values by the column enums, parse field by field and stop at the
 * first refusal, handing back a column number that Where can put into a message. On the way out,
 * EntryRow, LedgerRow and GroupRow strip the padding and translate to UTF-8.
 */
#include "exchange/tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "book/date.h"
#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Column numbers of each table, in Columns() order.
enum CheckColumn : size_t {
  kKind,
  kNumber,
  kDate,
  kPayee,
  kAmount,
  kLedger,
  kDescription,
  kReconciled,
  kAccount,
  kPart
};
// The header gives the part's place as a plain number while the code here indexes by the enum; a
// column added or moved on one side alone stops the build.
static_assert(kPart == kPartColumn);
enum LedgerColumn : size_t { kCode, kName, kClass };
enum GroupColumn : size_t { kGroupCode, kTitle };

// What the reconciled column's Y gives; REGISTER marks an entry so too.

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for a negative char, which a byte above 0x7F is where char is signed,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// `*text` made the field's text, blanks at either end aside, as UTF-8.
void AssignUtf8(std::string_view cp437, std::string* text) {
  // An all-blank field has no first nonblank and becomes "". Otherwise the last nonblank surely
  // exists, so "  124" gives "124".
  const size_t first = cp437.find_first_not_of(' ');
  cp437 = first == std::string_view::npos
              ? ""
              : cp437.substr(first, cp437.find_last_not_of(' ') - first + 1);
  // Clearing in place lets a string that is filled again and again keep its storage. The source
  // must not be a view of `*text` itself, which is emptied here before the source is read.
  text->clear();
  for (char c : cp437) {
    if (static_cast<unsigned char>(c) < 0x80) {
      text->push_back(c);
    } else {
      AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(c)), text);
    }
  }
}

std::string Utf8(std::string_view cp437) {
  std::string text;
  AssignUtf8(cp437, &text);
  return text;
}

// Sets the column and passes the status through, so a caller refuses a field in a single return
// statement.
Status Refused(size_t column, size_t* at, Status s) {
  *at = column;
  return s;
}

// The amount of an entry: REGISTER's rule, but 0 too (a voided entry comes
// back as it went out).
Status ParseEntryAmount(std::string_view text, bool forward, MbfBytes* bytes) {
  if (forward) return ParseAmount(text, true, bytes);
  // The strict rule goes first and its refusal is kept in `s`. A minus sign ends the matter there,
  // so "-0" does not slip in as a zero.
  Status s = ParseAmount(text, false, bytes);
  if (s.ok() || Trim(text).find('-') != std::string::npos) return s;
  MbfBytes zero;
  // The looser parse counts only when its result is zero: "0.00" is accepted here, while any other
  // text falls through to the strict rule's own message.
  if (ParseAmount(text, true, &zero).ok() && Amount::FromMbf(zero).IsZero()) {
    *bytes = zero;
    return Status::Ok();
  }
  return s;
}

// A whole UTF-8 character: its lead byte's length, continuation bytes, no
// overlong form or surrogate.
bool IsUtf8Character(std::string_view c) {
  // An empty view is given the lead 0xFF, which matches none of the patterns below, so it ends as
  // n = 0 and false without c[0] being read.
  const auto lead = static_cast<unsigned char>(c.empty() ? 0xFF : c[0]);
  const size_t n = lead < 0x80             ? 1
                   : (lead & 0xE0) == 0xC0 ? 2
                   : (lead & 0xF0) == 0xE0 ? 3
                   : (lead & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (n == 0 || c.size() != n) return false;
  // The shift leaves just the lead's payload bits: 0x1F for n = 2, 0x0F for 3, 0x07 for 4. E2 82
  // AC starts as 2, then becomes 0x82, then 0x20AC.
  char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(c[i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by the length n: the smallest code point that needs so many bytes. C0 80 decodes to 0,
  // below 0x80, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= kSmallest[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Text of a file that is perhaps no UTF-8 at all, fit for a message: what
// is no UTF-8 as "?", control characters too (U+0080 to U+009F among them,
// which some terminals obey as ESC sequences).
std::string Shown(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Tries 1 to 4 bytes from i until they form a character. If none do, one byte becomes "?" and
    // the scan moves on by one, so good text right after a bad byte is still shown.
    size_t n = 1;
    while (n < 4 && i + n < text.size() && !IsUtf8Character(text.substr(i, n))) ++n;
    const std::string_view c = text.substr(i, n);
    if (IsUtf8Character(c)) {
      const bool c1 = c.size() == 2 && c[0] == '\xC2' && static_cast<unsigned char>(c[1]) < 0xA0;
      out += c1 ? "?" : Printable(c, '?');
      i += n;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

}  // namespace

// Two failures are told apart by what the conversion leaves in `bad`: bytes that form no UTF-8
// character are named in hexadecimal, and a sound character without a place in the code page is
// shown itself. `*cp437` may already be written when this refuses, so use it only after Ok.
Status TextFromOutside(std::string_view utf8, std::string* cp437) {
  std::string bad;
  if (!Utf8ToCp437(utf8, cp437, &bad)) {
    if (!IsUtf8Character(bad)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bad[0]));
      return Status::InvalidArgument(std::string("THE BYTE ") + hex +
                                     " (HEXADECIMAL) IS NOT UTF-8: THE TEXT MUST BE UTF-8.");
    }
    return Status::InvalidArgument("the character \"" + Shown(bad) +
                                   "\" has no place in the files.");
  }
  // Runs on the converted bytes, so it catches controls that the conversion let through, such as
  // ESC.
  for (char c : *cp437) {
    if (IsControl(c)) {
      return Status::InvalidArgument("A LINE END OR CONTROL CHARACTER HAS NO PLACE IN A FIELD.");
    }
  }
  return Status::Ok();
}

// The match is exact, case included, and goes through TableName so the words are spelled in one
// place. `*table` is left alone when nothing matches.
bool TableNamed(std::string_view word, Table* table) {
  for (Table t : {Table::kChecks, Table::kLedger, Table::kGroups}) {
    if (word == TableName(t)) {
      *table = t;
      return true;
    }
  }
  return false;
}

const char* TableName(Table table) {
  switch (table) {
    case Table::kChecks:
      return "checks";
    case Table::kLedger:
      return "ledger";
    case Table::kGroups:
      break;
  }
  return "groups";
}

// The order here must be that of the column enums, since rows are indexed by them. The lists are
// built on first use and live until the program ends, so the reference stays good.
const std::vector<std::string>& Columns(Table table) {
  static const std::vector<std::string> kChecks = {"kind",    "number", "date",        "payee",
                                                   "amount",  "ledger", "description", "reconciled",
                                                   "account", "part"};
  static const std::vector<std::string> kLedger = {"code", "name", "class"};
  static const std::vector<std::string> kGroups = {"code", "title"};
  switch (table) {
    case Table::kChecks:
      return kChecks;
    case Table::kLedger:
      return kLedger;
    case Table::kGroups:
      break;
  }
  return kGroups;
}

// Columns count from 0 in the code and from 1 in the message. Only the line is taken from `row`,
// so a Row without values will do.
std::string Where(Table table, const Row& row, size_t column, std::string_view why) {
  return "line " + std::to_string(row.line) + ", column " + std::to_string(column + 1) + " (" +
         Columns(table)[column] + "): " + std::string(why);
}

// Clears `*rows` first and appends row by row, so after a refusal it still holds the rows before
// the faulty one; use it only after Ok.
Status ReadTable(Table table, const std::vector<CsvRow>& csv, std::vector<Row>* rows) {
  rows->clear();
  const std::vector<std::string>& columns = Columns(table);
  if (csv.empty()) {
    // CsvLine ends its text with a two-character line end, which is cut off for the message.
    return Status::InvalidArgument("line 1: the header line is missing; it names the columns " +
                                   CsvLine(columns).substr(0, CsvLine(columns).size() - 2));
  }
  const CsvRow& header = csv.front();
  const std::string at = "line " + std::to_string(header.line) + ": ";
  // position[k]: the field of column k in every row.
  std::vector<size_t> position(columns.size(), SIZE_MAX);
  for (size_t f = 0; f < header.fields.size(); ++f) {
    // Names match whatever their case and outer blanks, so "Code" finds code. The refusal below
    // shows the field as it was given.
    const std::string name = Lower(Trim(header.fields[f]));
    auto it = std::find(columns.begin(), columns.end(), name);
    if (it == columns.end()) {
      return Status::InvalidArgument(at + "column " + std::to_string(f + 1) + ": \"" +
                                     Shown(header.fields[f]) + "\" is no column of the " +
                                     TableName(table) + " table");
    }
    size_t k = static_cast<size_t>(it - columns.begin());
    // SIZE_MAX marks a column not yet seen. Refusing repeats and unknown names means each header
    // field belongs to exactly one column, which the search for a missing field below relies on.
    if (position[k] != SIZE_MAX) {
      return Status::InvalidArgument(at + "column " + std::to_string(f + 1) + ": the column " +
                                     name + " is named twice");
    }
    position[k] = f;
  }
  for (size_t k = 0; k < columns.size(); ++k) {
    if (position[k] == SIZE_MAX && !(table == Table::kChecks && k == kPart)) {
      return Status::InvalidArgument(at + "the column " + columns[k] + " is missing");
    }
  }
  for (size_t i = 1; i < csv.size(); ++i) {
    const CsvRow& r = csv[i];
    const std::string line = "line " + std::to_string(r.line);
    if (r.fields.size() < header.fields.size()) {
      // The row's field count is also the index of its first missing field, and the search finds
      // the column holding that index. Under "title,code" a row with one field lacks field 1,
      // which is code.
      size_t k = static_cast<size_t>(std::find(position.begin(), position.end(), r.fields.size()) -
                                     position.begin());
      return Status::InvalidArgument(line + ", column " + std::to_string(r.fields.size() + 1) +
                                     " (" + columns[k] + "): missing; the row has " +
                                     std::to_string(r.fields.size()) + " of " +
                                     std::to_string(header.fields.size()) + " fields");
    }
    if (r.fields.size() > header.fields.size()) {
      return Status::InvalidArgument(line + ", column " + std::to_string(header.fields.size() + 1) +
                                     ": one field too many; the header has " +
                                     std::to_string(header.fields.size()));
    }
    Row row{r.line, {}};
    for (size_t k = 0; k < columns.size(); ++k) {
      std::string bytes;
      // An absent part column still gets an empty value, so the values stay aligned with the enum
      // and PartOfRow can index them.
      if (position[k] == SIZE_MAX) {
        row.values.emplace_back();
        continue;
      }
      Status s = TextFromOutside(r.fields[position[k]], &bytes);
      if (!s.ok()) return Status::InvalidArgument(Where(table, Row{r.line, {}}, k, s.message()));
      row.values.push_back(std::move(bytes));
    }
    rows->push_back(std::move(row));
  }
  return Status::Ok();
}

// Fields are parsed in table order, so the first bad one is reported. The entry is built in a
// local and moved out at the end: a refusal leaves `*entry` as it was, and success leaves
// `*column` as it was. The row needs its first nine values; the part is not read here.
Status EntryFromRow(const LedgerCodes& codes, bool forward, const Row& row, CheckEntry* entry,
                    size_t* column) {
  const std::vector<std::string>& v = row.values;
  CheckEntry e;
  char kind = 0;
  Status s = ParseKind(v[kKind], &kind);
  if (!s.ok()) return Refused(kKind, column, s);
  e.set_kind(std::string(1, kind) + " ");
  std::string field;
  // The kind has to be parsed before the number, because it decides whether the number may be
  // blank: a check must have one.
  s = ParseNumber(v[kNumber], kind == kCheckKind, &field);
  if (!s.ok()) return Refused(kNumber, column, s);
  e.set_check_number(field);
  s = ParseDate(v[kDate], &field);
  if (!s.ok()) return Refused(kDate, column, s);
  e.set_date(field);
  s = ParseText(v[kPayee], CheckEntry::kPayeeWidth, "PAYEE", false, &field);
  if (!s.ok()) return Refused(kPayee, column, s);
  e.set_payee(field);
  MbfBytes amount;
  s = ParseEntryAmount(v[kAmount], forward, &amount);
  if (!s.ok()) return Refused(kAmount, column, s);
  SetAmountBytes(&e, amount);
  // A blank code on the balance forward skips both the parse and the lookup, leaving the new
  // entry's ledger field as it started. A code that is given must exist there too.
  if (!(forward && Trim(v[kLedger]).empty())) {
    s = ParseLedgerCode(v[kLedger], &field);
    // Find gives 0 for a code the ledger lacks. The lookup runs only on a code that parsed, so a
    // malformed one keeps its own message.
    if (s.ok() && codes.Find(field) == 0) {
      s = Status::InvalidArgument("THERE IS NO LEDGER ACCOUNT " + Trim(field) +
                                  ": IMPORT THE LEDGER FIRST.");
    }
    if (!s.ok()) return Refused(kLedger, column, s);
    e.set_ledger_account(field);
  }
  s = ParseText(v[kDescription], CheckEntry::kDescriptionWidth, "DESCRIPTION", false, &field);
  if (!s.ok()) return Refused(kDescription, column, s);
  e.set_description(field);
  const std::string answer = Trim(v[kReconciled]);
  if (answer == "Y" || answer == "y") {
    e.set_reconcile_mark(kHandMark);
  } else if (answer == "N" || answer == "n") {
    e.set_reconcile_mark("  ");
  } else {
    return Refused(kReconciled, column,
                   Status::InvalidArgument("RECONCILED IS Y OR N, NOT \"" + answer + "\"."));
  }
  s = ParseCustomerAccount(v[kAccount], &field);
  if (!s.ok()) return Refused(kAccount, column, s);
  e.set_account(field);
  *entry = std::move(e);
  return Status::Ok();
}

// Needs all ten values in the row, as ReadTable supplies them. `*part` is 0 after a refusal as
// well as for an empty field, so the status must be looked at first.
Status PartOfRow(const Row& row, int* part, size_t* column) {
  const std::string text = Trim(row.values[kPart]);
  *part = 0;
  if (text.empty()) return Status::Ok();
  // The order matters: length and digits are tested before stoi, which then cannot throw. "0"
  // fails the lower bound and "07" gives 7. A kMaxSplitLines above 99 would need the length test
  // widened.
  if (text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) < 1 || std::stoi(text) > kMaxSplitLines) {
    return Refused(kPart, column,
                   Status::InvalidArgument("A PART IS 1 TO " + std::to_string(kMaxSplitLines) +
                                           ", OR EMPTY FOR AN ENTRY NOT SPLIT."));
  }
  *part = std::stoi(text);
  return Status::Ok();
}

// Compares the parsed fields, not the text of the rows. Kind, amount, ledger and description are
// left out, so parts may differ in them. The list's order decides which difference is reported
// when there are several.
Status SharesFields(const CheckEntry& head, int head_line, const CheckEntry& part, size_t* column) {
  const struct {
    size_t column;
    bool same;
    const char* what;
  } fields[] = {
      {kNumber, head.check_number() == part.check_number(), "NUMBER"},
      {kDate, head.date() == part.date(), "DATE"},
      {kPayee, head.payee() == part.payee(), "PAYEE"},
      {kReconciled, head.reconcile_mark() == part.reconcile_mark(), "RECONCILED"},
      {kAccount, head.account() == part.account(), "ACCOUNT"},
  };
  for (const auto& f : fields) {
    if (f.same) continue;
    return Refused(
        f.column, column,
        Status::InvalidArgument(std::string("A PART'S ") + f.what + " IS ITS ENTRY'S, AS ON LINE " +
                                std::to_string(head_line) + "."));
  }
  return Status::Ok();
}

// The place is counted from the entry's first record: if a split entry starts at record 5, record
// 6 gives 6 - 5 + 1, "2".
std::string PartText(const AccountRecords& records, int record) {
  const EntrySpan span = EntryAt(records, record);
  return span.split() ? std::to_string(record - span.first + 1) : "";
}

// Like EntryFromRow, fills a local and hands it over only when each field has passed.
Status LedgerFromRow(const Row& row, LedgerRecord* account, size_t* column) {
  LedgerRecord r;
  std::string field;
  Status s = ParseLedgerCode(row.values[kCode], &field);
  if (!s.ok()) return Refused(kCode, column, s);
  r.set_code(field);
  s = ParseText(row.values[kName], LedgerRecord::kNameWidth, "NAME", true, &field);
  if (!s.ok()) return Refused(kName, column, s);
  r.set_name(field);
  s = ParseClassCode(row.values[kClass], &field);
  if (!s.ok()) return Refused(kClass, column, s);
  r.set_class_code(field);
  *account = std::move(r);
  return Status::Ok();
}

Status GroupFromRow(const Row& row, GroupRecord* group, size_t* column) {
  GroupRecord g;
  std::string field;
  Status s = ParseGroupCode(row.values[kGroupCode], &field);
  if (!s.ok()) return Refused(kGroupCode, column, s);
  g.set_code(field);
  s = ParseText(row.values[kTitle], GroupRecord::kTitleWidth, "TITLE", true, &field);
  if (!s.ok()) return Refused(kTitle, column, s);
  g.set_title(field);
  *group = std::move(g);
  return Status::Ok();
}

std::vector<std::string> EntryRow(const CheckEntry& e) {
  std::vector<std::string> row;
  EntryRow(e, &row);
  return row;
}

// Resizing to nine keeps the strings already there for reuse and drops a tenth, so a caller that
// appends the part must do so again after every call.
void EntryRow(const CheckEntry& e, std::vector<std::string>* row) {
  row->resize(kPart);
  std::vector<std::string>& v = *row;
  const char kind = e.kind_letter();
  AssignUtf8(std::string_view(&kind, 1), &v[kKind]);
  AssignUtf8(e.check_number(), &v[kNumber]);
  v[kDate] = IsoDate(e.date());
  // A date that names no day goes out as its raw text instead of vanishing from the row.
  if (v[kDate].empty()) AssignUtf8(e.date(), &v[kDate]);
  AssignUtf8(e.payee(), &v[kPayee]);
  v[kAmount] = CentsText(EntryAmount(e));
  AssignUtf8(e.ledger_account(), &v[kLedger]);
  AssignUtf8(e.description(), &v[kDescription]);
  v[kReconciled] = e.IsReconciled() ? "Y" : "N";
  AssignUtf8(e.account(), &v[kAccount]);
}

std::vector<std::string> LedgerRow(const LedgerRecord& a) {
  return {Utf8(a.code()), Utf8(a.name()), Utf8(a.class_code())};
}

std::vector<std::string> GroupRow(const GroupRecord& g) {
  return {Utf8(g.code()), Utf8(g.title())};
}

// The quick path works on whole cents, the slow one on decimal digits, and both must give the same
// text. Neither puts a sign on an amount that rounds to zero.
std::string CentsText(const Amount& amount) {
  // Rounded in whole numbers where the cents fit 63 bits, as the decimal
  // text below rounds them.
  uint64_t cents = 0;
  if (amount.ScaledMagnitude(2, &cents)) {
    // The two digits are written singly to keep a leading zero: 7 cents gives "0", ".", "0", "7".
    const uint64_t hundredths = cents % 100;
    return (amount.IsNegative() && cents != 0 ? "-" : "") + std::to_string(cents / 100) + "." +
           static_cast<char>('0' + hundredths / 10) + static_cast<char>('0' + hundredths % 10);
  }
  std::string exact = amount.DecimalText();
  const bool negative = exact.starts_with('-');
  if (negative) exact.erase(0, 1);
  size_t point = exact.find('.');
  std::string whole = exact.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : exact.substr(point + 1);
  // Padded to three digits at least, so that the rounding digit fraction[2] exists even for a
  // whole amount.
  fraction.resize(std::max<size_t>(fraction.size(), 3), '0');
  // Half a cent or more rounds up (a binary fraction is never exactly half
  // a cent unless typed so, and then up is what a person rounds to).
  const bool up = fraction[2] >= '5';
  std::string digits = whole + fraction.substr(0, 2);
  if (up) {
    // Carries by hand from the last digit, since the number may be too long for an integer. Digits
    // "999" rounded up become "000", run off the front and gain a "1": "1000", which reads 10.00.
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[static_cast<size_t>(i)];
    }
  }
  // Drops leading zeros but keeps one digit before the point: "007" has its first nonzero among
  // the cents, so the units are "0". `digits` always holds at least the two cents, so size() - 2
  // cannot wrap.
  size_t lead = digits.find_first_not_of('0');
  std::string units = lead == std::string::npos || lead >= digits.size() - 2
                          ? "0"
                          : digits.substr(lead, digits.size() - 2 - lead);
  std::string text = units + "." + digits.substr(digits.size() - 2);
  return negative && text != "0.00" ? "-" + text : text;
}

std::string IsoDate(std::string_view mmddyy) {
  const std::optional<Date> d = Date::FromMmddyy(mmddyy);
  return d ? d->Iso() : "";
}

}  // namespace checkbook::exchange
