#include "book/ledger_listing.h"

#include <gtest/gtest.h>

#include "book/account_files_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

// Index records 2 on, one for each code.
std::vector<IndexEntry> Index(const std::vector<std::string>& codes) {
  std::vector<IndexEntry> index;
  for (size_t i = 0; i < codes.size(); ++i) {
    index.emplace_back(IndexKind::kLedger, codes[i], static_cast<int>(i) + 1);
  }
  return index;
}

TEST(FindLedgerCodeTest, BinarySearchOnTheTypedLength) {
  const std::vector<std::string> seven = {"1000", "1100", "2000", "2100", "3000", "4000", "4100"};
  struct Case {
    std::vector<std::string> codes;
    std::string wanted;
    int record;  // index record found, 0 for none
  } cases[] = {
      {seven, "1000", 2},
      {seven, "1100", 3},
      {seven, "2100", 5},
      {seven, "3000", 6},
      {seven, "4100", 8},
      {seven, "", 5},   // the first probe, (C + 3) / 2
      {seven, "1", 3},  // the first probed code beginning with 1, not the lowest
      {seven, "41", 8},
      {seven, "20", 4},
      {seven, "0000", 0},
      {seven, "1050", 0},
      {seven, "5000", 0},
      {seven, "10000", 0},  // a 4-character code is only its prefix
      {seven, "1000 ", 0},
      {{}, "", 0},
      {{}, "1000", 0},
      {{"1000"}, "1000", 2},
      {{"1000"}, "", 2},
      {{"1000"}, "0999", 0},
      {{"1000"}, "2000", 0},
      {{"1000", "2000"}, "1000", 2},
      {{"1000", "2000"}, "2000", 3},
      {{"1000", "2000"}, "3000", 0},
      {{"A000",
        "\xC4"
        "000"},
       "\xC4",
       3},  // bytes above 127 sort after the letters
      {{"A000",
        "\xC4"
        "000"},
       "A",
       2},
      {{"abcd"}, "ABCD", 0},  // the caller turns small letters into capitals
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLedgerCode(Index(c.codes), c.wanted), c.record)
        << "'" << c.wanted << "' in " << c.codes.size() << " codes";
  }
}

TEST(FindLedgerCodeTest, EveryCodeOfALongIndexIsFound) {
  std::vector<std::string> codes;
  for (int i = 0; i < 300; ++i) codes.push_back(std::to_string(1000 + 3 * i));
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(FindLedgerCode(Index(codes), codes[static_cast<size_t>(i)]), i + 2) << codes[i];
    EXPECT_EQ(FindLedgerCode(Index(codes), std::to_string(1001 + 3 * i)), 0) << i;
  }
}

// The accounts out of code order, one without entries, and entries of two
// accounts in between each other.
TestBook ListedBook() {
  TestBook b;
  b.accounts = {{"3000", "RENT", "HS"}, {"1000", "SALARY", "DP"}, {"2000", "UNUSED", "FD"}};
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 100.00, "", "", "  ", ""},      // record 2
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000", "", "X ", ""},  // 3
      {"C ", "00101", "010987", "CITY PROPERTIES", 650.00, "3000"},           // 4
      {"D ", "00002", "020587", "ACME CORP", 2500.25, "1000"},                // 5
      {"C ", "00102", "021087", "CITY PROPERTIES", 650.00, "3000"},           // 6
      {"C ", "00103", "031087", "CITY PROPERTIES", 675.50, "3000"},           // 7
  };
  return b;
}

// Code, name, check numbers newest first, where the chain broke, total.
std::string Describe(const LedgerListing& l) {
  std::string out = l.code + " " + l.name.substr(0, l.name.find_last_not_of(' ') + 1) + ":";
  for (const CheckEntryView& e : l.entries) out += " " + std::string(e.check_number());
  if (l.chain_broken_at) out += " broken at " + std::to_string(l.chain_broken_at);
  return out + " = " + l.total.DecimalText();
}

// Every listing ForEachLedgerListing gives, described.
std::vector<std::string> Listed(const AccountFiles& files) {
  std::vector<std::string> listed;
  EXPECT_TRUE(ForEachLedgerListing(files, [&](const LedgerListing& l) {
    listed.push_back(Describe(l));
    return true;
  }));
  return listed;
}

