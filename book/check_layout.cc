/*
 * Turns a register entry into printable text and lays such text out on the lines of a check form.
 * EntryCheckValues gathers an entry's values, while SampleValues and TestCheckValues supply fixed
 * ones of the same shape; LayOutCheck takes any of them with a format and writes them over blank
 * lines. Lines, columns and codes count from 1, so the indices are one less. AlignmentLines stands
 * apart and needs only the check length.
 */
#include "book/check_layout.h"

#include <algorithm>

#include "book/amount_words.h"
#include "book/entry_rules.h"
#include "foundation/text.h"

namespace checkbook {

const WhatToPrint kWhatToPrint[kCodes] = {
    {1, "Check number", 2, "307"},    {2, "Date", 3, "07/04/83"},
    {3, "Payee", 4, "UNCLE SAM"},     {4, "Amount", 5, "125.10"},
    {5, "Ledger Account", 6, "MISC"}, {6, "Description", 7, "ESTIMATED TAX"},
    {7, "Account", 10, "TAXES"},
};

const char kSampleTypedAmount[] = "ONE HUNDRED TWENTY-FIVE AND 10/100";

namespace {

// This item holds the typed amount whatever its code says, so it prints even when its code is 0.
constexpr int kAmountItem = 8;

// Places `text` at `column` (from 1) of `line`, one character for one.
void Place(std::string* line, int column, const std::string& text) {
  if (column < 1) return;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t at = static_cast<size_t>(column - 1) + i;
    if (at >= line->size()) break;
    (*line)[at] = text[i];
  }
}

}  // namespace

CheckValues SampleValues() {
  CheckValues v;
  for (const WhatToPrint& code : kWhatToPrint)
    v.values[static_cast<size_t>(code.code - 1)] = code.sample;
  v.typed_amount = kSampleTypedAmount;
  return v;
}

namespace {

bool Placed(const CheckFormatRecord::Item& item, int length) {
  return item.line >= 1 && item.line <= length && item.column >= 1 && item.column <= kCheckWidth;
}

// The last column `item`'s value may take with its fill: the one before the
// nearest item placed to its right on its line, else the line's last.
int RoomEnd(const CheckFormatRecord& format, const CheckFormatRecord::Item& item, int length) {
  int end = kCheckWidth;
  for (int k = 1; k <= kAmountItem; ++k) {
    CheckFormatRecord::Item other = format.item(k);
    // An item without a valid code prints nothing and so ends no room.
    const bool prints = k == kAmountItem || (other.code >= 1 && other.code <= kCodes);
    // The strict column comparison leaves out the item itself and others that start at its column,
    // so a placed item has room for at least one character.
    if (prints && Placed(other, length) && other.line == item.line && other.column > item.column) {
      end = std::min(end, other.column - 1);
    }
  }
  return end;
}

std::string Filled(const CheckFormatRecord& format, const CheckFormatRecord::Item& item, int length,
                   const std::string& text) {
  // An amount at column 70 with nothing to its right has 79 - 70 + 1 = 10 columns; 125.10 takes 6
  // of them and gets 4 asterisks. A text longer than its room comes back uncut.
  const int room = RoomEnd(format, item, length) - item.column + 1;
  const int blanks = room - static_cast<int>(text.size());
  return blanks > 0 ? text + std::string(static_cast<size_t>(blanks), kFillMark) : text;
}

}  // namespace

std::vector<std::string> LayOutCheck(const CheckFormatRecord& format, const CheckValues& values,
                                     bool fill) {
  int length = format.check_length();
  if (length < 1 || length > kMaxCheckLength) return {};
  std::vector<std::string> lines(static_cast<size_t>(length), std::string(kCheckWidth, ' '));
  auto put = [&](const CheckFormatRecord::Item& item, const std::string& text, bool filled) {
    if (item.line < 1 || item.line > length) return;
    Place(&lines[static_cast<size_t>(item.line - 1)], item.column,
          filled && Placed(item, length) ? Filled(format, item, length, text) : text);
  };
  put(format.item(kAmountItem), values.typed_amount, fill);
  for (int k = 1; k < kAmountItem; ++k) {
    CheckFormatRecord::Item item = format.item(k);
    if (item.code >= 1 && item.code <= kCodes) {
      put(item, values.values[static_cast<size_t>(item.code - 1)],
          fill && item.code == kAmountCode);
    }
  }
  return lines;
}

