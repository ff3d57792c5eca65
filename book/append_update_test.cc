#include "book/append_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "book/store_testing.h"

namespace checkbook {
namespace {

// Entries of every kind the indices and chains treat apart: repeated check
// and phone numbers, equal dates, split parts, a code no ledger account has,
// reconciled and outstanding, and a kind no index takes.
TestEntry RandomEntry(std::mt19937& rng) {
  static const char* const kKinds[] = {"C ", "C ", "D ", "W ", "S ", "P ", "P ", "G ", "C+", "X "};
  static const char* const kCodes[] = {"1000", "2000", "3000", "3100", "4000",
                                       "5000", "6000", "8000", "9999"};
  TestEntry e;
  e.kind = kKinds[rng() % std::size(kKinds)];
  e.number =
      e.kind[0] == 'P' ? "  90" + std::to_string(rng() % 2) : "  1" + std::to_string(rng() % 30);
  e.date = "07" + std::to_string(10 + rng() % 5) + "87";
  e.payee = "PAYEE " + std::to_string(rng() % 7);
  e.amount = static_cast<double>(rng() % 100000) / 100;
  e.ledger = kCodes[rng() % std::size(kCodes)];
  e.description = "ENTRY";
  e.mark = rng() % 3 ? "  " : "* ";
  return e;
}

std::vector<CheckEntry> RandomEntries(std::mt19937& rng, int n) {
  std::vector<CheckEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back(RandomEntry(rng).Record());
  return entries;
}

bool SortedAgain(const FakeFiles& files, size_t since) {
  const auto& made = files.created();
  return std::any_of(made.begin() + static_cast<std::ptrdiff_t>(since), made.end(),
                     [](const std::string& name) { return name.ends_with("IX.TXT"); });
}

// Random books changed in every way the store has, one step after another:
// after each, the files are what the complete rebuild makes of them.
TEST(AppendUpdateTest, EveryChangeLeavesWhatTheCompleteRebuildLeaves) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    std::mt19937 rng(seed);
    FakePlatform fake;
    fake.clock.set_today(kBookToday);
    TestBook book = RegisterBook();
    for (int i = 0; i < 40; ++i) book.entries.push_back(RandomEntry(rng));
    ASSERT_TRUE(book.Write(fake.files).ok());
    CompleteRebuild(fake.platform);
    int entries = static_cast<int>(book.entries.size()), updated = 0;
    for (int step = 0; step < 40; ++step) {
      StoreFor store(fake.files);
      const size_t made = fake.files.created().size();
      const auto op = static_cast<unsigned>(rng() % 10);
      auto any = [&] { return 3 + static_cast<int>(rng() % static_cast<unsigned>(entries - 1)); };
      Status s;
      int first = 0;
      std::string what;
      bool rebuilt = false;
      if (op < 4) {
        const int n = 1 + static_cast<int>(rng() % 3);
        s = store->AddEntries(RandomEntries(rng, n), &first);
        entries += n;
      } else if (op < 6) {
        s = store->ChangeEntry(any(), RandomEntries(rng, 1)[0]);
      } else if (op == 6) {
        // Two records for two, as a split entry's change writes them.
        const int from = std::min(any(), entries);
        s = store->ReplaceEntries(from, from + 1, RandomEntries(rng, 2), nullptr, "CHANGED");
      } else if (op == 7) {
        CheckEntry voided = CheckEntry(
            std::string(Snapshot(fake.files)
                            .at("/data/CHOME.TXT")
                            .substr(static_cast<size_t>(first = any()) * kCheckRecordLength -
                                        kCheckRecordLength,
                                    kCheckRecordLength)));
        voided.set_amount(Amount());
        s = store->ChangeEntry(first, voided);
      } else if (op == 8) {
        s = store->DeleteEntry(any());
        --entries;
      } else {
        s = store->UndoLast(&what, &rebuilt);
        if (s.message() == "THERE IS NO CHANGE TO TAKE BACK.") s = Status::Ok();
        entries =
            static_cast<int>(fake.files.Contents("CHOME.TXT").size() / kCheckRecordLength) - 2;
      }
      ASSERT_TRUE(s.ok()) << s.message() << " seed " << seed << " step " << step;
      // A book its last update left whole is updated with no sort work files.
      if (op < 8 && step > 0) updated += !SortedAgain(fake.files, made);
      const FileSnapshot now = Snapshot(fake.files);
      ASSERT_EQ(now, RebuiltCopy(now)) << "seed " << seed << " step " << step << " op " << op;
    }
    EXPECT_GT(updated, 0) << "seed " << seed;
  }
}

// What is left past the end-of-file pointer and a total past MBF's range:
// the first is written over as the rebuild does; the second leaves the
// complete rebuild to refuse it.
TEST(AppendUpdateTest, ATotalPastTheRangeLeavesItToTheCompleteRebuild) {
  FakePlatform fake;
  fake.clock.set_today(kBookToday);
  WriteTestBook(fake.platform);
  StoreFor store(fake.files);
  int first = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck111()}, &first).ok());
  std::vector<CheckEntry> entries = {NewCheck111()};
  AppendUpdate update;
  Status s = PlanAppend(fake.files, store.book, first, TestBook::kLedgerEof, kBookToday, &entries,
                        &update);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_TRUE(update.possible);
  EXPECT_EQ(entries[0].chain_link(), first);

  // The largest MBF value twice over leaves the range.
  CheckEntry huge = NewCheck111();
  Amount big;
  ASSERT_TRUE(Amount::FromDouble(1.7e38, &big).ok());
  huge.set_amount(big);
  entries = {huge, huge};
  s = PlanAppend(fake.files, store.book, first, TestBook::kLedgerEof, kBookToday, &entries,
                 &update);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_FALSE(update.possible);
  EXPECT_TRUE(update.writes.empty());
}

}  // namespace
}  // namespace checkbook
