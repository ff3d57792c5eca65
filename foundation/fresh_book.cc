/*
 * Builds a whole new HELP.DAT in memory and writes it to a data directory that has none.
 * WriteFreshHelpFile refuses if the file exists, then joins the records FreshRecord makes for each
 * number in turn, and passes the result to WriteAside. A record's place in the string is its place
 * in the file, so each one must be exactly kHelpRecordLength bytes or all those after it would
 * shift.
 */
#include "foundation/fresh_book.h"

#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/record_io.h"
#include "foundation/write_aside.h"

namespace checkbook {

const char* const kSuiteTitles[3] = {
    "CHECKBOOK & LEDGER SUITE",
    "FOR THE TERMINAL",
    "YOUR ACCOUNTS, YOUR FILES",
};
const char kSuiteVersion[] = "1.0";

namespace {

constexpr int kFreshRecords = kSecondRange.last;
constexpr char kFreshWorkName[] = "HELP.NEW";

std::string FreshRecord(int n, std::string_view today) {
  std::string blank(kHelpRecordLength, ' ');
  switch (n) {
    case 1:
    case 2: {
      TitleRecord r(blank);
      // Records 1 and 2 take the first two titles; the third goes into the account record below.
      r.set_title(kSuiteTitles[n - 1]);
      return r.bytes();
    }
    case kAccountRecord: {
      AccountRecord r(blank);
      r.set_title(kSuiteTitles[2]);
      r.set_version(kSuiteVersion);
      r.set_toggle('0');
      return r.bytes();
    }
    case kDriveRecord: {
      DriveRecord r(blank);
      for (int d = 0; d < 3; ++d) r.set_drive(static_cast<DriveRecord::Drive>(d), 'A');
      r.set_current_date(today);
      // ResetCatalogueRanges fills a ranges record and a drive record together. Each of the two
      // cases keeps its own half and drops the other, so both halves come from the same rule.
      RangesRecord unused;
      ResetCatalogueRanges(&unused, &r);
      return r.bytes();
    }
    case kCodesRecord: {
      CodesRecord r(blank);
      r.set_clear_code("\x1b[2J");
      r.set_backspace(8);
      return r.bytes();
    }
    case kAccountListRecord: {
      AccountListRecord r(blank);
      for (int k = 1; k <= AccountListRecord::kSlots; ++k) r.set_slot_flag(k, '0');
      return r.bytes();
    }
    case kRangesRecord: {
      RangesRecord r(std::string(kHelpRecordLength, '\0'));
      DriveRecord unused;
      ResetCatalogueRanges(&r, &unused);
      return r.bytes();
    }
    case kCheckFormatRecord:
      return std::string(kHelpRecordLength, '\0');
    default:
      break;
  }
  // Numbers with a case of their own have returned by now, so they keep their layout even if they
  // lie within a range.
  auto in = [n](RecordRange r) { return n >= r.first && n <= r.last; };
  if (in(kFirstRange) || in(kSecondRange)) {
    EofRecord r(blank);
    r.set_eof_pointer(0);
    r.set_free_pointer(0);
    r.set_in_use(false);
    r.set_lrl(0);
    r.set_mod_date("000000");
    if (n == kResetMarkRecord) MarkResetRecord23(&r);
    std::string bytes = r.bytes();
    // Set on the finished bytes, after the reset mark, so it holds for the marked record too.
    bytes[EofRecord::kAvailOffset] = 0;
    return bytes;
  }
  return blank;
}

}  // namespace

Status WriteFreshHelpFile(Files& files, std::string_view today) {
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(kHelpFileName, &exists));
  if (exists) {
    return Status::InvalidArgument("The data directory " + files.DriveDirectory(0) +
                                   " already has a HELP.DAT; nothing was changed.");
  }
  std::string all;
  for (int n = 1; n <= kFreshRecords; ++n) all += FreshRecord(n, today);

  Status left;
  Status s = WriteAside(
      files, {{kHelpFileName, kHelpRecordLength}, {kFreshWorkName, kHelpRecordLength}, ""}, all,
      &left);
  if (s.ok()) return Status::Ok();
  std::string message = "Could not write a new HELP.DAT in " + files.DriveDirectory(0) + ": " +
                        s.message() + "; no book was created.";
  // s tells why the write failed; left is a separate fault, that the work file could not be
  // cleared away, and is added so the user knows of it.
  if (!left.ok()) message += " " + std::string(kFreshWorkName) + " is left: " + left.message();
  return Status::IOError(message);
}

}  // namespace checkbook
