#include "kelbrin/eof_listing.h"

#include <optional>
#include <string>

#include "foundation/edit_pattern.h"
#include "foundation/print_job.h"
#include "foundation/text.h"

namespace checkbook::kelbrin {

const char kListingHeading[] = "   REC #   FILE   BUF EOF FREE  LRL  MOD DATE   AVAILABILITY";

namespace {

constexpr unsigned char kPageEject = 140;        // the printers of the suite: not the form feed 12
constexpr int kScreenPageLines = 14;             // the heading counts as one
constexpr int kPrinterPageEntries = 60;          // a page ejects when more have been printed
constexpr int kFirstListed = kFirstRange.first;  // a first range ending below lists nothing
constexpr int kDateColumn = 35;                  // behind the tab, on the next printer line
constexpr char kAbortKey = '[';
constexpr int kPrinter = 2;  // the answer to the screen-or-printer choice

// Record number, name, buffer number and the three numbers: 37 columns.
std::string Prefix(int r, const EofRecord& e) {
  return FormatEditPatternIntegers("   ####   ", {r}) + e.name() + " " + e.buffer() + " " +
         FormatEditPatternIntegers("#### #### ####  ",
                                   {e.eof_pointer(), e.free_pointer(), e.lrl()});
}

class Listing {
 public:
  explicit Listing(Session& s) : s_(s) {}
  Outcome Run();

 private:
  void Begin(int where);
  // Lists one range; `*stopped` when "[" was typed at a pause.
  Outcome ListRange(int first, int last, bool* stopped);
  // False when input ended.
  bool ScreenLine(int r, const EofRecord& e);
  void PrinterLine(int r, const EofRecord& e);
  bool PageEnd();
  // The end after the last record: a last pause, or the page eject.
  Outcome End();
  // Closes HELP.DAT; a printer failure said on the screen is waited on.
  Outcome Close();

  Session& s_;
  std::unique_ptr<HelpFile> help_;
  std::optional<PrintJob> job_;
  int counter_ = 0;
  char last_key_ = 0;
};

Outcome Listing::Run() {
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
  RangesRecord r12(bytes);
  if (r12.first_last() >= kFirstListed) {
    Status in_file = CheckRangesInFile(*help_, r12);
    if (in_file.IsCorruption()) {
      CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
      return ShowRefusal(s_.screen, in_file.message());
    }
    CHECKBOOK_RETURN_IF_ERROR(in_file);
  }
  s_.screen.Clear();
  std::optional<int> where = s_.screen.ScreenOrPrinter(/*clear_each=*/false);
  if (!where) return Flow::kInputEnded;
  Begin(*where);
  if (r12.first_last() < kFirstListed) return Close();
  bool stopped = false;
  Outcome r = ListRange(r12.first_first(), r12.first_last(), &stopped);
  if (!r.ok()) return r;
  if (stopped) return Close();
  if (r12.second_first() != 0) {
    r = ListRange(r12.second_first(), r12.second_last(), &stopped);
    if (!r.ok()) return r;
    if (stopped) return Close();
  }
  return End();
}

void Listing::Begin(int where) {
  if (where == kPrinter) {
    job_.emplace(s_.platform.printer, s_.out());
    job_->out().EndLine().EndLine().EndLine().Line(kListingHeading).EndLine();
    counter_ = 0;
    return;
  }
  s_.screen.Clear();
  s_.out().Line(kListingHeading);
  counter_ = 1;
}

Outcome Listing::ListRange(int first, int last, bool* stopped) {
  Span span = RangeSpan(first, last);
  for (int r = span.first; r <= span.last; ++r) {
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(r, &bytes));
    EofRecord e(bytes);
    if (job_) {
      PrinterLine(r, e);
    } else if (!ScreenLine(r, e)) {
      return Flow::kInputEnded;
    }
    if (last_key_ == kAbortKey) {
      *stopped = true;
      break;
    }
  }
  return Status::Ok();
}

bool Listing::ScreenLine(int r, const EofRecord& e) {
  if (counter_ == kScreenPageLines) {
    if (!PageEnd()) return false;
  } else {
    ++counter_;
  }
  s_.out()
      .Text(Prefix(r, e))
      .Text(ShowDate(e.mod_date()))
      .Text("   ")
      .Text(e.in_use() ? "NOT" : "")
      .Line(" Available");
  return true;
}

void Listing::PrinterLine(int r, const EofRecord& e) {
  if (counter_ > kPrinterPageEntries) {
    job_->Byte(kPageEject);
    counter_ = 0;
  }
  ++counter_;
  job_->out().Text(Prefix(r, e)).Tab(kDateColumn).Line(ShowDate(e.mod_date()));
}

bool Listing::PageEnd() {
  std::optional<char> key = ContinuePause(s_.screen);
  if (!key) return false;
  last_key_ = *key;
  s_.screen.Clear();
  s_.out().Line(kListingHeading);
  counter_ = 1;
  return true;
}

Outcome Listing::End() {
  CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
  if (!job_) return PageEnd() ? Outcome(Status::Ok()) : Outcome(Flow::kInputEnded);
  job_->Byte(kPageEject);
  return Close();
}

Outcome Listing::Close() {
  CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
  if (!job_) return Status::Ok();
  job_->End();
  // The menu clears the screen at once; let the failure be read first.
  if (job_->failed() && !ContinuePause(s_.screen)) return Flow::kInputEnded;
  return Status::Ok();
}

}  // namespace

Outcome ListEofRecords(Session& s) { return Listing(s).Run(); }

}  // namespace checkbook::kelbrin
