// libofx behind the OFX module's table (ofx_reader.h): the one file of the
// suite that calls it, and platform code as statement_posix.cc is, since it
// catches what libofx writes on standard error.
#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "exchange/ofx_reader.h"

// libofx's switches for what it writes on standard error.
extern int ofx_PARSER_msg, ofx_DEBUG_msg, ofx_DEBUG1_msg, ofx_DEBUG2_msg, ofx_DEBUG3_msg,
    ofx_DEBUG4_msg, ofx_DEBUG5_msg, ofx_STATUS_msg, ofx_INFO_msg, ofx_WARNING_msg, ofx_ERROR_msg;

namespace checkbook::exchange {

namespace {

// Gives libofx's transaction kind as a word for BankTransaction::type. With no default case, a
// value outside the list falls out of the switch and comes back as "".
const char* TypeName(TransactionType t) {
  switch (t) {
    case OFX_CREDIT:
      return "CREDIT";
    case OFX_DEBIT:
      return "DEBIT";
    case OFX_INT:
      return "INT";
    case OFX_DIV:
      return "DIV";
    case OFX_FEE:
      return "FEE";
    case OFX_SRVCHG:
      return "SRVCHG";
    case OFX_DEP:
      return "DEP";
    case OFX_ATM:
      return "ATM";
    case OFX_POS:
      return "POS";
    case OFX_XFER:
      return "XFER";
    case OFX_CHECK:
      return "CHECK";
    case OFX_PAYMENT:
      return "PAYMENT";
    case OFX_CASH:
      return "CASH";
    case OFX_DIRECTDEP:
      return "DIRECTDEP";
    case OFX_DIRECTDEBIT:
      return "DIRECTDEBIT";
    case OFX_REPEATPMT:
      return "REPEATPMT";
    case OFX_OTHER:
      return "OTHER";
  }
  return "";
}

const char* AccountTypeName(OfxAccountData::AccountType t) {
  switch (t) {
    case OfxAccountData::OFX_CHECKING:
      return "CHECKING";
    case OfxAccountData::OFX_SAVINGS:
      return "SAVINGS";
    case OfxAccountData::OFX_MONEYMRKT:
      return "MONEYMRKT";
    case OfxAccountData::OFX_CREDITLINE:
      return "CREDITLINE";
    case OfxAccountData::OFX_CMA:
      return "CMA";
    case OfxAccountData::OFX_CREDITCARD:
      return "CREDITCARD";
    case OfxAccountData::OFX_INVESTMENT:
      return "INVESTMENT";
    case OfxAccountData::OFX_401K:
      return "401K";
  }
  return "";
}

// The context of all three callbacks. It lives on Read's stack, so it must outlast
// libofx_proc_file. `fault` holds the first transaction that cannot be taken, and once it is set
// OnTransaction drops the later ones.
struct Collect {
  Statement* statement;
  std::string fault;
};

// An empty string counts as blank, as all_of is true of an empty range. The unsigned char matters:
// isspace is undefined for a negative char, which a byte above 127 can be.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Finds an account by exact id, null for none. The pointer is into `s->accounts`, so use it before
// another account is added.
BankAccount* AccountOf(Statement* s, const std::string& id) {
  for (BankAccount& a : s->accounts) {
    if (a.account_id == id) return &a;
  }
  return nullptr;
}

// The day of a libofx time: a date without a time comes as a fixed hour of
// that day in UTC.
bool DayOf(time_t when, int* year, int* month, int* day) {
  std::tm tm{};
  // UTC, not local time, or the day would shift with the machine's time zone. A year too large for
  // tm gives null, and the outputs stay untouched. For 5 March 2024 tm holds 124, 2 and 5, hence
  // the 1900 and the 1 added.
  if (!gmtime_r(&when, &tm)) return false;
  *year = tm.tm_year + 1900;
  *month = tm.tm_mon + 1;
  *day = tm.tm_mday;
  return true;
}

int OnAccount(const struct OfxAccountData data, void* context) {
  auto* c = static_cast<Collect*>(context);
  // An account without a valid id is kept under "", the same id a transaction or statement without
  // one looks for.
  const std::string id = data.account_id_valid ? data.account_id : "";
  // libofx may tell of one account more than once.
  if (AccountOf(c->statement, id)) return 0;
  BankAccount a;
  a.account_id = id;
  // A field counts only when libofx's flag for it is set; otherwise the account keeps its default.
  if (data.bank_id_valid) a.bank_id = data.bank_id;
  if (data.account_number_valid) a.number = data.account_number;
  if (data.account_type_valid) a.type = AccountTypeName(data.account_type);
  c->statement->accounts.push_back(std::move(a));
  return 0;
}

// Turns one libofx transaction into a BankTransaction. Every check that sets a fault comes before
// the append, so a refused transaction leaves nothing in the statement.
int OnTransaction(const struct OfxTransactionData data, void* context) {
  auto* c = static_cast<Collect*>(context);
  // The transaction's place in the download, from 1: with two stored, a bad third one is reported
  // as "transaction 3". This holds because nothing is stored after a fault.
  const int n = static_cast<int>(c->statement->transactions.size()) + 1;
  if (!c->fault.empty()) return 0;
  if (!data.date_posted_valid || !data.amount_valid) {
    c->fault = "transaction " + std::to_string(n) + " has no date posted or no amount";
    return 0;
  }
  BankTransaction t;
  if (data.account_ptr && data.account_ptr->account_id_valid) {
    t.account_id = data.account_ptr->account_id;
  }
  if (data.fi_id_valid) t.bank_id = data.fi_id;
  if (data.transactiontype_valid) t.type = TypeName(data.transactiontype);
  if (data.check_number_valid) t.check_number = data.check_number;
  if (!DayOf(data.date_posted, &t.year, &t.month, &t.day)) {
    c->fault = "transaction " + std::to_string(n) + " has a date out of range";
    return 0;
  }
  const double cents = data.amount * 100;
  // Must come before llround, whose result is unspecified for NaN or a value too large. Up to 1e15
  // a double still holds whole cents exactly.
  if (!std::isfinite(cents) || std::fabs(cents) > 1e15) {
    c->fault = "transaction " + std::to_string(n) + " has an amount out of range";
    return 0;
  }
  // Rounded, not truncated: 1.15 * 100 is 114.99999999999999 as a double, and a plain cast would
  // make it 114 cents.
  t.cents = static_cast<int64_t>(std::llround(cents));
  if (data.name_valid) {
    t.payee = data.name;
  } else if (data.payee_id_valid) {
    t.payee = data.payee_id;
  }
  if (data.memo_valid) t.memo = data.memo;
  const std::string which = "transaction " + std::to_string(n) +
                            (t.bank_id.empty() ? "" : " (bank id " + t.bank_id + ")");
  // Some banks write amounts of a tenth of a cent; the register holds cents.
  if (std::fabs(cents - std::round(cents)) > 1e-6 * std::max(1.0, std::fabs(cents))) {
    // The tolerance lets binary noise such as 114.99999999999999 pass in silence. An amount of
    // 12.344 is 1234.4 cents, 0.4 from a whole cent against a tolerance of about 0.0012, so it is
    // warned of and stored as 1234.
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.6g", data.amount);
    c->statement->warnings.push_back(which + ": amount " + shown + " rounded to the cent");
  }
  // Also covers a NAME that is present but only spaces. The memo is copied, so it stays in `memo`
  // too; with both blank the payee stays as it is, without a warning.
  if (Blank(t.payee) && !Blank(t.memo)) {
    t.payee = t.memo;
    c->statement->warnings.push_back(which + ": no NAME, the memo is its payee");
  }
  // Counted before the move below, which may empty `t.account_id`. A transaction of an unknown
  // account is still stored, but counted for none.
  if (BankAccount* a = AccountOf(c->statement, t.account_id)) ++a->transactions;
  c->statement->transactions.push_back(std::move(t));
  return 0;
}

// Adds the ledger balance to an account OnAccount has already stored; a statement for an unknown
// id is passed over. A later balance for the same account overwrites the earlier one.
int OnStatement(const struct OfxStatementData data, void* context) {
  auto* c = static_cast<Collect*>(context);
  BankAccount* a = AccountOf(c->statement, data.account_id_valid ? data.account_id : "");
  if (!a || !data.ledger_balance_valid || !data.ledger_balance_date_valid) return 0;
  const double cents = data.ledger_balance * 100;
  // Unlike a transaction's amount, a balance out of range is no fault: the account just goes
  // without it.
  if (!std::isfinite(cents) || std::fabs(cents) > 1e15) return 0;
  // False when the date cannot be converted, though `balance_cents` is set all the same: test
  // `has_balance` before using it.
  a->has_balance =
      DayOf(data.ledger_balance_date, &a->balance_year, &a->balance_month, &a->balance_day);
  a->balance_cents = static_cast<int64_t>(std::llround(cents));
  return 0;
}

// libofx writes what it finds wrong on standard error, and nowhere else:
// caught in a file meanwhile, to be told as warnings of the download.
class CaughtStderr {
 public:
  CaughtStderr() {
    // Text already buffered goes to the real standard error first, or it would land in the file.
    // If no temporary file can be made, `saved_` stays -1 and nothing is redirected.
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
  }
  CaughtStderr(const CaughtStderr&) = delete;
  CaughtStderr& operator=(const CaughtStderr&) = delete;
  ~CaughtStderr() { (void)Release(); }

