/*
 * Writes a transfer as two matching entries, one in each account's register, and later keeps their
 * links in step when either is changed. MakeTransfer works inside a single Change: it opens both
 * accounts, builds the entries, gets a ledger code for each, adds them, then links them by the
 * hash of their bytes. That order matters, since a link is written only for an entry the reloaded
 * register already holds. FindOtherSide looks up the pair before a change, and the OtherSide it
 * fills goes to FollowLinks once the new records are written.
 */
#include "book/transfer.h"

#include <algorithm>

#include "book/entry_rules.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

std::string History(const AccountBook& book) { return book.side_file(SideFile::kUndoHistory).name; }

// The account's transfer ledger account, made when it has none; `*code`
// gets its code, `*made` the code when it was made.
Status TransferLedger(OtherAccount& account, std::string* code, std::string* made) {
  // Cleared first, so an account that has its ledger account already reports no new code.
  made->clear();
  const int found = FindTransferLedger(account.records());
  if (found) {
    *code = account.records().ledger[static_cast<size_t>(found - 1)].code();
    return Status::Ok();
  }
  const std::string fresh = NewTransferCode(account.records());
  if (fresh.empty()) {
    return Status::InvalidArgument(
        "THE ACCOUNT " + Printable(account.name(), '?') +
        " HAS NO FREE CODE FROM 9900 TO 9999 FOR ITS TRANSFERS: ADD A LEDGER ACCOUNT TRANSFERS OF "
        "CLASS IN.");
  }
  LedgerRecord ledger;
  ledger.set_code(fresh);
  ledger.set_name(kTransferName);
  ledger.set_class_code(kTransferClass);
  int record = 0;
  CHECKBOOK_RETURN_IF_ERROR(account.store().AddLedger(ledger, &record));
  CHECKBOOK_RETURN_IF_ERROR(account.Reload());
  *code = *made = ledger.code();
  return Status::Ok();
}

// The side's entry added after the register's last, with a balance forward
// of 0 first in a register without entries, as `checkbook add` does.
Status AddSide(OtherAccount& account, const CheckEntry& entry, int* record) {
  std::vector<CheckEntry> added;
  if (!account.records().has_balance_forward()) added.push_back(ZeroBalanceForward(entry.date()));
  added.push_back(entry);
  int first = 0;
  // In a register without entries two records are added; if the first becomes record 1, the side
  // itself is 1 + 2 - 1 = record 2.
  CHECKBOOK_RETURN_IF_ERROR(account.store().AddEntries(added, &first));
  *record = first + static_cast<int>(added.size()) - 1;
  // Relinking drops a link whose entry is missing from the records it is given, so the register
  // has to be read again here.
  return account.Reload();
}

// The links of `account` with `dropped` out (one of them, when it is there)
// and `added` in.
Status Relink(Files& files, const AccountBook& book, const AccountRecords& records,
              const TransferLink* dropped, const TransferLink* added) {
  std::vector<TransferLink> links;
  CHECKBOOK_RETURN_IF_ERROR(ReadTransferLinks(files, book, &links));
  if (dropped) {
    auto it = std::find(links.begin(), links.end(), *dropped);
    // Erases a single match: entries with identical bytes have identical keys, and an equal link
    // may belong to another such entry.
    if (it != links.end()) links.erase(it);
  }
  if (added) links.push_back(*added);
  return WriteTransferLinks(files, book, records, links);
}

}  // namespace

