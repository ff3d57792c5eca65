/*
 * Keeps account names in a file of fixed-length records. Each call loads the records afresh and
 * compares names at their blank-filled width. Taking a name away blanks its records instead of
 * moving the others up, and adding one fills the first blank record before the file grows. The
 * file is deleted when no other name is left in it.
 */
#include "foundation/rebuild_mark.h"

#include <vector>

#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

constexpr size_t kNameWidth = kRebuildMarkRecordLength - 1;
const FileSpec kMark{kRebuildMarkFile, kRebuildMarkRecordLength};

std::string MarkRecord(std::string_view account) { return Field(account, kNameWidth) + "\n"; }

std::string_view NameIn(std::string_view record) { return record.substr(0, kNameWidth); }

bool IsBlank(std::string_view name) {
  return name.find_first_not_of(' ') == std::string_view::npos;
}

// The mark's records; none when there is no mark.
Status Load(Files& files, std::string* bytes, int* count) {
  // The division below leaves out a partial record at the end: 11 bytes count as 11 / 8 = 1
  // record.
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, kMark, 1, kRecordLimit, IfMissing::kEmpty, bytes));
  *count = static_cast<int>(bytes->size() / kRebuildMarkRecordLength);
  return Status::Ok();
}

}  // namespace

Status ReadRebuildMark(Files& files, std::vector<std::string>* accounts) {
  accounts->clear();
  std::string bytes;
  int count = 0;
  CHECKBOOK_RETURN_IF_ERROR(Load(files, &bytes, &count));
  for (int r = 1; r <= count; ++r) {
    std::string_view name = NameIn(RecordAt(bytes, kRebuildMarkRecordLength, r));
    if (IsBlank(name)) continue;
    // Blanks at the front belong to the name and stay.
    accounts->emplace_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return Status::Ok();
}

Status AddToRebuildMark(Files& files, std::string_view account, bool* already) {
  *already = false;
  std::string bytes;
  int count = 0;
  CHECKBOOK_RETURN_IF_ERROR(Load(files, &bytes, &count));
  const std::string wanted = Field(account, kNameWidth);
  int free = count + 1;
  // Going backwards leaves `free` at the lowest blank record: with 5 records, 2 and 4 blank, it
  // goes 6, 4, 2. Nothing is written until every record has been compared.
  for (int r = count; r >= 1; --r) {
    std::string_view name = NameIn(RecordAt(bytes, kRebuildMarkRecordLength, r));
    if (name == wanted) {
      *already = true;
      return Status::Ok();
    }
    if (IsBlank(name)) free = r;
  }
  Status s = WriteRecords(files, kMark, free, MarkRecord(account));
  // A mark begun but not written names no account; it goes again.
  if (!s.ok() && count == 0) (void)DeleteIfPresent(files, kRebuildMarkFile);
  // The caller gets the write's error, whatever became of the deletion.
  return s;
}

Status TakeFromRebuildMark(Files& files, std::string_view account) {
  std::string bytes;
  int count = 0;
  CHECKBOOK_RETURN_IF_ERROR(Load(files, &bytes, &count));
  const std::string wanted = Field(account, kNameWidth);
  // A mark may name the account more than once; each such record is blanked.
  std::vector<int> named;
  bool others = false;
  for (int r = 1; r <= count; ++r) {
    std::string_view name = NameIn(RecordAt(bytes, kRebuildMarkRecordLength, r));
    if (name == wanted) {
      named.push_back(r);
    } else if (!IsBlank(name)) {
      others = true;
    }
  }
  Status removed = others ? Status::Ok() : DeleteIfPresent(files, kRebuildMarkFile);
  // With other names present no deletion was tried, and `removed` is OK for the final return.
  // After a failed deletion the records are blanked too, but its error is still returned.
  if (!others && removed.ok()) return removed;
  // The mark stays: at least it no longer names the account.
  for (int r : named) {
    CHECKBOOK_RETURN_IF_ERROR(WriteRecords(files, kMark, r, MarkRecord("")));
  }
  return removed;
}

}  // namespace checkbook
