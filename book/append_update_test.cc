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
  e.link = static_cast<int>(rng() % 4);  // what a caller leaves there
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

// One step of the random test: its kind and what it writes.
struct Step {
  unsigned op = 0;
  int record = 0;
  std::vector<CheckEntry> entries;
};

Status Apply(FakePlatform& fake, const Step& step) {
  StoreFor store(fake.files);
  int first = 0;
  std::string what;
  bool rebuilt = false;
  switch (step.op) {
    case 0:
      return store->AddEntries(step.entries, &first);
    case 1:
      return store->ChangeEntry(step.record, step.entries[0]);
    case 2:
      return store->ReplaceEntries(step.record, step.record + 1, step.entries, nullptr, "CHANGED");
    case 3:
      return store->DeleteEntry(step.record);
    default: {
      Status s = store->UndoLast(&what, &rebuilt);
      return s.message() == "THERE IS NO CHANGE TO TAKE BACK." ? Status::Ok() : s;
    }
  }
}

CheckEntry RecordIn(const FakePlatform& fake, int record) {
  return CheckEntry(
      fake.files.Contents("CHOME.TXT")
          .substr(static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
}

Step RandomStep(std::mt19937& rng, const FakePlatform& fake, int step) {
  const int entries =
      static_cast<int>(fake.files.Contents("CHOME.TXT").size() / kCheckRecordLength) - 2;
  auto any = [&] { return 3 + static_cast<int>(rng() % static_cast<unsigned>(entries - 1)); };
  Step s;
  const auto pick = static_cast<unsigned>(rng() % 10);
  if (pick < 4) {
    s.entries = RandomEntries(rng, 1 + static_cast<int>(rng() % 3));
  } else if (pick < 6) {
    s = {1, any(), RandomEntries(rng, 1)};
  } else if (pick == 6) {
    // Two records for two, as a split entry's change writes them.
    s = {2, std::min(any(), entries), RandomEntries(rng, 2)};
  } else if (pick == 7) {
    // A void, or a new payee, the chain link left as it was or not.
    s = {1, any(), {}};
    CheckEntry e = RecordIn(fake, s.record);
    if (step % 2) {
      e.set_amount(Amount());
    } else {
      e.set_payee("NEW PAYEE");
      e.set_chain_link(static_cast<int>(rng() % 4));
    }
    s.entries = {e};
  } else {
    s = {pick == 8 ? 3u : 4u, any(), {}};
  }
  return s;
}

// Random books changed in every way the store has, one step after another,
// on two copies: one as its last update left it, the other without its
// update stamp before each step, so that the complete rebuild does all. The
// two stay the same (their histories of changes aside, which hold the same
// bytes in other ranges), and are what the complete rebuild makes of them.
TEST(AppendUpdateTest, EveryChangeLeavesWhatTheCompleteRebuildLeaves) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    std::mt19937 rng(seed);
    FakePlatform fast, whole;
    TestBook book = RegisterBook();
    for (int i = 0; i < 40; ++i) book.entries.push_back(RandomEntry(rng));
    for (FakePlatform* fake : {&fast, &whole}) {
      fake->clock.set_today(kBookToday);
      ASSERT_TRUE(book.Write(fake->files).ok());
      CompleteRebuild(fake->platform);
    }
    int updated = 0;
    for (int n = 0; n < 40; ++n) {
      const Step step = RandomStep(rng, fast, n);
      const size_t made = fast.files.created().size();
      whole.files.SetContents("CHOME.UPS", "");
      Status a = Apply(fast, step), b = Apply(whole, step);
      ASSERT_TRUE(a.ok()) << a.message() << " seed " << seed << " step " << n;
      ASSERT_TRUE(b.ok()) << b.message() << " seed " << seed << " step " << n;
      // A book its last update left whole is updated with no sort work files.
      if (step.op < 3 && n > 0) updated += !SortedAgain(fast.files, made);
      const FileSnapshot now = Snapshot(fast.files);
      // The histories' steps may cut their ranges apart differently.
      ASSERT_EQ(WithoutHistory(now), WithoutHistory(Snapshot(whole.files)))
          << "seed " << seed << " step " << n << " op " << step.op;
      ASSERT_EQ(now, RebuiltCopy(now)) << "seed " << seed << " step " << n;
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

namespace checkbook {
namespace {

// A change taken back whose every step found the book whole leaves it whole
// again, stamped, so that the next change updates only what it changes; one
// that began on a book nothing vouched for leaves the next to the complete
// rebuild. Either way the files are what the complete rebuild makes.
TEST(AppendUpdateTest, AnUndoBackToAWholeBookStampsIt) {
  for (bool stamped_first : {true, false}) {
    FakePlatform fake;
    fake.clock.set_today(kBookToday);
    WriteTestBook(fake.platform);
    int first = 0;
    if (stamped_first) {
      ASSERT_TRUE(StoreFor(fake.files)->AddEntries({NewCheck111()}, &first).ok());
    }
    ASSERT_TRUE(StoreFor(fake.files)->AddEntries({NewCheck111()}, &first).ok());
    std::string what;
    bool rebuilt = false;
    ASSERT_TRUE(StoreFor(fake.files)->UndoLast(&what, &rebuilt).ok());
    EXPECT_FALSE(rebuilt);
    const size_t made = fake.files.created().size();
    ASSERT_TRUE(StoreFor(fake.files)->AddEntries({NewCheck111()}, &first).ok());
    EXPECT_EQ(SortedAgain(fake.files, made), !stamped_first) << stamped_first;
    const FileSnapshot now = Snapshot(fake.files);
    EXPECT_EQ(now, RebuiltCopy(now)) << stamped_first;
  }
}

}  // namespace
}  // namespace checkbook
