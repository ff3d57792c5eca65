// The HTML report over the report tests' book with 1986 in the archive: its
// figures against the text reports', the charts against the months' sums,
// the year before beside the year, the page's own rules (self-contained, its
// policy's hash) and the command's options.
#include "reports/html_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "foundation/bytes_testing.h"
#include "foundation/files_testing.h"
#include "reports/html_command.h"
#include "reports/html_testing.h"
#include "reports/report_command.h"
#include "reports/reports_testing.h"
#include "reports/sha256.h"

namespace checkbook::reports {
namespace {

struct Ran {
  int status = -1;
  std::string out, err;
};

// The standard book with 1986 in its year's folder of the archive.
class HtmlReportTest : public testing::Test {
 protected:
  HtmlReportTest() {
    StandardBook().Install(fake_.files);
    const std::string header = CheckHeader().bytes();
    auto entry = [](const char* kind, const char* date, double amount, const char* payee,
                    const char* ledger) {
      return TestEntry{kind, "", date, payee, amount, ledger, "", "R "}.Record().bytes();
    };
    fake_.files.SetContents("D:1986/OHOME.TXT",
                            JoinRecords({header, entry("D ", "010186", 900, "BALANCE FORWARD", ""),
                                         entry("D ", "021586", 2400, "ACME CORP", "1000"),
                                         entry("C ", "020386", 80, "FOOD MART", "2000"),
                                         entry("C ", "021186", 700, "CITY PROPERTIES", "3000"),
                                         entry("C ", "020986", 30, "BANK", "7000")}));
  }
  Ran Run(std::vector<std::string> args, const StartProgram& start = nullptr) {
    Ran ran;
    if (!args.empty() && args[0] == "html") {
      args.insert(args.begin(), "report");
      ran.status = HtmlReportCommand(fake_.platform, args, start, &ran.out, &ran.err);
    } else {
      args.insert(args.begin(), "report");
      ran.status = ReportCommand(fake_.platform, args, &ran.out, &ran.err);
    }
    return ran;
  }
  std::string Page(std::vector<std::string> period) {
    period.insert(period.begin(), "html");
    const Ran ran = Run(period);
    EXPECT_EQ(ran.status, 0) << ran.err;
    return ran.out;
  }
  std::string Text(std::string number, std::vector<std::string> period) {
    period.insert(period.begin(), number);
    const Ran ran = Run(period);
    EXPECT_EQ(ran.status, 0) << ran.err;
    return ran.out;
  }
  FakePlatform fake_;
};

// A listing's rows as (MMDDYY, amount), then its total, from report 3's text.
std::vector<Figures> ListingsOfText(const std::string& text) {
  std::vector<Figures> listings(1);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("ACCOUNT TOTAL ==>", 0) == 0) {
      listings.back().push_back({"ACCOUNT TOTAL", TrimmedText(line.substr(17))});
      listings.emplace_back();
    } else if (line.size() > 46 && line[7] == ' ' && line[14] == ' ') {
      const size_t dollar = line.find('$', 34);
      listings.back().push_back(
          {line.substr(8, 6), line.substr(dollar, line.find(' ', dollar) - dollar)});
    }
  }
  listings.pop_back();
  return listings;
}

std::vector<Figures> ListingsOfPage(const std::string& html) {
  std::vector<Figures> listings;
  size_t at = 0;
  std::string table;
  while (Between(html, "<table class=\"sortable entries\">", "</table>", &at, &table)) {
    Figures rows;
    size_t in = table.find("<tbody>");
    std::string row;
    while (Between(table, "<tr>", "</tr>", &in, &row)) {
      size_t c = 0;
      std::string iso, amount;
      Between(row, "data-v=\"", "\"", &c, &iso);
      Between(row, "<td class=\"amount\"", "</td>", &c, &amount);
      rows.push_back({iso.substr(5, 2) + iso.substr(8, 2) + iso.substr(2, 2),
                      amount.substr(amount.find('>') + 1)});
    }
    rows.push_back(FiguresOfTable(table.substr(table.find("<tfoot>"))).at(0));
    listings.push_back(rows);
  }
  return listings;
}