  // What was written, and standard error back as it was.
  std::string Release() {
    std::string said;
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      // The redirected descriptor shares its offset with `file_`, which therefore stands after the
      // last byte written.
      std::rewind(file_);
      char buf[4096];
      size_t got;
      // Enough for every note a user would read.
      while (said.size() < 1 << 20 && (got = std::fread(buf, 1, sizeof buf, file_)) > 0) {
        said.append(buf, got);
      }
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return said;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// Runs libofx over one file; the callbacks fill `collect` during libofx_proc_file. The message
// switches and standard error belong to the whole process, so two calls must not overlap.
void Read(const char* path, Statement* statement, OfxRead* read) {
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg =
      ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = 0;
  ofx_WARNING_msg = ofx_ERROR_msg = 1;
  Collect collect{statement, ""};
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_account_cb(context, OnAccount, &collect);
  ofx_set_statement_cb(context, OnStatement, &collect);
  ofx_set_transaction_cb(context, OnTransaction, &collect);
  CaughtStderr caught;
  read->result = libofx_proc_file(context, path, AUTODETECT);
  read->said = caught.Release();
  libofx_free_context(context);
  read->fault = std::move(collect.fault);
}

}  // namespace

}  // namespace checkbook::exchange

// kOfxModule names this symbol in a string, so renaming one means renaming the other.
CHECKBOOK_MODULE_TABLE const checkbook::exchange::OfxReader checkbook_ofx_reader = {
    checkbook::exchange::Read};
