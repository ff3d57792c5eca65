// libofx opens the file itself (it has no way to read from memory), so this
// reader sits beside the platform's other POSIX files.
#include <libofx/libofx.h>
#include <unistd.h>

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

// The day of a libofx time: a date without a time comes as a fixed hour of
// that day in UTC.
bool DayOf(time_t when, int* year, int* month, int* day) {
  std::tm tm{};
  if (!gmtime_r(&when, &tm)) return false;
  *year = tm.tm_year + 1900;
  *month = tm.tm_mon + 1;
  *day = tm.tm_mday;
  return true;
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
  if (!DayOf(data.date_posted, &t.year, &t.month, &t.day)) {
    c->fault = "transaction " + std::to_string(n) + " has a date out of range";
    return 0;
  }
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

int OnStatement(const struct OfxStatementData data, void* context) {
  auto* c = static_cast<Collect*>(context);
  BankAccount* a = AccountOf(c->statement, data.account_id_valid ? data.account_id : "");
  if (!a || !data.ledger_balance_valid || !data.ledger_balance_date_valid) return 0;
  const double cents = data.ledger_balance * 100;
  if (!std::isfinite(cents) || std::fabs(cents) > 1e15) return 0;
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

// Where each <STMTTRN> of the file begins and ends, with its FITID.
struct TransactionSpan {
  size_t begin = 0, end = 0;
  std::string fitid;
};

// The next place of a text at or after a place that only moves on: looked
// for again only once passed, so that a walk of a large download finds each
// text once, though the text stands only at the end or never.
class NextOf {
 public:
  NextOf(std::string_view bytes, std::string_view what)
      : bytes_(bytes), what_(what), found_(bytes.find(what)) {}
  size_t From(size_t at) {
    if (found_ != std::string_view::npos && found_ < at) found_ = bytes_.find(what_, at);
    return found_;
  }

 private:
  std::string_view bytes_, what_;
  size_t found_;
};

std::vector<TransactionSpan> TransactionSpans(std::string_view bytes) {
  std::vector<TransactionSpan> spans;
  NextOf open(bytes, "<STMTTRN>"), close_tag(bytes, "</STMTTRN>"),
      list_end(bytes, "</BANKTRANLIST>"), fitid_tag(bytes, "<FITID>");
  size_t at = 0;
  while ((at = open.From(at)) != std::string_view::npos) {
    TransactionSpan t;
    t.begin = at;
    at += 9;
    const size_t next = std::min(open.From(at), list_end.From(at));
    const size_t close = close_tag.From(at);
    t.end = close < next ? close + 10 : std::min(next, bytes.size());
    const size_t fitid = fitid_tag.From(at);
    if (fitid < t.end) {
      size_t v = fitid + 7, e = v;
      while (e < t.end && bytes[e] != '<' && bytes[e] != '\r' && bytes[e] != '\n') ++e;
      t.fitid = std::string(bytes.substr(v, e - v));
      while (!t.fitid.empty() && std::isspace(static_cast<unsigned char>(t.fitid.back()))) {
        t.fitid.pop_back();
      }
    }
    spans.push_back(std::move(t));
  }
  return spans;
}

// One message of libofx as a line: its prefix gone, OpenSP's own text
// rather than its wrapper; "" for one of no use.
std::string NoteText(std::string_view message) {
  std::string text(message);
  text.erase(0, std::min(text.size(), text.find_first_not_of(" \t\r\n")));
  if (text.find("unable to parse time part") != std::string::npos) return "";
  const size_t lost = text.find("The following data was lost: ");
  if (lost != std::string::npos) {
    text = "the value " + text.substr(lost + 29) + " was lost";
  }
  const size_t sp = text.find(":E: ");
  if (sp != std::string::npos) text = text.substr(sp + 4);
  for (const char* prefix : {"LibOFX ERROR: ", "LibOFX WARNING: "}) {
    if (text.rfind(prefix, 0) == 0) text = text.substr(std::string_view(prefix).size());
  }
  std::string line;
  for (char c : text) {
    const bool blank =
        std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line.push_back(blank ? ' ' : c);
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
  return line;
}

bool IsNameByte(char c) {
  return c != '>' && c != '<' && c != '/' && !std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

Inputs PosixInputs() { return {ReadStatement}; }

std::vector<std::string> LibofxNotes(std::string_view bytes, std::string_view said) {
  // libofx reads a copy of the file from its <OFX> on: line 1 there is the
  // line of <OFX> here, the same column but on that line.
  const size_t ofx = bytes.find("<OFX>");
  const size_t origin = ofx == std::string_view::npos ? 0 : ofx;
  std::vector<size_t> line_starts = {0};
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') line_starts.push_back(i + 1);
  }
  const size_t origin_line = static_cast<size_t>(
      std::upper_bound(line_starts.begin(), line_starts.end(), origin) - line_starts.begin());
  const std::vector<TransactionSpan> spans = TransactionSpans(bytes);
  std::vector<std::string> notes;
  int more = 0;
  constexpr std::string_view kAbove = "(Above message occurred on Line ";
  size_t from = 0, at;
  while ((at = said.find(kAbove, from)) != std::string_view::npos) {
    const std::string text = NoteText(said.substr(from, at - from));
    unsigned long line = 0, column = 0;
    const size_t tail = said.find(')', at);
    const std::string where(said.substr(at + kAbove.size(), tail - at - kAbove.size()));
    from = tail == std::string_view::npos ? said.size() : tail + 1;
    if (text.empty() || std::sscanf(where.c_str(), "%lu, Column %lu", &line, &column) != 2)
      continue;
    const size_t file_line = origin_line + line - 1;
    std::string which = "line " + std::to_string(file_line);
    if (file_line >= 1 && file_line <= line_starts.size()) {
      const size_t pos =
          (line == 1 ? origin : line_starts[file_line - 1]) + (column ? column - 1 : 0);
      const auto line_of = [&](size_t offset) {
        return static_cast<size_t>(
            std::upper_bound(line_starts.begin(), line_starts.end(), offset) - line_starts.begin());
      };
      // Within a transaction, or on a line of one before it (OpenSP may
      // place a message at the end of the line).
      size_t found = spans.size();
      for (size_t n = 0; n < spans.size() && spans[n].begin <= pos; ++n) {
        if (pos < spans[n].end) {
          found = n;
          break;
        }
        if (line_of(spans[n].end - 1) >= file_line) found = n;
      }
      if (found < spans.size()) {
        which = "transaction " + std::to_string(found + 1) +
                (spans[found].fitid.empty() ? "" : " (bank id " + spans[found].fitid + ")") +
                ", line " + std::to_string(file_line);
      }
    }
    const std::string note = which + ": libofx: " + text;
    if (!notes.empty() && notes.back() == note) continue;
    if (static_cast<int>(notes.size()) < kMaxLibofxNotes) {
      notes.push_back(note);
    } else {
      ++more;
    }
  }
  if (more) notes.push_back("libofx said " + std::to_string(more) + " more");
  return notes;
}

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
      ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = 0;
  ofx_WARNING_msg = ofx_ERROR_msg = 1;
  Collect collect{statement, ""};
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_account_cb(context, OnAccount, &collect);
  ofx_set_statement_cb(context, OnStatement, &collect);
  ofx_set_transaction_cb(context, OnTransaction, &collect);
  CaughtStderr caught;
  const int result = libofx_proc_file(context, path.c_str(), AUTODETECT);
  const std::string said = caught.Release();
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
  std::vector<std::string> notes = LibofxNotes(bytes, said);
  if (result != 0) {
    notes.insert(notes.begin(), "libofx found an error in the file and read past it: " +
                                    std::to_string(statement->transactions.size()) +
                                    " transactions read");
  }
  statement->warnings.insert(statement->warnings.begin(), notes.begin(), notes.end());
  return Status::Ok();
}

}  // namespace checkbook::exchange
