/*
 * Builds the text of `checkbook show` from HELP.DAT and the files of one account. Run loads
 * HELP.DAT into memory once, and the later steps pick their records out of that copy, so loading
 * and checking it must come first. Each step appends its lines to the caller's string in the order
 * they print. An account file that cannot be read costs only its own details: the error takes its
 * place in the report and the next file follows.
 */
#include "exchange/show.h"

#include <cstdio>

#include "book/account_book.h"
#include "exchange/tables.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/cp437.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/ledger_file.h"
#include "foundation/programs.h"
#include "foundation/record_io.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Text of the files as UTF-8, control bytes as "?".
std::string Text(std::string_view cp437) {
  // The trailing fill is cut while a character is still one byte; the conversion comes last
  // because it may turn one byte into several.
  std::string t = Printable(cp437, '?');
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return Cp437ToUtf8(t);
}

// Bytes that are no date are shown as they stand, in quotes, rather than dropped: a field of zeros
// prints as "000000" with its quotes.
std::string Date(std::string_view mmddyy) {
  return IsDate(mmddyy) ? ShowDate(mmddyy) : "\"" + Text(mmddyy) + "\"";
}

// The value starts at column 20, counted from 0: "date" with its indent takes 6 characters and
// gets 14 blanks. An empty label gives a line that continues the one above.
std::string Line(std::string_view label, const std::string& value) {
  std::string line = "  " + std::string(label);
  if (line.size() < 20) line.resize(20, ' ');
  return line + value + "\n";
}

