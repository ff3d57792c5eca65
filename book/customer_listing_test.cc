#include "book/customer_listing.h"

#include <gtest/gtest.h>

#include "book/account_files_testing.h"

namespace checkbook {
namespace {

// Customer account numbers at either end of their field and in both cases,
// and entries of every kind the report splits into income and expense.
TestBook CustomerBook() {
  TestBook b;
  b.accounts = {{"1000", "SALARY", "DP"},
                {"1100", "CONSULTING", "DP"},
                {"2000", "GROCERIES", "FD"},
                {"5000", "TRANSFERS", "IN"}};
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 1500.00, "", "", "  ", "   123"},  // record 2
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000", "", "  ", "   123"},
      {"C ", "00101", "010787", "FOOD MART", 85.50, "2000", "", "  ", ""},
      {"C ", "00102", "020587", "FOOD MART", 40.00, "2000", "", "  ", "A00123"},
      {"  ", "00103", "021087", "SAVINGS", 200.00, "5000", "", "  ", "   123"},
      {"W ", "", "021187", "CASH MACHINE", 12.25, "2000", "", "  ", "123   "},
      {"D ", "00002", "021287", "JONES & CO", 400.00, "1100", "", "  ", "a00456"},
      {"P ", "00104", "021387", "DR. SMITH", 10.00, "2000", "", "  ", ""},  // record 9
  };
  return b;
}

constexpr int kLastEntry = 9;

// The entries by their dates, each one of its own.
std::string Dates(const std::vector<CheckEntryView>& entries) {
  std::string out;
  for (const CheckEntryView& e : entries) out += (out.empty() ? "" : " ") + std::string(e.date());
  return out;
}

TEST(CustomerListingTest, TheEndOfTheNumberMatchesAndDepositsAreIncome) {
  LoadedAccountFiles loaded(CustomerBook());
  struct Case {
    const char* account;
    int last;
    const char* entries;
    const char *income, *expense, *total;
  } cases[] = {
      // A blank kind is an expense; "123   " holds the digits at its front.
      {"123", kLastEntry, "010587 020587 021087", "2500", "240", "2260"},
      {"a00456", kLastEntry, "021287", "400", "0", "400"},  // deposits only
      {"A00456", kLastEntry, "", "0", "0", "0"},            // compared as typed
      {"", kLastEntry, "010587 010787 020587 021087 021187 021287 021387", "2900", "347.75",
       "2552.25"},
      {"123", 4, "010587", "2500", "0", "2500"},
      {"0123456", kLastEntry, "", "0", "0", "0"},
      {"99", kLastEntry, "", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    const CustomerListing listing = BuildCustomerListing(loaded.files(), c.last, c.account);
    EXPECT_EQ(Dates(listing.entries), c.entries) << "'" << c.account << "' to " << c.last;
    EXPECT_EQ(listing.income.DecimalText(), c.income) << c.account;
    EXPECT_EQ(listing.expense.DecimalText(), c.expense) << c.account;
    EXPECT_EQ(listing.total.DecimalText(), c.total) << c.account;
  }
}

}  // namespace
}  // namespace checkbook
