/*
 * Runs the printer against real files, shell commands and /dev/full in a temporary directory, then
 * reads back what arrived. The tests cover both kinds of target through the order begin, write,
 * end, and check that a failure surfaces at the latest when the job ends, with a message naming
 * the target.
 */
#include "foundation/printer_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/files_testing.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

// A page of report text with the page eject and box characters.
std::string Page() {
  // The zero byte is appended apart because a string built from a literal stops at the first one.
  // It shows that the printer goes by length and not by terminator.
  return std::string("ACCOUNT SUMMARY\r\n\xC9\xCD\xBB  12.50\r\n\x8C") + std::string(1, '\0');
}

class PrinterTest : public testing::Test {
 protected:
  PrinterTest() {
    root_ = MakeTempDir();
    // As on the real platform: a command that ends early gives EPIPE, not death.
    old_sigpipe_ = signal(SIGPIPE, SIG_IGN);
  }
  ~PrinterTest() override {
    signal(SIGPIPE, old_sigpipe_);
    fs::remove_all(root_);
  }
  std::string Path(const std::string& leaf) const { return root_ + "/" + leaf; }
  std::string Read(const std::string& leaf) const {
    std::ifstream in(Path(leaf), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A failure returns early and leaves the job open; the printer's next BeginJob or its destructor
  // then closes it.
  static Status PrintJob(Printer& p, const std::string& bytes) {
    CHECKBOOK_RETURN_IF_ERROR(p.BeginJob());
    CHECKBOOK_RETURN_IF_ERROR(p.Write(bytes));
    return p.EndJob();
  }

  std::string root_;
  void (*old_sigpipe_)(int) = SIG_DFL;
};

TEST_F(PrinterTest, SpoolFileIsAppendedToAcrossJobsAndRuns) {
  std::ofstream(Path("PRINTER.TXT"), std::ios::binary) << "earlier\r\n";
  {
    PosixPrinter printer(Path("PRINTER.TXT"));
    ASSERT_TRUE(PrintJob(printer, Page()).ok());
    ASSERT_TRUE(PrintJob(printer, "second\r\n").ok());
  }
  // This job is never ended explicitly: the two writes sit in the stream's buffer until the
  // destructor closes it, which has to happen before the file is read.
  auto next_run = std::make_unique<PosixPrinter>(Path("PRINTER.TXT"));
  ASSERT_TRUE(next_run->BeginJob().ok());
  ASSERT_TRUE(next_run->Write("\x8C").ok());
  ASSERT_TRUE(next_run->Write("third").ok());
  next_run.reset();  // a printer that goes away ends its job
  EXPECT_EQ(Read("PRINTER.TXT"), "earlier\r\n" + Page() + "second\r\n\x8Cthird");
}

TEST_F(PrinterTest, CommandGetsEachJobThroughItsOwnPipe) {
  // The shell truncates the file each time the command starts, so finding the second job alone
  // proves that a new pipe was opened. Reading at once works because pclose waits for the command
  // to finish.
  PosixPrinter printer("|cat > " + Path("job"));
  ASSERT_TRUE(PrintJob(printer, "first job").ok());
  EXPECT_EQ(Read("job"), "first job");
  ASSERT_TRUE(PrintJob(printer, Page()).ok());
  EXPECT_EQ(Read("job"), Page());
}

TEST_F(PrinterTest, FailingCommandIsNeverSuccess) {
  struct Case {
    const char* command;
    size_t bytes;
    const char* says;
  } cases[] = {
      {"|exit 3", 10, "exit status 3"},
      {"|false", 10, "exit status 1"},
      // Ends without reading: more than a pipe holds, so writing hits EPIPE.
      {"|exit 0", 1 << 20, "the printer command \"exit 0\""},
  };
  for (const Case& c : cases) {
    PosixPrinter printer(c.command);
    ASSERT_TRUE(printer.BeginJob().ok()) << c.command;
    // Ten bytes fit the 64 KiB buffer, so the first two commands fail only at EndJob. One MiB
    // overflows it, so the third can fail here, and EndJob must still report that although the
    // command itself exits with 0.
    Status write = printer.Write(std::string(c.bytes, 'x'));
    Status end = printer.EndJob();
    EXPECT_FALSE(end.ok()) << c.command;
    const Status& first = write.ok() ? end : write;
    EXPECT_NE(first.message().find(c.says), std::string::npos)
        << c.command << ": " << first.message();
  }
}

TEST_F(PrinterTest, PrinterThatCannotBeOpenedSaysWhich) {
  std::string path = Path("missing/PRINTER.TXT");
  PosixPrinter printer(path);
  Status s = printer.BeginJob();
  // Append mode creates a missing file but not a missing directory, so the open fails with ENOENT.
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_NE(s.message().find("the printer file " + path + " cannot be opened"), std::string::npos)
      << s.message();
  EXPECT_FALSE(printer.Write("x").ok());
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(PrinterTest, FullDiskShowsAtTheEndOfTheJob) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PosixPrinter printer("/dev/full");
  ASSERT_TRUE(printer.BeginJob().ok());
  // Buffered: the full disk may show here already, and must at the end.
  (void)printer.Write(Page());
  // The page is far smaller than the buffer, so closing the stream is normally what first meets
  // the full device.
  Status s = printer.EndJob();
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
  EXPECT_NE(s.message().find("/dev/full"), std::string::npos) << s.message();
}

TEST_F(PrinterTest, WritingOutsideAJobOrToARefusingPrinterFails) {
  PosixPrinter printer(Path("PRINTER.TXT"));
  EXPECT_FALSE(printer.Write("x").ok());
  ASSERT_TRUE(PrintJob(printer, "x").ok());
  EXPECT_FALSE(printer.Write("y").ok());
  EXPECT_EQ(Read("PRINTER.TXT"), "x");

  PosixPrinter refusing = PosixPrinter::Refusing("No printer today.");
  Status s = refusing.BeginJob();
  EXPECT_TRUE(s.IsInvalidArgument());
  EXPECT_EQ(s.message(), "No printer today.");
  // The refusal comes before anything is opened, so there is no stream to write to.
  EXPECT_FALSE(refusing.Write("x").ok());
}

}  // namespace
}  // namespace checkbook