// The class must match exactly, while the name is trimmed and compared in capitals, so "Transfers
// " is found. The result is the index plus one, which leaves 0 free to mean none.
int FindTransferLedger(const AccountRecords& records) {
  for (size_t i = 0; i < records.ledger.size(); ++i) {
    const LedgerRecord& l = records.ledger[i];
    const std::string klass = l.class_code(), name = UpperCase(Trim(l.name()));
    if ((klass == "IN" || klass == "LN") && (name == "TRANSFER" || name == "TRANSFERS")) {
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

std::string NewTransferCode(const AccountRecords& records) {
  for (int code = std::stoi(kTransferCode); code <= 9999; ++code) {
    const std::string text = std::to_string(code);
    // A result of 0 means no ledger account uses the code: with 9900 and 9901 taken, 9902 is
    // returned.
    if (FindLedger(records, text) == 0) return text;
  }
  return "";
}

std::string TransferPayee(bool to, const std::string& other_account) {
  return (to ? "TO " : "FROM ") + other_account;
}

Status MakeTransfer(BookFiles& files, const TransferRequest& request, TransferSide* from,
                    TransferSide* to) {
  *from = TransferSide();
  *to = TransferSide();
  if (Trim(request.from).empty() || Trim(request.to).empty()) {
    return Status::InvalidArgument(
        "A TRANSFER NAMES THE ACCOUNT IT COMES FROM AND THE ONE IT GOES TO.");
  }
  StartupSettings paying_settings, taking_settings;
  // Both names are resolved before the change begins, so a wrong name returns with no change
  // started.
  CHECKBOOK_RETURN_IF_ERROR(NamedAccount(files, request.from, &paying_settings));
  CHECKBOOK_RETURN_IF_ERROR(NamedAccount(files, request.to, &taking_settings));
  const std::string payer = ListedName(paying_settings), payee = ListedName(taking_settings);
  // Two names of one account's files are one account.
  if (paying_settings.account == taking_settings.account) {
    return Status::InvalidArgument("A TRANSFER FROM " + Printable(payer, '?') +
                                   " TO ITSELF IS NONE: NAME TWO ACCOUNTS OF THE BOOK.");
  }
  const Amount amount = Amount::FromMbf(request.amount);
  const std::string what = "TRANSFER OF " + AmountText(amount) + " FROM " + payer + " TO " + payee;
  Change change(files, what, History(AccountBook::From(paying_settings)));
  if (!change.begun().ok())
    return Status::IOError("NOTHING WAS SAVED: " + change.begun().message());
  // The Change was given the paying account's history; the taking account's is added so that the
  // step is recorded in both.
  files.AddHistory(History(AccountBook::From(taking_settings)));

  // Both read again under the book's lock: what is decided is what is written over.
  std::unique_ptr<OtherAccount> paying, taking;
  CHECKBOOK_RETURN_IF_ERROR(OtherAccount::Open(files, payer, &paying));
  CHECKBOOK_RETURN_IF_ERROR(OtherAccount::Open(files, payee, &taking));
  CheckEntry out;
  // A blank number makes a withdrawal, any other a check. Only the check goes through the search
  // for a number already taken.
  out.set_kind(Trim(request.number).empty() ? "W " : "C ");
  out.set_check_number(request.number);
  out.set_date(request.date);
  out.set_payee(TransferPayee(true, payee));
  SetAmountBytes(&out, request.amount);
  out.set_description(request.description.empty() ? kTransferMemo : request.description);
  out.set_reconcile_mark("  ");
  if (out.kind_letter() == kCheckKind) {
    std::vector<int> taken = EntriesWithCheckNumber(paying->records(), out.check_number(), 0);
    // Parts of split entries are left out of the clash list, so the record named in the message is
    // never one of them.
    std::erase_if(taken, [&](int r) { return IsSplitPart(paying->records().entry(r)); });
    if (!taken.empty()) {
      return Status::InvalidArgument("CHECK " + Trim(out.check_number()) + " IS ALREADY RECORD " +
                                     std::to_string(taken.front()) + " OF " + payer + ".");
    }
  }
  // Copied before the ledger code is set: date, amount, description and mark are shared, while
  // kind, number and payee are replaced. Each side then gets the code of its own account, and the
  // two codes may differ.
  CheckEntry in = out;
  in.set_kind("D ");
  in.set_check_number("");
  in.set_payee(TransferPayee(false, payer));

  std::string code;
  CHECKBOOK_RETURN_IF_ERROR(TransferLedger(*paying, &code, &from->made_code));
  out.set_ledger_account(code);
  CHECKBOOK_RETURN_IF_ERROR(TransferLedger(*taking, &code, &to->made_code));
  in.set_ledger_account(code);
  CHECKBOOK_RETURN_IF_ERROR(AddSide(*paying, out, &from->record));
  CHECKBOOK_RETURN_IF_ERROR(AddSide(*taking, in, &to->record));

  // The keys are hashed from the entries in memory, so every field must be final by now, ledger
  // account included. A chain link set when the entry is stored does no harm, because EntryKey
  // blanks it. The second link is the first seen from the other account, with the keys swapped.
  const TransferLink mine{EntryKey({out}), payee, EntryKey({in})};
  const TransferLink theirs{mine.other_key, payer, mine.key};
  CHECKBOOK_RETURN_IF_ERROR(Relink(files, paying->book(), paying->records(), nullptr, &mine));
  CHECKBOOK_RETURN_IF_ERROR(Relink(files, taking->book(), taking->records(), nullptr, &theirs));
  // Entries, new ledger accounts and links all come before the commit, so a failure in any of them
  // returns with the change uncommitted.
  Status s = change.Commit();
  if (!s.ok()) return Status::IOError("NOTHING WAS SAVED: " + s.message());
  *from = {payer, from->record, out, from->made_code};
  *to = {payee, to->record, in, to->made_code};
  return Status::Ok();
}

Status FindOtherSide(BookFiles& files, const StartupSettings& settings,
                     const AccountRecords& records, EntrySpan span,
                     std::unique_ptr<OtherSide>* side) {
  // Null from the start, so each early return below already means that no other side was found.
  side->reset();
  const AccountBook book = AccountBook::From(settings);
  std::vector<TransferLink> links;
  CHECKBOOK_RETURN_IF_ERROR(ReadTransferLinks(files, book, &links));
  if (links.empty()) return Status::Ok();
  const std::string key = EntryKey(EntryRecords(records, span));
  for (const TransferLink& link : links) {
    // The name in the link is put in the seven-character field form before it is compared, and a
    // link that points back to this same account is skipped.
    if (link.key != key || AccountName(Field(link.other_account, 7)) == book.account()) continue;
    auto found = std::make_unique<OtherSide>();
    // An account gone from the book, or one that cannot be read, holds no
    // side: the entry is changed as any other.
    if (!OtherAccount::Open(files, link.other_account, &found->account).ok()) continue;
    found->span = FindEntryByKey(found->account->records(), link.other_key);
    // Goes on to the next link instead of giving up: identical entries share a key, so a later
    // link may still lead to a side that exists.
    if (found->span.first == 0) continue;
    found->here = ListedName(settings);
    found->link = link;
    found->records = EntryRecords(found->account->records(), found->span);
    files.AddHistory(History(found->account->book()));
    *side = std::move(found);
    return Status::Ok();
  }
  return Status::Ok();
}

Status FollowLinks(Files& files, const AccountBook& book, const AccountRecords& records,
                   OtherSide& side, const std::vector<CheckEntry>& mine,
                   const std::vector<CheckEntry>* theirs) {
  // The other register may have been written since it was opened. With stale records the new key
  // would not be found and the link back would be dropped.
  CHECKBOOK_RETURN_IF_ERROR(side.account->Reload());
  const TransferLink back{side.link.other_key, side.here, side.link.key};
  // Both sides must have been rewritten and still have records. With `theirs` null the link goes
  // even though the other entry remains, as the two no longer match.
  const bool kept = !mine.empty() && theirs && !theirs->empty();
  const TransferLink mine_now{kept ? EntryKey(mine) : "", side.link.other_account,
                              kept ? EntryKey(*theirs) : ""};
  const TransferLink back_now{mine_now.other_key, side.here, mine_now.key};
  // The old link is matched on all its fields, so `side.link` must still be as FindOtherSide read
  // it. When the pair is not kept, the blank keys built above are never written.
  CHECKBOOK_RETURN_IF_ERROR(Relink(files, book, records, &side.link, kept ? &mine_now : nullptr));
  return Relink(files, side.account->book(), side.account->records(), &back,
                kept ? &back_now : nullptr);
}

}  // namespace checkbook
