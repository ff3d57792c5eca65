/*
 * Turns a book into one HTML page that needs no other file: the income statement, four charts
 * drawn as SVG, the deductions and the entries of the accounts. GatherHtmlFigures does the reading
 * and adding up and leaves the result in an HtmlFigures; WriteHtmlPage then only formats that,
 * section by section. The month is the shared index: `months`, `balance`, `income.months` and the
 * months of each spending series have the same length, and the charts index them side by side. The
 * helpers that build markup put their strings in as they get them, so names from the files pass
 * through Esc first.
 */
#include "reports/html_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "book/archive.h"
#include "foundation/cp437.h"
#include "foundation/edit_pattern.h"
#include "foundation/ledger_file.h"
#include "foundation/text.h"
#include "reports/report_output.h"
#include "reports/sha256.h"

namespace checkbook::reports {

namespace {

// ---- the figures ----

std::optional<HtmlMonth> MonthOf(const CheckEntryView& e) {
  const std::optional<Date> d = Date::FromMmddyy(e.date());
  // An entry whose date cannot be read belongs to no month; the callers leave it out of the
  // charts.
  if (!d) return std::nullopt;
  return HtmlMonth{d->year(), d->month()};
}

// Numbers the months in one unbroken row, so that a difference of keys counts months across years:
// December 1987 is 1987 * 12 + 11 = 23855 and January 1988 is 23856.
int MonthKey(const HtmlMonth& m) { return m.year * 12 + m.month - 1; }

std::vector<HtmlMonth> MonthsFrom(HtmlMonth first, HtmlMonth last) {
  std::vector<HtmlMonth> months;
  // Undoes MonthKey: 23855 / 12 is 1987, and 23855 % 12 + 1 is 12. Both ends are included, and a
  // first month after the last gives an empty list.
  for (int k = MonthKey(first); k <= MonthKey(last); ++k) months.push_back({k / 12, k % 12 + 1});
  return months;
}

// The same day a year before; the 29th of February becomes the 28th.
Date YearBefore(const Date& d) {
  const int year = d.year() - 1;
  // The day is cut to the length of the month in the earlier year: for 29 February 1988 it is the
  // smaller of 29 and 28.
  return *Date::FromYmd(year, d.month(), std::min(d.day(), Date::DaysIn(d.month(), year)));
}

std::string Trimmed(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// Where an account's entries count in the charts, as the statement places
// the account: income, one of the expense groups, OTHER, or nowhere (the
// deductions, the transfers and loans, and the capital items, which the
// statement counts by their depreciation).
constexpr int kNowhere = -2, kIncome = -1;

}  // namespace

// `period` must be loaded when `asked` is set and is not touched otherwise. An error can come from
// loading the year before or the archive, and `*f` is then only partly filled and not fit for the
// page.
Status GatherHtmlFigures(Files& disk, const AccountBook& book, const AccountRecords& current,
                         const AccountFiles& files, const std::optional<Period>& asked,
                         const PeriodBook& period, const StartupSettings& settings,
                         HtmlFigures* f) {
  const int last_ledger = static_cast<int>(current.ledger.size());
  // Null stands for the year to date in the calls below; otherwise they work from the period's own
  // ledger.
  const PeriodLedger* ledger = asked ? &period.ledger() : nullptr;
  f->account = book.account();
  f->period = asked ? asked->Shown() : "YEAR TO DATE";
  StatementPeriod sp;
  sp.range = ledger;
  f->statement = BuildPeriodStatement(files, last_ledger, sp, settings);
  f->deductions =
      ledger ? BuildPeriodDeductionSummary(files, *ledger) : BuildDeductionSummary(files);
  ForEachLedgerListing(
      files,
      [&](const LedgerListing& listing) {
        // Listings are added to those already there, so the caller passes a fresh HtmlFigures.
        // Returning true keeps the walk going.
        f->listings.push_back(listing);
        return true;
      },
      ledger);

  // Only a period closed at both ends has a year before that is apart from it.
  if (asked && asked->from && asked->to) {
    Period before;
    before.from = YearBefore(*asked->from);
    before.to = YearBefore(*asked->to);
    PeriodBook earlier;
    CHECKBOOK_RETURN_IF_ERROR(earlier.Load(disk, book, files, current.last_record(), before));
    // Without entries in the earlier period `before` stays unset, and the page then has one column
    // of amounts instead of two.
    if (!earlier.entries().empty()) {
      f->before_period = before.Shown();
      StatementPeriod bp;
      bp.range = &earlier.ledger();
      // Only the statement is kept for the comparison; the earlier period's capital items are not
      // shown.
      f->before = BuildPeriodStatement(files, last_ledger, bp, settings).statement;
      f->deductions_before = BuildPeriodDeductionSummary(files, earlier.ledger());
    }
  }

  // Each code's place, by the index as the period's ledger posts to it.
  std::vector<std::string> group_codes;
  f->spending.clear();
  for (const GroupRecord& g : files.groups()) {
    // A group code that comes twice counts once, under its first title. `group_codes` and
    // `f->spending` grow together, so a position in one is the position in the other.
    if (std::find(group_codes.begin(), group_codes.end(), g.code()) != group_codes.end()) continue;
    group_codes.push_back(g.code());
    f->spending.push_back({Trimmed(Utf8OrCp437ToUtf8(g.title())), {}});
  }
  // OTHER gets the place behind the last group before it is known whether it is needed: with three
  // groups it is 3. The series itself is added after the accounts are placed, and nothing may be
  // pushed onto `f->spending` in between.
  const int other = static_cast<int>(f->spending.size());
  bool other_used = false;
  std::map<std::string, int, std::less<>> place;
  // The first index record is the header, so the accounts begin at 2.
  for (int r = 2; r <= files.index_end(); ++r) {
    const LedgerRecord* account = files.IndexedLedger(r);
    // An index entry can name a ledger record that does not exist, and a code can stand in the
    // index twice; the first account found under a code decides its place.
    if (!account || place.count(account->code())) continue;
    const ClassCode c = account->Classify();
    int at = kNowhere;
    switch (c.ledger_class) {
      case LedgerClass::kIncome:
        at = kIncome;
        break;
      case LedgerClass::kUnratedCapital:
        // Capital items without a rate count as ordinary spending, under OTHER.
        at = other;
        break;
      case LedgerClass::kExpense: {
        auto g = std::find(group_codes.begin(), group_codes.end(), account->class_code());
        // An expense account whose class matches no group falls to OTHER, so its spending is not
        // lost from the charts.
        at = g == group_codes.end() ? other : static_cast<int>(g - group_codes.begin());
        break;
      }
      default:
        break;
    }
    other_used = other_used || at == other;
    place[account->code()] = at;
  }
  // Only now does the place number `other` exist in `f->spending`. Without an account that uses it
  // the series is left out, and the chart has no empty OTHER in its legend.
  if (other_used) f->spending.push_back({"OTHER", {}});

  std::vector<CheckEntryView> entries;
  if (asked) {
    entries = period.entries();
  } else {
    // The year to date takes its entries straight from the check file; the balance brought forward
    // comes in below as the opening.
    for (int r = kFirstListedEntry; r <= current.last_record(); ++r) {
      entries.push_back(files.entry(r));
    }
  }
  std::optional<HtmlMonth> first, last;
  // An end that was asked for stands even where no entry falls in its month, so a quiet month
  // shows as zero. An open end is found from the entries in the loop below.
  if (asked && asked->from) first = HtmlMonth{asked->from->year(), asked->from->month()};
  if (asked && asked->to) last = HtmlMonth{asked->to->year(), asked->to->month()};
  for (const CheckEntryView& e : entries) {
    const std::optional<HtmlMonth> m = MonthOf(e);
    if (!m) continue;
    if (!(asked && asked->from) && (!first || MonthKey(*m) < MonthKey(*first))) first = m;
    if (!(asked && asked->to) && (!last || MonthKey(*m) > MonthKey(*last))) last = m;
  }
  // With an open end and no entry that has a readable date there are no months, and the charts say
  // so instead of drawing.
  if (first && last) f->months = MonthsFrom(*first, *last);
  const size_t n = f->months.size();
  // Each series gets a zero for each month, so the charts can index any series by month without
  // asking for its length.
  for (HtmlSeries& s : f->spending) s.months.assign(n, Amount());
  f->income = {"INCOME", std::vector<Amount>(n, Amount())};
  std::vector<Amount> net(n, Amount());
  std::map<std::string, Amount, std::less<>> by_payee;
  std::string payee;  // the same for every entry
  for (const CheckEntryView& e : entries) {
    const std::optional<HtmlMonth> m = MonthOf(e);
    if (!m || n == 0) continue;
    // The position counts from the first month shown: in a chart that begins in November 1987,
    // February 1988 is 3.
    const int i = MonthKey(*m) - MonthKey(f->months[0]);
    if (i < 0 || i >= static_cast<int>(n)) continue;
    const Amount amount = e.amount();
    // Ghost entries do not move the balance, yet they go on to the lines below and count as income
    // or spending of their account.
    if (!e.IsGhost()) AddAmount(&net[i], e.IsDebit() ? -amount : amount);
    auto at = place.find(e.ledger_account());
    // Entries of an account without a place, or of a code that the index lacks, have changed the
    // balance by now but go into no bar and no payee.
    if (at == place.end() || at->second == kNowhere) continue;
    if (at->second == kIncome) {
      AddAmount(&f->income.months[i], amount);
      continue;
    }
    AddAmount(&f->spending[at->second].months[i], amount);
    // Capitals and the dropped blanks bring spellings together, so "food mart" and "FOOD MART" add
    // up as one payee.
    payee = Capitals(e.payee());
    while (!payee.empty() && payee.back() == ' ') payee.pop_back();
    auto to = by_payee.find(payee);
    if (to == by_payee.end()) to = by_payee.emplace(payee, Amount()).first;
    AddAmount(&to->second, amount);
  }

  // The balance brought forward to the period's first day, as the exports
  // bring it forward.
  f->opening = Amount();
  if (asked) {
    std::vector<ArchiveFile> archive;
    // The balance at the start of a period can rest on entries that have left the current check
    // file, so the archive is read as well.
    CHECKBOOK_RETURN_IF_ERROR(LoadArchive(disk, book, &archive));
    std::vector<CheckEntryView> register_entries;
    // Starts at 2 to take in the balance brought forward. The smaller of the two counts is the
    // limit, because a check file cut short holds fewer records than the book claims.
    for (int r = 2; r <= std::min(current.last_record(), files.check_records()); ++r) {
      register_entries.push_back(files.entry(r));
    }
    const PeriodRegister opening = BuildPeriodRegister(
        current, BookSources(archive, book.check_file().name, register_entries), *asked);
    // A period without a balance to bring forward leaves the opening at zero.
    if (opening.records.has_balance_forward()) {
      f->opening = SignedAmount(opening.records.entry(2));
    }
  } else if (current.has_balance_forward()) {
    f->opening = SignedAmount(current.entry(2));
  }
  f->balance.clear();
  Amount running = f->opening;
  for (size_t i = 0; i < n; ++i) {
    // Each value is the balance at the end of its month: an opening of 100 with net changes of 50
    // and -30 gives 150 and 120.
    AddAmount(&running, net[i]);
    f->balance.push_back(running);
  }

  f->payees.clear();
  for (const auto& [name, amount] : by_payee) f->payees.push_back({name, amount});
  // The map hands over the payees in order of name, and the stable sort keeps that order among
  // equal amounts, so the same book gives the same page.
  std::stable_sort(f->payees.begin(), f->payees.end(), [](const auto& a, const auto& b) {
    return a.amount.ToDouble() > b.amount.ToDouble();
  });
  if (f->payees.size() > 10) f->payees.resize(10);
  return Status::Ok();
}

namespace {

// ---- the page ----

// Text of the files for the page: UTF-8, blanks at the end dropped, the
// characters HTML gives a meaning escaped.
void AppendEsc(std::string_view text, std::string* out) {
  // Plain ASCII, as most text is, stays as it is in UTF-8.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  // Declared outside the branch because `text` is pointed at it there and read until the end of
  // the function.
  std::string shown;
  if (!plain) {
    shown = Utf8OrCp437ToUtf8(text);
    // Control characters, line breaks among them, become question marks; one of them is enough to
    // send the text through this branch.
    MaskControls(&shown, '?');
    text = shown;
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Each character is looked at once, so the ampersand of an escape just written is not escaped
  // again. The single quote passes unchanged, which is why the attributes on the page stand in
  // double quotes.
  for (char c : text) {
    switch (c) {
      case '&':
        out->append("&amp;");
        break;
      case '<':
        out->append("&lt;");
        break;
      case '>':
        out->append("&gt;");
        break;
      case '"':
        out->append("&quot;");
        break;
      default:
        out->push_back(c);
    }
  }
}

std::string Esc(std::string_view text) {
  std::string out;
  AppendEsc(text, &out);
  return out;
}

// An amount as the text reports write it, without the pattern's fill.
std::string Money(const Amount& a) {
  std::string text = FormatEditPattern(kAmountPattern, {a});
  // The pattern fills the left side with blanks to line up columns of plain text; on the page the
  // style aligns the amounts instead.
  return text.substr(text.find_first_not_of(' '));
}
// For values that are not amounts of the book, such as the marks on a chart's axis.
std::string Money(double d) {
  std::string text = FormatEditPattern(kAmountPattern, {d});
  return text.substr(text.find_first_not_of(' '));
}

// As printf's "%.*f" writes it, the same digits.
std::string Fixed(double v, int decimals) {
  // Large enough for any finite double with the few decimals used here: at most 309 digits before
  // the point, a sign, the point and up to 9 decimals.
  char buffer[400];
  // Unlike printf, to_chars does not follow the locale, so the decimal sign stays a point, as SVG
  // and the script's parseFloat need it.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

// The name of an account's listing on the page: its code's bytes in hex.
std::string Anchor(std::string_view code) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "account-";
  // Hex keeps blanks and quotes in a code out of the id and the links: "2000" gives
  // account-32303030. The unsigned type matters, since a negative char shifted right would index
  // outside the table.
  for (unsigned char c : code) {
    id += kHex[c >> 4];
    id += kHex[c & 15];
  }
  return id;
}

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string MonthLabel(const HtmlMonth& m, bool with_year) {
  std::string label = kMonthNames[m.month - 1];
  if (with_year) label += " " + std::to_string(m.year);
  return label;
}

// The leading zero makes the text sort in order of time: 1987-02 comes before 1987-10. The tables
// use this as the sort key for months.
std::string MonthIso(const HtmlMonth& m) {
  return std::to_string(m.year) + (m.month < 10 ? "-0" : "-") + std::to_string(m.month);
}

// Colours of even steps in lightness, from dark blue to yellow: they keep
// their order in grey and stay apart for the common colour blindnesses.
constexpr const char* kRamp[] = {"#00224e", "#123570", "#3b496c", "#575d6d", "#707173",
                                 "#8a8779", "#a69d75", "#c4b56c", "#e4cf5b", "#fee838"};
constexpr int kRampSize = 10;

std::string SeriesColour(size_t i, size_t count) {
  // A single series gets the second colour; returning here also keeps the division below from
  // dividing by zero.
  if (count <= 1) return kRamp[1];
  // Spreads the series over the ramp: four series step by 9 / 3 = 3 and take colours 0, 3, 6 and
  // 9. With more than ten the step stays 1, and those beyond the tenth share the last colour.
  const size_t step = std::max<size_t>(1, (kRampSize - 1) / (count - 1));
  return kRamp[std::min<size_t>(i * step, kRampSize - 1)];
}

// The top of a chart's scale: 1, 2 or 5 times a power of ten, at least `v`.
double NiceTop(double v) {
  // An empty chart still gets a scale from 0 to 1, so the callers can divide by the result.
  if (v <= 0) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(v)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // For 217.55 the power is 100; 100 and 200 are too small, so the top is 500.
    if (m * power >= v) return m * power;
  }
  return 10 * power;
}

constexpr int kWidth = 640, kHeight = 300, kLeft = 72, kRight = 16, kTop = 16, kBottom = 40;
// The room inside the margins: 640 - 72 - 16 = 552 wide and 300 - 16 - 40 = 244 high.
constexpr int kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

// `scale` is the pixels for one unit of money and goes out as data-scale, so a bar's length can be
// worked out from its data-amount. The title and description are not escaped here; the callers
// pass fixed text.
std::string SvgOpen(const std::string& id, const std::string& title, const std::string& desc,
                    int height, double scale) {
  return "<svg id=\"" + id + "\" class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(kWidth) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
         title + "\" data-scale=\"" + Fixed(scale, 9) + "\">\n<title>" + title +
         "</title>\n<desc>" + desc + "</desc>\n";
}

// The value axis of a bar or line chart from `low` to `high` with its lines.
std::string Axis(double low, double high) {
  std::string svg;
  // Five lines, the two ends included. SVG counts y downwards, so `high` lies at the top margin:
  // on a scale from 0 to 500, 250 is drawn at 16 + 244 - 122 = 138. `high` must be greater than
  // `low`.
  for (int t = 0; t <= 4; ++t) {
    const double v = low + (high - low) * t / 4;
    const double y = kTop + kPlotHeight - (v - low) / (high - low) * kPlotHeight;
    svg += "<line class=\"grid\" x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
           std::to_string(kWidth - kRight) + "\" y1=\"" + Fixed(y, 2) + "\" y2=\"" + Fixed(y, 2) +
           "\"/><text class=\"tick\" x=\"" + std::to_string(kLeft - 6) + "\" y=\"" +
           Fixed(y + 4, 2) + "\" text-anchor=\"end\">" + Money(v) + "</text>\n";
  }
  return svg;
}

std::string MonthLabels(const std::vector<HtmlMonth>& months) {
  std::string svg;
  // The list must not be empty: its size divides here, and the first and last months are read
  // next. The charts return before this point when they have no months.
  const double slot = static_cast<double>(kPlotWidth) / static_cast<double>(months.size());
  const bool years = months.front().year != months.back().year;
  // At most 12 labels fit: 30 months give (30 + 11) / 12 = 3, a label at every third month and ten
  // in all.
  const size_t every = months.size() > 12 ? (months.size() + 11) / 12 : 1;
  for (size_t i = 0; i < months.size(); i += every) {
    const double x = kLeft + slot * (static_cast<double>(i) + 0.5);
    svg += "<text class=\"tick\" x=\"" + Fixed(x, 2) + "\" y=\"" +
           std::to_string(kHeight - kBottom + 16) + "\" text-anchor=\"middle\">" +
           kMonthNames[months[i].month - 1] + "</text>\n";
    // When the chart spans several years, the year stands under the first label and under each
    // January that has a label.
    if (years && (i == 0 || months[i].month == 1)) {
      svg += "<text class=\"tick\" x=\"" + Fixed(x, 2) + "\" y=\"" +
             std::to_string(kHeight - kBottom + 30) + "\" text-anchor=\"middle\">" +
             std::to_string(months[i].year) + "</text>\n";
    }
  }
  return svg;
}

// Takes names already escaped, and at least as many colours as names.
std::string Legend(const std::vector<std::string>& names, const std::vector<std::string>& colours) {
  std::string html = "<ul class=\"legend\">";
  for (size_t i = 0; i < names.size(); ++i) {
    html +=
        "<li><svg width=\"12\" height=\"12\" aria-hidden=\"true\"><rect width=\"12\" "
        "height=\"12\" fill=\"" +
        colours[i] + "\" stroke=\"#000\"/></svg> " + names[i] + "</li>";
  }
  return html + "</ul>\n";
}

// `series` and `tip` go in as they are, so a caller escapes names from the files first. The amount
// is written unclipped into data-amount, even where the height was held at zero.
std::string Bar(double x, double y, double w, double h, const std::string& colour,
                const std::string& series, const std::string& month, const Amount& amount,
                const std::string& tip) {
  return "<rect x=\"" + Fixed(x, 2) + "\" y=\"" + Fixed(y, 3) + "\" width=\"" + Fixed(w, 2) +
         "\" height=\"" + Fixed(h, 3) + "\" fill=\"" + colour + "\" data-series=\"" + series +
         "\" data-month=\"" + month + "\" data-amount=\"" + Fixed(amount.ToDouble(), 2) +
         "\"><title>" + tip + "</title></rect>\n";
}

// A rectangle cannot have a negative height, so a sum below zero is drawn as nothing; the table
// beside the chart still shows it with its sign.
double Positive(const Amount& a) { return std::max(0.0, a.ToDouble()); }

// A table of figures beside a chart, sortable: `head` the columns, the
// first text, the rest amounts.
struct FigureRow {
  // Both strings are put into the table as they are. The key differs from the label where the
  // label would sort wrongly, as month names do.
  std::string label, key;  // key: what the label sorts by
  std::vector<Amount> amounts;
};
std::string FigureTable(const std::string& caption, const std::vector<std::string>& head,
                        const std::vector<FigureRow>& rows) {
  std::string html = "<div class=\"scroll\"><table class=\"sortable figures\">\n<caption>" +
                     caption + "</caption>\n<thead><tr>";
  for (size_t i = 0; i < head.size(); ++i) {
    // Every column but the first is marked as a number, which makes the script compare by value;
    // as text, 1000 would come before 200.
    html += std::string("<th scope=\"col\"") + (i ? " class=\"amount\" data-sort=\"number\"" : "") +
            "><button type=\"button\">" + head[i] + "</button></th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (const FigureRow& r : rows) {
    html += "<tr><th scope=\"row\" data-v=\"" + r.key + "\">" + r.label + "</th>";
    for (const Amount& a : r.amounts) {
      // The cell shows the amount as the reports write it, while data-v carries the bare number
      // that the script can parse.
      html +=
          "<td class=\"amount\" data-v=\"" + Fixed(a.ToDouble(), 2) + "\">" + Money(a) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table></div>\n";
}

std::string NoEntries() { return "<p class=\"empty\">No entries fall in this period.</p>\n"; }

std::string SpendingChart(const HtmlFigures& f) {
  std::string html =
      "<figure class=\"chart-figure\">\n<figcaption>Spending by expense group, month by "
      "month</figcaption>\n";
  // Has to come before the drawing, as the month labels and the width of a slot divide by the
  // number of months.
  if (f.months.empty() || f.spending.empty()) return html + NoEntries() + "</figure>\n";
  std::vector<Amount> totals(f.months.size(), Amount());
  for (const HtmlSeries& s : f.spending) {
    for (size_t i = 0; i < f.months.size(); ++i) AddAmount(&totals[i], s.months[i]);
  }
  double top = 0;
  for (const Amount& t : totals) top = std::max(top, Positive(t));
  top = NiceTop(top);
  const double scale = kPlotHeight / top;
  std::vector<std::string> names, colours;
  for (size_t s = 0; s < f.spending.size(); ++s) {
    // Escaped once here; the bars, the legend and the table heads below use these names without
    // escaping them again.
    names.push_back(Esc(f.spending[s].name));
    colours.push_back(SeriesColour(s, f.spending.size()));
  }
  html += "<div class=\"chart-box\">\n" +
          SvgOpen("spending", "Spending by expense group per month",
                  "Stacked bars, one for each month of the period, one part for each expense "
                  "group as the income statement groups the accounts; capital items count by "
                  "their depreciation in the statement and are left out. The table beside gives "
                  "the figures.",
                  kHeight, scale) +
          Axis(0, top) + MonthLabels(f.months);
  const double slot = static_cast<double>(kPlotWidth) / static_cast<double>(f.months.size());
  for (size_t i = 0; i < f.months.size(); ++i) {
    // Starts at the foot of the plot. Each part first moves `base` up by its own height and is
    // then drawn down from there: at 0.488 pixels a dollar, $100 moves it from 260 to 211.2.
    double base = kTop + kPlotHeight;
    for (size_t s = 0; s < f.spending.size(); ++s) {
      const Amount& a = f.spending[s].months[i];
      const double h = Positive(a) * scale;
      // A group with nothing to show in a month gets no rectangle, and its zero stands in the
      // table.
      if (h <= 0) continue;
      base -= h;
      // The bar takes the middle 70 hundredths of the slot and leaves 15 free on either side: with
      // 12 months a slot is 46 pixels and a bar 32.2.
      html += Bar(kLeft + slot * (static_cast<double>(i) + 0.15), base, slot * 0.7, h, colours[s],
                  names[s], MonthIso(f.months[i]), a,
                  names[s] + ", " + MonthLabel(f.months[i], true) + ": " + Money(a));
    }
  }
  html += "</svg>\n" + Legend(names, colours) + "</div>\n";
  std::vector<std::string> head = {"Month"};
  // The heads are the month, the series in their order, and the total; the rows below must be
  // filled in the same order.
  head.insert(head.end(), names.begin(), names.end());
  head.push_back("Total");
  std::vector<FigureRow> rows;
  for (size_t i = 0; i < f.months.size(); ++i) {
    FigureRow row{MonthLabel(f.months[i], true), MonthIso(f.months[i]), {}};
    for (const HtmlSeries& s : f.spending) row.amounts.push_back(s.months[i]);
    row.amounts.push_back(totals[i]);
    rows.push_back(row);
  }
  return html + FigureTable("Spending by group per month", head, rows) + "</figure>\n";
}

std::string IncomeChart(const HtmlFigures& f) {
  std::string html =
      "<figure class=\"chart-figure\">\n<figcaption>Income against spending, month by "
      "month</figcaption>\n";
  if (f.months.empty()) return html + NoEntries() + "</figure>\n";
  std::vector<Amount> spent(f.months.size(), Amount());
  for (const HtmlSeries& s : f.spending) {
    // Adds up all the series, OTHER included, so the spending here agrees with the Total column of
    // the first chart's table.
    for (size_t i = 0; i < f.months.size(); ++i) AddAmount(&spent[i], s.months[i]);
  }
  double top = 0;
  for (size_t i = 0; i < f.months.size(); ++i) {
    // Both bars share one scale, taken from the largest value of either, so their heights can be
    // compared.
    top = std::max({top, Positive(spent[i]), Positive(f.income.months[i])});
  }
  top = NiceTop(top);
  const double scale = kPlotHeight / top;
  const std::string colours[2] = {kRamp[1], kRamp[7]};
  html += "<div class=\"chart-box\">\n" +
          SvgOpen("income", "Income against spending per month",
                  "Two bars for each month: the income items, then the spending of the expense "
                  "groups. The table beside gives the figures.",
                  kHeight, scale) +
          Axis(0, top) + MonthLabels(f.months);
  const double slot = static_cast<double>(kPlotWidth) / static_cast<double>(f.months.size());
  for (size_t i = 0; i < f.months.size(); ++i) {
    // The order matches `names` and `colours`: 0 is income, 1 is spending.
    const Amount* pair[2] = {&f.income.months[i], &spent[i]};
    const char* names[2] = {"INCOME", "SPENDING"};
    for (int k = 0; k < 2; ++k) {
      const double h = Positive(*pair[k]) * scale;
      // The pair fills the slot from 0.1 to 0.9, income up to the middle and spending from there.
      // A month without income keeps its bar with height zero, so the places do not shift.
      html += Bar(
          kLeft + slot * (static_cast<double>(i) + 0.1 + 0.4 * k), kTop + kPlotHeight - h,
          slot * 0.4, h, colours[k], names[k], MonthIso(f.months[i]), *pair[k],
          std::string(names[k]) + ", " + MonthLabel(f.months[i], true) + ": " + Money(*pair[k]));
    }
  }
  html += "</svg>\n" + Legend({"INCOME", "SPENDING"}, {colours[0], colours[1]}) + "</div>\n";
  std::vector<FigureRow> rows;
  for (size_t i = 0; i < f.months.size(); ++i) {
    rows.push_back(
        {MonthLabel(f.months[i], true), MonthIso(f.months[i]), {f.income.months[i], spent[i]}});
  }
  return html +
         FigureTable("Income and spending per month", {"Month", "Income", "Spending"}, rows) +
         "</figure>\n";
}

std::string BalanceChart(const HtmlFigures& f) {
  std::string html =
      "<figure class=\"chart-figure\">\n<figcaption>The account's balance over the "
      "period</figcaption>\n";
  if (f.months.empty()) return html + NoEntries() + "</figure>\n";
  // Zero belongs to the scale even when no balance comes near it, so the line's height shows the
  // balance itself and not only its changes.
  double low = std::min(0.0, f.opening.ToDouble());
  double high = f.opening.ToDouble();
  for (const Amount& b : f.balance) {
    low = std::min(low, b.ToDouble());
    high = std::max(high, b.ToDouble());
  }
  high = NiceTop(high);
  // The lower end is rounded outwards like the upper one: balances from -30 to 120 give a scale
  // from -50 to 200. As `high` is at least 1 after rounding and `low` at most 0, the division
  // below cannot be by zero.
  if (low < 0) low = -NiceTop(-low);
  const double scale = kPlotHeight / (high - low);
  html += "<div class=\"chart-box\">\n" +
          SvgOpen("balance", "Balance at each month's end",
                  "A line from the balance brought forward to the period through the balance at "
                  "the end of each month; ghost entries are left out. The table beside gives the "
                  "figures.",
                  kHeight, scale) +
          Axis(low, high) + MonthLabels(f.months);
  const double slot = static_cast<double>(kPlotWidth) / static_cast<double>(f.months.size());
  auto y_of = [&](const Amount& a) { return kTop + kPlotHeight - (a.ToDouble() - low) * scale; };
  // The line begins at the left edge of the plot with the opening, before any month has passed.
  std::string points = Fixed(kLeft, 2) + "," + Fixed(y_of(f.opening), 3);
  std::string dots;
  for (size_t i = 0; i < f.balance.size(); ++i) {
    // A month's end lies on the right border of its slot, not in the middle as the bars do, so the
    // last point falls on the plot's right edge.
    const double x = kLeft + slot * (static_cast<double>(i) + 1);
    points += " " + Fixed(x, 2) + "," + Fixed(y_of(f.balance[i]), 3);
    dots += "<circle cx=\"" + Fixed(x, 2) + "\" cy=\"" + Fixed(y_of(f.balance[i]), 3) +
            "\" r=\"3.5\" fill=\"" + kRamp[1] + "\" data-month=\"" + MonthIso(f.months[i]) +
            "\" data-amount=\"" + Fixed(f.balance[i].ToDouble(), 2) + "\"><title>" +
            MonthLabel(f.months[i], true) + ": " + Money(f.balance[i]) + "</title></circle>\n";
  }
  html += "<polyline fill=\"none\" stroke=\"" + std::string(kRamp[1]) +
          "\" stroke-width=\"2.5\" points=\"" + points + "\"/>\n" + dots + "</svg>\n</div>\n";
  // The key 0000-00 sorts before a real month, which keeps this row first when the table is sorted
  // upwards by date.
  std::vector<FigureRow> rows = {{"Brought forward", "0000-00", {f.opening}}};
  for (size_t i = 0; i < f.months.size(); ++i) {
    rows.push_back(
        {"End of " + MonthLabel(f.months[i], true), MonthIso(f.months[i]), {f.balance[i]}});
  }
  return html + FigureTable("Balance at each month's end", {"Date", "Balance"}, rows) +
         "</figure>\n";
}

std::string PayeeChart(const HtmlFigures& f) {
  std::string html =
      "<figure class=\"chart-figure\">\n<figcaption>The ten largest payees of the "
      "spending</figcaption>\n";
  if (f.payees.empty()) return html + NoEntries() + "</figure>\n";
  const int row = 24, label = 170;
  // The chart grows with its rows: ten payees need 16 + 240 + 24 = 280 pixels.
  const int height = kTop + row * static_cast<int>(f.payees.size()) + 24;
  // The payees come sorted with the largest first, so the first one sets the scale.
  const double top = NiceTop(Positive(f.payees.front().amount));
  // Leaves 170 pixels for the names at the left and 80 for the amount written behind the longest
  // bar, so 374 remain for the bars.
  const double scale = (kWidth - label - kRight - 80) / top;
  html += "<div class=\"chart-box\">\n" +
          SvgOpen("payees", "The ten largest payees",
                  "Horizontal bars, one for each payee the expense groups paid most over the "
                  "period, largest first. The table beside gives the figures.",
                  height, scale);
  for (size_t i = 0; i < f.payees.size(); ++i) {
    const AccountLine& p = f.payees[i];
    const double y = kTop + row * static_cast<double>(i);
    const double w = Positive(p.amount) * scale;
    html += "<text class=\"tick\" x=\"" + std::to_string(label - 6) + "\" y=\"" + Fixed(y + 16, 2) +
            "\" text-anchor=\"end\">" + Esc(p.name) + "</text>\n";
    html += "<rect x=\"" + std::to_string(label) + "\" y=\"" + Fixed(y + 4, 2) + "\" width=\"" +
            Fixed(w, 3) + "\" height=\"16\" fill=\"" + kRamp[3] + "\" data-series=\"" +
            Esc(p.name) + "\" data-amount=\"" + Fixed(p.amount.ToDouble(), 2) + "\"><title>" +
            Esc(p.name) + ": " + Money(p.amount) + "</title></rect>\n";
    html += "<text class=\"tick\" x=\"" + Fixed(label + w + 6, 2) + "\" y=\"" + Fixed(y + 16, 2) +
            "\">" + Money(p.amount) + "</text>\n";
  }
  html += "</svg>\n</div>\n";
  std::vector<FigureRow> rows;
  // The name is its own sort key, escaped in both places because each goes into the markup.
  for (const AccountLine& p : f.payees) rows.push_back({Esc(p.name), Esc(p.name), {p.amount}});
  return html + FigureTable("The ten largest payees", {"Payee", "Paid"}, rows) + "</figure>\n";
}

// ---- the statement ----

class StatementTable {
 public:
  StatementTable(const HtmlFigures& f) : f_(f) {
    // Statement lines are looked up by name, so the links are too. When two accounts share a name,
    // the link leads to one of the two.
    for (const LedgerListing& l : f.listings) anchors_.emplace(l.name, Anchor(l.code));
  }

  std::string Write() {
    const Statement& s = f_.statement.statement;
    // Null when there is no earlier period; every use below then passes null or an empty text on.
    const Statement* b = f_.before ? &*f_.before : nullptr;
    html_ = "<table class=\"statement\">\n<caption>Income statement, " + Esc(f_.period) +
            "</caption>\n<thead><tr><th scope=\"col\">Account</th><th scope=\"col\" "
            "class=\"amount\">" +
            Esc(f_.period) + "</th>";
    if (b) html_ += "<th scope=\"col\" class=\"amount\">" + Esc(f_.before_period) + "</th>";
    html_ += "</tr></thead>\n<tbody>\n";
    Section("INCOME ITEMS");
    for (size_t i = 0; i < s.income.size(); ++i) {
      // The earlier line is taken from the same position and may belong to another account or be
      // absent; Line compares the names before it shows the amount.
      Line(s.income[i], b && i < b->income.size() ? &b->income[i] : nullptr);
    }
    Total("TOTAL INCOME", "total", Money(s.income_total), b ? Money(b->income_total) : "");
    for (size_t g = 0; g < s.groups.size(); ++g) {
      // Groups are paired by position alone, and a group that the earlier statement lacks leaves
      // its cells empty.
      const StatementGroup* bg = b && g < b->groups.size() ? &b->groups[g] : nullptr;
      Section(Esc(s.groups[g].title));
      for (size_t i = 0; i < s.groups[g].lines.size(); ++i) {
        Line(s.groups[g].lines[i], bg && i < bg->lines.size() ? &bg->lines[i] : nullptr);
      }
      Total("SUBTOTAL", "subtotal", Money(s.groups[g].subtotal), bg ? Money(bg->subtotal) : "");
    }
    if (s.other) {
      Section("OTHER");
      if (s.depreciation != 0) {
        Total("FIRST YEAR DEPRECIATION", "line", Money(s.depreciation),
              b ? Money(b->depreciation) : "");
        Total("INVESTMENT CREDIT", "line note", Money(s.credit), b ? Money(b->credit) : "");
      }
      for (size_t i = 0; i < s.other_lines.size(); ++i) {
        Line(s.other_lines[i], b && i < b->other_lines.size() ? &b->other_lines[i] : nullptr);
      }
    }
    Total("TOTAL EXPENSES", "total", Money(s.expense_total), b ? Money(b->expense_total) : "");
    Total("NET OVER EXPENSES", "total net", Money(s.net()), b ? Money(b->net()) : "");
    return html_ + "</tbody>\n</table>\n";
  }

 private:
  void Section(const std::string& title) {
    // The heading spans the whole row, so the count must follow the number of columns. The title
    // is put in as it is; group titles are escaped by the caller.
    html_ += "<tr class=\"section\"><th scope=\"rowgroup\" colspan=\"" +
             std::to_string(f_.before ? 3 : 2) + "\">" + title + "</th></tr>\n";
  }
  void Line(const AccountLine& line, const AccountLine* before) {
    std::string name = Esc(line.name);
    auto a = anchors_.find(line.name);
    // Only an account with a listing on the page gets a link, so no link leads nowhere.
    if (a != anchors_.end()) name = "<a href=\"#" + a->second + "\">" + name + "</a>";
    html_ += "<tr data-label=\"" + Esc(line.name) + "\"><th scope=\"row\">" + name +
             "</th><td class=\"amount\">" + Money(line.amount) + "</td>";
    if (f_.before) {
      // The cell is written even when there is nothing to compare, since the row would otherwise
      // be one column short.
      html_ += "<td class=\"amount before\">" +
               (before && before->name == line.name ? Money(before->amount) : "") + "</td>";
    }
    html_ += "</tr>\n";
  }
  // Takes amounts already formatted, so that the caller can pass an empty text where the earlier
  // period has none.
  void Total(const std::string& label, const std::string& kind, const std::string& amount,
             const std::string& before) {
    html_ += "<tr class=\"" + kind + "\" data-label=\"" + label + "\"><th scope=\"row\">" + label +
             "</th><td class=\"amount\">" + amount + "</td>";
    if (f_.before) html_ += "<td class=\"amount before\">" + before + "</td>";
    html_ += "</tr>\n";
  }

  // Held by reference: the figures must outlive the table.
  const HtmlFigures& f_;
  std::multimap<std::string, std::string> anchors_;
  std::string html_;
};

std::string CapitalItems(const HtmlFigures& f) {
  if (f.statement.capital_items.empty()) return "";
  std::string html =
      "<table class=\"statement capital\">\n<caption>Depreciable capital items</caption>\n"
      "<thead><tr><th scope=\"col\">Account</th><th scope=\"col\" "
      "class=\"amount\">Account total</th></tr></thead>\n<tbody>\n";
  for (const LedgerListing& l : f.statement.capital_items) {
    std::string name = Esc(l.name);
    // An account without entries is shown as plain text.
    if (!l.entries.empty()) name = "<a href=\"#" + Anchor(l.code) + "\">" + name + "</a>";
    html += "<tr data-label=\"" + Esc(l.name) + "\"><th scope=\"row\">" + name +
            "</th><td class=\"amount\">" + Money(l.total) + "</td></tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

std::string Deductions(const HtmlFigures& f) {
  const bool before = f.deductions_before.has_value();
  std::string html =
      "<div class=\"scroll\"><table class=\"sortable deductions\">\n<caption>Itemized "
      "deductions, " +
      Esc(f.period) +
      "</caption>\n<thead><tr><th scope=\"col\"><button "
      "type=\"button\">Account</button></th><th scope=\"col\" class=\"amount\" "
      "data-sort=\"number\"><button type=\"button\">" +
      Esc(f.period) + "</button></th>";
  if (before) {
    html += "<th scope=\"col\" class=\"amount\" data-sort=\"number\"><button type=\"button\">" +
            Esc(f.before_period) + "</button></th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < f.deductions.accounts.size(); ++i) {
    const AccountLine& a = f.deductions.accounts[i];
    html += "<tr data-label=\"" + Esc(a.name) + "\"><th scope=\"row\" data-v=\"" + Esc(a.name) +
            "\">" + Esc(a.name) + "</th><td class=\"amount\" data-v=\"" +
            Fixed(a.amount.ToDouble(), 2) + "\">" + Money(a.amount) + "</td>";
    if (before) {
      const auto& b = f.deductions_before->accounts;
      // Both lists are compared position by position, and an amount is shown only where the names
      // agree.
      const bool same = i < b.size() && b[i].name == a.name;
      html += "<td class=\"amount before\" data-v=\"" +
              (same ? Fixed(b[i].amount.ToDouble(), 2) : "0") + "\">" +
              (same ? Money(b[i].amount) : "") + "</td>";
    }
    html += "</tr>\n";
  }
  if (f.deductions.accounts.empty()) {
    html += "<tr><td colspan=\"" + std::to_string(before ? 3 : 2) +
            "\">No account is an itemized deduction.</td></tr>\n";
  }
  return html + "</tbody>\n</table></div>\n";
}

std::string Listing(const LedgerListing& l) {
  std::string html =
      "<section class=\"listing\" id=\"" + Anchor(l.code) + "\">\n<h3>" + Esc(l.code) + " " +
      Esc(l.name) + "</h3>\n<div class=\"scroll\"><table class=\"sortable entries\">\n<caption>" +
      Esc(l.name) +
      ": the entries, newest first</caption>\n<thead><tr><th scope=\"col\"><button "
      "type=\"button\">Date</button></th><th scope=\"col\"><button "
      "type=\"button\">Number</button></th><th scope=\"col\"><button "
      "type=\"button\">Payee</button></th><th scope=\"col\" class=\"amount\" "
      "data-sort=\"number\"><button type=\"button\">Amount</button></th><th "
      "scope=\"col\"><button type=\"button\">Description</button></th></tr></thead>\n"
      "<tbody>\n";
  for (const CheckEntryView& e : l.entries) {
    const std::optional<Date> d = Date::FromMmddyy(e.date());
    // The ISO form sorts by time as plain text. A date that cannot be read is shown as the entry
    // has it, so the entry does not vanish from the listing.
    const std::string date = d ? d->Iso() : Esc(e.date());
    html.append("<tr><td data-v=\"").append(date).append("\">").append(date).append("</td><td>");
    // Written straight into the page's text, which spares a string for each cell of a table that
    // can run to many entries.
    AppendEsc(e.check_number(), &html);
    html.append("</td><td>");
    AppendEsc(e.payee(), &html);
    html.append("</td><td class=\"amount\" data-v=\"");
    html.append(Fixed(e.amount().ToDouble(), 2)).append("\">").append(Money(e.amount()));
    html.append("</td><td>");
    AppendEsc(e.description(), &html);
    if (e.IsGhost()) html.append(" <span class=\"note\">(ghost entry)</span>");
    html.append("</td></tr>\n");
  }
  // The total stands in the foot of the table because the script sorts the rows of the first body
  // only, so it stays at the end whatever the order.
  html +=
      "</tbody>\n<tfoot><tr data-label=\"ACCOUNT TOTAL\"><th scope=\"row\" colspan=\"3\">"
      "ACCOUNT TOTAL</th><td class=\"amount\">" +
      Money(l.total) + "</td><td></td></tr></tfoot>\n</table></div>\n";
  // Zero means that the chain ended as it should.
  if (l.chain_broken_at) {
    html += "<p class=\"warning\">The account's chain comes back to entry " +
            std::to_string(l.chain_broken_at) +
            ": the listing stops there. The account needs REBUILD.</p>\n";
  }
  return html + "</section>\n";
}

// The selectors go by the classes and ids that the functions above and below write, so a name
// changed in one place must be changed in the other. The raw string ends at the first closing
// bracket followed by a double quote, which the style must therefore not contain.
constexpr char kStyle[] = R"(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 72rem; padding: 1rem; font: 16px/1.45 system-ui, sans-serif;
  color: #111; background: #fff; }
h1 { font-size: 1.6rem; margin: 0 0 .25rem; }
h2 { font-size: 1.3rem; border-bottom: 2px solid #123570; padding-bottom: .2rem; margin-top: 2rem; }
h3 { font-size: 1.05rem; margin: 1.5rem 0 .4rem; }
nav ul { padding-left: 1.2rem; }
a { color: #123570; }
table { border-collapse: collapse; width: 100%; margin: .5rem 0 1rem; }
caption { text-align: left; font-weight: 600; padding: .2rem 0; }
th, td { padding: .2rem .5rem; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
thead th { border-bottom: 2px solid #333; }
tbody tr { border-bottom: 1px solid #ccc; }
.amount { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
tr.section th { padding-top: .8rem; font-weight: 700; border-bottom: 1px solid #333; }
tr.subtotal, tr.total { font-weight: 700; }
tr.total th, tr.total td { border-top: 2px solid #333; }
tr.net { border-bottom: 3px double #333; }
.note { color: #555; font-style: italic; }
.warning { border-left: 4px solid #000; padding-left: .5rem; }
table.statement { max-width: 40rem; }
.chart-figure { margin: 1rem 0 2rem; }
.chart-figure figcaption { font-weight: 700; margin-bottom: .4rem; }
.charts { display: grid; grid-template-columns: minmax(0, 1fr); gap: 1rem; }
.chart-box { min-width: 0; }
svg.chart { display: block; max-width: 100%; height: auto; }
svg.chart text { font: 12px system-ui, sans-serif; fill: #111; }
svg.chart .grid { stroke: #bbb; stroke-width: 1; }
svg.chart rect { stroke: #fff; stroke-width: .5; }
.legend { list-style: none; padding: 0; margin: .3rem 0; display: flex; flex-wrap: wrap; gap: .3rem 1rem; }
.scroll { overflow-x: auto; }
table.figures { font-size: .85rem; }
table.figures th, table.figures td { overflow-wrap: normal; white-space: nowrap; }
th button { font: inherit; font-weight: 700; background: none; border: 0; padding: 0; cursor: pointer;
  color: inherit; text-align: inherit; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
@media (min-width: 60rem) {
  .chart-figure { display: grid; grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); gap: 1rem; }
  .chart-figure figcaption { grid-column: 1 / -1; }
}
@media (max-width: 40rem) {
  body { padding: .5rem; font-size: 14px; }
  th, td { padding: .15rem .25rem; }
}
@page { margin: 15mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; color: #000; background: #fff; }
  nav, th button::after { display: none; }
  a { color: #000; text-decoration: none; }
  h2 { break-before: page; border-color: #000; }
  #statement h2 { break-before: auto; }
  h2, h3 { break-after: avoid; }
  tr, .chart-box, svg.chart { break-inside: avoid; }
  thead { display: table-header-group; }
  /* The account's total once, at its end; a listing that fits a page is
     kept on one. */
  tfoot { display: table-row-group; }
  section.listing { break-inside: avoid; }
  .scroll { overflow: visible; }
  * { background: transparent !important; box-shadow: none !important; }
}
)";

// Sorts a table by the column of the header clicked, by each cell's data-v
// (its text without one); numbers where the header says so.
constexpr char kScript[] = R"(
document.querySelectorAll('table.sortable thead th').forEach(function (th) {
  var button = th.querySelector('button');
  if (!button) return;
  button.addEventListener('click', function () {
    var table = th.closest('table'), body = table.tBodies[0], col = th.cellIndex;
    var up = th.getAttribute('aria-sort') !== 'ascending', number = th.dataset.sort === 'number';
    table.querySelectorAll('thead th').forEach(function (h) { h.removeAttribute('aria-sort'); });
    th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
    var key = function (row) {
      var cell = row.cells[col];
      return cell ? (cell.dataset.v !== undefined ? cell.dataset.v : cell.textContent) : '';
    };
    Array.from(body.rows).sort(function (a, b) {
      var x = key(a), y = key(b);
      var order = number ? parseFloat(x) - parseFloat(y) : x.localeCompare(y);
      return up ? order : -order;
    }).forEach(function (row) { body.appendChild(row); });
  });
});
)";

}  // namespace

const std::string& HtmlScript() {
  // The page and the hash both take the script from here, so they work on the same bytes.
  static const std::string script(kScript);
  return script;
}

// The browser hashes the text between the script tags and runs it only if the result matches this
// one. A single byte more or less in the page, even a line break, would stop the sorting.
std::string HtmlScriptHash() {
  const std::array<uint8_t, 32> digest = Sha256(HtmlScript());
  // The 32 raw bytes are encoded, not their hex form, as a content policy expects.
  return "sha256-" +
         Base64(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

void WriteHtmlPage(const HtmlFigures& f, Output& out) {
  const std::string account = Esc(f.account);
  // The policy forbids everything by default and then allows inline styles, images from data URLs,
  // and the one script that has this hash. A second script or a font from elsewhere would be
  // refused until it is added here.
  out.Write(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'; img-src data:; script-src '" +
      HtmlScriptHash() +
      "'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Account " +
      account + ": report, " + Esc(f.period) + "</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<header>\n<h1>Account " + account +
      "</h1>\n<p>Period: " + Esc(f.period) + (f.before ? ", beside " + Esc(f.before_period) : "") +
      "</p>\n</header>\n<nav aria-label=\"Contents\">\n<ul>\n"
      "<li><a href=\"#statement\">Income statement</a></li>\n"
      "<li><a href=\"#charts\">Charts</a></li>\n"
      "<li><a href=\"#deductions\">Itemized deductions</a></li>\n"
      "<li><a href=\"#listings\">Transactions by account</a></li>\n</ul>\n</nav>\n<main>\n");
  // Each section goes out as soon as it is built, so the whole page is not held in memory here.
  // The ids must match the links in the contents above.
  out.Write("<section id=\"statement\">\n<h2>Income statement</h2>\n" + StatementTable(f).Write() +
            CapitalItems(f) + "</section>\n");
  out.Write("<section id=\"charts\">\n<h2>Charts</h2>\n<div class=\"charts\">\n" +
            SpendingChart(f) + IncomeChart(f) + BalanceChart(f) + PayeeChart(f) +
            "</div>\n</section>\n");
  out.Write("<section id=\"deductions\">\n<h2>Itemized deductions</h2>\n" + Deductions(f) +
            "</section>\n");
  out.Write("<section id=\"listings\">\n<h2>Transactions by account</h2>\n");
  if (f.listings.empty()) out.Write(NoEntries());
  // One account is built and written at a time, which bounds the text in memory by the longest
  // listing.
  for (const LedgerListing& l : f.listings) out.Write(Listing(l));
  // The script stands at the end of the body because it looks for the tables as soon as it runs;
  // nothing may be put between it and its tags.
  out.Write("</section>\n</main>\n<script>" + HtmlScript() + "</script>\n</body>\n</html>\n");
}

}  // namespace checkbook::reports
