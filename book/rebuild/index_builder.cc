#include "book/rebuild/index_builder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/rebuild/key_sort.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

namespace {

constexpr char kNothingChanged[] = "Nothing was changed.";

// The entries of one index in the order the scan met them: the work file's
// records from record 1 on.
struct WorkFile {
  explicit WorkFile(IndexKind k) : kind(k) {}

  IndexKind kind;
  std::string bytes;
  int count = 0;

  // The entry IndexEntry(kind, key, record).
  void Add(std::string_view key, int record) {
    IndexEntry::AppendEncoded(kind, key, record, &bytes);
    ++count;
  }
  const IndexLayout& layout() const { return GetIndexLayout(kind); }
};

// The four work files of choice 1, with the counters in the order the
// progress line shows them.
struct Distribution {
  WorkFile check{IndexKind::kCheck};
  WorkFile ghost{IndexKind::kGhost};
  WorkFile phone{IndexKind::kPhone};
  WorkFile deposit{IndexKind::kDeposit};
};

void ShowScan(ProgressLine* progress, int r, const Distribution& d) {
  if (!progress) return;
  progress->Show("#####  #### #### #### ####",
                 {r, d.check.count, d.ghost.count, d.phone.count, d.deposit.count});
}

// Entries 2 on, `entries` holding them from record 2. Counters and the
// remembered phone number start afresh on every call.
Distribution Distribute(Session& session, const std::string& entries, int count) {
  Distribution d;
  std::optional<std::string> last_phone;
  std::optional<ProgressLine> progress;
  if (!session.quiet()) progress.emplace(session.out(), session.backspace(), 26, session.clock());
  for (int i = 1; i <= count; ++i) {
    const int r = i + 1;
    const CheckEntryView entry(RecordAt(entries, kCheckRecordLength, i));
    ShowScan(progress ? &*progress : nullptr, r, d);
    const char letter = entry.kind_letter();
    const std::optional<IndexKind> index = EntryIndex(letter);
    WorkFile* work = nullptr;
    if (!index) continue;
    if (*index == IndexKind::kCheck) {
      work = &d.check;
    } else if (*index == IndexKind::kGhost) {
      work = &d.ghost;
    } else if (*index == IndexKind::kPhone) {
      // A run of phone entries with one number is indexed by its first.
      if (last_phone == entry.check_number()) continue;
      last_phone = entry.check_number();
      work = &d.phone;
    } else {
      // The date key and the kind letter, as IndexEntry::Deposit makes it.
      char key[7];
      const std::string date = entry.DateKey();
      std::copy_n(date.data(), 6, key);
      key[6] = letter;
      d.deposit.Add(std::string_view(key, 7), r);
      ShowScan(progress ? &*progress : nullptr, r, d);
      continue;
    }
    work->Add(entry.check_number(), r);
    ShowScan(progress ? &*progress : nullptr, r, d);
  }
  return d;
}

Status WriteWorkFile(Session& session, const WorkFile& work) {
  return WriteWorkRecords(session.files(), AccountBook::WorkFile(work.kind), work.bytes);
}

// The work files of `works` that may still be on the disk, removed so that a
// stopped run leaves no clutter; a failure here changes nothing worth saying.
void DropWorkFiles(Session& session, const std::vector<const WorkFile*>& works) {
  for (const WorkFile* work : works) {
    (void)DeleteIfPresent(session.files(), work->layout().work_file);
  }
}

// Loads the N keys of a work file and sorts them; `*records` gets the work
// records, `*order` their places (from 0) in sorted order.
Status LoadAndSort(Session& session, const IndexLayout& layout, int n, std::string* records,
                   std::vector<uint32_t>* order) {
  LineOutput& out = session.out();
  out.Line("READING IN FILE FOR SORTING");
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(session.files(), AccountBook::WorkFile(layout.kind), 1, n,
                                        IfMissing::kEmpty, records));
  const int got = static_cast<int>(records->size() / static_cast<size_t>(layout.record_length));
  if (got != n) {
    return Status::Corruption(std::string(layout.work_file) + " holds " + std::to_string(got) +
                              " of the " + std::to_string(n) + " records just written");
  }
  std::vector<std::string_view> keys;
  keys.reserve(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) {
    keys.push_back(RecordAt(*records, layout.record_length, k)
                       .substr(0, static_cast<size_t>(layout.key_width)));
  }
  out.Line("SORTING KEYS").EndLine().EndLine();
  out.Text("PASS ==>   ");
  ProgressLine progress(out, session.backspace(), 2, session.clock());
  *order = KeySortOrder(keys, [&](int pass) {
    if (!session.quiet()) progress.Show("##", pass);
  });
  out.EndLine();
  return Status::Ok();
}

