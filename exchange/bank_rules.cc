/*
 * Reads line-based rule text, applies its payee blocks to bank transactions and turns the text of
 * bank files into dates, cents and UTF-8. ParseLines is the shared reader: it builds the `if`
 * blocks itself and passes other unindented rules to a callback, which ParsePayeeRules uses to
 * refuse them and ParseCsvRules to fill CsvRules. Placed later copies a transaction and lays the
 * settings of the first matching block over it. Matching relies on patterns having been stored in
 * upper case during parsing. Parse errors come back as a Status whose text names the rule text and
 * mostly the line, or quotes the bad value.
 */
#include "exchange/bank_rules.h"

#include <cctype>
#include <map>

#include "book/date.h"
#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {

namespace {

// Works byte by byte. The cast to unsigned char matters because toupper is undefined for negative
// values, which bytes from 0x80 up become where char is signed.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Raises the text alone, so the pattern must already be in upper case; a lower-case letter in it
// could not match. An empty pattern would match any text, which is why ParseLines refuses a bare
// `if`.
bool Contains(std::string_view text, const std::string& upper_pattern) {
  return Upper(text).find(upper_pattern) != std::string::npos;
}

// The rule word and the rest of a line, trimmed.
void SplitRule(std::string_view line, std::string* word, std::string* rest) {
  const std::string trimmed = Trim(line);
  // Without a blank this is npos and the whole line becomes the word. "skip 3" gives "skip" and
  // "3"; "skip" alone gives an empty rest, which the callers check for.
  const size_t blank = trimmed.find_first_of(" \t");
  *word = trimmed.substr(0, blank);
  *rest = blank == std::string::npos ? "" : Trim(trimmed.substr(blank));
}

// `CODE=AMOUNT[=DESCRIPTION]` of a split line: the description is all after
// the second "=".
bool ParseFixedPart(const std::string& text, FixedPart* part, std::string* why) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    *why = "a split line is split CODE=AMOUNT, or CODE=AMOUNT=DESCRIPTION";
    return false;
  }
  const std::string rest = text.substr(equals + 1);
  // Searched in what follows the first "=", so further ones stay in the description:
  // "X=12.50=fee=May" gives code X, 1250 cents and the description "fee=May".
  const size_t second = rest.find('=');
  Status s = ParseLedgerCode(text.substr(0, equals), &part->ledger);
  if (s.ok()) s = ParseBankAmount(rest.substr(0, second), &part->cents);
  // ParseBankAmount accepts signs and zero, so the limit has to be set here: "-5" arrives as -500
  // and is refused.
  if (s.ok() && part->cents <= 0) {
    s = Status::InvalidArgument("a split's amount is above 0: the part goes the transaction's way");
  }
  if (!s.ok()) {
    *why = s.message();
    return false;
  }
  part->description = second == std::string::npos ? "" : Trim(rest.substr(second + 1));
  return true;
}

