#include "book/rebuild/ledger_chains.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

namespace {

constexpr size_t kEntryLength = kCheckRecordLength;
constexpr size_t kLedgerLength = kLedgerRecordLength;

size_t Records(const std::string& bytes, size_t length) { return bytes.size() / length; }

// A ledger code as a number, all four bytes, for looking it up.
uint32_t CodeKey(std::string_view code) {
  uint32_t key = 0;
  for (char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// One scan of the check file stands for the scan per ledger record: each
// code's chain is found once, and ledger records sharing a code share it.
struct Chains {
  std::vector<int> of_ledger;  // per ledger record, its chain
  std::vector<int> of_entry;   // per entry, its chain; -1 for a code no ledger record has
  std::vector<int> head;       // per chain, its newest entry's record (0: none)
  std::vector<Amount> total;   // per chain, the sum of its Amounts in record order
  std::vector<bool> fits;      // per chain, false once the sum left MBF's range
};

Chains FindChains(const std::string& ledger, const std::string& entries) {
  Chains c;
  std::unordered_map<uint32_t, int> chain_of_code;
  for (size_t i = 0; i < Records(ledger, kLedgerLength); ++i) {
    const uint32_t key = CodeKey(std::string_view(ledger).substr(
        i * kLedgerLength + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth));
    auto [it, added] = chain_of_code.try_emplace(key, static_cast<int>(c.head.size()));
    if (added) {
      c.head.push_back(0);
      c.total.emplace_back();
      c.fits.push_back(true);
    }
    c.of_ledger.push_back(it->second);
  }
  const size_t count = Records(entries, kEntryLength);
  c.of_entry.assign(count, -1);
  for (size_t i = 0; i < count; ++i) {
    const CheckEntryView entry(RecordAt(entries, kCheckRecordLength, static_cast<int>(i) + 1));
    auto it = chain_of_code.find(CodeKey(entry.ledger_account()));
    if (it == chain_of_code.end()) continue;
    const int chain = it->second;
    c.of_entry[i] = chain;
    c.head[static_cast<size_t>(chain)] = static_cast<int>(i) + 2;
    if (!c.total[static_cast<size_t>(chain)].Add(entry.amount()).ok()) {
      c.fits[static_cast<size_t>(chain)] = false;
    }
  }
  return c;
}

}  // namespace

Status LinkChains(std::string* ledger, std::string* entries, std::vector<bool>* posted) {
  const Chains chains = FindChains(*ledger, *entries);
  std::string new_ledger = *ledger;
  for (size_t i = 0; i < Records(*ledger, kLedgerLength); ++i) {
    LedgerRecord record{ledger->substr(i * kLedgerLength, kLedgerLength)};
    const auto chain = static_cast<size_t>(chains.of_ledger[i]);
    record.set_ledger_pointer(chains.head[chain]);
    if (!chains.fits[chain]) {
      return Status::InvalidArgument("The total of ledger account " + record.code() +
                                     " is too large for the ledger file.");
    }
    record.set_total(chains.total[chain]);
    new_ledger.replace(i * kLedgerLength, kLedgerLength, record.bytes());
  }
  // Each entry links to the one before it on its chain.
  std::vector<int> head(chains.head.size(), 0);
  posted->assign(chains.of_entry.size(), false);
  for (size_t i = 0; i < chains.of_entry.size(); ++i) {
    if (chains.of_entry[i] < 0) continue;
    int& last = head[static_cast<size_t>(chains.of_entry[i])];
    const size_t at = i * kEntryLength;
    if (CheckEntryView(std::string_view(*entries).substr(at, kEntryLength)).chain_link() != last) {
      CheckEntry::SetChainLink(entries, at, last);
      (*posted)[i] = true;
    }
    last = static_cast<int>(i) + 2;
  }
  *ledger = std::move(new_ledger);
  return Status::Ok();
}

namespace {

// Writes the entries from the first posted to the last in one go (those
// between hold what was read); nothing when none is posted.
Status WritePosted(Files& files, const FileSpec& check_file, const std::string& entries,
                   const std::vector<bool>& posted) {
  const auto first = std::find(posted.begin(), posted.end(), true);
  if (first == posted.end()) return Status::Ok();
  const auto from = static_cast<size_t>(first - posted.begin());
  const auto to =
      static_cast<size_t>(posted.rend() - std::find(posted.rbegin(), posted.rend(), true));
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(check_file.name, check_file.record_length, Files::OpenMode::kExisting, &file));
  Status s = file->WriteRange(
      static_cast<int>(from) + 2,
      std::string_view(entries).substr(from * kEntryLength, (to - from) * kEntryLength));
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

struct Loaded {
  std::string ledger, entries;
};

Status ReadBoth(Session& session, Loaded* f) {
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(session.files(), session.book().ledger_file(), 1,
                                        session.catalogue().unit(kLedgerUnit).eof_pointer,
                                        IfMissing::kEmpty, &f->ledger));
  return ReadCheckFile(session, 2, session.catalogue().unit(kCheckUnit).eof_pointer, &f->entries);
}

void ShowNames(Session& session, const std::string& ledger) {
  session.out().EndLine().Tab(30);
  ProgressLine progress(session.out(), session.backspace(), 20, session.clock());
  for (size_t i = 0; !session.quiet() && i < Records(ledger, kLedgerLength); ++i) {
    progress.Show(
        ledger.substr(i * kLedgerLength + LedgerRecord::kNameOffset, LedgerRecord::kNameWidth));
  }
}

Status Fail(Session& session, const Status& s, const std::vector<std::string>& what) {
  // Neither unit was changed, so neither release writes; the failure to say is `s`.
  (void)session.Release(kCheckUnit);
  (void)session.Release(kLedgerUnit);
  session.ReportFailure(s, what);
  return s;
}

Status LedgerPointers(Session& session) {
  session.Clear();
  const AccountBook& book = session.book();
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kLedgerUnit, book.ledger_catalogue_name()));
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kCheckUnit, book.check_catalogue_name()));
  Loaded f;
  Status s = ReadBoth(session, &f);
  if (!s.ok()) return Fail(session, s, {"Nothing was changed."});
  ShowNames(session, f.ledger);
  std::vector<bool> posted;
  s = LinkChains(&f.ledger, &f.entries, &posted);
  if (!s.ok()) return Fail(session, s, {"Nothing was changed."});
  const std::string check = book.check_file().name, ledger = book.ledger_file().name;
  s = WritePosted(session.files(), book.check_file(), f.entries, posted);
  const std::string again = "Choose 2 again once the fault is mended.";
  if (!s.ok()) {
    return Fail(session, s,
                {"The chain links in " + check + " may be partly rewritten.",
                 ledger + " was not changed.", again});
  }
  // What the file now holds.
  session.HandOn(2, session.catalogue().unit(kCheckUnit).eof_pointer, std::move(f.entries));
  if (!f.ledger.empty()) s = WriteRecords(session.files(), book.ledger_file(), 1, f.ledger);
  if (!s.ok()) {
    return Fail(
        session, s,
        {"The chain links in " + check + " are rewritten.",
         "The ledger pointers and totals in " + ledger + " may be partly rewritten.", again});
  }
  CHECKBOOK_RETURN_IF_ERROR(session.Release(kCheckUnit));
  CHECKBOOK_RETURN_IF_ERROR(session.Release(kLedgerUnit));
  session.out().EndLine().EndLine().Line("LEDGER POINTER INIT COMPLETE");
  return Status::Ok();
}

}  // namespace

Outcome SetLedgerPointers(Session& session) { return session.Ends(LedgerPointers(session)); }

}  // namespace checkbook::rebuild