// Index records 2 on: the work records in sorted order.
std::string SortedRecords(const IndexLayout& layout, const std::string& records,
                          const std::vector<uint32_t>& order) {
  const auto length = static_cast<size_t>(layout.record_length);
  std::string out;
  out.reserve(order.size() * length);
  for (uint32_t k : order) out.append(records, k * length, length);
  return out;
}

// The index file opened for its rewrite, and its record 1 as it stands, read
// before the entries are written (they would make a missing record 1 of
// zeros). An index without a record 1 gets the one initialization writes.
Status OpenIndex(Session& session, IndexKind kind, std::unique_ptr<RecordFile>* file,
                 std::optional<IndexHeader>* header) {
  const FileSpec record_file = session.book().index_file(kind);
  CHECKBOOK_RETURN_IF_ERROR(session.files().Open(record_file.name, record_file.record_length,
                                                 Files::OpenMode::kCreate, file));
  std::string bytes;
  Status s = (*file)->ReadRange(1, 1, &bytes);
  if (!s.ok()) return CloseAfter(**file, s);
  header->emplace(bytes.empty() ? IndexHeader::Fresh(kind) : IndexHeader(kind, bytes));
  return Status::Ok();
}

// The entries into an index opened (`opened` ok), written from record 2, then
// (given a header) its record 1 with the pointer to `n` + 1, and on their way
// to the disk while the progress line counts them; the counter and what
// failed are shown in the order they always were.
Status StartIndex(const Status& opened, RecordFile* index, const std::string& sorted,
                  std::optional<IndexHeader> header, int n) {
  if (!opened.ok()) return opened;
  CHECKBOOK_RETURN_IF_ERROR(sorted.empty() ? Status::Ok() : index->WriteRange(2, sorted));
  if (!header) return Status::Ok();
  header->set_pointer(n + 1);
  CHECKBOOK_RETURN_IF_ERROR(index->WriteRange(1, header->bytes()));
  index->StartFlush();
  return Status::Ok();
}

// Sets the index's own EOF pointer to `n` + 1, the other bytes of record 1
// kept, and pushes the index to the disk: once for all its records.
Status SetIndexPointer(RecordFile& index, IndexHeader header, int n) {
  header.set_pointer(n + 1);
  CHECKBOOK_RETURN_IF_ERROR(index.WriteRange(1, header.bytes()));
  return index.Flush();
}

std::string Listed(const std::vector<const WorkFile*>& works, size_t from, size_t to) {
  if (from >= to) return "none";
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (!text.empty()) text += i + 1 == to ? " and " : ", ";
    text += LowerCaseTitle(works[i]->kind);
  }
  return text;
}

// How far an index got when its writing stopped.
enum class Stage { kUntouched, kIncomplete, kComplete };

// One index of choice 1 from its work file.
Status WriteCheckIndex(Session& session, const WorkFile& work, Stage* stage) {
  *stage = Stage::kUntouched;
  const IndexLayout& layout = work.layout();
  std::string records;
  std::vector<uint32_t> order;
  CHECKBOOK_RETURN_IF_ERROR(LoadAndSort(session, layout, work.count, &records, &order));
  LineOutput& out = session.out();
  session.Clear();
  out.Line("WRITING OUT FILE").EndLine().EndLine();
  out.Tab(20);
  std::unique_ptr<RecordFile> index;
  std::optional<IndexHeader> header;
  const Status opened = OpenIndex(session, work.kind, &index, &header);
  Status s =
      StartIndex(opened, index.get(), SortedRecords(layout, records, order), header, work.count);
  ProgressLine progress(out, session.backspace(), 15, session.clock());
  for (int j = 1; !session.quiet() && j <= work.count; ++j) {
    // "RECORD ==>", then j in " ####".
    progress.Show("RECORD ==> ####", j);
  }
  CHECKBOOK_RETURN_IF_ERROR(opened);
  *stage = Stage::kIncomplete;
  if (s.ok()) {
    out.EndLine();
    s = index->Flush();
  }
  CHECKBOOK_RETURN_IF_ERROR(CloseAfter(*index, s));
  *stage = Stage::kComplete;
  return session.files().Delete(layout.work_file);
}