// Reads the blocks and hands every other rule to `other`, which says whether
// it knows the word.
template <typename Other>
Status ParseLines(std::string_view text, std::string_view name, PayeeRules* rules, Other other) {
  int n = 0;
  bool in_block = false, block_has_settings = false;
  size_t at = 0;
  // With `<=`, text that ends in a newline gets one more pass over an empty line, which is
  // skipped. The last step sets `at` to size + 1, and that ends the loop.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++n;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string trimmed = Trim(line);
    // Skipped before the block state is looked at, so blank lines and # lines neither end a block
    // nor separate `if` lines that belong together.
    if (trimmed.empty() || trimmed.front() == '#') continue;
    auto fail = [&](const std::string& why) {
      return Status::InvalidArgument(std::string(name) + " line " + std::to_string(n) + ": " + why);
    };
    std::string word, rest;
    SplitRule(trimmed, &word, &rest);
    // Taken from the untrimmed line, as indentation alone decides whether a line is a setting of
    // the block above. The line can't be empty here, so front() is valid.
    const bool indented = line.front() == ' ' || line.front() == '\t';
    if (!indented && word == "if") {
      if (rest.empty()) return fail("if needs the text to look for");
      // `if` lines in a row are one block's alternatives.
      if (!in_block || block_has_settings) {
        rules->blocks.emplace_back();
        rules->blocks.back().file = name;
        // The line of the first `if` stands for the whole block, both in errors and in the
        // parts_rule that Placed writes.
        rules->blocks.back().line = n;
        // Cleared so that the next `if` line joins this block, and so that a block left without
        // settings is noticed.
        block_has_settings = false;
      }
      in_block = true;
      rules->blocks.back().patterns.push_back(Upper(rest));
      continue;
    }
    if (indented) {
      if (!in_block) return fail("an indented line belongs under an if line");
      PayeeRule& b = rules->blocks.back();
      block_has_settings = true;
      if (rest.empty()) return fail(word + " needs a value");
      // Stays OK for payee and description, which take any text. A repeated payee or description
      // replaces the earlier one, while split lines add up.
      Status s;
      if (word == "payee") {
        b.payee = rest;
      } else if (word == "description") {
        b.description = rest;
      } else if (word == "ledger") {
        s = ParseLedgerCode(rest, &b.ledger);
      } else if (word == "kind") {
        s = ParseKind(rest, &b.kind);
      } else if (word == "split") {
        // Leaves one of the kMaxSplitLines unused by fixed parts. If the limit were 5, four parts
        // would fit and the fifth would be refused, since 4 + 1 >= 5.
        if (b.split.size() + 1 >= static_cast<size_t>(kMaxSplitLines)) {
          return fail("a split has at most " + std::to_string(kMaxSplitLines - 1) +
                      " parts of fixed amount");
        }
        FixedPart part;
        std::string why;
        if (!ParseFixedPart(rest, &part, &why)) return fail(why);
        b.split.push_back(std::move(part));
      } else {
        return fail("unknown rule '" + word + "' (payee, ledger, kind, description or split)");
      }
      if (!s.ok()) return fail(s.message());
      continue;
    }
    // An unindented rule other than `if` closes the block, so an indented line after it is refused
    // until another `if` comes.
    if (in_block && !block_has_settings) return fail("an if block sets nothing");
    in_block = false;
    std::string why;
    if (!other(word, rest, &why)) return fail(why);
  }
  // The same check for a block that the end of the text closes. It reports the block's own line,
  // since `n` may by now be past it.
  if (in_block && !block_has_settings) {
    return Status::InvalidArgument(std::string(name) + " line " +
                                   std::to_string(rules->blocks.back().line) +
                                   ": an if block sets nothing");
  }
  return Status::Ok();
}

// Built on the first call and never freed, so the pointers into its keys that ColumnName returns
// stay valid until the program ends.
const std::map<std::string, Column, std::less<>>& ColumnNames() {
  static const auto* names =
      new std::map<std::string, Column, std::less<>>{{"_", Column::kSkip},
                                                     {"date", Column::kDate},
                                                     {"number", Column::kNumber},
                                                     {"payee", Column::kPayee},
                                                     {"description", Column::kDescription},
                                                     {"amount", Column::kAmount},
                                                     {"in", Column::kIn},
                                                     {"out", Column::kOut},
                                                     {"kind", Column::kKind},
                                                     {"ledger", Column::kLedger},
                                                     {"customer", Column::kCustomer}};
  return *names;
}

struct FormatSpelling {
  const char* spelled;
  DateFormat format;
};
// Spellings are compared exactly, so "yyyy-mm-dd" is refused.
constexpr FormatSpelling kFormats[] = {
    {"MM/DD/YYYY", DateFormat::kMdy},   {"DD/MM/YYYY", DateFormat::kDmy},
    {"MM/DD/YY", DateFormat::kMdyy},    {"DD/MM/YY", DateFormat::kDmyy},
    {"YYYY-MM-DD", DateFormat::kIso},   {"YYYYMMDD", DateFormat::kCompact},
    {"DD.MM.YYYY", DateFormat::kDotted}};

