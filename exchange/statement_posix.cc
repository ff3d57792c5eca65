// libofx opens the file itself (it has no way to read from memory), so this
// reader sits beside the platform's other POSIX files.
#include <libofx/libofx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>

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

struct Collect {
  Statement* statement;
  std::string fault;
};

bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

BankAccount* AccountOf(Statement* s, const std::string& id) {
  for (BankAccount& a : s->accounts) {
    if (a.account_id == id) return &a;
  }
  return nullptr;
}

int OnAccount(const struct OfxAccountData data, void* context) {
  auto* c = static_cast<Collect*>(context);
  const std::string id = data.account_id_valid ? data.account_id : "";
  // libofx may tell of one account more than once.
  if (AccountOf(c->statement, id)) return 0;
  BankAccount a;
  a.account_id = id;
  if (data.bank_id_valid) a.bank_id = data.bank_id;
  if (data.account_number_valid) a.number = data.account_number;
  if (data.account_type_valid) a.type = AccountTypeName(data.account_type);
  c->statement->accounts.push_back(std::move(a));
  return 0;
}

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
  if (!std::isfinite(cents) || std::fabs(cents) > 1e15) {
    c->fault = "transaction " + std::to_string(n) + " has an amount out of range";
    return 0;
  }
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
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.6g", data.amount);
    c->statement->warnings.push_back(which + ": amount " + shown + " rounded to the cent");
  }
  if (Blank(t.payee) && !Blank(t.memo)) {
    t.payee = t.memo;
    c->statement->warnings.push_back(which + ": no NAME, the memo is its payee");
  }
  if (BankAccount* a = AccountOf(c->statement, t.account_id)) ++a->transactions;
  c->statement->transactions.push_back(std::move(t));
  return 0;
}

bool IsNameByte(char c) {
  return c != '>' && c != '<' && c != '/' && !std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

Inputs PosixInputs() { return {ReadStatement}; }

Status ScanDownload(std::string_view bytes) {
  int transactions = 0;
  bool opened = false, closed = false;
  // Aggregates open: a tag followed by another tag. SGML leaves a leaf's tag
  // unclosed, XML closes it; an aggregate's close also closes an empty leaf
  // within it, which looked like one.
  std::vector<std::string_view> open;
  size_t at = 0;
  while ((at = bytes.find('<', at)) != std::string_view::npos) {
    const size_t end = bytes.find('>', at);
    if (end == std::string_view::npos) break;
    std::string_view tag = bytes.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!' || tag.back() == '/') continue;
    const bool closing = tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    size_t n = 0;
    while (n < tag.size() && IsNameByte(tag[n])) ++n;
    tag = tag.substr(0, n);
    if (closing) {
      const auto it = std::find(open.rbegin(), open.rend(), tag);
      if (it != open.rend()) open.erase(std::next(it).base(), open.end());
      if (tag == "OFX") closed = true;
      continue;
    }
    if (tag == "OFX") opened = true;
    if (tag == "STMTTRN" && ++transactions > kMaxDownloadTransactions) {
      return Status::InvalidArgument("it holds more than " +
                                     std::to_string(kMaxDownloadTransactions) +
                                     " transactions, more than a bank download does");
    }
    size_t next = at;
    while (next < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[next]))) ++next;
    if (next < bytes.size() && bytes[next] != '<') continue;  // a leaf and its value
    open.push_back(tag);
    if (static_cast<int>(open.size()) > kMaxDownloadDepth) {
      return Status::InvalidArgument("its tags nest deeper than " +
                                     std::to_string(kMaxDownloadDepth) +
                                     " levels, deeper than a bank download does");
    }
  }
  // Without <OFX> it is no download at all, which libofx says.
  if (opened && !closed)
    return Status::InvalidArgument("it ends before its closing </OFX>, cut off");
  return Status::Ok();
}

Status ReadStatement(const std::string& path, Statement* statement) {
  *statement = Statement();
  const auto refused = [&](const std::string& why) {
    *statement = Statement();
    return Status::InvalidArgument(path + " is refused: " + why);
  };
  // Read before libofx does, so that a hostile file costs milliseconds.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Status::IOError(path + " cannot be read");
  std::string bytes;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, got);
    if (static_cast<int64_t>(bytes.size()) > kMaxDownloadBytes) break;
  }
  std::fclose(f);
  if (static_cast<int64_t>(bytes.size()) > kMaxDownloadBytes) {
    return refused("it is larger than 5 MB, larger than a bank download is");
  }
  Status scanned = ScanDownload(bytes);
  if (!scanned.ok()) return refused(scanned.message());

  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg =
      ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg =
          ofx_ERROR_msg = 0;
  Collect collect{statement, ""};
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_account_cb(context, OnAccount, &collect);
  ofx_set_transaction_cb(context, OnTransaction, &collect);
  const int result = libofx_proc_file(context, path.c_str(), AUTODETECT);
  libofx_free_context(context);
  // 1 is an error libofx recovered from: what it read still stands.
  if (result < 0 || (result != 0 && statement->accounts.empty())) {
    *statement = Statement();
    return Status::InvalidArgument(path +
                                   " is no bank statement download (OFX or QFX) libofx can read");
  }
  if (!collect.fault.empty()) {
    *statement = Statement();
    return Status::InvalidArgument(path + ": " + collect.fault);
  }
  if (result != 0) {
    statement->warnings.insert(statement->warnings.begin(),
                               "libofx found an error in the file and read past it: " +
                                   std::to_string(statement->transactions.size()) +
                                   " transactions read");
  }
  return Status::Ok();
}

}  // namespace checkbook::exchange
