// The HTML report of the demo book dated 12/22/26, which holds the year
// 2026: its figures against the text reports, a golden of its text, and the
// page in a real browser, headless Chromium, at a desktop's and a phone's
// width and printed to PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "checkbook/demo_book.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/golden_testing.h"
#include "reports/html_testing.h"
#include "reports/report_command.h"
#include "reports/sha256.h"

namespace checkbook {
namespace {

using reports::Figure;
using reports::Figures;

class DemoHtmlTest : public testing::Test {
 protected:
  DemoHtmlTest() {
    fake_.clock.set_today("122226");
    const Status s = checks::WriteDemoBook(fake_.platform);
    EXPECT_TRUE(s.ok()) << s.message();
  }
  std::string Run(std::vector<std::string> args) {
    args.insert(args.begin(), "report");
    std::string out, err;
    EXPECT_EQ(reports::ReportCommand(fake_.platform, args, &out, &err), 0)
        << testing::PrintToString(args) << ": " << err;
    return out;
  }
  FakePlatform fake_;
};

// Every figure of the statement and of the deductions is the text report's,
// the demo book's year and its year to date alike.
TEST_F(DemoHtmlTest, FiguresAreTheTextReports) {
  for (const auto& period : std::vector<std::vector<std::string>>{{"--year", "2026"}, {}}) {
    std::vector<std::string> html = {"html"}, statement = {"4"}, deductions = {"5"};
    for (auto* args : {&html, &statement, &deductions}) {
      args->insert(args->end(), period.begin(), period.end());
    }
    const std::string page = Run(html);
    const Figures text = reports::StatementOfText(Run(statement));
    EXPECT_NE(std::find(text.begin(), text.end(), Figure("NET OVER EXPENSES", "$23862.30")),
              text.end())
        << "the demo book's year";
    EXPECT_EQ(reports::FiguresOfTable(reports::TableOf(page, "statement\"")), text);
    EXPECT_EQ(reports::FiguresOfTable(reports::TableOf(page, "sortable deductions")),
              reports::SummaryOfText(Run(deductions)));
  }
}

TEST_F(DemoHtmlTest, TheTextOfThePage) {
  EXPECT_TRUE(MatchesGolden(reports::PageText(Run({"html", "--year", "2026"})), "html_demo.txt"));
}

// Headless Chromium, run as CI runs it: a profile of its own, no GPU, no
// first-run questions, and as root without its sandbox.
class Browser {
 public:
  static std::string Find() {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) return name;
    }
    return "";
  }
  Browser(std::string program, std::string dir) : program_(std::move(program)), dir_(dir) {}

  // Runs it over `page` with `what` ("--dump-dom", "--screenshot=...");
  // its standard output into `out`. Generous time: a cold start in CI is slow.
  bool Run(const std::string& page, const std::string& what, int width, int height,
           const std::string& out) {
    const std::string profile = dir_ + "/profile-" + std::to_string(++runs_);
    const std::string log = dir_ + "/chromium-" + std::to_string(runs_) + ".log";
    std::string command = "timeout 180 " + program_ + " --headless" +
                          (geteuid() == 0 ? " --no-sandbox" : "") +
                          " --disable-gpu --disable-dev-shm-usage --no-first-run "
                          "--no-default-browser-check --disable-extensions "
                          "--hide-scrollbars --user-data-dir='" +
                          profile + "' --window-size=" + std::to_string(width) + "," +
                          std::to_string(height) + " --virtual-time-budget=10000 " + what +
                          " 'file://" + page + "' >'" + out + "' 2>'" + log + "' </dev/null";
    const int status = std::system(command.c_str());
    if (status != 0) last_log_ = ReadFile(log);
    return status == 0;
  }
  const std::string& last_log() const { return last_log_; }

 private:
  std::string program_, dir_, last_log_;
  int runs_ = 0;
};

// What the test's own script finds in the page once it is laid out: the
// viewport's width against the document's, each chart's size and marks, and
// the first listing sorted by its amounts through the page's own script.
constexpr char kProbe[] = R"(
window.addEventListener('load', function () {
  var found = [window.innerWidth, document.documentElement.scrollWidth];
  document.querySelectorAll('svg.chart').forEach(function (svg) {
    var box = svg.getBoundingClientRect();
    found.push(svg.id + ' ' + Math.round(box.width) + 'x' + Math.round(box.height) + ' ' +
               svg.querySelectorAll('rect, polyline, circle').length);
  });
  var th = document.querySelector('table.entries thead th:nth-child(4)');
  th.querySelector('button').click();
  var amounts = Array.from(th.closest('table').tBodies[0].rows).map(function (row) {
    return row.cells[3].dataset.v;
  });
  found.push(th.getAttribute('aria-sort') + ' ' + amounts.join(' '));
  if (window.parent !== window) {
    window.parent.postMessage(found.join('\n'), '*');
    return;
  }
  var out = document.createElement('pre');
  out.id = 'probe';
  out.textContent = found.join('\n');
  document.body.appendChild(out);
});
)";