namespace {

// A field as a check shows it: no blanks at its ends, and no control byte
// that would move a printer's head off the form.
std::string Shown(std::string_view field) { return Trim(Printable(field)); }

}  // namespace

Status EntryCheckValues(const AccountRecords& records, EntrySpan span, CheckValues* values) {
  const CheckEntry& e = records.entry(span.first);
  // The check's amount is what it takes from the account: a split entry's
  // parts summed with their signs.
  const Amount amount = span.split() ? -EntrySignedAmount(records, span) : EntryAmount(e);
  std::string words;
  // The conversion fails at both ends of the range, so the reason starts as too large and is
  // replaced when the amount is negative. Split parts of 62.40 and 48.75 paid out give 111.15; a
  // further part of 1450.00 coming in makes that -1338.85, which is refused.
  if (!AmountInWords(amount, &words)) {
    std::string why =
        AmountText(amount) + " IS MORE THAN A CHECK WRITES IN WORDS ($" + kLargestAmount + ").";
    if (amount.IsNegative()) {
      why = span.split() ? "ITS PARTS COME TO MONEY IN, WHICH NO CHECK PAYS."
                         : AmountText(amount) + " IS BELOW 0, WHICH NO CHECK PAYS.";
    }
    const std::string number = Shown(e.check_number());
    return Status::InvalidArgument("CHECK " + (number.empty() ? "WITHOUT A NUMBER" : number) +
                                   " (RECORD " + std::to_string(span.first) + "): " + why);
  }
  // Built apart and moved over at the end, so a refused check leaves the caller's values as they
  // were. The list must follow the order of the codes. A date that is not valid is shown as it is
  // stored.
  CheckValues v;
  v.values = {Shown(e.check_number()),   IsDate(e.date()) ? ShowDate(e.date()) : Shown(e.date()),
              Shown(e.payee()),          PlainAmount(amount),
              Shown(e.ledger_account()), Shown(e.description()),
              Shown(e.account())};
  v.typed_amount = std::move(words);
  *values = std::move(v);
  return Status::Ok();
}

CheckValues TestCheckValues() {
  // The widths of the fields each code prints, in code order.
  constexpr size_t kWidths[kCodes] = {CheckEntry::kNumberWidth,
                                      8,  // MM/DD/YY
                                      CheckEntry::kPayeeWidth,
                                      sizeof(kLargestAmount) - 1,
                                      CheckEntry::kLedgerWidth,
                                      CheckEntry::kDescriptionWidth,
                                      CheckEntry::kAccountWidth};
  CheckValues v;
  for (size_t i = 0; i < kCodes; ++i) v.values[i] = std::string(kWidths[i], 'X');
  v.typed_amount = std::string(kCheckWidth, 'X');
  return v;
}

std::vector<std::string> AlignmentLines(int check_length) {
  if (check_length < 1 || check_length > kMaxCheckLength) return {};
  std::string rule(kCheckWidth, '.');
  for (int c = 5; c <= kCheckWidth; c += 5) {
    // Column 15 gets a plus sign, column 40 gets 4 and column 70 gets 7.
    rule[static_cast<size_t>(c - 1)] = c % 10 ? '+' : static_cast<char>('0' + (c / 10) % 10);
  }
  std::vector<std::string> lines;
  for (int n = 1; n <= check_length; ++n) {
    std::string line = rule;
    const std::string number = std::to_string(n);
    line.replace(0, 3, std::string(3 - number.size(), ' ') + number);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace checkbook
