// For the data tool's tests: an empty initialized account on the in-memory
// platform, the subcommands run over it, inputs from the test data folder or
// from a text the test gives.
#ifndef CHECKBOOK_EXCHANGE_EXCHANGE_TESTING_H_
#define CHECKBOOK_EXCHANGE_EXCHANGE_TESTING_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/book_testing.h"
#include "book/store_testing.h"
#include "exchange/data_command.h"
#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/invariants_testing.h"

namespace checkbook::exchange {

inline std::string TestData(const std::string& name) {
  return std::string(CHECKBOOK_TESTDATA) + "/" + name;
}

// Account HOME, initialized, without entries, ledger accounts or groups.
inline TestBook EmptyBook() {
  TestBook book;
  book.current_date = kBookToday;
  book.slot = 1;
  return book;
}

class DataTest : public testing::Test {
 protected:
  DataTest() { Use(EmptyBook()); }

  void Use(const TestBook& book) {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    Status s = book.Write(fake_->files);
    ASSERT_TRUE(s.ok()) << s.message();
  }
  // The subcommand; out() and err() then hold what it wrote.
  int Run(const std::vector<std::string>& args) {
    out_.clear();
    err_.clear();
    return DataCommand(fake_->platform, PosixInputs(), args, &out_, &err_);
  }
  // `checkbook import TABLE` of the test data file of that name.
  void ImportFixture(const std::string& table) {
    ASSERT_EQ(Run({"import", table, Fixture(table + ".csv")}), 0) << err_;
  }
  // A file named `path` outside the book that holds `text`, for the next runs
  // (and the whole book's until Use).
  void Give(const std::string& path, const std::string& text) {
    fake_->files.SetOutside(path, text);
  }
  // The path of the test data file `name`, given to the in-memory files too:
  // libofx reads a download from the disk itself.
  std::string Fixture(const std::string& name) {
    Give(TestData(name), ReadFile(TestData(name)));
    return TestData(name);
  }

  FileSnapshot Files() const { return Snapshot(fake_->files); }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

  std::unique_ptr<FakePlatform> fake_;
  std::string out_, err_;
};

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_EXCHANGE_TESTING_H_
