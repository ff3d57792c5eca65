// The link file beside an account's check file ("B:CHOME.TRF"): one record
// for each side of a transfer that the account's register holds, naming the
// other account and the other side. A side is named by the key of its
// entry's bytes, not by its record number, which a deletion before it or a
// year-end split moves; a side changed since has another key and is no
// longer linked. The layout is in doc/formats.md.
#ifndef CHECKBOOK_BOOK_TRANSFER_LINKS_H_
#define CHECKBOOK_BOOK_TRANSFER_LINKS_H_

#include <string>
#include <string_view>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/split_entry.h"
#include "foundation/check_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// An entry's key: the 64-bit FNV-1a hash, as 16 lower-case hexadecimal
// digits, of its records' bytes with their chain links and reconcile marks
// as blanks (a rebuild and a reconcile change those, not the entry).
std::string EntryKey(const std::vector<CheckEntry>& records);

// The entry of the register whose key is `key`, the first in record order;
// first 0 when none is.
EntrySpan FindEntryByKey(const AccountRecords& records, std::string_view key);

struct TransferLink {
  std::string key;            // this side's entry
  std::string other_account;  // the other side's account, as the account list names it
  std::string other_key;      // the other side's entry

  bool operator==(const TransferLink&) const = default;
};

// One link as its record; false for a record that is none.
std::string EncodeTransferLink(const TransferLink& link);
bool DecodeTransferLink(std::string_view record, TransferLink* link);

// The account's links in file order; none without a link file. A record that
// is no link is passed over.
Status ReadTransferLinks(Files& files, const AccountBook& book, std::vector<TransferLink>* links);

// The account's links, those whose side `records` (the register as it is
// now) no longer holds left out, written whole aside and renamed into place;
// with none left the file goes.
Status WriteTransferLinks(Files& files, const AccountBook& book, const AccountRecords& records,
                          const std::vector<TransferLink>& links);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_TRANSFER_LINKS_H_
