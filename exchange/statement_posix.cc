// libofx opens the file itself (it has no way to read from memory), so this
// reader sits beside the platform's other POSIX files.
#include <libofx/libofx.h>

#include <cmath>
#include <ctime>

#include "exchange/data_command.h"
#include "exchange/statement.h"

// libofx's switches for what it writes on standard error.
extern int ofx_PARSER_msg, ofx_DEBUG_msg, ofx_DEBUG1_msg, ofx_DEBUG2_msg, ofx_DEBUG3_msg,
    ofx_DEBUG4_msg, ofx_DEBUG5_msg, ofx_STATUS_msg, ofx_INFO_msg, ofx_WARNING_msg, ofx_ERROR_msg;

namespace checkbook::exchange {

namespace {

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

struct Collect {
  Statement* statement;
  std::string fault;
};

int OnTransaction(const struct OfxTransactionData data, void* context) {
  auto* c = static_cast<Collect*>(context);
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
  // A date without a time comes as a fixed hour of that day in UTC.
  std::tm tm{};
  const time_t posted = data.date_posted;
  if (!gmtime_r(&posted, &tm)) {
    c->fault = "transaction " + std::to_string(n) + " has a date out of range";
    return 0;
  }
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  const double cents = data.amount * 100;
  if (!std::isfinite(cents) || std::fabs(cents) > 1e15 ||
      std::fabs(cents - std::round(cents)) > 1e-6 * std::max(1.0, std::fabs(cents))) {
    c->fault = "transaction " + std::to_string(n) + " has an amount of more than two decimals";
    return 0;
  }
  t.cents = static_cast<int64_t>(std::llround(cents));
  if (data.name_valid) {
    t.payee = data.name;
  } else if (data.payee_id_valid) {
    t.payee = data.payee_id;
  }
  if (data.memo_valid) t.memo = data.memo;
  c->statement->transactions.push_back(std::move(t));
  return 0;
}

}  // namespace

Inputs PosixInputs() { return {ReadStatement}; }

Status ReadStatement(const std::string& path, Statement* statement) {
  *statement = Statement();
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg =
      ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg =
          ofx_ERROR_msg = 0;
  Collect collect{statement, ""};
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_transaction_cb(context, OnTransaction, &collect);
  const int result = libofx_proc_file(context, path.c_str(), AUTODETECT);
  libofx_free_context(context);
  if (result != 0) {
    *statement = Statement();
    return Status::InvalidArgument(path +
                                   " is no bank statement download (OFX or QFX) libofx can read");
  }
  if (!collect.fault.empty()) {
    *statement = Statement();
    return Status::InvalidArgument(path + ": " + collect.fault);
  }
  return Status::Ok();
}

}  // namespace checkbook::exchange
