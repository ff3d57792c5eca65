/*
 * Turns the settings of check printing into a CheckSettings and sends a laid-out run to a PDF or
 * to the printer. ReadCheckSettings trims and checks each value and stops at the first one it
 * refuses. SendRun works from the result, and a PDF path handed in by the caller outranks the PDF
 * named in the settings. Both PDF ways build the whole document in memory first and differ in how
 * they write it, while the printer gets the lines one by one in a single job.
 */
#include "book/check_output.h"

#include <cstdlib>

#include "book/entry_rules.h"
#include "foundation/file_name.h"
#include "foundation/write_aside.h"

namespace checkbook {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

Status Refuse(const std::string& key, const std::string& value, const std::string& takes) {
  return Status::InvalidArgument("THE SETTING " + key + "=" + value + " IS REFUSED: IT TAKES " +
                                 takes + ".");
}

Status ReadOffset(Settings& settings, const char* key, double* points) {
  const std::string value = Trim(settings.Get(key).value_or(""));
  *points = 0;
  if (value.empty()) return Status::Ok();
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Digits only, as a user writes points: no hexadecimal, no exponent.
  const bool plain = value.find_first_not_of("+-.0123456789") == std::string::npos;
  // The character test also keeps out "nan", which would slip through both range comparisons.
  // "1e2" is 100 and in range, yet it stops here too. The end test catches text such as "1-2" or a
  // lone "-", where strtod stops early.
  if (!plain || end != value.c_str() + value.size() || v < -kLargestOffset || v > kLargestOffset) {
    return Refuse(key, value, "POINTS FROM -144 TO 144");
  }
  *points = v;
  return Status::Ok();
}

}  // namespace

Status ReadCheckSettings(Settings& settings, CheckSettings* checks) {
  // Filled apart and handed over at the end, so that a refusal leaves the caller's settings as
  // they were.
  CheckSettings c;
  const std::string fill = Lower(Trim(settings.Get("CHECKBOOK_CHECK_FILL").value_or("")));
  if (fill == "yes") {
    c.fill = true;
  } else if (!fill.empty() && fill != "no") {
    return Refuse("CHECKBOOK_CHECK_FILL", fill, "YES OR NO");
  }
  const std::string page = Lower(Trim(settings.Get("CHECKBOOK_CHECK_PAGE").value_or("")));
  if (page == "a4") {
    c.page.size = PageSize::kA4;
  } else if (!page.empty() && page != "letter") {
    return Refuse("CHECKBOOK_CHECK_PAGE", page, "LETTER OR A4");
  }
  CHECKBOOK_RETURN_IF_ERROR(ReadOffset(settings, "CHECKBOOK_CHECK_OFFSET_X", &c.page.offset_x));
  CHECKBOOK_RETURN_IF_ERROR(ReadOffset(settings, "CHECKBOOK_CHECK_OFFSET_Y", &c.page.offset_y));
  c.pdf = Trim(settings.Get("CHECKBOOK_CHECK_PDF").value_or(""));
  if (!c.pdf.empty()) {
    FileName name;
    const std::string upper = UpperLeaf(c.pdf);
    // Five characters mean at least one before ".PDF". The size test comes first, so that size() -
    // 4 cannot wrap below zero.
    if (!ParseFileName(c.pdf, &name).ok() || upper.size() < 5 ||
        upper.compare(upper.size() - 4, 4, ".PDF") != 0) {
      return Refuse("CHECKBOOK_CHECK_PDF", c.pdf, "A FILE NAME OF THE DATA DIRECTORY ENDING .PDF");
    }
  }
  *checks = std::move(c);
  return Status::Ok();
}

namespace {

// A failure as one sentence, for the line that says it and what follows.
Status Said(const Status& s) {
  // Adding the full stop also makes the status an IOError, whatever its code was.
  if (s.ok() || s.message().ends_with('.')) return s;
  return Status::IOError(s.message() + ".");
}

Status Send(Platform& p, const CheckSettings& settings, const std::string& outside_pdf,
            const CheckRun& run, std::string* where) {
  if (run.lines.empty()) return Status::InvalidArgument("THERE IS NOTHING TO PRINT.");
  if (!outside_pdf.empty() || !settings.pdf.empty()) {
    std::string pdf;
    CHECKBOOK_RETURN_IF_ERROR(CheckPdf(run.lines, run.check_length, settings.page, &pdf));
    if (!outside_pdf.empty()) {
      *where = "INTO " + outside_pdf;
      return p.files.WriteOutside(outside_pdf, pdf);
    }
    // Written aside and renamed, so that a printer never reads half of it.
    const std::string name = UpperLeaf(settings.pdf);
    *where = "INTO " + name;
    // CHECKS.PDF is written by way of CHECKS.PDW.
    return WriteAside(p.files, {{name, 1}, {name.substr(0, name.size() - 1) + "W", 1}, ""}, pdf);
  }
  *where = "ON THE PRINTER";
  Status s = p.printer.BeginJob();
  for (size_t i = 0; s.ok() && i < run.lines.size(); ++i)
    s = p.printer.Write(run.lines[i] + "\r\n");
  // The job is ended even after a failed write, and the earlier failure is the one told.
  Status ended = p.printer.EndJob();
  if (s.ok()) s = ended;
  return s.ok() ? s : Status::IOError("THE PRINTER FAILED: " + s.message());
}

}  // namespace

Status SendRun(Platform& p, const CheckSettings& settings, const std::string& outside_pdf,
               const CheckRun& run, std::string* where) {
  return Said(Send(p, settings, outside_pdf, run, where));
}

}  // namespace checkbook