// False for empty text. Callers rely on that, together with their own length limits, to keep
// std::stoi and std::stoll from throwing.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The order of the names is kept as the order of the columns. The list is cleared first, so a
// second fields rule replaces the first instead of extending it.
bool FieldsRule(const std::string& rest, CsvRules* rules, std::string* why) {
  rules->fields.clear();
  size_t at = 0;
  // An empty rule, a doubled comma or a trailing comma yields an empty name, which is not in the
  // map and so is refused as unknown.
  while (at <= rest.size()) {
    size_t comma = rest.find(',', at);
    if (comma == std::string::npos) comma = rest.size();
    const std::string name = Trim(rest.substr(at, comma - at));
    at = comma + 1;
    auto c = ColumnNames().find(name);
    if (c == ColumnNames().end()) {
      *why = "unknown field '" + name +
             "' (date, number, payee, description, amount, in, out, kind, ledger, customer or _)";
      return false;
    }
    // Skipped columns may repeat: "date,_,_,amount" is valid and gives four entries, while a
    // second "date" is an error.
    if (c->second != Column::kSkip) {
      for (Column seen : rules->fields) {
        if (seen == c->second) {
          *why = "the field " + name + " is named twice";
          return false;
        }
      }
    }
    rules->fields.push_back(c->second);
  }
  return true;
}

// Handles one rule outside the `if` blocks. A word given twice takes its last value, and a failure
// leaves the rules read before it in place.
bool CsvRule(const std::string& word, const std::string& rest, CsvRules* rules, std::string* why) {
  if (word == "skip") {
    // At most four digits, so the value is 0 to 9999 and std::stoi can't overflow.
    if (!AllDigits(rest) || rest.size() > 4) {
      *why = "skip needs a number of lines";
      return false;
    }
    rules->skip = std::stoi(rest);
  } else if (word == "separator") {
    if (rest == "," || rest == ";") {
      rules->separator = rest[0];
    } else if (rest == "tab") {
      rules->separator = '\t';
    } else {
      *why = "the separator is , or ; or tab";
      return false;
    }
  } else if (word == "encoding") {
    // Compared in upper case, so "utf-8" and "UTF-8" both pass; the other rule values are
    // case-sensitive.
    const std::string e = Upper(rest);
    if (e != "UTF-8" && e != "WINDOWS-1252") {
      *why = "the encoding is utf-8 or windows-1252";
      return false;
    }
    rules->windows_1252 = e == "WINDOWS-1252";
  } else if (word == "fields") {
    return FieldsRule(rest, rules, why);
  } else if (word == "date-format") {
    for (const FormatSpelling& f : kFormats) {
      if (rest == f.spelled) {
        rules->date_format = f.format;
        return true;
      }
    }
    *why = "unknown date format '" + rest +
           "' (MM/DD/YYYY, DD/MM/YYYY, MM/DD/YY, DD/MM/YY, YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY)";
    return false;
  } else if (word == "amount-sign") {
    if (rest != "out-negative" && rest != "out-positive") {
      *why = "amount-sign is out-negative or out-positive";
      return false;
    }
    rules->out_positive = rest == "out-positive";
  } else if (word == "ledger") {
    Status s = ParseLedgerCode(rest, &rules->ledger);
    if (!s.ok()) {
      *why = s.message();
      return false;
    }
  } else if (word == "account") {
    if (rest.empty()) {
      *why = "account needs a name";
      return false;
    }
    rules->account = rest;
  } else {
    *why = "unknown rule '" + word + "'";
    return false;
  }
  return true;
}

bool Has(const CsvRules& rules, Column c) {
  for (Column f : rules.fields) {
    if (f == c) return true;
  }
  return false;
}

}  // namespace

// The first block in file order wins, so a block for "COFFEE" hides a later one for "COFFEE
// BEANS". Patterns match inside words too: "ART" finds "Smart Shop". Payee and memo are searched
// separately, so a pattern can't span both. The result points into `rules` and is valid only as
// long as its blocks stay unchanged; it is null when nothing matches.
const PayeeRule* FindPayeeRule(const PayeeRules& rules, std::string_view payee,
                               std::string_view memo) {
  for (const PayeeRule& b : rules.blocks) {
    for (const std::string& p : b.patterns) {
      if (Contains(payee, p) || Contains(memo, p)) return &b;
    }
  }
  return nullptr;
}

