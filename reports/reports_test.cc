/*
 * Runs the whole report program in process over a fake platform: files are put in memory, keys are
 * queued, reports::Run is called, and the screen, the raw output, the print jobs, the files and
 * the started programs are then checked. When the queued keys run out, input ends and Run returns,
 * so the length of a key string decides which screen is left to compare. Tests that must set
 * something up before the run, such as a drive, a failing printer or idle polls, fill a ReportsRun
 * by hand; the others go through RunReports.
 */
#include "reports/reports.h"

#include <gtest/gtest.h>

#include "foundation/fake_faults.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// The search goes on after the end of each match, so overlapping matches count once. `what` must
// not be empty: an empty match would not move `at` and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// With no keys at all, input ends at the first menu: that is status 0, and CHECKS is not started.
TEST(ReportsTest, Menu) {
  ReportsRun run = RunReports(StandardBook(), "");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.fake->starter.started().empty());
  // The caption words stand in their columns at the right of the frame.
  std::string screen = run.Screen();
  for (const auto& [word, column] : std::vector<std::pair<std::string, size_t>>{
           {"Check", 50}, {"Reporting", 48}, {"Program", 49}}) {
    size_t at = screen.find(word);
    ASSERT_NE(at, std::string::npos) << word;
    // On the first line rfind finds no newline, and npos + 1 wraps to 0, the start of the text. A
    // word at byte 51 of its line stands in column 51 - 2 + 1 = 50, columns counting from 1.
    size_t line_start = screen.rfind('\n', at) + 1;
    // The frame's double bar is 3 bytes in UTF-8 and counts one column.
    EXPECT_EQ(at - line_start - 2 + 1, column) << word;
  }
}

TEST(ReportsTest, EOrSmallELeavesForChecksAtAnyMomentOfTheAnimation) {
  struct Case {
    const char* key;
    int idle_polls;  // polls of the animation before the key
  } cases[] = {{"E", 0}, {"e", 0}, {"E", 1}, {"e", 27}, {"E", 85}, {"E", 400}};
  for (const Case& c : cases) {
    ReportsRun run;
    StandardBook().Install(run.fake->files);
    // The idle polls are queued before the key, so the animation runs that many steps first. The
    // single prompt counted below shows that no step draws the menu again.
    run.fake->console.Idle(c.idle_polls);
    run.fake->console.Type(c.key);
    EXPECT_EQ(reports::Run(run.fake->platform), 0) << c.key << c.idle_polls;
    EXPECT_EQ(run.fake->starter.started(), std::vector<std::string>{"CHECKS"});
    EXPECT_TRUE(MatchesGolden(run.Screen(), "loading.txt")) << c.key << c.idle_polls;
    EXPECT_EQ(Occurrences(run.Output(), "ENTER YOUR CHOICE:"), 1u);
  }
}

TEST(ReportsTest, OtherKeysRedrawTheMenu) {
  for (const char* keys : {"8", "9", "0", "x", "\x1b", " ", "\r"}) {
    ReportsRun run = RunReports(StandardBook(), keys);
    // One prompt is from the first menu and one from the menu drawn after the key; input then
    // ends. A count of 1 would mean the key was swallowed.
    EXPECT_EQ(Occurrences(run.Output(), "ENTER YOUR CHOICE:"), 2u) << keys;
    EXPECT_EQ(run.Output().find("OUTPUT TO"), std::string::npos) << keys;
    EXPECT_TRUE(run.fake->starter.started().empty()) << keys;
  }
}

// A key is waiting, yet the run must end with 1 and name the file. Looking for HELP.DAT must not
// create it either.
TEST(ReportsTest, WithoutAHelpFileNothingRuns) {
  ReportsRun run;
  run.fake->console.Type("1");
  EXPECT_EQ(reports::Run(run.fake->platform), 1);
  EXPECT_NE(run.Screen().find("HELP.DAT"), std::string::npos) << run.Screen();
  EXPECT_TRUE(run.fake->starter.started().empty());
  EXPECT_FALSE(run.fake->files.Has("HELP.DAT"));
}

