/*
 * Rebuilds the links from ledger accounts to their check entries. Each entry posted to a known
 * code is linked to the one before it with that code, and each ledger record gets the number of
 * its last entry and the sum of the amounts. Both files are read whole and linked in memory before
 * anything is written, so a failure up to that point leaves them as they were. The check file is
 * then written first and the ledger file second, and the failure messages depend on that order.
 */
#include "book/ledger_chains.h"

#include <unordered_map>

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

namespace {

constexpr size_t kEntryLength = kCheckRecordLength;
constexpr size_t kLedgerLength = kLedgerRecordLength;

// The division drops an incomplete record at the end, so the loops below handle whole records
// only.
size_t Records(const std::string& bytes, size_t length) { return bytes.size() / length; }

// The entries of one ledger code in record order, and the sum of their
// Amounts taken in that order; `fits` false once a sum left MBF's range.
struct Chain {
  std::vector<size_t> entries;  // indices into the entries, record = index + 2
  Amount total;
  bool fits = true;
};

// One scan of the check file stands for the scan per ledger record: each
// code's chain is collected once, and ledger records sharing a code share it.
std::unordered_map<std::string, Chain> ChainsByCode(const std::string& ledger,
                                                    const std::string& entries) {
  std::unordered_map<std::string, Chain> by_code;
  for (size_t i = 0; i < Records(ledger, kLedgerLength); ++i) {
    // All ledger codes go in before any entry is looked at. LinkChains can therefore look up every
    // record's code with at(), even one that has no entries.
    by_code.try_emplace(
        ledger.substr(i * kLedgerLength + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth));
  }
  for (size_t i = 0; i < Records(entries, kEntryLength); ++i) {
    CheckEntry entry{entries.substr(i * kEntryLength, kEntryLength)};
    auto it = by_code.find(entry.ledger_account());
    // An entry whose code matches no ledger record joins no chain: it keeps the link it had and is
    // not marked posted.
    if (it == by_code.end()) continue;
    it->second.entries.push_back(i);
    // A failed sum is only noted here; LinkChains turns it into an error that names the account.
    if (!it->second.total.Add(entry.amount()).ok()) it->second.fits = false;
  }
  return by_code;
}

}  // namespace

// The new ledger is built in a copy, and the entries are changed only after every total has been
// accepted. When a total does not fit, the call returns with all three arguments untouched.
Status LinkChains(std::string* ledger, std::string* entries, std::vector<bool>* posted) {
  const auto by_code = ChainsByCode(*ledger, *entries);
  std::string new_ledger = *ledger;
  for (size_t i = 0; i < Records(*ledger, kLedgerLength); ++i) {
    LedgerRecord record{ledger->substr(i * kLedgerLength, kLedgerLength)};
    const Chain& chain = by_code.at(record.code());
    // Check records count from 1 and the entries start at record 2, so index i is record i + 2. A
    // chain of the indices 0, 2 and 5 gives the ledger pointer 7 and the links 0, 2 and 4. A
    // pointer or link of 0 means there is nothing further.
    record.set_ledger_pointer(chain.entries.empty() ? 0
                                                    : static_cast<int>(chain.entries.back()) + 2);
    if (!chain.fits) {
      return Status::InvalidArgument("The total of ledger account " + record.code() +
                                     " is too large for the ledger file.");
    }
    record.set_total(chain.total);
    new_ledger.replace(i * kLedgerLength, kLedgerLength, record.bytes());
  }
  posted->assign(Records(*entries, kEntryLength), false);
  // The map has no fixed order, which does no harm: an entry belongs to one chain only, so no two
  // turns touch the same record.
  for (const auto& [code, chain] : by_code) {
    int head = 0;
    for (size_t e : chain.entries) {
      CheckEntry entry{entries->substr(e * kEntryLength, kEntryLength)};
      entry.set_chain_link(head);
      entries->replace(e * kEntryLength, kEntryLength, entry.bytes());
      (*posted)[e] = true;
      head = static_cast<int>(e) + 2;
    }
  }
  *ledger = std::move(new_ledger);
  return Status::Ok();
}