std::string Records(int64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

// Holds references to the caller's files and string, so it must not outlive them; Show uses it
// within a single call.
class Shower {
 public:
  Shower(Files& files, std::string* out, std::string_view account)
      : files_(files), out_(*out), account_(account) {}

  // The early returns come before the first line is appended, so a failed Run leaves the caller's
  // string as it was.
  Status Run() {
    CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files_, {kHelpFileName, kHelpRecordLength}, 1,
                                          kRecordLimit, IfMissing::kNotFound, &help_));
    // Integer division: a tail shorter than one record is not counted, and so is not read as one.
    records_ = static_cast<int>(help_.size() / kHelpRecordLength);
    if (records_ < kCheckFormatRecord) {
      return Status::Corruption("HELP.DAT has " + Records(records_) + ", too few for a book");
    }
    StartupSettings settings;
    // Errors other than InvalidArgument are kept in `s` until HELP.DAT has been shown; then the
    // account part is left out and Run still returns Ok.
    Status s = ReadStartupSettings(files_, ProgramId::kRegister, &settings, account_);
    if (s.IsInvalidArgument()) return s;  // an account the book does not have
    HelpFile();
    Catalogue();
    if (s.ok()) AccountFiles(settings);
    return Status::Ok();
  }

 private:
  // Records count from 1. The caller must keep `n` within 1 to records_; the catalogue loops do so
  // by their bounds.
  std::string Record(int n) const { return std::string(RecordAt(help_, kHelpRecordLength, n)); }

  void HelpFile() {
    out_ += "HELP.DAT (" + Records(records_) + ")\n";
    for (int n = kTitleRecord1; n <= kTitleRecord4; ++n) {
      out_ += Line(n == 1 ? "title lines" : "", Text(TitleRecord(Record(n)).title()));
    }
    AccountRecord account(Record(kAccountRecord));
    DriveRecord drives(Record(kDriveRecord));
    out_ += Line("version", Text(account.version()));
    out_ += Line("date", Date(drives.current_date()));
    // Three neighbouring bytes hold one drive letter each, in the order checkbook, index, old
    // checks.
    const std::string d = drives.bytes().substr(DriveRecord::kDriveOffset, 3);
    out_ += Line("drives", std::string("checkbook ") + d[0] + ":, index " + d[1] +
                               ":, old checks " + d[2] + ":");
    AccountListRecord list(Record(kAccountListRecord));
    const std::string current = account.current_account();
    std::string accounts;
    for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
      // An unused slot is skipped but still counts, so the numbers shown are slot numbers: with
      // slot 2 unused, slots 1 and 3 are listed as 1 and 3.
      if (NoCurrentAccount(list.slot_name(k))) continue;
      accounts += (accounts.empty() ? "" : ", ") + std::to_string(k) + " " +
                  Text(list.slot_name(k)) + (list.slot_flag(k) == '1' ? "" : " (not initialized)");
    }
    out_ += Line("accounts", accounts.empty() ? "none" : accounts);
    out_ += Line("current account",
                 NoCurrentAccount(current)
                     ? "none"
                     : Text(current) + (account.toggle() == '0' ? ", initialize toggle 0" : ""));
  }

  void Catalogue() {
    RangesRecord ranges(Record(kRangesRecord));
    DriveRecord drives(Record(kDriveRecord));
    // The second range is stored twice, in the ranges record and in the drive record. Both are
    // printed, so that a difference between them can be seen.
    out_ += Line("catalogue", "records " + std::to_string(ranges.first_first()) + "-" +
                                  std::to_string(ranges.first_last()) + " and " +
                                  std::to_string(ranges.second_first()) + "-" +
                                  std::to_string(ranges.second_last()) +
                                  " (record 6: " + std::to_string(drives.second_first()) + "-" +
                                  std::to_string(drives.second_last()) + ")");
    out_ += "    REC  NAME      BUF   EOF  FREE  IN USE   LRL  MOD DATE\n";
    for (auto [from, to] : {std::pair{ranges.first_first(), ranges.first_last()},
                            {ranges.second_first(), ranges.second_last()}}) {
      // A range that starts at 0 or below lists nothing, and one that runs past the end of
      // HELP.DAT stops at its last record, whatever a damaged record says.
      for (int r = std::max(from, 1); from > 0 && r <= to && r <= records_; ++r) {
        EofRecord e(Record(r));
        // A free record is left out only when its name is blank too; one that still carries a name
        // is listed as "free".
        if (!e.in_use() && Text(e.name()).empty()) continue;
        char buf[128];
        std::snprintf(buf, sizeof buf, "    %3d  %-8s  %-3s %5d %5d  %-6s %5d  %s\n", r,
                      Text(e.name()).c_str(), Text(std::string(1, e.buffer())).c_str(),
                      e.eof_pointer(), e.free_pointer(), e.in_use() ? "yes" : "free", e.lrl(),
                      Date(e.mod_date()).c_str());
        out_ += buf;
      }
    }
  }

  // Reads just the first record; `physical` brings back the count for the whole file. On failure
  // the message stands in place of the count and `extra` is dropped.
  void File(const FileSpec& file, std::string_view title, const std::string& extra) {
    std::string bytes;
    int64_t physical = 0;
    Status s = ReadRecords(files_, file, 1, 1, IfMissing::kNotFound, &bytes, &physical);
    out_ += Line(title, file.name + ": " + (s.ok() ? Records(physical) + extra : s.message()));
  }

  void AccountFiles(const StartupSettings& settings) {
    if (NoCurrentAccount(settings.current_account)) return;
    Status s;
    const AccountBook book = AccountBook::From(settings);
    out_ += "\nACCOUNT " + Text(settings.account) + "\n";
    std::string header;
    int64_t physical = 0;
    const FileSpec check = book.check_file();
    s = ReadRecords(files_, check, 1, 1, IfMissing::kNotFound, &header, &physical);
    // The check and ledger files have their end-of-file pointers in HELP.DAT's catalogue, while
    // the group and index files carry their own in their first record.
    std::string extra = ", end-of-file pointer " + Pointer(book.check_catalogue_name());
    File(check, "check file", extra);
    // A file without records reads without error but leaves the header empty, so both are tested
    // before the balances are taken from it.
    if (s.ok() && !header.empty()) {
      CheckHeader h(header);
      out_ += Line("balance", CentsText(Amount::FromMbf(header, CheckHeader::kBalanceOffset)) +
                                  " on " + Date(h.balance_date()));
      out_ += Line("reconciled",
                   CentsText(Amount::FromMbf(header, CheckHeader::kReconcileBalanceOffset)) +
                       " on " + Date(h.reconcile_date()));
    }
    File(book.ledger_file(), "ledger file",
         ", end-of-file pointer " + Pointer(book.ledger_catalogue_name()));
    std::string group;
    s = ReadRecords(files_, book.group_file(), 1, 1, IfMissing::kNotFound, &group);
    File(book.group_file(), "group file",
         s.ok() && !group.empty() ? ", own pointer " + std::to_string(GroupHeader(group).pointer())
                                  : "");
    for (IndexKind kind : kIndexKinds) {
      const FileSpec file = book.index_file(kind);
      std::string first;
      s = ReadRecords(files_, file, 1, 1, IfMissing::kNotFound, &first);
      File(file, LowerCaseTitle(kind),
           s.ok() && !first.empty()
               ? ", own pointer " + std::to_string(IndexHeader(kind, first).pointer())
               : "");
    }
  }

  // The end-of-file pointer of the first EOF record the data programs find
  // under `name`.
  std::string Pointer(const std::string& name) {
    // The second range comes from the drive record here, not from the ranges record as in
    // Catalogue, so the two may look at different records when the ranges disagree.
    RangesRecord ranges(Record(kRangesRecord));
    DriveRecord drives(Record(kDriveRecord));
    for (auto [from, to] : {std::pair{ranges.first_first(), ranges.first_last()},
                            {drives.second_first(), drives.second_last()}}) {
      for (int r = std::max(from, 1); from > 0 && r <= to && r <= records_; ++r) {
        EofRecord e(Record(r));
        // Only the first name.size() characters are compared, so what follows them in the field
        // does not matter. Whether the record is in use is not asked.
        if (e.name().compare(0, name.size(), name) == 0) {
          return std::to_string(e.eof_pointer()) + " (HELP record " + std::to_string(r) +
                 ", changed " + Date(e.mod_date()) + ")";
        }
      }
    }
    // Follows "end-of-file pointer " in the caller's line, so it has to read on from there.
    return "none: " + name + " is not in the catalogue";
  }

  Files& files_;
  std::string& out_;
  std::string account_;
  std::string help_;
  int records_ = 0;
};

}  // namespace

Status Show(Files& files, std::string* out, std::string_view account) {
  return Shower(files, out, account).Run();
}

}  // namespace checkbook::exchange
