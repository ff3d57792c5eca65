// The register's views over the test book's register: what each filter
// answer reads as and which entries it leaves, the date order and its
// running balance, and finding within a view.
#include "register/view_filter.h"

#include <gtest/gtest.h>

#include "book/split_entry.h"
#include "book/store_testing.h"
#include "register/date_question.h"

namespace checkbook::check_register {
namespace {

AccountRecords Register(std::vector<TestEntry> extra = {}) {
  AccountRecords records;
  for (const TestEntry& e : RegisterEntries()) records.entries.push_back(e.Record());
  for (const TestEntry& e : extra) records.entries.push_back(e.Record());
  return records;
}

std::vector<int> FirstRecords(const std::vector<EntrySpan>& spans) {
  std::vector<int> out;
  for (const EntrySpan& s : spans) out.push_back(s.first);
  return out;
}

std::vector<int> Shown(const AccountRecords& records, const std::string& answer,
                       ViewOrder order = ViewOrder::kRecord) {
  ViewFilter f;
  Status s = ParseViewFilter(answer, &f);
  EXPECT_TRUE(s.ok()) << answer << ": " << s.message();
  return FirstRecords(ViewEntries(records, order, f));
}

TEST(ViewFilterTest, EachKindOfAnswerNarrowsToItsEntries) {
  const AccountRecords records = Register();
  struct Case {
    const char* answer;
    ViewFilter::Kind kind;
    std::vector<int> records;
  } cases[] = {
      {"corner", ViewFilter::Kind::kText, {5, 11, 17}},
      {"GROCERIES", ViewFilter::Kind::kText, {5, 11, 17}},  // the description
      {"acme w", ViewFilter::Kind::kText, {3, 8, 15}},
      {"#3100", ViewFilter::Kind::kLedger, {6, 7}},
      {"#  31", ViewFilter::Kind::kLedger, {}},  // a code is the whole field
      {"650", ViewFilter::Kind::kAmounts, {4, 16}},
      {"$62.40", ViewFilter::Kind::kAmounts, {5}},
      {"50-100", ViewFilter::Kind::kAmounts, {5, 10, 11, 13, 17}},
      {"50 - 100", ViewFilter::Kind::kAmounts, {5, 10, 11, 13, 17}},
      {"1000-", ViewFilter::Kind::kAmounts, {2, 3, 8, 15, 19}},
      {"-5", ViewFilter::Kind::kAmounts, {14}},
      {"300", ViewFilter::Kind::kAmounts, {18}},  // a ghost by its amount as written
      {"070187-073187", ViewFilter::Kind::kDates, {15, 16, 17, 18, 19}},
      {"06/20/87 - 6/24/87", ViewFilter::Kind::kDates, {10, 11, 12}},
      {"1987-06-24-1987-06-25", ViewFilter::Kind::kDates, {12, 13}},
      {"070387", ViewFilter::Kind::kDates, {17, 18, 19}},
      {"-060287", ViewFilter::Kind::kDates, {2, 3, 4}},
      {"062887-", ViewFilter::Kind::kDates, {14, 15, 16, 17, 18, 19}},
      {"O", ViewFilter::Kind::kOutstanding, {12, 13, 14, 15, 16, 17, 19}},
      {"?", ViewFilter::Kind::kOutstanding, {12, 13, 14, 15, 16, 17, 19}},
      {"$070187", ViewFilter::Kind::kAmounts, {}},  // $ makes it an amount
  };
  for (const Case& c : cases) {
    ViewFilter f;
    ASSERT_TRUE(ParseViewFilter(c.answer, &f).ok()) << c.answer;
    EXPECT_EQ(f.kind, c.kind) << c.answer;
    EXPECT_EQ(FirstRecords(ViewEntries(records, ViewOrder::kRecord, f)), c.records) << c.answer;
  }
}

TEST(ViewFilterTest, RefusesWhatNamesNoFilter) {
  struct Case {
    const char* answer;
    const char* refusal;
  } cases[] = {
      {"  ", "TYPE WHAT TO SHOW: TEXT, #CODE, AMOUNTS, DATES OR O."},
      {"#", "TYPE A LEDGER CODE (? SHOWS THE LIST)."},
      {"#31000", "A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {"100-50", "THE FIRST AMOUNT OF THE RANGE IS ABOVE THE SECOND."},
      {"073187-070187", "THE FIRST DATE OF THE RANGE IS AFTER THE SECOND."},
      {"12.345", "AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"$", "TYPE AN AMOUNT, SUCH AS 62.40."},
  };
  for (const Case& c : cases) {
    ViewFilter f;
    Status s = ParseViewFilter(c.answer, &f);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.answer;
    EXPECT_EQ(s.message(), c.refusal) << c.answer;
    EXPECT_FALSE(f.active()) << c.answer;
  }
}

// A split entry is one item: matched by any part's ledger code or
// description, by its total, and kept whole in date order.
TEST(ViewFilterTest, ASplitEntryStaysOneItem) {
  AccountRecords records = Register({
      {"C ", "  111", "060387", "HARDWARE BARN", 40.00, "3000", "PAINT"},
      {"C+", "  111", "060387", "HARDWARE BARN", 25.00, "8000", "A PRESENT"},
  });
  EXPECT_EQ(Shown(records, "#8000"), std::vector<int>({20}));
  EXPECT_EQ(Shown(records, "present"), std::vector<int>({20}));
  EXPECT_EQ(Shown(records, "65"), std::vector<int>({20}));
  EXPECT_EQ(Shown(records, "25"), std::vector<int>());
  const std::vector<EntrySpan> spans = ViewEntries(records, ViewOrder::kDate, ViewFilter());
  EXPECT_EQ(FirstRecords(spans),
            std::vector<int>({2, 3, 4, 20, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(spans[3].last, 21);
}

// By date, then by record; the balance forward first even when an entry is
// dated before it; the balance runs in that order and ends where the
// register's does.
TEST(ViewFilterTest, DateOrderRunsTheBalanceInItsOrder) {
  AccountRecords records = Register({
      {"D ", "", "061087", "REFUND", 20.00, "1000", ""},
      {"C ", "  111", "053087", "EARLY BIRD", 5.00, "2000", ""},
  });
  const std::vector<EntrySpan> spans = ViewEntries(records, ViewOrder::kDate, ViewFilter());
  EXPECT_EQ(FirstRecords(spans), std::vector<int>({2,  21, 3,  4,  5,  6,  20, 7,  8,  9,
                                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  const Tally register_order = Count(records);
  const Tally by_date = ViewBalances(records, register_order, ViewOrder::kDate);
  auto after = [&](int record) { return by_date.after[static_cast<size_t>(record - 2)]; };
  EXPECT_EQ(after(21), Amount::FromMbf(TestEntry{"D ", "", "", "", 995.00}.Record().bytes(),
                                       CheckEntry::kAmountOffset));
  // 06/08's balance plus the refund of 06/10, then 06/12's telephone.
  Amount want = after(6);
  ASSERT_TRUE(want.Add(Amount::FromMbf(records.entry(20).bytes(), CheckEntry::kAmountOffset)).ok());
  EXPECT_EQ(after(20), want);
  EXPECT_EQ(after(19), register_order.balance);
  // Record order is the register's own.
  EXPECT_EQ(ViewBalances(records, register_order, ViewOrder::kRecord).after, register_order.after);
}

TEST(ViewFilterTest, TheTotalAddsWhatIsShownAsItMovesTheBalance) {
  const AccountRecords records = Register();
  ViewFilter f;
  ASSERT_TRUE(ParseViewFilter("070387", &f).ok());
  // -58.20 and -1250.00; the ghost's 300.00 is not counted.
  Amount want;
  ASSERT_TRUE(Amount::FromDecimal("-1308.20", &want).ok());
  EXPECT_EQ(ViewTotal(records, ViewEntries(records, ViewOrder::kRecord, f)), want);
}

TEST(ViewFilterTest, FindSearchesOnlyTheViewBackFromAnItem) {
  AccountRecords records = Register({{"C ", "  111", "053087", "CORNER MARKET", 5.00, "2000"}});
  const std::vector<EntrySpan> by_date = ViewEntries(records, ViewOrder::kDate, ViewFilter());
  ViewFilter oak;
  ASSERT_TRUE(ParseViewFilter("#3000", &oak).ok());
  const std::vector<EntrySpan> rent = ViewEntries(records, ViewOrder::kRecord, oak);
  struct Case {
    const std::vector<EntrySpan>* view;
    const char* answer;
    int from;
    int found;  // the record of the item found, 0 for none
  } cases[] = {
      {&by_date, "CORNER", 19, 17}, {&by_date, "CORNER", 4, 5},
      {&by_date, "CORNER", 2, 20},  // dated first: the second item by date
      {&by_date, "CORNER", 0, 17},  // round from the end
      {&by_date, "111", 19, 20},    {&by_date, "062287", 19, 11},
      {&rent, "OAK", 1, 16},        {&rent, "CORNER", 1, 0},  // in the register, not in the view
  };
  for (const Case& c : cases) {
    const int i = FindInView(records, *c.view, c.answer, c.from);
    EXPECT_EQ(i < 0 ? 0 : (*c.view)[static_cast<size_t>(i)].first, c.found)
        << c.answer << " from " << c.from;
  }
}

TEST(DateQuestionTest, AsksAboutADateSplitAlreadyOrAYearAhead) {
  const AccountRecords records = Register();  // the balance forward of 06/01/87
  struct Case {
    int record;
    const char* date;
    const char* question;
  } cases[] = {
      {20, "060287", ""},
      {20, "060187", "06/01/87 IS NOT AFTER THE BALANCE FORWARD'S 06/01/87. SAVE IT ANYWAY"},
      {20, "123186", "12/31/86 IS NOT AFTER THE BALANCE FORWARD'S 06/01/87. SAVE IT ANYWAY"},
      {2, "053187", ""},  // the balance forward itself
      {20, "070488", ""},
      {20, "070588", "07/05/88 IS MORE THAN A YEAR AFTER TODAY. SAVE IT ANYWAY"},
      {2, "010190", "01/01/90 IS MORE THAN A YEAR AFTER TODAY. SAVE IT ANYWAY"},
      {20, "13XX87", ""},  // no day: the field's own rules see to it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateQuestion(records, c.record, c.date, "070487"), c.question) << c.date;
  }
  // A year on from the 29th of February is the 1st of March.
  EXPECT_EQ(DateQuestion(records, 20, "030189", "022988"), "");
  EXPECT_NE(DateQuestion(records, 20, "030289", "022988"), "");
  // Without a balance forward only a date ahead is asked about.
  EXPECT_EQ(DateQuestion(AccountRecords(), 2, "010180", "070487"), "");
}

}  // namespace
}  // namespace checkbook::check_register