namespace {

// Writes each run of posted entries in one go; the others are not touched.
Status WritePosted(Files& files, const FileSpec& check_file, const std::string& entries,
                   const std::vector<bool>& posted) {
  std::unique_ptr<RecordFile> file;
  Status s;
  for (size_t i = 0; s.ok() && i < posted.size();) {
    if (!posted[i]) {
      ++i;
      continue;
    }
    // With posted = 0 1 1 0 1, the first write covers records 3 and 4 and the second covers record
    // 6.
    size_t end = i;
    while (end < posted.size() && posted[end]) ++end;
    // The file is opened at the first posted entry, so when nothing is posted it is not opened at
    // all.
    if (!file) {
      s = files.Open(check_file.name, check_file.record_length, Files::OpenMode::kExisting, &file);
    }
    if (s.ok()) {
      s = file->WriteRange(
          static_cast<int>(i) + 2,
          std::string_view(entries).substr(i * kEntryLength, (end - i) * kEntryLength));
    }
    i = end;
  }
  // There is no file either because nothing was posted or because the open failed; `s` tells the
  // two apart.
  if (!file) return s;
  if (s.ok()) s = file->Flush();
  // The file is closed after a failed write or flush as well, with that failure passed along.
  return CloseAfter(*file, s);
}

struct Loaded {
  std::string ledger, entries;
};

Status ReadBoth(Session& session, Loaded* f) {
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(session.files(), session.book().ledger_file(), 1,
                                        session.catalogue().unit(kUnit2).eof_pointer,
                                        IfMissing::kEmpty, &f->ledger));
  return ReadCheckFile(session, 2, session.catalogue().unit(kUnit1).eof_pointer, &f->entries);
}

void ShowNames(Session& session, const std::string& ledger) {
  session.out().EndLine().Tab(30);
  ProgressLine progress(session.out(), session.backspace(), 20, session.clock());
  // A quiet session still gets the new line and the tab, but no names.
  for (size_t i = 0; !session.quiet() && i < Records(ledger, kLedgerLength); ++i) {
    progress.Show(
        ledger.substr(i * kLedgerLength + LedgerRecord::kNameOffset, LedgerRecord::kNameWidth));
  }
}

Status Fail(Session& session, const Status& s, const std::vector<std::string>& what) {
  // Neither unit was changed, so neither release writes; the failure to say is `s`.
  (void)session.Release(kUnit1);
  (void)session.Release(kUnit2);
  session.ReportFailure(s, what);
  return s;
}

Status LedgerPointers(Session& session) {
  session.Clear();
  const AccountBook& book = session.book();
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kUnit2, book.ledger_catalogue_name()));
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kUnit1, book.check_catalogue_name()));
  Loaded f;
  Status s = ReadBoth(session, &f);
  if (!s.ok()) return Fail(session, s, {"Nothing was changed."});
  ShowNames(session, f.ledger);
  std::vector<bool> posted;
  s = LinkChains(&f.ledger, &f.entries, &posted);
  if (!s.ok()) return Fail(session, s, {"Nothing was changed."});
  const std::string check = book.check_file().name, ledger = book.ledger_file().name;
  // While this write can fail the ledger file is still untouched. Choosing 2 again repairs a
  // partial write because LinkChains works from codes and amounts and never reads the old links.
  s = WritePosted(session.files(), book.check_file(), f.entries, posted);
  const std::string again = "Choose 2 again once the fault is mended.";
  if (!s.ok()) {
    return Fail(session, s,
                {"The chain links in " + check + " may be partly rewritten.",
                 ledger + " was not changed.", again});
  }
  // An empty ledger leaves nothing to write, so the ledger file is not touched.
  if (!f.ledger.empty()) s = WriteRecords(session.files(), book.ledger_file(), 1, f.ledger);
  if (!s.ok()) {
    return Fail(
        session, s,
        {"The chain links in " + check + " are rewritten.",
         "The ledger pointers and totals in " + ledger + " may be partly rewritten.", again});
  }
  // Both releases must succeed before the completion line is printed.
  CHECKBOOK_RETURN_IF_ERROR(session.Release(kUnit1));
  CHECKBOOK_RETURN_IF_ERROR(session.Release(kUnit2));
  session.out().EndLine().EndLine().Line("LEDGER POINTER INIT COMPLETE");
  return Status::Ok();
}

}  // namespace

Outcome SetLedgerPointers(Session& session) { return session.Ends(LedgerPointers(session)); }

}  // namespace checkbook::rebuild