// Every figure of the page is the text reports' figure: the statement
// (report 4), the deductions (report 5) and each account's entries and total
// (report 3), over the register's year to date and over dates of both years.
TEST_F(HtmlReportTest, FiguresAreTheTextReports) {
  const std::vector<std::vector<std::string>> periods = {{},
                                                         {"--year", "1987"},
                                                         {"--year", "1986"},
                                                         {"--from", "020186", "--to", "012087"},
                                                         {"--to", "011087"}};
  for (const auto& period : periods) {
    const std::string where = testing::PrintToString(period);
    const std::string page = Page(period);
    const Figures statement = StatementOfText(Text("4", period));
    ASSERT_GT(statement.size(), 8u) << where;
    EXPECT_EQ(FiguresOfTable(TableOf(page, "statement\"")), statement) << where;
    EXPECT_EQ(FiguresOfTable(TableOf(page, "sortable deductions")),
              SummaryOfText(Text("5", period)))
        << where;
    const std::vector<Figures> listings = ListingsOfText(Text("3", period));
    EXPECT_FALSE(listings.empty()) << where;
    EXPECT_EQ(ListingsOfPage(page), listings) << where;
  }
}

double Attribute(const std::string& element, const std::string& name) {
  size_t at = 0;
  std::string value;
  if (!Between(element, " " + name + "=\"", "\"", &at, &value)) return NAN;
  return std::strtod(value.c_str(), nullptr);
}

// A chart's bars: (series, month) to the bar's height, and the chart's
// pixels to the dollar.
struct Chart {
  std::map<std::pair<std::string, std::string>, double> bars;
  double scale = 0;
  // The height of `amount`'s bar, to the pixel's thousandth the page writes.
  testing::AssertionResult Is(const std::string& series, const std::string& month,
                              double amount) const {
    auto bar = bars.find({series, month});
    const double height = bar == bars.end() ? 0 : bar->second;
    if (std::abs(height - amount * scale) <= 0.001) return testing::AssertionSuccess();
    return testing::AssertionFailure() << series << " " << month << ": a bar of " << height
                                       << " for " << amount << " at " << scale;
  }
};
Chart Bars(const std::string& page, const std::string& chart) {
  Chart c;
  const size_t begin = page.find("<svg id=\"" + chart + "\"");
  const std::string svg = page.substr(begin, page.find("</svg>", begin) - begin);
  c.scale = Attribute(svg.substr(0, svg.find('>')), "data-scale");
  size_t at = 0;
  std::string rect;
  while (Between(svg, "<rect ", ">", &at, &rect)) {
    size_t in = 0;
    std::string series, month;
    Between(rect, "data-series=\"", "\"", &in, &series);
    in = 0;
    Between(rect, "data-month=\"", "\"", &in, &month);
    c.bars[{series, month}] = Attribute(" " + rect, "height");
  }
  return c;
}

// Each bar is as tall as its month's sum: the month's own income statement
// (report 4 over that month) gives each group's subtotal, OTHER's accounts
// and the total income.
TEST_F(HtmlReportTest, BarsAreTheMonthsSums) {
  const std::string page = Page({"--from", "120186", "--to", "022887"});
  const auto spending = Bars(page, "spending");
  const auto income = Bars(page, "income");
  struct Month {
    const char *iso, *from, *to;
  } months[] = {{"1986-12", "120186", "123186"},
                {"1987-01", "010187", "013187"},
                {"1987-02", "020187", "022887"}};
  for (const Month& m : months) {
    const std::string text = Text("4", {"--from", m.from, "--to", m.to});
    const Figures statement = StatementOfText(text);
    ASSERT_FALSE(statement.empty()) << text;
    std::vector<std::string> groups = {"FOOD", "HOUSING", "EMPTY GROUP"};
    size_t group = 0;
    double other = 0, spent = 0;
    bool in_other = false;
    for (const Figure& f : statement) {
      const double amount = std::strtod(f.second.c_str() + 1, nullptr);
      if (f.first == "SUBTOTAL") {
        EXPECT_TRUE(spending.Is(groups[group], m.iso, amount));
        spent += amount;
        ++group;
        in_other = group == groups.size();
      } else if (f.first == "TOTAL INCOME") {
        EXPECT_TRUE(income.Is("INCOME", m.iso, amount));
      } else if (in_other && f.first != "FIRST YEAR DEPRECIATION" &&
                 f.first != "INVESTMENT CREDIT" && f.first != "TOTAL EXPENSES" &&
                 f.first != "NET OVER EXPENSES") {
        other += amount;
      }
    }
    EXPECT_TRUE(spending.Is("OTHER", m.iso, other)) << text;
    EXPECT_TRUE(income.Is("SPENDING", m.iso, spent + other));
  }
}

