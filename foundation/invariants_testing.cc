/*
 * Checks a fake disk and a program's screen output after a run, and reports the first broken rule
 * it meets. Snapshot takes the files' bytes, PathsOf works out from a HELP.DAT image which files
 * belong to the current account, and ForeignRebuildChange and WorkFileLeft hold the disk against
 * both. These two match files by PathKey, and the names in BookPaths must have that same form or
 * they match nothing. The first snapshot has to be taken before the run. ForeignScreenControls and
 * FileOutside need neither snapshot nor paths.
 */
#include "foundation/invariants_testing.h"

#include <algorithm>
#include <cctype>

#include "foundation/check_file.h"
#include "foundation/file_name.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"
#include "foundation/rebuild_mark.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

// Paths compare as the files find them: the leaf without regard to case.
std::string PathKey(std::string_view path) {
  // With no slash rfind gives npos, and npos + 1 wraps to 0: the folder part is empty and the
  // whole path is the leaf.
  size_t slash = path.rfind('/');
  return std::string(path.substr(0, slash + 1)) + UpperLeaf(path.substr(slash + 1));
}

// A name that does not parse gives "", which equals the key of no real path, so the checks pass
// over it without a special case.
std::string PathFor(FakeFiles& files, std::string_view name) {
  FileName parsed;
  if (!ParseFileName(name, &parsed).ok()) return "";
  return PathKey(files.DriveDirectory(parsed.drive) + "/" + parsed.leaf);
}

bool InRanges(const BookPaths& book, int record) {
  return std::any_of(book.catalogue.begin(), book.catalogue.end(),
                     [&](const auto& r) { return record >= r.first && record <= r.second; });
}

// Whether REBUILD may change byte `offset` of the file at `key`.
bool RebuildOwns(const BookPaths& book, const std::string& key, size_t offset) {
  if (key == book.check) {
    // Records count from 1 and the first is the header, so it has its own open ranges; in later
    // records only the two bytes of the chain link may change.
    size_t record = offset / kCheckRecordLength + 1, at = offset % kCheckRecordLength;
    if (record == 1) {
      return at < CheckHeader::kReservedOffset ||
             (at >= CheckHeader::kReconcileDateOffset && at < CheckHeader::kReserved2Offset);
    }
    return at == CheckEntry::kChainOffset || at == CheckEntry::kChainOffset + 1;
  }
  if (key == book.ledger) {
    // Byte 120 of the ledger file is byte 28 of record 3 (120 % 46), the first of the total, so it
    // may change. Bytes 26 and 27, the class code between pointer and total, may not.
    size_t at = offset % kLedgerRecordLength;
    return at == LedgerRecord::kPointerOffset || at == LedgerRecord::kPointerOffset + 1 ||
           (at >= LedgerRecord::kTotalOffset && at < LedgerRecord::kReservedOffset);
  }
  if (key == PathKey("/data/HELP.DAT")) {
    // The offset within the record is not enough: the record must also lie in a catalogue range,
    // so the rest of HELP.DAT has to stay as it was.
    int record = static_cast<int>(offset / kHelpRecordLength) + 1;
    size_t at = offset % kHelpRecordLength;
    return InRanges(book, record) &&
           ((at >= EofRecord::kEofOffset && at < EofRecord::kAvailOffset) ||
            (at >= EofRecord::kDateOffset && at < EofRecord::kDateOffset + 6));
  }
  // A file matched by none of the cases above has to stay the same byte for byte.
  return false;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// n counts from 1, so record 1 starts at byte 0. A record cut short by the image's end counts as
// absent and is not returned in part.
std::string HelpRecordBytes(const std::string& help, int n) {
  size_t at = static_cast<size_t>(n - 1) * kHelpRecordLength;
  if (help.size() < at + kHelpRecordLength) return "";
  return help.substr(at, kHelpRecordLength);
}

FileSnapshot Snapshot(const FakeFiles& files) {
  FileSnapshot out;
  // The update stamp is the files' state, not their contents.
  for (const std::string& path : files.Paths()) {
    if (!path.ends_with(".UPS")) out[path] = files.Contents(path);
  }
  return out;
}

BookPaths PathsOf(const std::string& help, FakeFiles& files) {
  BookPaths b;
  AccountRecord r3(HelpRecordBytes(help, kAccountRecord));
  b.account = AccountName(r3.current_account());
  DriveRecord r6(HelpRecordBytes(help, kDriveRecord));
  // The split work file shares the checkbook drive with the check file; the ledger, group and
  // index files share the index drive.
  std::string first(1, r6.drive(DriveRecord::kCheckbook));
  std::string index(1, r6.drive(DriveRecord::kIndex));
  std::string old(1, r6.drive(DriveRecord::kOldChecks));
  b.check = PathFor(files, CheckFileName(first, b.account));
  b.old_checks = PathFor(files, OldChecksFileName(old, b.account));
  b.split_work = PathFor(files, SplitWorkFileName(first, b.account));
  b.ledger = PathFor(files, AccountFileName(index, 'L', b.account, ".TXT"));
  b.group = PathFor(files, AccountFileName(index, 'L', b.account, ".GRP"));
  // Both lists are filled in step, so the same position in each belongs to the same kind of index.
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    b.indices.push_back(PathFor(files, IndexFileName(k, index, b.account)));
    b.sort_work.push_back(PathFor(files, GetIndexLayout(k).work_file));
  }
  RangesRecord r12(HelpRecordBytes(help, kRangesRecord));
  // Both ends of a range are included. The two copies of the second range can disagree in a
  // damaged book, so a record inside either one counts.
  b.catalogue = {{r12.first_first(), r12.first_last()},
                 {r12.second_first(), r12.second_last()},
                 {r6.second_first(), r6.second_last()}};
  return b;
}