// Every report on both devices, to its end: not one byte of any file
// changes, and no file is made or removed.
TEST(ReportsTest, NoReportChangesAnyFile) {
  // The first key picks the report and the second the device, 1 for the screen or 2 for the
  // printer. On the printer the next line answers the question about 132 columns, so "62\rN\r" is
  // report 6, printed narrow.
  const char* runs[] = {
      "11\r\r",
      "12\rY\r",
      "21\r1000\r\r6\r\rEND\r",
      "22\rN\r2000\r\rEND\r",
      "31\r\r\r\r",
      "32\rN\rY\r\r",
      "41\r1\r\r\r",
      "41\r2\r02\r87\r\r",
      "42\rN\r1\r\r",
      "51\r\r",
      "52\rN\r\r",
      "61\rFOOD\r\r\rEND\r",
      "62\rN\rY\r\r\r\rEND\r",
      "71\r123\r\rEND\r",
      "72\rN\rN\r\r\rEND\r",
      "E",
  };
  TestBook book = StandardBook();
  for (const char* keys : runs) {
    ReportsRun run;
    book.Install(run.fake->files);
    std::vector<std::string> paths = run.fake->files.Paths();
    std::map<std::string, std::string> before;
    for (const std::string& p : paths) before[p] = run.fake->files.Contents(p);
    // Taken after Install and before the run, so that the comparison at the end sees only what the
    // run itself created.
    size_t created = run.fake->files.created().size();
    run.fake->console.Type(keys);
    EXPECT_EQ(reports::Run(run.fake->platform), 0) << keys;
    // Without this a report that stopped early would pass, having touched nothing; all keys used
    // up shows it went through its prompts.
    EXPECT_TRUE(run.fake->console.script_done()) << keys;
    EXPECT_EQ(run.fake->files.Paths(), paths) << keys;
    for (const std::string& p : paths)
      EXPECT_EQ(run.fake->files.Contents(p), before[p]) << p << keys;
    EXPECT_EQ(run.fake->files.created().size(), created) << keys;
    EXPECT_TRUE(run.fake->files.removed().empty()) << keys;
  }
}

TEST(ReportsTest, FilesOnTheirDrives) {
  TestBook book = StandardBook();  // check file on B, the others on C
  ReportsRun run;
  run.fake->files.AddDirectory("/data/b");
  run.fake->files.AddDirectory("/data/c");
  run.fake->files.MapDrive('B', "/data/b");
  run.fake->files.MapDrive('C', "/data/c");
  for (const auto& [name, bytes] : book.Files()) {
    // HELP.DAT stays in the plain data folder, while the other files go where their drive letters
    // are mapped. A file sought on the wrong drive would read as empty, and the listing would not
    // match.
    std::string dir = name == "HELP.DAT" ? "/data/" : name == "CHOME.TXT" ? "/data/b/" : "/data/c/";
    run.fake->files.SetContents(dir + name, bytes);
  }
  run.fake->console.Type("21\r2000\r");
  reports::Run(run.fake->platform);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "one_account.txt"));
}

TEST(ReportsTest, AccountFilesNotMadeYetReadAsEmpty) {
  TestBook book = StandardBook();
  struct Case {
    const char* keys;
    const char* screen;  // golden
  } cases[] = {
      {"1", "menu.txt"},                                        // no ledger index: nothing to list
      {"3", "menu.txt"}, {"5", "menu.txt"}, {"6", "menu.txt"},  // no check file: no entries
      {"7", "menu.txt"},
  };
  for (const Case& c : cases) {
    ReportsRun run;
    run.fake->files.SetContents("HELP.DAT", book.Help());
    // Reports 1 and 3 ask for the device before they find nothing to list, so "3" becomes "31\r".
    // Reports 5, 6 and 7 return to the menu before that question and get no more keys.
    run.fake->console.Type(std::string(c.keys) + (c.keys[0] <= '3' ? "1\r" : ""));
    EXPECT_EQ(reports::Run(run.fake->platform), 0) << c.keys;
    EXPECT_TRUE(MatchesGolden(run.Screen(), c.screen)) << c.keys;
    EXPECT_EQ(run.fake->files.Paths(), std::vector<std::string>{"/data/HELP.DAT"}) << c.keys;
  }
  // Report 4 does not go back to the menu on an empty account: it shows its statement with zero
  // totals, and still makes no file.
  ReportsRun run;
  run.fake->files.SetContents("HELP.DAT", book.Help());
  run.fake->console.Type("41\r1\r");
  reports::Run(run.fake->platform);
  EXPECT_NE(run.Output().find("NET OVER EXPENSES ==>      $0.00"), std::string::npos);
  EXPECT_EQ(run.fake->files.Paths(), std::vector<std::string>{"/data/HELP.DAT"});
}

TEST(ReportsTest, ADriveThatCannotBeUsedIsSaidAndTheMenuComesBack) {
  ReportsRun run;
  StandardBook().Install(run.fake->files);
  run.fake->files.MapDrive('C', "/nowhere");
  // The last Enter answers the pause after the message. The search for the pause starts at `said`,
  // so it must come after the message, and the menu follows it.
  run.fake->console.Type("11\r\r");
  EXPECT_EQ(reports::Run(run.fake->platform), 0);
  const std::string& o = run.Output();
  size_t said = o.find("cannot use drive C:");
  ASSERT_NE(said, std::string::npos) << run.Screen();
  EXPECT_NE(o.find("<ENTER> TO CONTINUE _", said), std::string::npos);
  EXPECT_TRUE(MatchesGolden(run.Screen(), "menu.txt"));
}

