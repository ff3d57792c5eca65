/*
 * Turns typed answers into the fixed-width or encoded fields of the account files, and builds or
 * voids entries made of them. The parsers share one path: trim, capitalise where codes need it,
 * check, and write the output argument only once the checks have passed, so a refused answer
 * leaves the caller's old value in place. Refuse gives the refusals worded here one status type,
 * while ParseDate and ParseAmount also pass on the status of the date and amount encoders. Voiding
 * and IsVoid rest on the same two signs, a zero amount and a leading VOID.
 */
#include "book/entry_rules.h"

#include <cctype>
#include <optional>
#include <vector>

#include "book/account_records.h"
#include "book/date.h"
#include "foundation/edit_pattern.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 may have.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

constexpr char kVoid[] = "VOID";

Status Refuse(std::string message) { return Status::InvalidArgument(std::move(message)); }

// Empty pieces are kept, so "1,,000" gives "1", "" and "000" and the caller can reject the gap.
// The pieces are views into `s`, which must outlive them unchanged.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

std::string Trim(std::string_view text) {
  // Only the blank counts: a tab stays and is left for the caller's own check to judge.
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string KindName(char letter) {
  switch (letter) {
    case kCheckKind:
      return "CHECK";
    case kDepositKind:
      return "DEPOSIT";
    case kPhoneKind:
      return "PHONE PAYMENT";
    case kWKind:
      return "WITHDRAWAL";
    case kSKind:
      return "SERVICE CHARGE";
    case kGhostKind:
      return "GHOST (A MEMO THE BALANCES DO NOT COUNT)";
    default:
      return std::string("KIND ") +
             (std::isprint(static_cast<unsigned char>(letter)) ? letter : '?');
  }
}

Status ParseKind(std::string_view answer, char* letter) {
  std::string t = Upper(Trim(answer));
  // The length is tested first, so t[0] is read only when there is exactly one character.
  if (t.size() != 1 || std::string_view(kKinds).find(t[0]) == std::string_view::npos) {
    return Refuse("THE KIND IS ONE OF C D P W S G.");
  }
  *letter = t[0];
  return Status::Ok();
}

Status ParseNumber(std::string_view answer, bool required, std::string* field) {
  std::string t = Trim(answer);
  if (t.empty()) {
    if (required) return Refuse("A CHECK NEEDS ITS NUMBER.");
    *field = std::string(CheckEntry::kNumberWidth, ' ');
    return Status::Ok();
  }
  // Leading zeros go before the length is judged: "00124" leaves "124". For "000" nothing is left,
  // and that is how the value 0 is refused below.
  size_t zeros = t.find_first_not_of('0');
  std::string_view digits =
      std::string_view(t).substr(zeros == std::string::npos ? t.size() : zeros);
  // The digit test runs on the whole text, so a sign or an inner blank is caught. The limit of 5
  // also keeps the padding count below from wrapping around, as it is unsigned.
  if (!AllDigits(t) || digits.size() > 5 || digits.empty()) {
    return Refuse("A NUMBER IS 1 TO 99999, IN DIGITS.");
  }
  *field = std::string(CheckEntry::kNumberWidth - digits.size(), ' ') + std::string(digits);
  return Status::Ok();
}

Status ParseDate(std::string_view answer, std::string* mmddyy) {
  Date d;
  // A refusal returns here, before `*mmddyy` is touched.
  CHECKBOOK_RETURN_IF_ERROR(Date::Parse(Trim(answer), &d));
  *mmddyy = d.Mmddyy();
  return Status::Ok();
}

std::string ShiftDate(std::string_view mmddyy, int days) {
  const std::optional<Date> d = Date::FromMmddyy(mmddyy);
  const std::optional<Date> shifted = d ? d->Plus(days) : std::nullopt;
  return shifted ? shifted->Mmddyy() : std::string(mmddyy);
}

std::string DayName(std::string_view mmddyy) {
  const std::optional<Date> d = Date::FromMmddyy(mmddyy);
  return d ? d->Weekday() : "";
}

Status ParseText(std::string_view answer, size_t width, std::string_view what, bool required,
                 std::string* text) {
  std::string t = Trim(answer);
  // The length is taken after trimming, so blanks around the answer never make it too long.
  if (t.size() > width) {
    return Refuse("A " + std::string(what) + " HAS AT MOST " + std::to_string(width) +
                  " CHARACTERS; THIS ONE HAS " + std::to_string(t.size()) + ".");
  }
  if (t.empty() && required) return Refuse("THE " + std::string(what) + " CANNOT BE EMPTY.");
  *text = t;
  return Status::Ok();
}

Status ParseAmount(std::string_view answer, bool signed_amount, MbfBytes* bytes) {
  std::string t = Trim(answer);
  bool negative = false;
  // Removes one leading character if it is `c` and tells whether it did; the calls below depend on
  // their order.
  auto take = [&](char c) {
    if (!t.empty() && t[0] == c) {
      t.erase(0, 1);
      return true;
    }
    return false;
  };
  if (signed_amount && take('-')) negative = true;
  take('$');
  // The minus may stand on either side of the dollar sign: "-$12.50" and "$-12.50" both give
  // -12.50. After a first minus a second one is not taken, so it stays in `t` and is refused
  // below.
  if (signed_amount && !negative && take('-')) negative = true;
  if (t.empty()) return Refuse("TYPE AN AMOUNT, SUCH AS 62.40.");
  if (t[0] == '-' || t[0] == '+') {
    return Refuse("TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN.");
  }
  size_t point = t.find('.');
  std::string whole = t.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : t.substr(point + 1);
  // Only a plain run of digits gets this message: "1.234" does, but "12.3.4" has the decimals
  // "3.4" and falls through to the general refusal.
  if (decimals.size() > 2 && AllDigits(decimals)) {
    return Refuse("AN AMOUNT HAS AT MOST TWO DECIMALS.");
  }
  if (whole.find(',') != std::string::npos) {
    auto groups = Split(whole, ',');
    // The first group has 1 to 3 digits and each later one exactly 3, so "1,234" passes and
    // "12,34" does not.
    bool ok = groups[0].size() >= 1 && groups[0].size() <= 3;
    for (size_t i = 1; i < groups.size(); ++i) ok = ok && groups[i].size() == 3;
    std::string joined;
    for (auto g : groups) joined += g;
    // A letter in place of the digits makes the check below refuse the answer. Without it ",.50"
    // would join to an empty whole part and pass as .50.
    if (!ok) joined = "x";
    whole = joined;
  }
  // Either side of the point may be empty, as in ".10" or "62.", but not both.
  if ((!whole.empty() && !AllDigits(whole)) || (!decimals.empty() && !AllDigits(decimals)) ||
      (whole.empty() && decimals.empty())) {
    return Refuse("\"" + Trim(answer) + "\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40.");
  }
  // Zeros are stripped before the size check, so "0000062.40" counts as two digits; an empty whole
  // part becomes "0".
  size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);
  decimals.resize(2, '0');
  // Six digits before the point and two after cannot exceed 999999.99, so counting digits is
  // enough.
  if (whole.size() > 6) return Refuse(std::string("THE LARGEST AMOUNT IS ") + kLargestAmount + ".");
  if (!signed_amount && whole == "0" && decimals == "00") {
    return Refuse("AN AMOUNT MUST BE MORE THAN 0.");
  }
  return EncodeDecimalAmount((negative ? "-" : "") + whole + "." + decimals, bytes);
}