std::string ForeignScreenControls(std::string_view output,
                                  const std::vector<std::string>& clear_codes,
                                  std::string_view backspaces) {
  // No entry begins another, so at most one can match at a position and their order does not
  // matter.
  static const char* const kOwn[] = {"\x1b[0;7m",
                                     "\x1b[0m",
                                     "\x1b[5;7m",
                                     "\x1b\x1b\x1f",
                                     "\x1b"
                                     "7",
                                     "\x1b"
                                     "8"};
  // The longest code first: one may begin another.
  std::vector<std::string> codes = clear_codes;
  std::sort(codes.begin(), codes.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  // Each pass steps over one whole code or one plain byte, or returns, so bytes inside a known
  // sequence are not judged one by one.
  for (size_t i = 0; i < output.size();) {
    bool skipped = false;
    for (const std::string& code : codes) {
      // An empty code would match at every position and move i by 0, and the loop would not end.
      if (!code.empty() && output.compare(i, code.size(), code) == 0) {
        i += code.size();
        skipped = true;
        break;
      }
    }
    if (skipped) continue;
    auto c = static_cast<unsigned char>(output[i]);
    // c is unsigned, so bytes 128 to 255 pass as characters; as negative chars they would fall
    // below 32.
    if ((c >= 32 && c != 127) || c == '\r' || c == '\n' ||
        backspaces.find(static_cast<char>(c)) != std::string_view::npos) {
      ++i;
      continue;
    }
    if (c == 27) {
      const char* own = nullptr;
      for (const char* seq : kOwn) {
        if (output.compare(i, std::string_view(seq).size(), seq) == 0) own = seq;
      }
      if (own) {
        i += std::string_view(own).size();
        continue;
      }
      // ESC [ row ; column f
      size_t j = i + 2;
      // For ESC [ 12;40f the scan starts at i + 2, stops on the f at i + 7 and resumes at i + 8. A
      // sequence with another final byte falls through and is reported.
      if (output.compare(i, 2, "\x1b[") == 0) {
        while (j < output.size() &&
               (std::isdigit(static_cast<unsigned char>(output[j])) || output[j] == ';')) {
          ++j;
        }
        if (j < output.size() && output[j] == 'f') {
          i = j + 1;
          continue;
        }
      }
    }
    // Up to 20 bytes before the culprit and 40 in all; those below 32 become dots so that the
    // message does not repeat them.
    std::string context(output.substr(i > 20 ? i - 20 : 0, 40));
    for (char& ch : context) {
      if (static_cast<unsigned char>(ch) < 32) ch = '.';
    }
    return "the control byte " + std::to_string(c) + " reached the screen at byte " +
           std::to_string(i) + " (around \"" + context + "\")";
  }
  return "";
}

std::string FileOutside(const FakeFiles& files, const std::set<std::string>& dirs) {
  for (const std::string& path : files.Paths()) {
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash), leaf = path.substr(slash + 1);
    // The archive's year folder is a drive's own.
    const size_t up = dir.rfind('/');
    // With "/data" in dirs, "/data/1985/X.TXT" becomes folder "/data" and leaf "1985/X.TXT". Only
    // one level is folded, so a file two folders down is still reported.
    if (!dirs.count(dir) && up != std::string::npos && dirs.count(dir.substr(0, up))) {
      leaf = dir.substr(up + 1) + "/" + leaf;
      dir = dir.substr(0, up);
    }
    FileName parsed;
    if (!dirs.count(dir) || !ParseFileName(leaf, &parsed).ok() || parsed.drive != 0) {
      return "the file " + path + " lies outside the drives' folders";
    }
  }
  return "";
}