BankTransaction Placed(const PayeeRules* rules, const BankTransaction& t) {
  BankTransaction placed = t;
  // Null rules count as no match and give back a plain copy. The match uses the bank's own payee
  // and memo, before any setting replaces them.
  const PayeeRule* b = rules ? FindPayeeRule(*rules, t.payee, t.memo) : nullptr;
  if (!b) return placed;
  if (!b->payee.empty()) placed.payee = b->payee;
  if (!b->description.empty()) placed.memo = b->description;
  if (!b->ledger.empty()) placed.ledger = b->ledger;
  // The parts and the note of the rule they came from are set together, and only by a block that
  // has splits.
  if (!b->split.empty()) {
    placed.parts = b->split;
    placed.parts_rule = b->file + " line " + std::to_string(b->line);
  }
  // A check is a check by its number: without one the kind is left to the
  // import, which says so.
  std::string number;
  // Only whether the check number parses counts here; the parsed `number` is dropped. Other kinds
  // are taken without this test.
  if (b->kind && (b->kind != kCheckKind || ParseNumber(t.check_number, true, &number).ok())) {
    placed.kind = b->kind;
  }
  return placed;
}

Status ParsePayeeRules(std::string_view text, std::string_view name, PayeeRules* rules) {
  *rules = PayeeRules();
  return ParseLines(text, name, rules,
                    [](const std::string& word, const std::string&, std::string* why) {
                      *why = "unknown rule '" + word + "': this file holds if blocks only";
                      return false;
                    });
}

Status ParseCsvRules(std::string_view text, std::string_view name, CsvRules* rules) {
  *rules = CsvRules();
  // Returns at the first bad line, so the checks on the whole set of columns below run only once
  // all lines have been read.
  CHECKBOOK_RETURN_IF_ERROR(
      ParseLines(text, name, &rules->payee_rules,
                 [rules](const std::string& word, const std::string& rest, std::string* why) {
                   return CsvRule(word, rest, rules, why);
                 }));
  const std::string where = std::string(name) + ": ";
  if (!Has(*rules, Column::kDate)) {
    return Status::InvalidArgument(where + "the fields rule must name a date column");
  }
  const bool amount = Has(*rules, Column::kAmount);
  const bool in = Has(*rules, Column::kIn), out = Has(*rules, Column::kOut);
  // The first test refuses both styles at once and neither of them; the second refuses half a
  // pair. With "in" alone, amount is false and (in || out) true, so it is in != out that catches
  // it.
  if (amount == (in || out) || in != out) {
    return Status::InvalidArgument(where +
                                   "the fields rule must name either amount or both in and out");
  }
  return Status::Ok();
}

// Splits the text into three parts, checks their lengths against the format and then lets
// Date::Make judge the numbers. That last check comes after year, month and day are written, so
// they may be changed even when the result is an error.
Status ParseBankDate(std::string_view text, DateFormat format, int* year, int* month, int* day) {
  const std::string t = Trim(text);
  auto refuse = [&](const char* why) {
    return Status::InvalidArgument("the date '" + t + "' " + why);
  };
  std::vector<std::string> parts;
  if (format == DateFormat::kCompact) {
    if (t.size() != 8 || !AllDigits(t)) return refuse("is not YYYYMMDD");
    // No separators here, so the parts are cut by position: "20240307" becomes "2024", "03" and
    // "07".
    parts = {t.substr(0, 4), t.substr(4, 2), t.substr(6, 2)};
  } else {
    const char sep = format == DateFormat::kIso ? '-' : format == DateFormat::kDotted ? '.' : '/';
    size_t at = 0;
    // Empty pieces are kept, so "3/7/2024/" gives four parts and is refused below.
    while (at <= t.size()) {
      size_t end = t.find(sep, at);
      if (end == std::string::npos) end = t.size();
      parts.push_back(t.substr(at, end - at));
      at = end + 1;
    }
  }
  auto fits = [&](size_t i, size_t lo, size_t hi) {
    return parts[i].size() >= lo && parts[i].size() <= hi && AllDigits(parts[i]);
  };
  // Which part is the year, month and day, and how many digits the year has.
  int y = 2, m = 0, d = 1;
  size_t year_digits = 4;
  switch (format) {
    case DateFormat::kMdy:
      break;
    case DateFormat::kDmy:
    case DateFormat::kDotted:
      m = 1, d = 0;
      break;
    case DateFormat::kMdyy:
      year_digits = 2;
      break;
    case DateFormat::kDmyy:
      m = 1, d = 0, year_digits = 2;
      break;
    case DateFormat::kIso:
    case DateFormat::kCompact:
      y = 0, m = 1, d = 2;
      break;
  }
  // The count must be tested first, since `fits` indexes into parts. Month and day may have one
  // digit, but the year needs its exact length: under MM/DD/YY "3/7/24" passes and "3/7/2024" does
  // not.
  if (parts.size() != 3 || !fits(y, year_digits, year_digits) || !fits(m, 1, 2) || !fits(d, 1, 2)) {
    return refuse("does not fit the date format");
  }
  *year = std::stoi(parts[y]);
  if (year_digits == 2) *year = Date::FullYear(*year);
  *month = std::stoi(parts[m]);
  *day = std::stoi(parts[d]);
  Date date;
  // The Date itself is not used, only whether it could be made.
  Status s = Date::Make(*year, *month, *day, &date);
  if (!s.ok()) return Status::InvalidArgument("the date '" + t + "': " + s.message());
  return Status::Ok();
}