TEST(ReportsTest, AFailingPrinterIsSaidOnceAndTheScreenPartsGoOn) {
  ReportsRun run;
  StandardBook().Install(run.fake->files);
  run.fake->printer.set_fail(true);
  run.fake->console.Type("22\rN\r\r1000\r");
  reports::Run(run.fake->platform);
  const std::string& o = run.Output();
  EXPECT_EQ(Occurrences(o, "PRINTER: the printer PRINTER.TXT cannot be opened"), 1u);
  // The total is the two ACME CORP deposits to account 1000, 2500.00 in January and 2500.00 in
  // February.
  EXPECT_NE(o.find("ACCOUNT TOTAL ==>   $5000.00"), std::string::npos);  // the screen's line
  EXPECT_TRUE(run.fake->printer.jobs().empty());
  // Report 1 on a failing printer has no pause of its own: one comes so the
  // message can be read.
  ReportsRun summary;
  StandardBook().Install(summary.fake->files);
  summary.fake->printer.set_fail(true);
  // Input ends at the pause, which leaves the message on the screen for the golden file.
  summary.fake->console.Type("12\rN\r");
  reports::Run(summary.fake->platform);
  EXPECT_TRUE(MatchesGolden(summary.Screen(), "printer_failed.txt"));
}

// HELP.DAT that can be read at start-up but not when a report registers.
class HelpGoneAfterStart : public ForwardingFiles {
 public:
  HelpGoneAfterStart(Files& base, Status failure)
      : ForwardingFiles(base), failure_(std::move(failure)) {}
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    // The name is tested first, so opens of other files are not counted. The first open of
    // HELP.DAT, at start-up, goes through; the second and later ones return failure_.
    if (name == "HELP.DAT" && ++help_opens_ > 1) return failure_;
    return ForwardingFiles::Open(name, record_length, mode, file);
  }

 private:
  Status failure_;
  int help_opens_ = 0;
};

TEST(ReportsTest, AHelpFileThatCannotBeReadAtRegistrationEndsTheProgram) {
  // Whatever kind of failure it is, the reason is on the screen.
  const Status failures[] = {Status::IOError("HELP.DAT cannot be read: the disk is gone"),
                             Status::InvalidArgument("HELP.DAT cannot be read: a bad handle")};
  for (const Status& failure : failures) {
    for (const char* report : {"4", "6", "7"}) {
      FakePlatform fake;
      StandardBook().Install(fake.files);
      // The count of opens lives in this object, so each case needs a new one; a reused one would
      // already fail at start-up.
      HelpGoneAfterStart files(fake.files, failure);
      Platform platform = fake.WithFiles(files);
      fake.console.Type(std::string(report) + "1\r1\r");
      EXPECT_EQ(reports::Run(platform), 1) << report << failure.message();
      EXPECT_NE(fake.console.ScreenText().find(failure.message() + "\n"), std::string::npos)
          << fake.console.ScreenText();
      // This ending is not a return to the menu or to CHECKS: status 1 and nothing started.
      EXPECT_TRUE(fake.starter.started().empty()) << report;
    }
  }
}

TEST(ReportsTest, ThePrinterWidthIsAskedOnceARun) {
  // Four reports are printed: 1, 1 again, 2 and 5. Only the first is followed by an answer about
  // the width, so a second question would take the keys meant for the next prompt.
  ReportsRun run = RunReports(StandardBook(), "12\ryes\r12\r22\r1000\r\rEND\r52\r\r");
  EXPECT_EQ(Occurrences(run.Output(), "Is your printer set up for 132 columns (<Y> <N>)? "), 1u);
  // Must hold before Printed(2) is read: jobs count from 0, so that is the third, report 2 for
  // account 1000.
  ASSERT_EQ(run.Jobs(), 4u);
  // "yes" is not "Y": the narrow description stays.
  EXPECT_NE(run.Printed(2).find("    123 X  JANUARY PAY        |"), std::string::npos)
      << run.Printed(2);
}

// The keys stop at the device question, at later prompts and in the middle of a typed answer, as
// in "21\r10". The end of input is not a failure, so the status is 0, but it is not a wish to
// leave either: CHECKS is not started.
TEST(ReportsTest, InputEndingInTheMiddleOfAReportEndsTheRun) {
  for (const char* keys :
       {"1", "11", "2", "21\r10", "4", "41\r2\r0", "6", "61\rF", "61\rF\r2", "7"}) {
    ReportsRun run = RunReports(StandardBook(), keys);
    EXPECT_EQ(run.status, 0) << keys;
    EXPECT_TRUE(run.fake->starter.started().empty()) << keys;
    EXPECT_FALSE(run.fake->printer.in_job()) << keys;
  }
}

}  // namespace
}  // namespace checkbook::reports