// With the same dates of a year before in the book, the statement and the
// deductions carry them as a second column, equal to that period's own
// report; a period the book holds nothing a year before of has none, nor
// one open at an end, which would overlap its year before.
TEST_F(HtmlReportTest, TheYearBeforeBesideTheYear) {
  const std::string page = Page({"--year", "1987"});
  EXPECT_NE(page.find("Period: 1987, beside 1986"), std::string::npos);
  // 1986 has no depreciation, which its text leaves out and the column
  // shows as nothing.
  Figures before = FiguresOfTable(TableOf(page, "statement\""), 1);
  std::erase_if(before, [](const Figure& f) {
    return (f.first == "FIRST YEAR DEPRECIATION" || f.first == "INVESTMENT CREDIT") &&
           f.second == "$0.00";
  });
  EXPECT_EQ(before, StatementOfText(Text("4", {"--year", "1986"})));
  EXPECT_EQ(FiguresOfTable(TableOf(page, "sortable deductions"), 1),
            SummaryOfText(Text("5", {"--year", "1986"})));
  for (const auto& period : std::vector<std::vector<std::string>>{
           {"--year", "1986"}, {}, {"--from", "030187"}, {"--to", "123187"}}) {
    const std::string alone = Page(period);
    EXPECT_EQ(alone.find("amount before"), std::string::npos) << testing::PrintToString(period);
    EXPECT_EQ(alone.find(", beside "), std::string::npos) << testing::PrintToString(period);
  }
}

// The balance line starts from the balance brought forward to the period and
// moves by each month's signed entries, ghosts left out.
TEST_F(HtmlReportTest, TheBalanceOverThePeriod) {
  const std::string page = Page({"--from", "020186", "--to", "013187"});
  // 1986's 900 forward, 2400 in, 80 + 700 + 30 out, and the register's
  // loan payment of December 250 out; January 2500 in, 85.40 + 650 + 120 +
  // 60 out, the computer a ghost.
  const std::string table = TableOf(page, "sortable figures", page.find("<svg id=\"balance\""));
  const Figures rows = [&] {
    Figures f;
    size_t at = 0;
    std::string row;
    while (Between(table, "<tr><th scope=\"row\"", "</tr>", &at, &row)) {
      size_t in = 0;
      std::string label, amount;
      Between(row, ">", "</th>", &in, &label);
      Between(row, "<td class=\"amount\"", "</td>", &in, &amount);
      f.push_back({label, amount.substr(amount.find('>') + 1)});
    }
    return f;
  }();
  ASSERT_EQ(rows.size(), 13u) << table;
  EXPECT_EQ(rows[0], Figure("Brought forward", "$900.00"));
  EXPECT_EQ(rows[1], Figure("End of Feb 1986", "$2490.00"));
  EXPECT_EQ(rows[10], Figure("End of Nov 1986", "$2490.00"));
  EXPECT_EQ(rows[11], Figure("End of Dec 1986", "$2240.00"));
  EXPECT_EQ(rows[12], Figure("End of Jan 1987", "$3824.60"));
}

