/*
 * Checks the files of one account against each other and against what a complete rebuild would
 * make of them, adding a line of text for each finding. Verify settles which account is meant and
 * runs a Checker over it. The Checker works in steps that feed one another: the catalogue gives
 * the end-of-file pointers, reading the files fixes how far to scan, and the ledger codes give the
 * lists of entries the chain walk is held against. The rebuild runs on an overlay over the files,
 * and its result is compared with the stored balances, totals, pointers and indexes.
 */
#include "exchange/verify.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "book/account_book.h"
#include "book/account_session.h"
#include "book/journal.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/session.h"
#include "book/split_entry.h"
#include "exchange/overlay_files.h"
#include "exchange/tables.h"
#include "foundation/amount.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/cp437.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/ledger_file.h"
#include "foundation/programs.h"
#include "foundation/rebuild_mark.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

// The function shares its name with the type Amount. Name lookup before :: passes over functions,
// so Amount::FromMbf still means the type's.
std::string Amount(std::string_view bytes, size_t offset) {
  return CentsText(Amount::FromMbf(bytes, offset));
}

// Quotes a fixed-width field for a message, without the spaces that pad it; a field of blanks
// shows as "". The quotes mark where the text ends.
std::string Shown(std::string_view field) {
  std::string t = Printable(field, '?');
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return "\"" + Cp437ToUtf8(t) + "\"";
}

// Runs the checks for one account. It keeps references to the files, the settings and the list of
// problems, so all three must outlive it. Its fields hold what earlier steps read, for later steps
// to use.
class Checker {
 public:
  Checker(Files& files, const StartupSettings& settings, std::vector<std::string>* problems)
      : files_(files), settings_(settings), book_(AccountBook::From(settings)), out_(*problems) {}

  // The order matters. CheckCatalogue sets the pointers that ReadAccountFiles compares, and
  // CheckLedgerCodes fills the lists CheckChains needs. CheckAgainstRebuild gives away the check
  // file's bytes, so whatever reads entries has to come before it. Without a readable check file
  // or ledger the remaining steps have nothing to work on, and the run ends there.
  void Run() {
    CheckRebuildMark();
    CheckCatalogue();
    if (!ReadAccountFiles()) return;
    CheckLedgerCodes();
    CheckSplits();
    CheckChains();
    CheckAgainstRebuild();
    CheckWorkFiles();
  }

  // Checked first: a book whose last rebuild did not finish holds part old,
  // part new derived data, which the other checks then also find.
  void CheckRebuildMark() {
    std::vector<std::string> accounts;
    Status s = ReadRebuildMark(files_, &accounts);
    if (!s.ok()) {
      Say(std::string("THE REBUILD MARK ") + kRebuildMarkFile + ": " + s.message());
      return;
    }
    // Marked accounts other than the one being checked are reported too, but the advice on mending
    // goes with the current account alone.
    for (const std::string& account : accounts) {
      Say(std::string("THE REBUILD MARK ") + kRebuildMarkFile + " NAMES " + Cp437ToUtf8(account) +
          ": ITS LAST REBUILD DID NOT FINISH" +
          (account == settings_.account ? "; REBUILD'S 5. COMPLETE REBUILD MENDS IT" : ""));
    }
  }

 private:
  void Say(std::string line) { out_.push_back(std::move(line)); }

  // The EOF records of both ranges whose name begins with `name`, in search
  // order; the one the data programs use: the one of exactly that name, else
  // the first.
  int Matches(const std::string& name, std::vector<int>* all) {
    int exact = 0;
    for (int pass = 0; pass < 2; ++pass) {
      // Filled in by CheckCatalogue before the first call. A range starting at 0 is one not in
      // use.
      const auto [from, to] = ranges_[static_cast<size_t>(pass)];
      if (from == 0) continue;
      // Bounded by the records actually read as well as by the range, because a range that runs
      // past the file is reported but still searched.
      for (int r = std::max(from, 1); r <= to && r <= help_records_; ++r) {
        const std::string stored =
            EofRecord(std::string(RecordAt(help_, kHelpRecordLength, r))).name();
        if (stored.compare(0, name.size(), name) != 0) continue;
        all->push_back(r);
        // Stored names are padded to their full width, so the name sought is padded before
        // comparing. The first exact match is kept. If records 14 and 20 both begin with the name
        // and 20 alone equals it, 20 is used; if neither equals it, 14 is.
        if (!exact && stored == Field(name, EofRecord::kNameWidth)) exact = r;
      }
    }
    return exact ? exact : all->empty() ? 0 : all->front();
  }

