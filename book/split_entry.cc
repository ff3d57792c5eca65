/*
 * Treats consecutive check records as one entry, with the second byte of the kind field telling a
 * part from the record that heads it. EntryAt finds the span around a record, and the signed
 * amount and the record copies are taken over such a span. In the other direction MakeSplit turns
 * lines into records, and ShareFields carries the head's common fields to the parts. Everything
 * here works on records in memory and writes no file.
 */
#include "book/split_entry.h"

#include <cstring>

#include "book/entry_rules.h"

namespace checkbook {

bool IsSplitPart(const CheckEntry& entry) { return IsSplitPart(entry.view()); }
bool IsSplitPart(CheckEntryView entry) { return entry.kind()[1] == kSplitPartMark; }

EntrySpan EntryAt(const AccountRecords& records, int record) {
  EntrySpan span{record, record};
  // Record 2 and numbers past the end are answered with themselves alone, before any record is
  // looked up.
  if (record < 3 || record > records.last_record()) return span;
  while (span.first > 3 && IsSplitPart(records.entry(span.first))) --span.first;
  // A part right after the balance forward, or a run of parts from record 3,
  // has no entry before it: each is an entry alone.
  if (IsSplitPart(records.entry(span.first))) return {record, record};
  while (span.last < records.last_record() && IsSplitPart(records.entry(span.last + 1))) {
    ++span.last;
  }
  return span;
}

std::vector<EntrySpan> Entries(const AccountRecords& records) {
  std::vector<EntrySpan> spans;
  for (int r = 2; r <= records.last_record();) {
    // Record 2 is not asked for parts. Kinds "D ", "W+", "C ", "C+" from record 2 on give the
    // spans 2-2, 3-3 and 4-5.
    EntrySpan span = r == 2 ? EntrySpan{2, 2} : EntryAt(records, r);
    // An orphan part's span is itself alone.
    if (span.first < r) span = {r, r};
    spans.push_back(span);
    r = span.last + 1;
  }
  return spans;
}

std::vector<CheckEntry> EntryRecords(const AccountRecords& records, EntrySpan span) {
  std::vector<CheckEntry> out;
  for (int r = span.first; r <= span.last; ++r) out.push_back(records.entry(r));
  return out;
}

Amount EntrySignedAmount(const AccountRecords& records, EntrySpan span) {
  Amount sum;
  for (int r = span.first; r <= span.last; ++r) {
    const CheckEntry& e = records.entry(r);
    if (!e.IsGhost()) (void)sum.Add(SignedAmount(e));
  }
  return sum;
}

std::vector<SplitLine> SplitLines(const std::vector<CheckEntry>& records) {
  std::vector<SplitLine> lines;
  for (const CheckEntry& e : records) {
    SplitLine line;
    line.kind = e.kind_letter();
    line.ledger = e.ledger_account();
    // The amount goes over as its stored bytes, so no conversion or rounding comes between.
    std::memcpy(line.amount.data(), e.bytes().data() + CheckEntry::kAmountOffset,
                line.amount.size());
    line.description = e.description();
    lines.push_back(std::move(line));
  }
  return lines;
}

Status MakeSplit(const CheckEntry& entry, const std::vector<SplitLine>& lines,
                 std::vector<CheckEntry>* records) {
  // Emptied first, so that a refusal leaves no records of an earlier call.
  records->clear();
  if (lines.size() < 2) return Status::InvalidArgument("A SPLIT HAS TWO LINES OR MORE.");
  if (lines.size() > static_cast<size_t>(kMaxSplitLines)) {
    return Status::InvalidArgument("A SPLIT HAS AT MOST " + std::to_string(kMaxSplitLines) +
                                   " LINES.");
  }
  if (entry.IsGhost()) return Status::InvalidArgument("A GHOST ENTRY CANNOT BE SPLIT.");
  for (size_t i = 0; i < lines.size(); ++i) {
    const char k = lines[i].kind;
    Status refused;
    // A kind of 0 is tested by itself below because strchr also finds the terminating zero of its
    // list.
    if (k == kGhostKind) {
      refused = Status::InvalidArgument("A GHOST ENTRY CANNOT BE SPLIT.");
    } else if (k == 0 || std::strchr("CDPWS", k) == nullptr) {
      refused = Status::InvalidArgument("SPLIT LINE " + std::to_string(i + 1) +
                                        ": THE KIND IS ONE OF C D P W S.");
    }
    if (!refused.ok()) {
      records->clear();
      return refused;
    }
    // Starting from a copy of the entry gives each part the shared fields.
    CheckEntry e = entry;
    // Lines of kind D and W become "D " and "W+".
    e.set_kind(std::string(1, k) + (i == 0 ? ' ' : kSplitPartMark));
    e.set_ledger_account(lines[i].ledger);
    SetAmountBytes(&e, lines[i].amount);
    e.set_description(lines[i].description);
    // The entry's own chain link must not be carried into the new records.
    e.set_chain_link(0);
    records->push_back(std::move(e));
  }
  return Status::Ok();
}

void ShareFields(std::vector<CheckEntry>* records) {
  if (records->empty()) return;
  // The reference holds because the loop changes records but does not resize the vector.
  const CheckEntry& head = records->front();
  for (size_t i = 1; i < records->size(); ++i) {
    CheckEntry& e = (*records)[i];
    e.set_check_number(head.check_number());
    e.set_date(head.date());
    e.set_payee(head.payee());
    e.set_reconcile_mark(head.reconcile_mark());
    e.set_account(head.account());
  }
}

Amount SplitTotal(const std::vector<SplitLine>& lines) {
  Amount sum;
  for (const SplitLine& line : lines) {
    // A debit kind counts negative: D 2000.00 with W 400.00 gives 1600.00.
    const Amount a = Amount::FromMbf(line.amount);
    (void)sum.Add(IsDebitKind(line.kind) ? -a : a);
  }
  return sum;
}

}  // namespace checkbook