// The ten largest payees are the spending's, by payee in capitals.
TEST_F(HtmlReportTest, TheLargestPayees) {
  const std::string page = Page({"--year", "1987"});
  const size_t chart = page.find("<svg id=\"payees\"");
  std::vector<std::string> names;
  size_t at = chart;
  std::string rect;
  while (Between(page, "<rect ", ">", &at, &rect) && at < page.find("</svg>", chart)) {
    size_t in = 0;
    std::string name, amount;
    Between(rect, "data-series=\"", "\"", &in, &name);
    Between(rect, "data-amount=\"", "\"", &in, &amount);
    names.push_back(name + " " + amount);
  }
  // Rent 1300, the truck 800 (OTHER), food mart 85.40 + 92.15 + 40 in any
  // case, restaurants 60, the bank 15; not the tax, the loan, the transfer,
  // the computer (a capital item) or the pay.
  EXPECT_EQ(names,
            (std::vector<std::string>{"CITY PROPERTIES 1300.00", "TRUCK DEALER 800.00",
                                      "FOOD MART 217.55", "CASH MACHINE 60.00", "BANK 15.00"}));
}

// The page asks for nothing outside itself, its policy is the one meta of
// the form wanted, and the hash it names is its script's.
TEST_F(HtmlReportTest, ASelfContainedPageWithItsScriptsHash) {
  const std::string page = Page({"--year", "1987"});
  std::string csp, script;
  size_t at = 0;
  ASSERT_TRUE(
      Between(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"", "\"", &at, &csp));
  EXPECT_EQ(
      csp.rfind("default-src 'none'; style-src 'unsafe-inline'; img-src data:; script-src 'sha256-",
                0),
      0u)
      << csp;
  at = 0;
  ASSERT_TRUE(Between(page, "<script>", "</script>", &at, &script));
  EXPECT_EQ(page.find("<script", at), std::string::npos) << "one script";
  const std::array<uint8_t, 32> d = Sha256(script);
  EXPECT_EQ(csp.substr(csp.find("script-src ")),
            "script-src 'sha256-" +
                Base64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())) + "'");
  for (const char* outside : {"src=", "http:", "https:", "url(", "@import", "<link", "href=\"/",
                              "href=\"h", "<img", "<iframe"}) {
    size_t found = page.find(outside);
    // The SVG namespace is a name, never fetched.
    if (std::string_view(outside) == "http:" && found != std::string::npos &&
        page.compare(found, 26, "http://www.w3.org/2000/svg") == 0) {
      std::string rest = page;
      for (size_t a; (a = rest.find("http://www.w3.org/2000/svg")) != std::string::npos;) {
        rest.erase(a, 26);
      }
      found = rest.find(outside);
    }
    EXPECT_EQ(found, std::string::npos) << outside;
  }
  // Every link goes to a listing the page holds.
  at = 0;
  std::string target;
  int links = 0;
  while (Between(page, "<a href=\"#", "\"", &at, &target)) {
    EXPECT_NE(page.find("id=\"" + target + "\""), std::string::npos) << target;
    ++links;
  }
  EXPECT_GT(links, 10);
}

TEST(Sha256Test, KnownDigests) {
  struct Case {
    std::string text;
    const char* base64;
  } cases[] = {
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
      // Past one block, and the padding's own block.
      {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
      {std::string(1000, 'a'), "Qe3s5C1j6Nm/UVqbppMuHCDLyfWl0TRkWttdsblzfqM="},
  };
  for (const Case& c : cases) {
    const std::array<uint8_t, 32> d = Sha256(c.text);
    EXPECT_EQ(Base64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())), c.base64)
        << c.text.size();
  }
  EXPECT_EQ(Base64("a"), "YQ==");
  EXPECT_EQ(Base64("ab"), "YWI=");
}

