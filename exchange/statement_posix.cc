// libofx opens the file itself (it has no way to read from memory), so this
// reader sits beside the platform's other POSIX files; libofx itself is in
// the OFX module (ofx_module.cc).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "exchange/data_command.h"
#include "exchange/ofx_reader.h"
#include "exchange/statement.h"

namespace checkbook::exchange {

namespace {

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

namespace {

// The file's first bytes, up to one past kMaxDownloadBytes: read before
// libofx reads it, so that a hostile file costs milliseconds.
bool ReadDownload(const std::string& path, std::string* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes->append(buf, got);
    if (static_cast<int64_t>(bytes->size()) > kMaxDownloadBytes) break;
  }
  std::fclose(f);
  return true;
}

// What libofx read, judged; `bytes` are the file's, for its notes.
Status Judge(const std::string& path, const std::string& bytes, const OfxRead& read,
             Statement* statement) {
  // 1 is an error libofx recovered from: what it read still stands.
  if (read.result < 0 || (read.result != 0 && statement->accounts.empty())) {
    *statement = Statement();
    return Status::InvalidArgument(path +
                                   " is no bank statement download (OFX or QFX) libofx can read");
  }
  if (!read.fault.empty()) {
    *statement = Statement();
    return Status::InvalidArgument(path + ": " + read.fault);
  }
  std::vector<std::string> notes = LibofxNotes(bytes, read.said);
  if (read.result != 0) {
    notes.insert(notes.begin(), "libofx found an error in the file and read past it: " +
                                    std::to_string(statement->transactions.size()) +
                                    " transactions read");
  }
  statement->warnings.insert(statement->warnings.begin(), notes.begin(), notes.end());
  return Status::Ok();
}

}  // namespace

Status ReadStatement(const std::string& path, Statement* statement) {
  *statement = Statement();
  const auto refused = [&](const std::string& why) {
    return Status::InvalidArgument(path + " is refused: " + why);
  };
  std::string bytes;
  if (!ReadDownload(path, &bytes)) return Status::IOError(path + " cannot be read");
  if (static_cast<int64_t>(bytes.size()) > kMaxDownloadBytes) {
    return refused("it is larger than 5 MB, larger than a bank download is");
  }
  Status scanned = ScanDownload(bytes);
  if (!scanned.ok()) return refused(scanned.message());
  const OfxReader* reader = nullptr;
  CHECKBOOK_RETURN_IF_ERROR(LoadModule(kOfxModule, &reader));
  OfxRead read;
  reader->read(path.c_str(), statement, &read);
  return Judge(path, bytes, read, statement);
}

}  // namespace checkbook::exchange