Status ParseBankAmount(std::string_view text, int64_t* cents) {
  std::string t = Trim(text);
  // Kept for the messages, as `t` loses its signs and dollar sign on the way.
  const std::string shown = t;
  bool negative = false;
  // The sign is noted and removed, then applied at the end, so "-0.50" keeps its minus although
  // its whole part is 0. "-$12.00", "$-12.00" and "12.00-" all give -1200.
  if (t.starts_with('-')) {
    negative = true;
    t.erase(0, 1);
  } else if (t.ends_with('-')) {
    negative = true;
    t.pop_back();
  } else if (t.starts_with('+')) {
    t.erase(0, 1);
  }
  if (t.starts_with('$')) t.erase(0, 1);
  // With a minus already taken, a second one stays in the text, so "-$-5" fails the digit check.
  if (!negative && t.starts_with('-')) {  // "$-12.00" is how some banks write it
    negative = true;
    t.erase(0, 1);
  }
  const size_t point = t.find('.');
  std::string whole = t.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
  // Thousands commas only between groups of three.
  if (whole.find(',') != std::string::npos) {
    std::string digits;
    size_t group = 0;
    bool ok = whole.front() != ',';
    // Runs from the right, counting digits since the last comma. "1,234" finds 3 at its comma and
    // becomes "1234"; "12,34" finds 2 and "1,,234" finds 0 at the second, so both are refused.
    for (size_t i = whole.size(); ok && i-- > 0;) {
      if (whole[i] == ',') {
        ok = group == 3;
        group = 0;
      } else {
        digits.insert(digits.begin(), whole[i]);
        ++group;
      }
    }
    if (!ok) return Status::InvalidArgument("the amount '" + shown + "' is no amount");
    whole = digits;
  }
  // Twelve digits times 100 fits easily in int64_t, so the sums below can't overflow. "12." passes
  // as 12.00, but ".50" is refused because its whole part is empty.
  if (!AllDigits(whole) || whole.size() > 12 || fraction.size() > 2 ||
      (!fraction.empty() && !AllDigits(fraction))) {
    return Status::InvalidArgument("the amount '" + shown + "' is no amount of up to two decimals");
  }
  int64_t c = std::stoll(whole) * 100;
  // A single decimal means tenths: "7.5" is 700 + 5 * 10 = 750, while "7.05" is 700 + 5 = 705.
  if (!fraction.empty()) c += std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
  *cents = negative ? -c : c;
  return Status::Ok();
}

// Searches the name map by value, so names in messages match what the fields rule accepts.
const char* ColumnName(Column column) {
  for (const auto& [name, c] : ColumnNames()) {
    if (c == column) return name.c_str();
  }
  return "_";
}

// On failure `bad` is the index of the offending byte and `utf8` holds what was converted before
// it. On success `bad` is left alone.
bool Windows1252ToUtf8(std::string_view bytes, std::string* utf8, size_t* bad) {
  // 0x80-0x9F; 0 where the code page has no character.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  utf8->clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Outside 0x80-0x9F the byte value is already the Unicode code point: 0xE9 is U+00E9.
    char32_t u = c;
    if (c >= 0x80 && c < 0xA0) {
      // 0x80 takes entry 0, U+20AC, while 0x81 finds 0 and is refused. The zero test sits inside
      // this range, so a real zero byte in the input still passes.
      u = kHigh[c - 0x80];
      if (u == 0) {
        *bad = i;
        return false;
      }
    }
    AppendUtf8(u, utf8);
  }
  return true;
}

}  // namespace checkbook::exchange
