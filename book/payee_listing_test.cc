/*
 * Checks payee listings against a small book of eight entries loaded through the account files.
 * Each case gives a payee, a ledger code and a last record, and states both the check numbers
 * expected, in record order, and their total. The cases cover letter case, beginnings of names and
 * codes, the range's end and searches that find nothing.
 */
#include "book/payee_listing.h"

#include <gtest/gtest.h>

#include "book/account_files_testing.h"

namespace checkbook {
namespace {

// Payees spelt in both cases, entries of several accounts for one payee.
TestBook PayeeBook() {
  TestBook b;
  b.accounts = {{"1000", "SALARY", "DP"},    {"1100", "CONSULTING", "DP"},
                {"2000", "GROCERIES", "FD"}, {"2100", "RESTAURANTS", "FD"},
                {"5000", "TRANSFERS", "IN"}, {"AB12", "LETTERS", "XX"}};
  // An entry's record number is its place in this list plus 2: the first FOOD MART, third in the
  // list at index 2, is record 4. Inserting an entry shifts the records after it, and with them
  // kLastEntry and the cases that stop early.
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 1500.00, "", "", "  ", "   123"},  // record 2
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000", "", "  ", "   123"},
      {"C ", "00101", "010787", "FOOD MART", 85.50, "2000", "", "  ", ""},
      {"C ", "00102", "020587", "food mart", 40.00, "2000", "", "  ", "A00123"},
      {"  ", "00103", "021087", "SAVINGS", 200.00, "5000", "", "  ", "   123"},
      {"C ", "00104", "021187", "Food Court", 12.25, "2100", "", "  ", "123   "},
      {"D ", "00002", "021287", "JONES & CO", 400.00, "1100", "", "  ", "a00456"},
      {"C ", "00105", "021387", "FOOD MART", 10.00, "AB12", "", "  ", ""},  // record 9
  };
  return b;
}

constexpr int kLastEntry = 9;

// Joins the check numbers with single blanks, so one string comparison checks both which entries
// were listed and their order.
std::string Numbers(const std::vector<CheckEntryView>& entries) {
  std::string out;
  for (const CheckEntryView& e : entries) {
    out += (out.empty() ? "" : " ") + std::string(e.check_number());
  }
  return out;
}

// Amounts add up without regard to kind: the empty payee totals deposits and checks alike, 2500 +
// 85.50 + 40 + 200 + 12.25 + 400 + 10 = 3247.75. The 1500.00 of record 2 is absent, since the
// listing starts after it; a last entry of 2 therefore gives nothing.
TEST(PayeeListingTest, PayeesAndAccountCodesMatchTheirBeginnings) {
  LoadedAccountFiles loaded(PayeeBook());
  struct Case {
    const char* payee;
    const char* ledger;
    int last;
    const char* entries;
    const char* total;
  } cases[] = {
      {"FOOD", "", kLastEntry, "00101 00102 00104 00105", "147.75"},
      {"food mart", "", kLastEntry, "00101 00102 00105", "135.5"},
      {"FOOD", "2", kLastEntry, "00101 00102 00104", "137.75"},
      {"FOOD", "21", kLastEntry, "00104", "12.25"},
      {"food", "ab", kLastEntry, "00105", "10"},  // the code's small letters find capitals
      {"", "", kLastEntry, "00001 00101 00102 00103 00104 00002 00105", "3247.75"},
      {"FOOD", "", 5, "00101 00102", "125.5"},
      {"NOBODY", "", kLastEntry, "", "0"},
      {"FOOD", "3", kLastEntry, "", "0"},
      {"FOOD MART AND SONS LTD", "", kLastEntry, "", "0"},  // longer than the field
      {"", "", 2, "", "0"},
  };
  for (const Case& c : cases) {
    const PayeeListing listing = BuildPayeeListing(loaded.files(), c.last, c.payee, c.ledger);
    EXPECT_EQ(Numbers(listing.entries), c.entries)
        << c.payee << "/" << c.ledger << " to " << c.last;
    // DecimalText drops trailing zeros, hence "135.5" and "10" in the table.
    EXPECT_EQ(listing.total.DecimalText(), c.total) << c.payee << "/" << c.ledger;
  }
}

}  // namespace
}  // namespace checkbook
