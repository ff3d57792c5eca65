/*
 * Checks that a job's text and control bytes reach the printer unchanged, and that a failure at
 * the start, at a write or at the end is said once on the screen. FailingPrinter adds the failures
 * to a capturing printer, so each case can compare what was printed with what was shown.
 */
#include "foundation/print_job.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"

namespace checkbook {
namespace {

// A printer that fails its nth write, or at the end of the job.
class FailingPrinter : public CapturedPrinter {
 public:
  int fail_write = 0;
  bool fail_end = false;
  Status Write(std::string_view bytes) override {
    // Counting starts at 1, so 0 means no write fails. The failing write is not captured.
    if (++writes_ == fail_write) return Status::IOError("the printer command \"lp\" failed");
    return CapturedPrinter::Write(bytes);
  }
  Status EndJob() override {
    CHECKBOOK_RETURN_IF_ERROR(CapturedPrinter::EndJob());
    return fail_end ? Status::IOError("the printer command \"lp\" failed with exit status 1")
                    : Status::Ok();
  }

 private:
  int writes_ = 0;
};

class PrintJobTest : public testing::Test {
 protected:
  PrintJobTest() : screen_([this](std::string_view b) { console_.Write(b); }) {}
  ScriptedConsole console_;
  LineOutput screen_;
};

TEST_F(PrintJobTest, LinesAndControlBytesGoOutAsWritten) {
  CapturedPrinter printer;
  {
    PrintJob job(printer, screen_);
    job.out().Text("A").Tab(5).Pattern("####", {12}).EndLine();
    job.Byte(140);
    job.out().Line("\xCD\xCD");
  }
  ASSERT_EQ(printer.jobs().size(), 1u);
  // Tab(5) pads "A" with three blanks, and "####" sets 12 right-aligned in four places, making
  // five blanks in all. Byte 140 is \x8C.
  EXPECT_EQ(printer.jobs()[0], "A     12\r\n\x8C\xCD\xCD\r\n");
  EXPECT_FALSE(printer.in_job());
  EXPECT_EQ(console_.output(), "");
}

TEST_F(PrintJobTest, FailuresAreSaidOnceAndTheJobDropped) {
  struct Case {
    const char* what;
    bool fail_begin;
    int fail_write;
    bool fail_end;
    const char* printed;
  } cases[] = {
      {"cannot open", true, 0, false, nullptr},
      {"second write", false, 2, false, "one\r\n"},  // a line goes out as one write
      {"at the end", false, 0, true, "one\r\ntwo\r\n"},
  };
  for (const auto& c : cases) {
    FailingPrinter printer;
    printer.set_fail(c.fail_begin);
    printer.fail_write = c.fail_write;
    printer.fail_end = c.fail_end;
    ScriptedConsole console;
    LineOutput screen([&](std::string_view b) { console.Write(b); });
    // Leaves the screen in mid-line, so the failure message has to end this line first.
    screen.Text("REPORT LINE");
    {
      PrintJob job(printer, screen);
      job.out().Line("one");
      job.out().Line("two");
      job.End();
      EXPECT_TRUE(job.failed()) << c.what;
    }
    std::string text = console.ScreenText();
    EXPECT_EQ(text.find("REPORT LINE\nPRINTER: "), 0u) << c.what << text;
    // First and last match are the same, so later lines, End and the destructor added no second
    // message.
    EXPECT_EQ(text.find("PRINTER:"), text.rfind("PRINTER:")) << c.what;
    if (c.printed) {
      EXPECT_EQ(printer.jobs()[0], c.printed) << c.what;
    } else {
      EXPECT_TRUE(printer.jobs().empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace checkbook
