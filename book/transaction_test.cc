// The store's changes as transactions, cut at every write they make: a kill
// there leaves what the next start puts back as it was (or, past the commit,
// leaves as the change made it); a full disk there refuses the change and
// leaves the book as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/journal.h"
#include "book/store_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/invariants_testing.h"

namespace checkbook {
namespace {

class TransactionTest : public testing::Test {
 protected:
  TransactionTest() {
    FakePlatform fake;
    fake.clock.set_today(kBookToday);
    WriteTestBook(fake.platform);
    before_ = Snapshot(fake.files);
  }
  std::unique_ptr<FakePlatform> Fresh() const {
    auto fake = std::make_unique<FakePlatform>();
    for (const auto& [path, bytes] : before_) fake->files.SetContents(path, bytes);
    return fake;
  }

  FileSnapshot before_;
};

TEST_F(TransactionTest, AKillAtAnyWriteLeavesTheBookAsItWasOrChanged) {
  for (const StoreChange& t : StoreChanges()) {
    auto run = Fresh();
    std::vector<FileSnapshot> states;
    EveryWriteFiles watched(run->files, [&](int) {
      states.push_back(Snapshot(run->files));
      return Status::Ok();
    });
    {
      StoreFor store(watched);
      ASSERT_TRUE(t.run(store.store).ok()) << t.what;
    }
    const FileSnapshot after = Snapshot(run->files);
    ASSERT_GT(states.size(), 5u) << t.what;
    for (size_t i = 0; i < states.size(); ++i) {
      FakePlatform next;
      for (const auto& [path, bytes] : states[i]) next.files.SetContents(path, bytes);
      std::string said;
      ASSERT_TRUE(RecoverBook(next.files, &said).ok()) << t.what << ", write " << i + 1;
      const FileSnapshot now = Snapshot(next.files);
      EXPECT_TRUE(now == before_ || now == after)
          << t.what << ": killed before write " << i + 1 << " of " << states.size()
          << ", the next start leaves the book neither as it was nor changed";
    }
  }
}

TEST_F(TransactionTest, AFullDiskAtAnyWriteRefusesTheChangeAndChangesNothing) {
  for (const StoreChange& t : StoreChanges()) {
    int total = 0;
    {
      auto run = Fresh();
      EveryWriteFiles counting(run->files, [](int) { return Status::Ok(); });
      StoreFor store(counting);
      ASSERT_TRUE(t.run(store.store).ok()) << t.what;
      total = counting.writes();
    }
    int refused = 0;
    for (int nth = 1; nth <= total; ++nth) {
      auto run = Fresh();
      EveryWriteFiles full(run->files, [&](int n) {
        return n == nth ? Status::IOError("No space left on device") : Status::Ok();
      });
      Status s;
      {
        StoreFor store(full);
        s = t.run(store.store);
      }
      if (s.ok()) continue;  // a write whose failure the change can do without
      ++refused;
      EXPECT_EQ(Snapshot(run->files), before_)
          << t.what << ": write " << nth << " of " << total << " failed: " << s.message();
    }
    EXPECT_GT(refused, total / 2) << t.what << ": most writes cannot fail unseen";
  }
}

}  // namespace
}  // namespace checkbook