std::string AmountText(const Amount& value) {
  return Trim(FormatEditPattern("$$###########.##", {value}));
}

std::string PlainAmount(const Amount& value) {
  return Trim(FormatEditPattern("###########.##", {value}));
}

Status ParseLedgerCode(std::string_view answer, std::string* code) {
  std::string t = Upper(Trim(answer));
  if (t.empty()) return Refuse("TYPE A LEDGER CODE (? SHOWS THE LIST).");
  if (t.size() > 4) return Refuse("A LEDGER CODE HAS AT MOST 4 CHARACTERS.");
  *code = Field(t, 4);
  return Status::Ok();
}

Status ParseClassCode(std::string_view answer, std::string* code) {
  std::string t = Upper(Trim(answer));
  if (t.empty()) return Refuse("TYPE A CLASS CODE OF 1 OR 2 CHARACTERS.");
  if (t.size() > 2) return Refuse("A CLASS CODE HAS AT MOST 2 CHARACTERS.");
  *code = Field(t, 2);
  return Status::Ok();
}

Status ParseGroupCode(std::string_view answer, std::string* code) {
  std::string c;
  Status s = ParseClassCode(answer, &c);
  if (!s.ok()) return s;
  // The class code has been filled to two characters by now, so c[0] exists and a lone "C" is
  // caught as "C ".
  if (c == "DP" || c == "TX" || c == "IN" || c == "LN" || c[0] == 'C') {
    return Refuse("DP, TX, IN, LN AND CODES BEGINNING WITH C ARE CLASSES OF THEIR OWN.");
  }
  *code = c;
  return Status::Ok();
}

Status ParseCustomerAccount(std::string_view answer, std::string* field) {
  std::string t = Trim(answer);
  // Must come before the padding, whose unsigned subtraction would wrap for a longer text. An
  // empty answer passes and becomes six blanks.
  if (t.size() > CheckEntry::kAccountWidth) {
    return Refuse("A CUSTOMER ACCOUNT NUMBER HAS AT MOST 6 CHARACTERS.");
  }
  *field = std::string(CheckEntry::kAccountWidth - t.size(), ' ') + t;
  return Status::Ok();
}

// No amount is set here: the opening 0 is that of a fresh CheckEntry. The hand mark makes the
// entry count as reconciled.
CheckEntry ZeroBalanceForward(std::string_view mmddyy) {
  CheckEntry f;
  f.set_kind("D ");
  f.set_date(mmddyy);
  f.set_payee("BALANCE FORWARD");
  f.set_description("OPENING BALANCE");
  f.set_reconcile_mark(kHandMark);
  return f;
}

// Works on a copy of the raw record and rebuilds the entry from it, so the bytes go in without
// passing through an Amount.
void SetAmountBytes(CheckEntry* entry, const MbfBytes& bytes) {
  std::string b = entry->bytes();
  for (size_t i = 0; i < bytes.size(); ++i) {
    b[CheckEntry::kAmountOffset + i] = static_cast<char>(bytes[i]);
  }
  *entry = CheckEntry(std::move(b));
}

void VoidEntry(CheckEntry* entry) {
  SetAmountBytes(entry, MbfBytes{});
  std::string memo = Trim(entry->description());
  // rfind from position 0 is a test for a prefix, so voiding twice adds no second VOID. Where the
  // longer text exceeds the field, its end is lost.
  if (memo.rfind(kVoid, 0) != 0) memo = memo.empty() ? kVoid : std::string(kVoid) + " " + memo;
  entry->set_description(memo);
}

bool IsVoid(const CheckEntry& entry) {
  return EntryAmount(entry).IsZero() && Trim(entry.description()).rfind(kVoid, 0) == 0;
}

}  // namespace checkbook
