#include "book/check_layout.h"

namespace checkbook {

const WhatToPrint kWhatToPrint[kCodes] = {
    {1, "Check number", 2, "307"},    {2, "Date", 3, "07/04/83"},
    {3, "Payee", 4, "UNCLE SAM"},     {4, "Amount", 5, "125.10"},
    {5, "Ledger Account", 6, "MISC"}, {6, "Description", 7, "ESTIMATED TAX"},
    {7, "Account", 10, "TAXES"},
};

const char kSampleTypedAmount[] = "ONE HUNDRED TWENTY-FIVE AND 10/100";

namespace {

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

std::vector<std::string> LayOutCheck(const CheckFormatRecord& format, const CheckValues& values) {
  int length = format.check_length();
  if (length < 1 || length > kMaxCheckLength) return {};
  std::vector<std::string> lines(static_cast<size_t>(length), std::string(kCheckWidth, ' '));
  auto put = [&](const CheckFormatRecord::Item& item, const std::string& text) {
    if (item.line < 1 || item.line > length) return;
    Place(&lines[static_cast<size_t>(item.line - 1)], item.column, text);
  };
  put(format.item(kAmountItem), values.typed_amount);
  for (int k = 1; k < kAmountItem; ++k) {
    CheckFormatRecord::Item item = format.item(k);
    if (item.code >= 1 && item.code <= kCodes) {
      put(item, values.values[static_cast<size_t>(item.code - 1)]);
    }
  }
  return lines;
}

}  // namespace checkbook
