/*
 * Stores the links between the two sides of transfers as fixed-length records, and computes the
 * keys that name entries in them. Reading decodes record by record and skips what is no link.
 * Writing first hashes the register it is given and keeps just the links whose own entry is there,
 * so callers must pass records that are up to date.
 */
#include "book/transfer_links.h"

#include <cstdio>
#include <set>

#include "foundation/record_io.h"
#include "foundation/text.h"
#include "foundation/write_aside.h"

namespace checkbook {

namespace {

constexpr char kLinkType = 'T';
constexpr size_t kKeyOffset = 1, kKeyWidth = 16;
constexpr size_t kAccountOffset = 17, kAccountWidth = 7;  // after key 16
constexpr size_t kOtherKeyOffset = 24;                    // after account 7, then blanks 8

bool IsKey(std::string_view key) {
  return key.size() == kKeyWidth && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string EntryKey(const std::vector<CheckEntry>& records) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const CheckEntry& e : records) {
    std::string bytes = e.bytes();
    // Each field is overwritten at its full two bytes, so the record keeps its length and the
    // other bytes their places.
    bytes.replace(CheckEntry::kChainOffset, 2, 2, ' ');
    bytes.replace(CheckEntry::kMarkOffset, 2, 2, ' ');
    // The bytes are taken as unsigned: a sign-extended byte above 127 would give another hash. The
    // multiplication wraps at 64 bits, as the hash requires.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  }
  char text[32];
  // Zero-padded, because IsKey refuses a key shorter than 16 digits.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

EntrySpan FindEntryByKey(const AccountRecords& records, std::string_view key) {
  for (const EntrySpan& span : Entries(records)) {
    // Hashes the whole register up to the match; of identical entries the first is returned.
    if (EntryKey(EntryRecords(records, span)) == key) return span;
  }
  return {};
}

std::string EncodeTransferLink(const TransferLink& link) {
  std::string record(kTransferLinkRecordLength, ' ');
  record[0] = kLinkType;
  PutField(&record, kKeyOffset, kKeyWidth, link.key);
  PutField(&record, kAccountOffset, kAccountWidth, link.other_account);
  PutField(&record, kOtherKeyOffset, kKeyWidth, link.other_key);
  return record;
}

bool DecodeTransferLink(std::string_view record, TransferLink* link) {
  // The length is tested first, so an empty record is never indexed.
  if (record.size() != static_cast<size_t>(kTransferLinkRecordLength) || record[0] != kLinkType) {
    return false;
  }
  link->key = std::string(record.substr(kKeyOffset, kKeyWidth));
  const std::string_view account = record.substr(kAccountOffset, kAccountWidth);
  // For "CASH   " the last non-blank is at 3, so 4 characters are kept. For a blank field npos + 1
  // wraps to 0 and the name is empty.
  link->other_account = std::string(account.substr(0, account.find_last_not_of(' ') + 1));
  link->other_key = std::string(record.substr(kOtherKeyOffset, kKeyWidth));
  return IsKey(link->key) && IsKey(link->other_key) &&
         !NoCurrentAccount(record.substr(kAccountOffset, kAccountWidth));
}

Status ReadTransferLinks(Files& files, const AccountBook& book, std::vector<TransferLink>* links) {
  links->clear();
  const FileSpec file = book.side_file(SideFile::kTransferLinks);
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, 1, kRecordLimit, IfMissing::kEmpty, &bytes));
  // A tail shorter than one record is not decoded.
  for (size_t at = 0; at + kTransferLinkRecordLength <= bytes.size();
       at += kTransferLinkRecordLength) {
    TransferLink link;
    if (DecodeTransferLink(std::string_view(bytes).substr(at, kTransferLinkRecordLength), &link)) {
      links->push_back(std::move(link));
    }
  }
  return Status::Ok();
}

Status WriteTransferLinks(Files& files, const AccountBook& book, const AccountRecords& records,
                          const std::vector<TransferLink>& links) {
  std::multiset<std::string> keys;
  for (const EntrySpan& span : Entries(records)) keys.insert(EntryKey(EntryRecords(records, span)));
  std::string bytes;
  for (const TransferLink& link : links) {
    // A side changed or deleted since, or moved out by a year-end split.
    auto it = keys.find(link.key);
    if (it == keys.end()) continue;
    // Uses up one occurrence, not every equal key, so two identical entries can keep two links
    // while a third is dropped.
    keys.erase(it);
    bytes += EncodeTransferLink(link);
  }
  const FileSpec file = book.side_file(SideFile::kTransferLinks);
  if (bytes.empty()) return DeleteIfPresent(files, file.name);
  return WriteAside(files, {file, book.side_file(SideFile::kTransferWork), book.check_file().name},
                    bytes);
}

}  // namespace checkbook