std::string ForeignRebuildChange(const FileSnapshot& before, const FileSnapshot& after,
                                 const BookPaths& book) {
  // Pairs the before and after bytes of each file. A null pointer means the file is missing on
  // that side; the pointers refer into the two snapshots, so nothing is copied.
  std::map<std::string, std::pair<const std::string*, const std::string*>> files;
  for (const auto& [path, bytes] : before) files[PathKey(path)].first = &bytes;
  for (const auto& [path, bytes] : after) files[PathKey(path)].second = &bytes;
  for (const auto& [key, pair] : files) {
    // This matters only for a key that is also in sort_work: it takes away the exemption, and the
    // file is compared like the others.
    const bool own = key == book.check || key == book.old_checks || key == book.split_work ||
                     key == book.ledger || key == book.group;
    // A work file that is one of the account's files (account IX's CIX.TXT)
    // is the account's file first.
    if (Contains(book.indices, key) || (Contains(book.sort_work, key) && !own)) continue;
    const auto [was, is] = pair;
    if (!was) return "REBUILD created " + key;
    if (!is) return "REBUILD deleted " + key;
    // Equal sizes let the loop below index both strings with the same i.
    if (was->size() != is->size()) {
      return "REBUILD changed the size of " + key + " from " + std::to_string(was->size()) +
             " to " + std::to_string(is->size());
    }
    for (size_t i = 0; i < was->size(); ++i) {
      if ((*was)[i] != (*is)[i] && !RebuildOwns(book, key, i)) {
        return "REBUILD changed byte " + std::to_string(i) + " of " + key +
               ", which is not its own";
      }
    }
  }
  return "";
}

std::string WorkFileLeft(const FileSnapshot& before, const FakeFiles& files,
                         const BookPaths& book) {
  // A work file that was there before the run is not reported, even when its bytes have changed
  // since.
  std::set<std::string> had;
  for (const auto& [path, bytes] : before) had.insert(PathKey(path));
  std::vector<std::string> work = book.sort_work;
  work.push_back(book.split_work);
  work.push_back(PathKey("/data/HELP.NEW"));
  work.push_back(PathKey(std::string("/data/") + kRebuildMarkFile));
  for (const std::string& path : files.Paths()) {
    std::string key = PathKey(path);
    if (Contains(work, key) && !had.count(key)) return "the work file " + path + " was left";
  }
  return "";
}

}  // namespace checkbook