  void CheckCatalogue() {
    Status s = ReadRecords(files_, {kHelpFileName, kHelpRecordLength}, 1, kRecordLimit,
                           IfMissing::kNotFound, &help_);
    help_records_ = static_cast<int>(help_.size() / kHelpRecordLength);
    // Leaving here keeps both found flags false. The later steps then take the files' own sizes
    // for their ends, and the comparison with a rebuild is left out.
    if (!s.ok() || help_records_ < kRangesRecord) {
      Say("HELP.DAT: " +
          (s.ok() ? std::string("TOO SHORT FOR ITS CATALOGUE RANGES") : s.message()));
      return;
    }
    RangesRecord ranges(std::string(RecordAt(help_, kHelpRecordLength, kRangesRecord)));
    DriveRecord drives(std::string(RecordAt(help_, kHelpRecordLength, kDriveRecord)));
    ranges_[0] = {ranges.first_first(), ranges.first_last()};
    // The second range is stored in two records. The search goes by the drive record's copy, and a
    // difference between the two is a finding of its own.
    ranges_[1] = {drives.second_first(), drives.second_last()};
    if (ranges.second_first() != drives.second_first() ||
        ranges.second_last() != drives.second_last()) {
      Say("HELP.DAT: THE SECOND CATALOGUE RANGE IS RECORDS " + Num(ranges.second_first()) + "-" +
          Num(ranges.second_last()) + " IN RECORD 12 BUT " + Num(drives.second_first()) + "-" +
          Num(drives.second_last()) + " IN RECORD 6");
    }
    for (int pass = 0; pass < 2; ++pass) {
      const auto [from, to] = ranges_[static_cast<size_t>(pass)];
      if (from != 0 && (from < 1 || to > help_records_)) {
        Say("HELP.DAT: CATALOGUE RANGE " + Num(from) + "-" + Num(to) + " RUNS PAST ITS " +
            Num(help_records_) + " RECORDS");
      }
    }
    AccountListRecord list(std::string(RecordAt(help_, kHelpRecordLength, kAccountListRecord)));
    // A set, so that an account listed in several slots is looked up once. The current account is
    // added even if no slot names it.
    std::set<std::string> names;
    for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
      const std::string slot = list.slot_name(k);
      if (!NoCurrentAccount(slot)) names.insert(AccountName(slot));
    }
    names.insert(settings_.account);
    for (const std::string& account : names) {
      for (char prefix : {kCheckPrefix, kLedgerPrefix}) {
        const std::string name = CatalogueName(prefix, account);
        std::vector<int> all;
        const int used = Matches(name, &all);
        // The pointers are kept for the current account alone. The others are looked up just to
        // find names that match more than one record.
        if (account == settings_.account) {
          int& eof = prefix == kCheckPrefix ? check_eof_ : ledger_eof_;
          if (used == 0) {
            Say("CATALOGUE: " + name + " IS IN NEITHER RANGE: EVERY PROGRAM STOPS ON IT");
          } else {
            // The found flag is kept apart from the pointer, so that a stored pointer of 0 can be
            // told from a missing record.
            eof = EofRecord(std::string(RecordAt(help_, kHelpRecordLength, used))).eof_pointer();
            (prefix == kCheckPrefix ? check_found_ : ledger_found_) = true;
          }
        }
        // Reported even when an exact name settles which record is used.
        if (all.size() > 1) {
          std::string which;
          for (int r : all) {
            which += (which.empty() ? "" : ", ") + Num(r) + " (" +
                     Shown(EofRecord(std::string(RecordAt(help_, kHelpRecordLength, r))).name()) +
                     ")";
          }
          Say("CATALOGUE: THE NAME " + name + " MATCHES " + Num(static_cast<int64_t>(all.size())) +
              " EOF RECORDS BY PREFIX: " + which + "; RECORD " + Num(used) + " IS USED");
        }
      }
    }
  }

  // A file of the account: false when it cannot be read.
  bool Read(const FileSpec& file, const char* title, IfMissing missing, std::string* bytes,
            int64_t* physical) {
    // `bytes` holds at most kRecordLimit records, while `physical` counts those in the file. A
    // file that is too long is a finding but not a failed read, so the caller goes on with the
    // part that was read.
    Status s = ReadRecords(files_, file, 1, kRecordLimit, missing, bytes, physical);
    if (!s.ok()) {
      Say(std::string(title) + " " + file.name +
          (s.IsNotFound() ? " IS MISSING" : ": " + s.message()));
      return false;
    }
    if (*physical > kRecordLimit) {
      Say(std::string(title) + " " + file.name + " HOLDS " + Num(*physical) +
          " RECORDS, MORE THAN A POINTER CAN NAME (32,767)");
    }
    return true;
  }

  void CheckPointer(const FileSpec& file, const char* title, int pointer, int64_t physical) {
    if (pointer == physical) return;
    Say(std::string(title) + " " + file.name + " HOLDS " + Num(physical) +
        " RECORDS; ITS END-OF-FILE POINTER SAYS " + Num(pointer));
  }

  bool ReadAccountFiles() {
    const FileSpec check = book_.check_file(), ledger = book_.ledger_file(),
                   groups = book_.group_file();
    int64_t physical = 0;
    if (!Read(check, "THE CHECK FILE", IfMissing::kNotFound, &check_, &physical)) return false;
    // Kept for CheckAgainstRebuild, which may hand over the buffer in place of the file only if
    // nothing was cut off.
    check_whole_ = physical <= kRecordLimit;
    if (check_found_) CheckPointer(check, "THE CHECK FILE", check_eof_, physical);
    // Without a catalogue record the number of records in the file takes the place of the pointer.
    check_end_ = ScanEnd(check_found_ ? check_eof_ : static_cast<int>(physical), physical);
    if (physical < 1) {
      Say("THE CHECK FILE " + check.name + " HAS NO HEADER RECORD");
      return false;
    }
    bool exists = false;
    Status s = files_.Exists(ledger.name, &exists);
    // A missing ledger is a finding only if its pointer claims records; with a pointer of 0 there
    // is nothing to miss. Either way it is read below as an empty file, so the checks go on.
    if (s.ok() && !exists && ledger_eof_ > 0) {
      Say("THE LEDGER FILE " + ledger.name + " IS MISSING; ITS END-OF-FILE POINTER SAYS " +
          Num(ledger_eof_));
    }
    physical = 0;
    if (!Read(ledger, "THE LEDGER FILE", IfMissing::kEmpty, &ledger_, &physical)) return false;
    if (ledger_found_ && exists) CheckPointer(ledger, "THE LEDGER FILE", ledger_eof_, physical);
    ledger_end_ = ScanEnd(ledger_found_ ? ledger_eof_ : static_cast<int>(physical), physical);

    std::string bytes;
    // Trouble with the group file or an index is reported without ending the run, since the entry
    // and ledger checks do not use them.
    if (Read(groups, "THE LEDGER GROUP FILE", IfMissing::kNotFound, &bytes, &physical)) {
      const int pointer =
          physical < 1 ? 0 : GroupHeader(bytes.substr(0, kGroupRecordLength)).pointer();
      if (physical < 1) {
        Say("THE LEDGER GROUP FILE " + groups.name + " HAS NO RECORD 1");
      } else if (pointer < 1 || pointer > physical) {
        Say("THE LEDGER GROUP FILE " + groups.name + " HOLDS " + Num(physical) +
            " RECORDS; ITS OWN POINTER SAYS " + Num(pointer));
      }
    }
    for (IndexKind kind : kIndexKinds) {
      const FileSpec file = book_.index_file(kind);
      // The temporary string behind c_str() lives until the whole call has returned, which is as
      // long as Read needs it.
      if (!Read(file, ("THE " + std::string(GetIndexLayout(kind).title)).c_str(),
                IfMissing::kNotFound, &bytes, &physical)) {
        continue;
      }
      if (physical < 1) {
        Say("THE " + std::string(GetIndexLayout(kind).title) + " " + file.name +
            " HAS NO RECORD 1");
        continue;
      }
      const int pointer =
          IndexHeader(kind, bytes.substr(0, static_cast<size_t>(file.record_length))).pointer();
      if (pointer < 1 || pointer > physical) {
        Say("THE " + std::string(GetIndexLayout(kind).title) + " " + file.name + " HOLDS " +
            Num(physical) + " RECORDS; ITS OWN POINTER SAYS " + Num(pointer));
      }
      // An index that could not be read or has no record 1 does not get here, and CompareIndex
      // passes over it because it has already been reported. One with a bad pointer is kept and
      // compared.
      indices_[kind] = bytes;
    }
    return true;
  }

  CheckEntry Entry(int r) const {
    return CheckEntry(std::string(RecordAt(check_, kCheckRecordLength, r)));
  }
  // The same read in place, for the scans over every entry.
  CheckEntryView View(int r) const {
    // The view points into check_, so it must not be used after CheckAgainstRebuild has moved that
    // buffer away.
    return CheckEntryView(RecordAt(check_, kCheckRecordLength, r));
  }
  // A ledger code's four bytes as one number, to sort and compare at once.
  static uint32_t CodeKey(std::string_view code) {
    uint32_t key = 0;
    // The cast to unsigned keeps a byte above 127 from being sign-extended over the bytes before
    // it. The first character ends up highest, so "2000" becomes 0x32303030 and keys sort as the
    // codes do.
    for (char c : code) key = key << 8 | static_cast<unsigned char>(c);
    return key;
  }
  LedgerRecord Ledger(int r) const {
    return LedgerRecord(std::string(RecordAt(ledger_, kLedgerRecordLength, r)));
  }

  void CheckLedgerCodes() {
    std::map<std::string, int> first;
    for (int i = 1; i <= ledger_end_; ++i) {
      const std::string code = Ledger(i).code();
      // On a repeated code emplace leaves the map alone and returns the existing element, so the
      // message names the first record that has the code.
      auto [it, fresh] = first.emplace(code, i);
      if (!fresh) {
        Say("LEDGER RECORDS " + Num(it->second) + " AND " + Num(i) + " BOTH HAVE THE CODE " +
            Shown(code) + ": THEY SHARE ONE CHAIN");
      }
    }
    // The first ledger record of each code by its key, and each entry under
    // the first record of its code.
    std::vector<std::pair<uint32_t, int>> known;
    for (const auto& [code, record] : first) known.emplace_back(CodeKey(code), record);
    // Sorted by key for the binary search below.
    std::sort(known.begin(), known.end());
    // Sized one larger than the ledger because records count from 1; element 0 stays unused.
    first_of_.assign(static_cast<size_t>(ledger_end_) + 1, 0);
    for (int i = 1; i <= ledger_end_; ++i) {
      first_of_[static_cast<size_t>(i)] = first.at(Ledger(i).code());
    }
    posted_.assign(static_cast<size_t>(ledger_end_) + 1, {});
    // Record 1 is the header, so entries start at 2.
    for (int r = 2; r <= check_end_; ++r) {
      const std::string_view code = View(r).ledger_account();
      const uint32_t key = CodeKey(code);
      // Ledger records start at 1, so the pair with 0 sorts just before the real pair for the same
      // key, and lower_bound lands on that pair if there is one.
      const auto it = std::lower_bound(known.begin(), known.end(), std::pair{key, 0});
      if (it != known.end() && it->first == key) {
        // Entries of a code that two ledger records share are all listed under the first.
        // CheckChains finds the list from either record through first_of_.
        posted_[static_cast<size_t>(it->second)].push_back(r);
        continue;
      }
      // The balance brought forward may name no account.
      if (r == 2 && code == "    ") continue;
      Say("ENTRY " + Num(r) + " IS POSTED TO " + Shown(code) + ", WHICH NAMES NO LEDGER ACCOUNT");
    }
  }

  // Every program takes a part for its entry's in the shared fields, and
  // SPLIT moves a ghost by its kind "G " alone: a part that differs, or one
  // of a ghost, is an entry no program shows as it is.
  void CheckSplits() {
    for (int r = 3; r <= check_end_; ++r) {
      if (!IsSplitPart(View(r))) continue;
      const CheckEntry part = Entry(r);
      // Walks back over the parts in between to the entry they belong to. If 11 is the entry and
      // 12 and 13 are its parts, 13 steps over 12 and stops at 11. The walk ends at record 2 at
      // the latest, and that record does not count as an entry that can have parts.
      int h = r - 1;
      while (h >= 3 && IsSplitPart(Entry(h))) --h;
      const std::string who = "ENTRY " + Num(r) + ", A PART OF ENTRY " + Num(h);
      if (h < 3) {
        Say("ENTRY " + Num(r) + " IS A PART (KIND " + Shown(part.kind()) +
            ") WITH NO ENTRY BEFORE IT");
        continue;
      }
      const CheckEntry head = Entry(h);
      if (head.IsGhost()) {
        Say(who +
            ", A GHOST ENTRY: A GHOST IS NEVER SPLIT, AND SPLIT WOULD LEAVE THE PART "
            "BEHIND");
      }
      // The fields a part shares with its entry. Amount and ledger account are not compared, as
      // they are what tells the parts of a split apart.
      const struct {
        const char* what;
        std::string have, want;
      } fields[] = {
          {"NUMBER", part.check_number(), head.check_number()},
          {"DATE", part.date(), head.date()},
          {"PAYEE", part.payee(), head.payee()},
          {"RECONCILE MARK", part.reconcile_mark(), head.reconcile_mark()},
          {"CUSTOMER ACCOUNT", part.account(), head.account()},
      };
      for (const auto& f : fields) {
        if (f.have == f.want) continue;
        Say(who + ", HAS THE " + f.what + " " + Shown(f.have) + "; ITS ENTRY HAS " + Shown(f.want));
      }
    }
  }

  // Follows each ledger record's chain from its pointer through the links of the entries until a
  // link of 0, then looks for entries of the same code that the walk did not meet.
  void CheckChains() {
    // The ledger record (from 1) whose chain came to each entry last.
    std::vector<int> reached_by(static_cast<size_t>(check_end_) + 1, 0);
    for (int i = 1; i <= ledger_end_; ++i) {
      const LedgerRecord account = Ledger(i);
      const std::string who =
          "LEDGER ACCOUNT " + Shown(account.code()) + " (RECORD " + Num(i) + ")";
      // While `from` is 0 the walk is still at the ledger pointer, and the message says so instead
      // of naming an entry.
      int n = account.ledger_pointer(), from = 0;
      while (n != 0) {
        const std::string after = from ? " AFTER ENTRY " + Num(from) : " AT ITS LEDGER POINTER";
        if (n < 2 || n > check_end_) {
          Say(who + ": ITS CHAIN LEAVES THE REGISTER" + after + ", TO RECORD " + Num(n));
          break;
        }
        int& reached = reached_by[static_cast<size_t>(n)];
        // The marks are account numbers and not flags, so they need no clearing between accounts.
        // Meeting its own mark means the chain has come round: with links 9 to 5 and 5 to 9, the
        // second visit to 9 ends the walk. This also bounds a walk by the number of entries.
        if (reached == i) {
          Say(who + ": ITS CHAIN LOOPS BACK TO ENTRY " + Num(n) + after);
          break;
        }
        reached = i;
        const CheckEntryView e = View(n);
        // An entry of another code is reported, but the walk goes on along its link, so what lies
        // behind it is still examined.
        if (e.ledger_account() != account.code()) {
          Say(who + ": ITS CHAIN REACHES ENTRY " + Num(n) + ", WHICH IS POSTED TO " +
              Shown(e.ledger_account()));
        }
        from = n;
        n = e.chain_link();
      }
      std::string skipped;
      int count = 0;
      for (int r : posted_[static_cast<size_t>(first_of_[static_cast<size_t>(i)])]) {
        // Has to follow this account's walk directly, because a later chain through the same
        // entries overwrites the marks. When a walk broke off, the entries it did not get to are
        // listed here as skipped.
        if (reached_by[static_cast<size_t>(r)] == i) continue;
        ++count;
        skipped += (skipped.empty() ? "" : ", ") + Num(r);
      }
      if (count > 0) {
        Say(who + ": ITS CHAIN SKIPS " + (count == 1 ? "ENTRY " : Num(count) + " ENTRIES: ") +
            skipped);
      }
    }
  }

  // Compares a stored index with the rebuilt one in two ways: which entries it holds, whatever
  // their order, and whether its keys ascend.
  void CompareIndex(IndexKind kind, std::string_view want_bytes) {
    auto it = indices_.find(kind);
    if (it == indices_.end()) return;
    const std::string title =
        "THE " + std::string(GetIndexLayout(kind).title) + " " + book_.index_file(kind).name;
    const int length = GetIndexLayout(kind).record_length;
    // An entry's record is what it encodes to: compared as they are.
    auto entries = [&](std::string_view bytes) {
      // The result holds views into `bytes`, so the buffer passed in must stay in place while they
      // are used. Each index is read up to the pointer in its own header, and record 1 itself is
      // left out.
      std::vector<std::string_view> out;
      const int physical = static_cast<int>(bytes.size() / static_cast<size_t>(length));
      if (physical < 1) return out;
      const int end =
          ScanEnd(IndexHeader(kind, std::string(RecordAt(bytes, length, 1))).pointer(), physical);
      for (int r = 2; r <= end; ++r) out.push_back(RecordAt(bytes, length, r));
      return out;
    };
    const std::vector<std::string_view> have = entries(it->second), want = entries(want_bytes);
    if (have.size() != want.size()) {
      Say(title + " HAS " + Num(static_cast<int64_t>(have.size())) +
          (have.size() == 1 ? " ENTRY" : " ENTRIES") + "; REBUILD WOULD MAKE " +
          Num(static_cast<int64_t>(want.size())));
    }
    if (have != want) {
      // The unequal lists may differ in order alone. Sorted copies then come out the same and
      // nothing is said here; the loop at the end looks at the order.
      std::vector<std::string_view> have_sorted = have, want_sorted = want;
      std::sort(have_sorted.begin(), have_sorted.end());
      std::sort(want_sorted.begin(), want_sorted.end());
      auto describe = [&](std::string_view encoded) {
        IndexEntry e = IndexEntry::Decode(kind, encoded);
        return "KEY " + Shown(e.key()) + " FOR RECORD " + Num(e.record());
      };
      ForEachMore(want_sorted, have_sorted,
                  [&](std::string_view e) { Say(title + " LACKS THE ENTRY " + describe(e)); });
      ForEachMore(have_sorted, want_sorted, [&](std::string_view e) {
        Say(title + " HAS AN ENTRY REBUILD WOULD NOT MAKE: " + describe(e));
      });
    }
    const size_t key_width = static_cast<size_t>(GetIndexLayout(kind).key_width);
    for (size_t j = 1; j < have.size(); ++j) {
      // The key alone decides, so entries with equal keys may stand in either order. Element 0 is
      // record 2, so elements j-1 and j are records j+1 and j+2: for j = 1, records 2 and 3.
      if (have[j - 1].substr(0, key_width) > have[j].substr(0, key_width)) {
        Say(title + ": RECORDS " + Num(static_cast<int64_t>(j + 1)) + " AND " +
            Num(static_cast<int64_t>(j + 2)) + " ARE OUT OF ORDER");
      }
    }
  }

  // Each entry of sorted `a` of which sorted `b` holds fewer copies, said
  // once for every copy `a` holds.
  static void ForEachMore(const std::vector<std::string_view>& a,
                          const std::vector<std::string_view>& b,
                          const std::function<void(std::string_view)>& say) {
    // Goes through both lists once, one run of equal entries at a time. With a = K, K, M and b =
    // K, M, the run of K is 2 against 1 and is said twice, while M is 1 against 1 and is passed
    // over. Entries found in b alone are skipped here; the call with the lists swapped reports
    // them.
    size_t j = 0;
    for (size_t i = 0; i < a.size();) {
      size_t end = i;
      while (end < a.size() && a[end] == a[i]) ++end;
      while (j < b.size() && b[j] < a[i]) ++j;
      size_t b_end = j;
      while (b_end < b.size() && b[b_end] == a[i]) ++b_end;
      if (end - i > b_end - j) {
        for (size_t k = i; k < end; ++k) say(a[i]);
      }
      i = end;
      j = b_end;
    }
  }

  // The last check: the check file read before is handed to the rebuild,
  // but for its header, rather than read a second time.
  void CheckAgainstRebuild() {
    // The missing catalogue record or the unusable catalogue has been reported by now, so nothing
    // is said again.
    if (!check_found_ || !ledger_found_) return;
    OverlayFiles overlay(files_);
    // Copied before the move below empties check_: the stored balances are compared after the
    // rebuild.
    const std::string header = check_.substr(0, kCheckRecordLength);
    // A buffer cut off at kRecordLimit would pass for the whole file, so in that case it is not
    // handed over. After the move, Entry and View have nothing to read.
    if (check_whole_) overlay.Adopt(book_.check_file().name, std::move(check_));
    Catalogue catalogue(overlay, settings_.current_date);
    rebuild::Session session(overlay, catalogue, book_, settings_.current_date, nullptr);
    Outcome o = rebuild::CompleteRebuild(session);
    // A rebuild that fails is a finding about the book. The session's own lines are joined to the
    // reason, and there is no result to compare.
    if (!o.ok()) {
      std::string why = o.status().message();
      for (const std::string& line : session.failure()) why += " " + line;
      Say("REBUILD'S COMPLETE REBUILD WOULD FAIL ON THIS BOOK: " + why);
      return;
    }
    // Views of what the overlay holds, good for as long as it stands.
    std::string_view check, ledger;
    if (!overlay.Contents(book_.check_file().name, kCheckRecordLength, &check).ok()) return;
    if (check.size() >= kCheckRecordLength) {
      for (auto [offset, what] : {std::pair{CheckHeader::kBalanceOffset, "ACCOUNT BALANCE"},
                                  {CheckHeader::kReconcileBalanceOffset, "RECONCILE BALANCE"}}) {
        // The eight stored bytes are compared as they are; they become an amount just for the
        // message.
        if (check.compare(offset, 8, std::string_view(header).substr(offset, 8)) != 0) {
          Say("THE HEADER'S " + std::string(what) + " IS " + Amount(header, offset) +
              "; THE ENTRIES GIVE " + Amount(check, offset));
        }
      }
    }
    if (overlay.Contents(book_.ledger_file().name, kLedgerRecordLength, &ledger).ok()) {
      // Bounded by the rebuilt ledger as well as the stored one, so that a shorter result is not
      // read past its end.
      for (int i = 1;
           i <= ledger_end_ && i * kLedgerRecordLength <= static_cast<int>(ledger.size()); ++i) {
        const LedgerRecord have = Ledger(i);
        const LedgerRecord want(std::string(RecordAt(ledger, kLedgerRecordLength, i)));
        const std::string who = "LEDGER ACCOUNT " + Shown(have.code()) + " (RECORD " + Num(i) + ")";
        // A chain starts at the newest entry, so the rebuilt pointer tells which entry the stored
        // one should have named.
        if (have.ledger_pointer() != want.ledger_pointer()) {
          Say(who + ": ITS LEDGER POINTER IS " + Num(have.ledger_pointer()) +
              "; ITS NEWEST ENTRY IS " + Num(want.ledger_pointer()));
        }
        if (have.bytes().compare(LedgerRecord::kTotalOffset, 8, want.bytes(),
                                 LedgerRecord::kTotalOffset, 8) != 0) {
          Say(who + ": ITS TOTAL IS " + Amount(have.bytes(), LedgerRecord::kTotalOffset) +
              "; ITS ENTRIES GIVE " + Amount(want.bytes(), LedgerRecord::kTotalOffset));
        }
      }
    }
    for (IndexKind kind : kIndexKinds) {
      std::string_view want;
      const FileSpec file = book_.index_file(kind);
      if (overlay.Contents(file.name, file.record_length, &want).ok()) CompareIndex(kind, want);
    }
  }

  void CheckWorkFiles() {
    // The account's own files, gathered first so that one whose name happens to be that of a work
    // file is not reported as left over.
    std::set<std::string> own = {book_.check_file().name, book_.ledger_file().name,
                                 book_.group_file().name};
    for (IndexKind kind : kIndexKinds) own.insert(book_.index_file(kind).name);
    std::vector<std::pair<std::string, const char*>> work;
    for (IndexKind kind : kIndexKinds) {
      work.push_back({AccountBook::WorkFile(kind).name, "A SORT WORK FILE"});
    }
    work.push_back({book_.split_work_file().name, "SPLIT'S WORK FILE"});
    for (SideFile f : {SideFile::kRegisterWork, SideFile::kLedgerWork, SideFile::kGroupWork}) {
      work.push_back({book_.side_file(f).name, AccountBook::SideFileTitle(f)});
    }
    for (const auto& [name, what] : work) {
      bool exists = false;
      if (own.count(name) || !files_.Exists(name, &exists).ok() || !exists) continue;
      Say(std::string(what) + " " + name + " IS LEFT FROM A RUN THAT DID NOT END");
    }
  }

  Files& files_;
  const StartupSettings& settings_;
  AccountBook book_;
  std::vector<std::string>& out_;

  std::string help_;
  int help_records_ = 0;
  // The two catalogue ranges as first and last record, in the order they are searched.
  std::pair<int, int> ranges_[2] = {{0, 0}, {0, 0}};
  int check_eof_ = 0, ledger_eof_ = 0;
  bool check_found_ = false, ledger_found_ = false;
  std::string check_, ledger_;
  bool check_whole_ = false;  // check_ holds every record of the file
  // The last record to scan in each file. The starting values make the loops, from 2 for entries
  // and from 1 for ledger records, run over nothing.
  int check_end_ = 1, ledger_end_ = 0;
  std::map<IndexKind, std::string> indices_;
  std::vector<int> first_of_;             // by ledger record: the first of its code
  std::vector<std::vector<int>> posted_;  // by the first ledger record of a code: its entries
};

}  // namespace

// The returned status tells whether the check could be made at all, and fails when the settings or
// the account cannot be settled. What is wrong with the book goes into `problems`, and the status
// is Ok however many lines there are.
Status Verify(Files& files, std::vector<std::string>* problems, std::string_view account) {
  problems->clear();
  StartupSettings settings;
  CHECKBOOK_RETURN_IF_ERROR(ReadStartupSettings(files, ProgramId::kRegister, &settings, account));
  CHECKBOOK_RETURN_IF_ERROR(CheckCurrentAccount(settings));
  bool left = false;
  std::string what;
  // Put at the head of the list, and only reported: the checks that follow see the files as the
  // interrupted change left them, so further findings may come from it.
  if (JournalLeft(files, &left, &what).ok() && left) {
    problems->push_back("A CHANGE OF THE BOOK (" + Printable(what.empty() ? "?" : what, '?') +
                        ") WAS CUT OFF: THE NEXT PROGRAM TO START TAKES IT BACK.");
  }
  Checker(files, settings, problems).Run();
  return Status::Ok();
}

}  // namespace checkbook::exchange