// What a stopped index write left.
std::vector<std::string> StageLines(Session& session, IndexKind kind, Stage stage, char choice) {
  const std::string index =
      "The " + LowerCaseTitle(kind) + " " + session.book().index_file(kind).name;
  switch (stage) {
    case Stage::kUntouched:
      break;
    case Stage::kIncomplete:
      return {index + " is incomplete.",
              std::string("Choose ") + choice + " again once the fault is mended."};
    case Stage::kComplete:
      return {index + " is rebuilt; only its work file " + GetIndexLayout(kind).work_file +
              " is left."};
  }
  return {index + " was not changed."};
}

Status ScanCheckFile(Session& session, Distribution* d) {
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kOneFileUnit, session.book().check_catalogue_name()));
  const int eof = session.catalogue().unit(kOneFileUnit).eof_pointer;
  std::string entries;
  Status s = ReadCheckFile(session, 2, eof, &entries);
  const int count = static_cast<int>(entries.size() / kCheckRecordLength);
  if (!s.ok()) {
    // Unchanged, so this writes nothing; the failure to say is the read's.
    (void)session.Release(kOneFileUnit);
    session.ReportFailure(s, {kNothingChanged});
    return s;
  }
  session.Clear();
  *d = Distribute(session, entries, count);
  session.HandOn(2, eof, std::move(entries));
  // In the order the work files were always opened.
  for (const WorkFile* work : {&d->deposit, &d->check, &d->phone, &d->ghost}) {
    if (!s.ok()) break;
    s = WriteWorkFile(session, *work);
  }
  if (!s.ok()) {
    (void)session.Release(kOneFileUnit);  // unchanged: writes nothing
    DropWorkFiles(session, {&d->deposit, &d->check, &d->phone, &d->ghost});
    session.ReportFailure(s, {"No index was changed; the check file was not changed."});
    return s;
  }
  session.Clear();
  session.out().Line("CHECK, GHOST, PHONE & DEPOSIT INDEX FILES CREATED");
  return session.Release(kOneFileUnit);
}

}  // namespace

namespace {

Status CheckIndices(Session& session) {
  CHECKBOOK_RETURN_IF_ERROR(CheckWorkFilesApart(session));
  Distribution d;
  Status s = ScanCheckFile(session, &d);
  if (!s.ok()) return s;
  const std::vector<const WorkFile*> order = {&d.ghost, &d.check, &d.phone, &d.deposit};
  for (size_t i = 0; i < order.size(); ++i) {
    Stage stage = Stage::kUntouched;
    s = WriteCheckIndex(session, *order[i], &stage);
    if (s.ok()) continue;
    DropWorkFiles(session, std::vector<const WorkFile*>(order.begin() + i, order.end()));
    const size_t done = stage == Stage::kComplete ? i + 1 : i;
    std::vector<std::string> what = StageLines(session, order[i]->kind, stage, '1');
    what.push_back("Rebuilt: " + Listed(order, 0, done) + ".");
    what.push_back("Not rebuilt: " + Listed(order, i + 1, order.size()) + ".");
    what.push_back("The check file and the ledger file were not changed.");
    session.ReportFailure(s, what);
    return s;
  }
  return Status::Ok();
}

// Choice 4, steps 1 to 4: the ledger codes into LIX.TXT.
Status CollectLedgerCodes(Session& session, WorkFile* work) {
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kOneFileUnit, session.book().ledger_catalogue_name()));
  const int eof = session.catalogue().unit(kOneFileUnit).eof_pointer;
  const FileSpec ledger_file = session.book().ledger_file();
  std::string ledger;
  Status s = ReadRecords(session.files(), ledger_file, 1, eof, IfMissing::kEmpty, &ledger);
  const int count = static_cast<int>(ledger.size() / kLedgerRecordLength);
  if (s.ok() && count >= kRecordLimit) {
    // Its own EOF pointer, count + 1, would not fit in two bytes.
    s = Status::InvalidArgument("The ledger index holds at most " +
                                std::to_string(kRecordLimit - 1) + " accounts; " +
                                ledger_file.name + " has " + std::to_string(count) + ".");
  }
  if (!s.ok()) {
    (void)session.Release(kOneFileUnit);  // unchanged: writes nothing
    session.ReportFailure(s, {kNothingChanged});
    return s;
  }
  session.Clear();
  session.out().Text("CREATING LINKS").Text(std::string(7, ' '));
  ProgressLine progress(session.out(), session.backspace(), 4, session.clock());
  for (int r = 1; r <= count; ++r) {
    LedgerRecord record{std::string(RecordAt(ledger, kLedgerRecordLength, r))};
    if (!session.quiet()) progress.Show(record.code());
    work->Add(record.code(), r);
  }
  s = WriteWorkFile(session, *work);
  Status released = session.Release(kOneFileUnit);
  if (s.ok()) s = released;
  if (!s.ok()) {
    DropWorkFiles(session, {work});
    session.ReportFailure(s, {"The ledger index was not changed."});
  }
  return s;
}

