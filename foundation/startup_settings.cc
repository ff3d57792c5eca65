/*
 * Fills one StartupSettings from HELP.DAT: titles and stored account first, then a named account
 * laid over them, then the key codes, and last the drive and percent records, where Uses lets the
 * program have them. The first failed step ends the read, leaving the settings partly filled, so
 * they count only when the Status is ok.
 */
#include "foundation/startup_settings.h"

#include "foundation/account_list.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

// A record refused here leaves its settings at their defaults: ALLOCATE keeps drives A, A, A and
// an empty date.
bool Uses(ProgramId p, int record) {
  switch (record) {
    case kPercentRecord:
      return p == ProgramId::kReports || p == ProgramId::kRegister;
    case kDriveRecord:
      return p != ProgramId::kAllocate;
    default:
      return true;
  }
}

}  // namespace

Status ReadStartupSettings(Files& files, ProgramId program, StartupSettings* out,
                           std::string_view account) {
  *out = StartupSettings();
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::OpenForReading(files, &help));
  std::string bytes;
  for (int n = kTitleRecord1; n <= kTitleRecord4; ++n) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(n, &bytes));
    out->titles[static_cast<size_t>(n - 1)] = " " + TitleRecord(bytes).title();
    // One record of this range also holds the account fields, so its bytes are decoded twice
    // rather than read again.
    if (n == kAccountRecord) {
      AccountRecord r(bytes);
      out->current_account = r.current_account();
      out->account = AccountName(out->current_account);
      out->toggle = r.toggle();
      out->version = r.version();
    }
  }
  // Must follow the loop, which would otherwise put the stored account back; the version still
  // comes from the account record.
  if (!account.empty()) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountListRecord, &bytes));
    AccountListRecord r11(bytes);
    const int slot = SlotNamed(r11, account);
    if (slot == 0) return NoSuchAccount(r11, account);
    out->current_account = r11.slot_name(slot);
    out->account = AccountName(out->current_account);
    out->toggle = r11.slot_flag(slot);
    out->account_given = true;
  }
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kCodesRecord, &bytes));
  CodesRecord codes(bytes);
  out->clear_code = codes.clear_code();
  out->backspace = codes.backspace();
  if (Uses(program, kDriveRecord)) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kDriveRecord, &bytes));
    DriveRecord drives(bytes);
    for (int d = 0; d < 3; ++d) out->drives[d] = drives.drive(static_cast<DriveRecord::Drive>(d));
    out->current_date = drives.current_date();
  }
  if (Uses(program, kPercentRecord)) {
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kPercentRecord, &bytes));
    PercentRecord pct(bytes);
    // Percents count from 1 in the record, from 0 here: credit(1) lands in credit[0].
    for (int k = 1; k <= 4; ++k) {
      out->credit[k - 1] = NumericValue(pct.credit(k));
      out->depreciation[k - 1] = NumericValue(pct.depreciation(k));
    }
  }
  return help->Close();
}

}  // namespace checkbook
