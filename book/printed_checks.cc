/*
 * Keeps a side file of the checks that were printed and answers on which date an entry was
 * printed. RecordPrinted writes one fixed-length record per check inside a change; Read loads the
 * file into two maps, by full key and by the key without its amount; PrintedOn looks an entry up
 * in them. Writing and looking up must build the key alike, which is PrintedKey's work.
 */
#include "book/printed_checks.h"

#include "book/entry_rules.h"
#include "foundation/check_file.h"
#include "foundation/int16.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

constexpr char kPrintedType = 'P';
// The layout follows from these: the type at 0, the key at 1 to 41, the date at 1 + 41 = 42 for 6
// bytes, the record number at 42 + 6 = 48.
constexpr size_t kKeyOffset = 1, kKeyWidth = 41;
constexpr size_t kIdentityWidth = CheckEntry::kAmountOffset;  // kind, number, date, payee
constexpr size_t kDateOffset = kKeyOffset + kKeyWidth, kDateWidth = 6;
constexpr size_t kRecordOffset = kDateOffset + kDateWidth;

}  // namespace

// An unsplit entry's own first bytes are its key. For a split one the amount is replaced by the
// total of the whole span, with the sign turned: a signed total of -50.00 is keyed as 50.00.
std::string PrintedKey(const AccountRecords& records, EntrySpan span) {
  const std::string& first = records.entry(span.first).bytes();
  if (!span.split()) return first.substr(0, kKeyWidth);
  const MbfBytes total = (-EntrySignedAmount(records, span)).ToMbf();
  return first.substr(0, kIdentityWidth) + std::string(total.begin(), total.end());
}

std::string EncodePrintedCheck(const PrintedCheck& check) {
  std::string record(kPrintedCheckRecordLength, ' ');
  record[0] = kPrintedType;
  // The key must be exactly kKeyWidth bytes; any other length would shift the date and the record
  // number behind it.
  record.replace(kKeyOffset, kKeyWidth, check.key);
  record.replace(kDateOffset, kDateWidth, Field(check.date, kDateWidth));
  EncodeInt16(static_cast<int16_t>(check.record), &record, kRecordOffset);
  return record;
}

Status PrintedChecks::Read(Files& files, const AccountBook& book) {
  by_key_.clear();
  by_identity_.clear();
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, book.side_file(SideFile::kPrintedChecks), 1,
                                        kRecordLimit, IfMissing::kEmpty, &bytes));
  const auto length = static_cast<size_t>(kPrintedCheckRecordLength);
  // Steps by whole records, so a short piece at the end is left out. Where two records share a
  // key, the later in the file wins in both maps.
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    if (bytes[at] != kPrintedType) continue;
    const std::string key = bytes.substr(at + kKeyOffset, kKeyWidth);
    const std::string date = bytes.substr(at + kDateOffset, kDateWidth);
    by_key_[key] = date;
    by_identity_[key.substr(0, kIdentityWidth)] = date;
  }
  return Status::Ok();
}

std::string PrintedChecks::PrintedOn(const AccountRecords& records, EntrySpan span) const {
  const std::string key = PrintedKey(records, span);
  auto it = by_key_.find(key);
  if (it != by_key_.end()) return it->second;
  const CheckEntry& first = records.entry(span.first);
  // A void entry may be found without its amount, by kind, number, date and payee alone. Any other
  // entry must match in full, so one whose amount has changed since printing does not count as
  // printed.
  if (!IsVoid(first)) return "";
  auto same = by_identity_.find(key.substr(0, kIdentityWidth));
  return same == by_identity_.end() ? "" : same->second;
}

Status RecordPrinted(BookFiles& files, const AccountBook& book,
                     const std::vector<PrintedCheck>& checks) {
  // Returns before a change is begun, so printing nothing leaves no empty change.
  if (checks.empty()) return Status::Ok();
  const FileSpec file = book.side_file(SideFile::kPrintedChecks);
  Change change(files, "CHECKS PRINTED");
  // Begun before the records are counted, so that the count and the write that relies on it fall
  // in the same change. An error return below skips Commit.
  CHECKBOOK_RETURN_IF_ERROR(change.begun());
  int64_t held = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, file, IfMissing::kEmpty, &held));
  std::string bytes;
  for (const PrintedCheck& c : checks) bytes += EncodePrintedCheck(c);
  int at = static_cast<int>(held) + 1;
  // Records count from 1, so a batch of 2 with kRecordLimit - 1 held would end one past the limit.
  // The whole batch then goes to record 1 onwards, over what is there, and is not split between
  // the file's end and its start.
  if (at + static_cast<int>(checks.size()) - 1 > kRecordLimit) at = 1;
  CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, file, at, bytes));
  return change.Commit();
}

}  // namespace checkbook