TEST(ForEachLedgerListingTest, AccountsWithEntriesInCodeOrderNewestFirst) {
  LoadedAccountFiles loaded(ListedBook());
  EXPECT_EQ(Listed(loaded.files()),
            (std::vector<std::string>{"1000 SALARY: 00002 00001 = 5000.25",
                                      "3000 RENT: 00103 00102 00101 = 1975.5"}));
  // Each entry read whole, in place; false stops the walk there.
  int given = 0;
  EXPECT_FALSE(ForEachLedgerListing(loaded.files(), [&](const LedgerListing& l) {
    ++given;
    EXPECT_EQ(l.entries[0].payee(), "ACME CORP           ");
    EXPECT_EQ(l.entries[0].date(), "020587");
    EXPECT_EQ(l.entries[0].amount(), Typed("2500.25"));
    return false;
  }));
  EXPECT_EQ(given, 1);
}

TEST(ForEachLedgerListingTest, AnEmptyIndexAndAnIndexOfMissingRecords) {
  TestBook none = ListedBook();
  none.accounts.clear();
  none.entries.resize(1);
  EXPECT_TRUE(Listed(LoadedAccountFiles(none).files()).empty());
  // The ledger file cut to its first record: the index names two records it
  // lacks, and only RENT is listed.
  const TestBook book = ListedBook();
  const std::string ledger = book.Book().ledger_file().name;
  LoadedAccountFiles cut(book, [&](FakeFiles& f) {
    f.SetContents(ledger, f.Contents(ledger).substr(0, kLedgerRecordLength));
  });
  EXPECT_EQ(Listed(cut.files()),
            (std::vector<std::string>{"3000 RENT: 00103 00102 00101 = 1975.5"}));
}

// Damaged links: the chain stops where it comes back, each entry listed once,
// and the stored total is still the account's.
TEST(ForEachLedgerListingTest, AChainThatComesBackStopsWhereItCameBack) {
  struct Case {
    const char* what;
    int record, link;  // the link written into record `record`
    const char* rent;
  } cases[] = {
      {"the oldest entry back to the newest", 4, 7,
       "3000 RENT: 00103 00102 00101 broken at 7 = 1975.5"},
      {"the middle entry back to itself", 6, 6, "3000 RENT: 00103 00102 broken at 6 = 1975.5"},
      {"a link past the check file ends the chain", 6, 99, "3000 RENT: 00103 00102 = 1975.5"},
      {"a link into another account's chain", 6, 5, "3000 RENT: 00103 00102 00002 00001 = 1975.5"},
  };
  for (const Case& c : cases) {
    const TestBook book = ListedBook();
    const std::string checks = book.Book().check_file().name;
    LoadedAccountFiles damaged(book, [&](FakeFiles& f) {
      std::string bytes = f.Contents(checks);
      EncodeInt16(
          static_cast<int16_t>(c.link), &bytes,
          static_cast<size_t>(c.record - 1) * kCheckRecordLength + CheckEntry::kChainOffset);
      f.SetContents(checks, bytes);
    });
    EXPECT_EQ(Listed(damaged.files()),
              (std::vector<std::string>{"1000 SALARY: 00002 00001 = 5000.25", c.rent}))
        << c.what;
  }
}

TEST(FindLedgerListingTest, TheCodeTypedAndWhatItFinds) {
  TestBook book = ListedBook();
  book.accounts.push_back({"FOOD", "GROCERIES", "FD"});
  LoadedAccountFiles loaded(book);
  struct Case {
    const char* typed;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"1000", "1000 SALARY: 00002 00001 = 5000.25"},
      {"food", "FOOD GROCERIES: = 0"},  // small letters find capitals
      {"2000", "2000 UNUSED: = 0"},     // found, without entries
      {"1500", nullptr},
      {"10000", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<LedgerListing> listing = FindLedgerListing(loaded.files(), c.typed);
    if (!c.found) {
      EXPECT_FALSE(listing) << c.typed;
      continue;
    }
    ASSERT_TRUE(listing) << c.typed;
    EXPECT_EQ(Describe(*listing), c.found) << c.typed;
  }
}

TEST(FindLedgerListingTest, AnIndexEntryNamingARecordTheLedgerLacksListsNothing) {
  const TestBook book = ListedBook();
  const FileSpec index = book.Book().index_file(IndexKind::kLedger);
  LoadedAccountFiles damaged(book, [&](FakeFiles& f) {
    std::string bytes = f.Contents(index.name);
    // Index record 2, the code 1000, after its key: ledger record 99.
    EncodeInt16(99, &bytes, static_cast<size_t>(index.record_length) + 4);
    f.SetContents(index.name, bytes);
  });
  const std::optional<LedgerListing> listing = FindLedgerListing(damaged.files(), "1000");
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->entries.empty());
  EXPECT_TRUE(listing->total.IsZero());
}

}  // namespace
}  // namespace checkbook