// Choice 4, steps 5 to 8: sorted into the ledger index.
Status WriteLedgerIndex(Session& session, const WorkFile& work, Stage* stage) {
  *stage = Stage::kUntouched;
  const IndexLayout& layout = work.layout();
  std::string records;
  std::vector<uint32_t> order;
  CHECKBOOK_RETURN_IF_ERROR(LoadAndSort(session, layout, work.count, &records, &order));
  LineOutput& out = session.out();
  session.Clear();
  out.Line("WRITING OUT FILE").EndLine().EndLine();
  out.Tab(14).Text("RECORD ==> ");
  std::unique_ptr<RecordFile> index;
  std::optional<IndexHeader> header;
  const Status opened = OpenIndex(session, IndexKind::kLedger, &index, &header);
  // Its pointer only after the work file is gone.
  Status s = StartIndex(opened, index.get(), SortedRecords(layout, records, order), std::nullopt,
                        work.count);
  ProgressLine progress(out, session.backspace(), 4, session.clock());
  for (int j = 1; !session.quiet() && j <= work.count; ++j) progress.Show("####", j);
  CHECKBOOK_RETURN_IF_ERROR(opened);
  *stage = Stage::kIncomplete;
  if (s.ok()) {
    out.EndLine();
    s = session.files().Delete(layout.work_file);
  }
  if (s.ok()) {
    out.Line("SETTING INTERNAL EOF POINTER");
    s = SetIndexPointer(*index, *header, work.count);
  }
  CHECKBOOK_RETURN_IF_ERROR(CloseAfter(*index, s));
  *stage = Stage::kComplete;
  return Status::Ok();
}

Status LedgerIndex(Session& session) {
  CHECKBOOK_RETURN_IF_ERROR(CheckWorkFilesApart(session));
  WorkFile work{IndexKind::kLedger};
  Status s = CollectLedgerCodes(session, &work);
  if (!s.ok()) return s;
  Stage stage = Stage::kUntouched;
  s = WriteLedgerIndex(session, work, &stage);
  if (!s.ok()) {
    DropWorkFiles(session, {&work});
    std::vector<std::string> what = StageLines(session, IndexKind::kLedger, stage, '4');
    what.push_back("The ledger file and the check file were not changed.");
    session.ReportFailure(s, what);
  }
  return s;
}

}  // namespace

Status CheckWorkFilesApart(Session& session) {
  std::vector<std::string> what = session.book().FilesThatAreWorkFiles(session.files());
  if (what.empty()) return Status::Ok();
  Status s = Status::InvalidArgument("Account " + session.book().account() +
                                     " cannot be rebuilt: its files would be the sort work files.");
  what.push_back("A rebuild writes over its work files and deletes them. " +
                 std::string(kNothingChanged));
  what.push_back("Keep the account's drives in a folder of their own, or use another name.");
  session.ReportFailure(s, what);
  return s;
}

Outcome BuildCheckIndices(Session& session) { return session.Ends(CheckIndices(session)); }

Outcome BuildLedgerIndex(Session& session) { return session.Ends(LedgerIndex(session)); }

}  // namespace checkbook::rebuild