// Headless Chromium's window is 500 pixels wide at the least: a phone's
// width is an iframe's, whose page tells the frame what it found.
std::string PhoneFrame(const std::string& page, int width, int height) {
  return "<!DOCTYPE html>\n<html><body style=\"margin:0\"><iframe src=\"" + page + "\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" style=\"border:0\"></iframe><pre id=\"probe\"></pre><script>"
         "window.addEventListener('message', function (e) {"
         " document.getElementById('probe').textContent = e.data; });</script></body></html>\n";
}

std::string WithProbe(std::string page) {
  const std::array<uint8_t, 32> d = reports::Sha256(kProbe);
  const std::string hash =
      "'sha256-" +
      reports::Base64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())) + "'";
  const size_t policy = page.find("script-src ");
  page.insert(page.find('"', policy), " " + hash);
  page.insert(page.rfind("</body>"), std::string("<script>") + kProbe + "</script>\n");
  return page;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The demo book's page in headless Chromium: at a desktop's and a phone's
// width nothing scrolls sideways, every chart is drawn at its size, the
// page's sort works under its own policy and the DOM holds the text
// reports' figures; printed to PDF, each section starts a page, every row of
// every table stands whole on one line and a listing carried over a page
// repeats its header row.
TEST_F(DemoHtmlTest, InARealBrowser) {
  const std::string chromium = Browser::Find();
  if (chromium.empty()) {
    GTEST_SKIP() << "chromium is not installed (tools/deps installs it): the page is not "
                    "checked in a browser";
  }
  TempDir dir;
  Browser browser(chromium, dir.path());
  const std::string page = Run({"html", "--year", "2026"});
  const Figures statement = reports::StatementOfText(Run({"4", "--year", "2026"}));
  const std::string probed = dir.path() + "/probed.html", plain = dir.path() + "/year.html";
  std::ofstream(probed) << WithProbe(page);
  std::ofstream(plain) << page;

  struct Width {
    int width, height;
    bool framed;
  } widths[] = {{1280, 900, false}, {390, 844, true}};
  for (const Width& w : widths) {
    const std::string at = std::to_string(w.width) + " wide";
    const std::string dom = dir.path() + "/dom.html";
    std::string probed_at = probed, plain_at = plain;
    if (w.framed) {
      probed_at = dir.path() + "/phone-probed.html";
      plain_at = dir.path() + "/phone.html";
      std::ofstream(probed_at) << PhoneFrame("probed.html", w.width, w.height);
      std::ofstream(plain_at) << PhoneFrame("year.html", w.width, w.height);
    }
    const int window = std::max(w.width, 500);
    ASSERT_TRUE(browser.Run(probed_at, "--dump-dom", window, w.height, dom)) << at << "\n"
                                                                             << browser.last_log();
    const std::string html = ReadFile(dom);
    if (!w.framed) {
      EXPECT_EQ(reports::FiguresOfTable(reports::TableOf(html, "statement\"")), statement) << at;
    }
    size_t from = 0;
    std::string probe;
    ASSERT_TRUE(reports::Between(html, "<pre id=\"probe\">", "</pre>", &from, &probe))
        << at << ": the test's script did not run\n"
        << html.substr(0, 2000);
    const std::vector<std::string> found = Lines(probe);
    ASSERT_GE(found.size(), 7u) << at << ": " << probe;
    EXPECT_EQ(found[0], std::to_string(w.width)) << at << ": the viewport";
    EXPECT_LE(std::stoi(found[1]), w.width) << at << ": the page scrolls sideways";
    const std::regex chart(R"((\w+) (\d+)x(\d+) (\d+))");
    std::vector<std::string> ids;
    for (size_t i = 2; i + 1 < found.size(); ++i) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(found[i], m, chart)) << found[i];
      ids.push_back(m[1]);
      const int width = std::stoi(m[2]), height = std::stoi(m[3]), marks = std::stoi(m[4]);
      // The width of its column on a desktop, shrunk to the phone's, never
      // past its own; the height as its width keeps it (a payee's bar is a
      // row of 24 below a top of 16, above 24 for the last).
      EXPECT_GT(width, w.width < 600 ? 300 : 500) << at << ": " << found[i];
      EXPECT_LE(width, 640) << at << ": " << found[i];
      const double drawn = m[1] == "payees" ? 40 + 24 * marks : 300;
      EXPECT_NEAR(height * 640.0 / width, drawn, 3) << at << ": " << found[i];
      EXPECT_GT(marks, 0) << at << ": " << found[i] << " has nothing drawn";
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"spending", "income", "balance", "payees"})) << at;
    // Sorted by the page's script: ascending amounts.
    std::istringstream sorted(found.back());
    std::string order;
    sorted >> order;
    EXPECT_EQ(order, "ascending") << "the page's script did not run under its policy";
    double last = -1e300;
    for (double v; sorted >> v; last = v) EXPECT_GE(v, last) << found.back();

    const std::string png = dir.path() + "/shot.png";
    ASSERT_TRUE(browser.Run(plain_at, "--screenshot='" + png + "'", window, w.height,
                            dir.path() + "/shot.out"))
        << at << "\n"
        << browser.last_log();
    const std::string image = ReadFile(png);
    ASSERT_GT(image.size(), 24u) << at << ": no screenshot";
    EXPECT_EQ(image.substr(1, 3), "PNG");
    auto big_endian = [&](size_t offset) {
      return (static_cast<unsigned char>(image[offset]) << 24) |
             (static_cast<unsigned char>(image[offset + 1]) << 16) |
             (static_cast<unsigned char>(image[offset + 2]) << 8) |
             static_cast<unsigned char>(image[offset + 3]);
    };
    EXPECT_EQ(big_endian(16), window) << at;
    EXPECT_EQ(big_endian(20), w.height) << at;
  }

  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext is not installed (tools/deps installs poppler-utils): the print "
                    "is not read back";
  }
  const std::string pdf = dir.path() + "/year.pdf", text = dir.path() + "/year.txt";
  ASSERT_TRUE(browser.Run(plain, "--no-pdf-header-footer --print-to-pdf='" + pdf + "'", 1280, 900,
                          dir.path() + "/pdf.out"))
      << browser.last_log();
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
  std::vector<std::vector<std::string>> pages;
  {
    const std::string all = ReadFile(text);
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find('\f', at);
      if (end == std::string::npos) end = all.size();
      pages.push_back(Lines(all.substr(at, end - at)));
      at = end + 1;
    }
  }
  ASSERT_GT(pages.size(), 4u);
  auto first_line = [](const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
      if (l.find_first_not_of(' ') != std::string::npos) return reports::TrimmedText(l);
    }
    return std::string();
  };
  for (const char* section : {"Charts", "Itemized deductions", "Transactions by account"}) {
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                            [&](const auto& p) { return first_line(p) == section; }))
        << section << " starts no page";
  }
  auto on_one_line = [&](const std::string& a, const std::string& b) {
    for (const auto& p : pages) {
      for (const std::string& l : p) {
        const size_t at = l.find(a);
        if (at != std::string::npos && l.find(b, at + a.size()) != std::string::npos) return true;
      }
    }
    return false;
  };
  for (const Figure& f : statement) {
    EXPECT_TRUE(on_one_line(f.first, f.second)) << f.first << " " << f.second;
  }
  // Each listing's rows: the date and the amount on one line.
  size_t at = 0;
  std::string row;
  int rows = 0;
  while (reports::Between(page, "<tr><td data-v=\"", "</tr>", &at, &row)) {
    size_t in = 0;
    std::string amount;
    reports::Between(row, "<td class=\"amount\"", "</td>", &in, &amount);
    amount = amount.substr(amount.find('>') + 1);
    EXPECT_TRUE(on_one_line(row.substr(0, 10), amount)) << row;
    ++rows;
  }
  EXPECT_GT(rows, 0) << "no listing's rows found in the page";
  // A page that goes on with a listing begins with its header row.
  const std::regex entry_line(R"(^\s*\d{4}-\d{2}-\d{2}\s)");
  for (const auto& p : pages) {
    for (const std::string& l : p) {
      if (l.find_first_not_of(' ') == std::string::npos) continue;
      if (std::regex_search(l, entry_line)) {
        ADD_FAILURE() << "a page begins with a listing's row, no header before it:\n" << l;
      }
      break;
    }
  }
}

}  // namespace
}  // namespace checkbook