// --output writes the file and nothing on standard output; --open hands the
// file to the browser of CHECKBOOK_BROWSER (its words as an argv, no shell),
// else xdg-open, and says where the page is when none starts.
TEST_F(HtmlReportTest, OutputAndOpen) {
  Ran ran = Run({"html", "--year", "1987", "--output", "/out/year.html"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(fake_.files.Outside("/out/year.html"), Page({"--year", "1987"}));

  std::vector<std::vector<std::string>> started;
  auto start = [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return Status::Ok();
  };
  fake_.settings.Set("CHECKBOOK_BROWSER", "my browser;rm  --new-window");
  ran = Run({"html", "--output", "it's.html", "--open"}, start);
  EXPECT_EQ(ran.status, 0) << ran.err;
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0],
            (std::vector<std::string>{"my", "browser;rm", "--new-window", "it's.html"}));
  EXPECT_EQ(ran.out, "The page it's.html is opened in the browser.\n");

  fake_.settings.Set("CHECKBOOK_BROWSER", "");
  ran = Run({"html", "--open"}, start);
  EXPECT_EQ(started.back(), (std::vector<std::string>{"xdg-open", "checkbook-report.html"}));
  EXPECT_NE(fake_.files.Outside("checkbook-report.html"), "");

  ran = Run({"html", "--open", "--output", "a.html"}, [](const std::vector<std::string>&) {
    return Status::NotFound("xdg-open: no such file");
  });
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "No browser could be started (xdg-open: no such file); the page is a.html.\n");
  ran = Run({"html", "--open", "--output", "b.html"});
  EXPECT_EQ(ran.out, "No browser could be started; the page is b.html.\n");
  EXPECT_NE(fake_.files.Outside("b.html"), "");
}

TEST_F(HtmlReportTest, RefusalsAndTheirExitStatus) {
  fake_.files.SetOutsideFails("/full/year.html");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // the line's beginning
  } cases[] = {
      {{"html", "--width", "132"}, 2, "checkbook report html: unknown option --width; usage: "},
      {{"html", "--output"}, 2, "checkbook report html: --output needs a file; usage: "},
      {{"html", "--year", "1987", "--to", "010187"},
       2,
       "checkbook report html: --year or --from and --to, not both"},
      {{"html", "--from", "023087"}, 2, "checkbook report html: --from '023087': FEBRUARY"},
      {{"html", "--output", "/full/year.html"},
       1,
       "checkbook report html: the page could not be written: "},
  };
  for (const Case& c : cases) {
    const Ran ran = Run(c.args);
    EXPECT_EQ(ran.status, c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(ran.err.rfind(c.err, 0), 0u) << testing::PrintToString(c.args) << "\n" << ran.err;
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
    EXPECT_EQ(ran.out, "");
  }
  // Through `checkbook report` as the front door runs it.
  const Ran ran = Run({"html", "--year", "1987"});
  Ran via;
  via.status =
      ReportCommand(fake_.platform, {"report", "html", "--year", "1987"}, &via.out, &via.err);
  EXPECT_EQ(via.status, 0);
  EXPECT_EQ(via.out, ran.out);
}

// Debian's tidy finds nothing to warn of in the page of either year.
TEST_F(HtmlReportTest, TidyFindsTheHtmlValid) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tidy is not installed (tools/deps installs it): the HTML is not checked";
  }
  TempDir dir;
  for (const auto& period : std::vector<std::vector<std::string>>{{"--year", "1987"}, {}}) {
    const std::string file = dir.path() + "/page.html", report = dir.path() + "/tidy.txt";
    std::ofstream(file) << Page(period);
    const int status = std::system(
        ("tidy -q -e --show-warnings yes '" + file + "' >'" + report + "' 2>&1").c_str());
    EXPECT_EQ(status, 0) << testing::PrintToString(period) << "\n" << ReadFile(report);
  }
}

// The page's text content, of the year with the year before beside it.
TEST_F(HtmlReportTest, TheTextOfThePage) {
  EXPECT_TRUE(MatchesGolden(PageText(Page({"--year", "1987"})), "html_1987.txt"));
}

}  // namespace
}  // namespace checkbook::reports
