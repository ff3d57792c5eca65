// What the data commands write goes out as it is made: a result that the
// output cannot take whole fails, and never passes for done; a change that
// was made stays made, with a note that its report is lost.
#include "exchange/data_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/exchange_testing.h"
#include "foundation/output_testing.h"

namespace checkbook::exchange {
namespace {

// The test register forty times over: its exports are larger than the
// output's buffer, so that the output fails while they are still written.
TestBook LargeBook() {
  TestBook book = RegisterBook();
  const std::vector<TestEntry> once(book.entries.begin() + 1, book.entries.end());
  for (int i = 0; i < 40; ++i) book.entries.insert(book.entries.end(), once.begin(), once.end());
  return book;
}

class OutputTest : public DataTest {
 protected:
  OutputTest() { Use(LargeBook()); }

  int RunInto(Output& out, const std::vector<std::string>& args) {
    err_.clear();
    return DataCommand(fake_->platform, PosixInputs(), args, out, &err_);
  }
};

TEST_F(OutputTest, AResultTheOutputCannotTakeWholeFails) {
  const std::vector<std::vector<std::string>> commands = {
      {"export", "journal"},
      {"export", "checks"},
      {"export", "journal", "--year", "1987"},
      {"export", "checks", "--from", "1987-06-10"},
      {"export", "journal", "--all-accounts"},
      {"export", "ledger"},
      {"show"},
      {"verify"},
      {"accounts"},
      {"years"},
  };
  for (const std::vector<std::string>& args : commands) {
    const std::string command = testing::PrintToString(args);
    ASSERT_EQ(Run(args), 0) << command << err();
    const std::string whole = out();
    const FileSnapshot before = Files();
    for (const size_t room : {size_t{0}, whole.size() / 2, whole.size() - 1}) {
      FullOutput full(room);
      EXPECT_EQ(RunInto(full, args), 1) << command << " " << room;
      EXPECT_EQ(err(), "checkbook " + args[0] +
                           ": THE OUTPUT IS NOT WHOLE: " + FullOutput::kFailure + ".\n")
          << command;
      // What went out is the result's beginning, as far as it went.
      EXPECT_EQ(full.taken(), whole.substr(0, room)) << command << " " << room;
      EXPECT_EQ(Files(), before) << command;
    }
  }
}

TEST_F(DataTest, AChangeMadeStaysMadeWhenItsReportIsLost) {
  ImportFixture("ledger");
  const std::string csv = Fixture("checks.csv");
  FullOutput full(0);
  err_.clear();
  ASSERT_EQ(DataCommand(fake_->platform, PosixInputs(), {"import", "checks", csv}, full, &err_), 0);
  EXPECT_EQ(err(),
            "checkbook import: NOTE THE CHANGE IS MADE, BUT WHAT IT SAYS IS NOT WHOLE: writing "
            "standard output: the disk is full.\n");
  // Every row is in the register.
  ASSERT_EQ(Run({"export", "checks"}), 0);
  const std::string rows = ReadFile(csv);
  EXPECT_EQ(std::count(out().begin(), out().end(), '\n'),
            std::count(rows.begin(), rows.end(), '\n'));
}

}  // namespace
}  // namespace checkbook::exchange
