// `checkbook print-checks` over the test register: formats as a table, each
// printed for three checks with a golden of the printer's text; which
// checks a run takes, a reprint refused, the answer that records them, the
// test check, the preview, the PDF, and every command line refused.
#include "exchange/print_checks_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "book/entry_rules.h"
#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/help_image_testing.h"

namespace checkbook::exchange {
namespace {

constexpr char kPrinted[] = "/data/CHOME.PCK";
using Item = CheckFormatRecord::Item;

struct Format {
  int length;
  std::vector<std::pair<int, Item>> items;
};

// Six lines a check: number and date at the right, the payee and the amount
// on line 3, the amount in words on line 4, the memo and ledger code on 5.
const Format kForm = {6,
                      {{1, {1, 66, 1}},
                       {2, {2, 66, 2}},
                       {3, {3, 8, 3}},
                       {4, {3, 66, 4}},
                       {5, {5, 8, 6}},
                       {6, {5, 60, 5}},
                       {7, {5, 70, 7}},
                       {8, {4, 3, 0}}}};

class PrintChecksTest : public DataTest {
 protected:
  PrintChecksTest() {
    Use(RegisterBook());
    SetFormat(kForm);
  }
  void SetFormat(const Format& format) {
    HelpImage help = HelpImage::Of(fake_->files);
    help.Edit<CheckFormatRecord>(kCheckFormatRecord, [&](CheckFormatRecord* f) {
      *f = CheckFormatRecord(std::string(kHelpRecordLength, '\0'));
      f->set_check_length(format.length);
      for (const auto& [k, item] : format.items) f->set_item(k, item);
    });
    help.WriteTo(fake_->files);
  }
  int Print(std::vector<std::string> args) {
    args.insert(args.begin(), "print-checks");
    return Run(args);
  }
  // The printer's jobs as text, one after the other.
  std::string Printer() const {
    std::string all;
    for (const std::string& job : fake_->printer.jobs()) all += PrinterText(job) + "-----\n";
    return all;
  }
  size_t Recorded() const {
    return fake_->files.Has(kPrinted) ? fake_->files.Contents(kPrinted).size() / 64 : 0;
  }
};

// Each format printed for checks 105 to 107, with the lines the sample check
// would give their values: later items over earlier ones, nothing past
// column 79, no line past the check length.
TEST_F(PrintChecksTest, FormatsPrintAsTheSampleCheckPlacesValues) {
  struct Case {
    const char* name;  // testdata/print_checks_<name>.txt
    Format format;
    bool fill;
  } cases[] = {
      {"form", kForm, false},
      {"filled", kForm, true},
      // The payee over the number and the date over the words; the amount
      // in words first of all, so the payee cuts into it.
      {"overlapping",
       {3, {{1, {1, 1, 1}}, {2, {2, 10, 2}}, {3, {1, 3, 3}}, {4, {2, 40, 4}}, {8, {2, 1, 0}}}},
       false},
      // Every value from column 75 on: cut at 79.
      {"column75", {4, {{1, {1, 75, 3}}, {2, {2, 75, 4}}, {3, {3, 75, 6}}, {8, {4, 75, 0}}}}, true},
      // Items on lines 0 and 5 to 255 of a check of 4 lines print nowhere.
      {"past_length",
       {4, {{1, {1, 60, 1}}, {2, {5, 1, 2}}, {3, {255, 1, 3}}, {4, {0, 10, 4}}, {8, {4, 2, 0}}}},
       false},
  };
  for (const Case& c : cases) {
    Use(RegisterBook());
    SetFormat(c.format);
    fake_->settings.Set("CHECKBOOK_CHECK_FILL", c.fill ? "yes" : "no");
    ASSERT_EQ(Print({"--from", "105", "--to", "107", "--confirm"}), 0) << c.name << err();
    EXPECT_EQ(out(), "CHECKS 105 TO 107 WERE PRINTED ON THE PRINTER AND RECORDED AS PRINTED.\n");
    EXPECT_TRUE(MatchesGolden(Printer(), std::string("print_checks_") + c.name + ".txt")) << c.name;
  }
}

TEST_F(PrintChecksTest, ACheckLengthOf0PrintsNothing) {
  SetFormat({0, kForm.items});
  EXPECT_EQ(Print({"--confirm"}), 1);
  EXPECT_EQ(err(),
            "checkbook print-checks: THE CHECK FORMAT'S CHECK LENGTH IS 0 LINES, WHICH PRINTS "
            "NOTHING: KELBRIN (MAIN MENU 5) SETS THE FORMAT WITH ITS CHOICE 8. NOTHING WAS "
            "PRINTED.\n");
  EXPECT_TRUE(fake_->printer.jobs().empty());
  EXPECT_EQ(Recorded(), 0u);
}

// Which checks a run takes, one run after the other on one book: the
// unprinted by default, numbers, one record (a voided check only so).
TEST_F(PrintChecksTest, WhichChecksARunTakes) {
  std::string o, e;
  ASSERT_EQ(EntryCommand(fake_->platform, {"void", "13"}, &o, &e), 0) << e;  // check 106
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
    std::vector<std::string> numbers;  // the first line of each check printed
  } cases[] = {
      {{"--from", "104", "--to", "106", "--preview"}, 0, nullptr, "", {"104", "105"}},
      {{"--record", "13", "--preview"}, 0, nullptr, "", {"106"}},
      {{"--record", "9", "--confirm"},
       0,
       "CHECK 104 WAS PRINTED ON THE PRINTER AND RECORDED AS PRINTED.\n",
       "",
       {"104"}},
      {{"--confirm"},
       0,
       "7 CHECKS, 101 TO 110 WERE PRINTED ON THE PRINTER AND RECORDED AS PRINTED.\n",
       "",
       {"101", "102", "103", "105", "107", "108", "110"}},
      {{"--unprinted", "--confirm"}, 0, "THERE IS NO CHECK LEFT TO PRINT.\n", "", {}},
      {{"--from", "111"},
       1,
       "",
       "checkbook print-checks: NO CHECK IS NUMBERED 111 TO 99999. NOTHING WAS PRINTED.\n",
       {}},
      {{"--from", "109", "--to", "109"},
       1,
       "",
       "checkbook print-checks: NO CHECK IS NUMBERED 109. NOTHING WAS PRINTED.\n",
       {}},
      {{"--record", "12"},
       1,
       "",
       "checkbook print-checks: RECORD 12 IS A DEPOSIT, NOT A CHECK. NOTHING WAS PRINTED.\n",
       {}},
      {{"--record", "2"},
       1,
       "",
       "checkbook print-checks: RECORD 2 IS THE BALANCE FORWARD, NOT A CHECK. NOTHING WAS "
       "PRINTED.\n",
       {}},
      {{"--record", "40"},
       1,
       "",
       "checkbook print-checks: THERE IS NO RECORD 40. NOTHING WAS PRINTED.\n",
       {}},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    const size_t jobs = fake_->printer.jobs().size();
    EXPECT_EQ(Print(c.args), c.status) << what << err();
    EXPECT_EQ(err(), c.err) << what;
    std::string text;
    if (c.out) {
      EXPECT_EQ(out(), c.out) << what;
    } else {
      text = out();
    }
    if (fake_->printer.jobs().size() > jobs) text = PrinterText(fake_->printer.jobs().back());
    std::vector<std::string> numbers;
    for (size_t at = 0, line = 0; at < text.size(); ++line) {
      const size_t end = text.find('\n', at);
      if (line % 6 == 0) numbers.push_back(Trim(text.substr(at, end - at).substr(0, 70)));
      at = end + 1;
    }
    EXPECT_EQ(numbers, c.numbers) << what;
  }
  EXPECT_EQ(Recorded(), 8u);
}

TEST_F(PrintChecksTest, AReprintIsRefusedUnlessAgain) {
  ASSERT_EQ(Print({"--from", "105", "--to", "106", "--confirm"}), 0) << err();
  fake_->clock.set_today("070587");
  EXPECT_EQ(Print({"--from", "104", "--to", "106", "--confirm"}), 1);
  EXPECT_EQ(err(),
            "checkbook print-checks: CHECKS 105 AND 106 WERE PRINTED BEFORE, THE LAST ON 07/04/87: "
            "--again PRINTS THEM ONCE MORE. NOTHING WAS PRINTED.\n");
  EXPECT_EQ(fake_->printer.jobs().size(), 1u);
  // A preview prints nothing: it needs no leave.
  EXPECT_EQ(Print({"--from", "104", "--to", "106", "--preview"}), 0);
  EXPECT_EQ(Print({"--from", "104", "--to", "106", "--again", "--confirm"}), 0) << err();
  EXPECT_EQ(out(), "CHECKS 104 TO 106 WERE PRINTED ON THE PRINTER AND RECORDED AS PRINTED.\n");
  EXPECT_EQ(Recorded(), 5u);
  // The last printing is the one a refusal names.
  EXPECT_EQ(Print({"--record", "11"}), 1);
  EXPECT_NE(err().find("CHECK 105 WAS PRINTED BEFORE, ON 07/05/87: --again PRINTS IT ONCE"),
            std::string::npos)
      << err();
  EXPECT_EQ(Print({"--from", "103", "--to", "105"}), 1);
  EXPECT_NE(err().find("CHECKS 104 AND 105 WERE PRINTED BEFORE, THE LAST ON 07/05/87"),
            std::string::npos)
      << err();
}

// Without --confirm the console is asked after the run: only Y records.
TEST_F(PrintChecksTest, TheAnswerAfterTheRunRecordsThem) {
  struct Case {
    const char* keys;
    int status;
    size_t recorded;
  } cases[] = {{"y", 0, 1}, {"N", 1, 0}, {"\r", 1, 0}, {"", 1, 0}};
  for (const Case& c : cases) {
    Use(RegisterBook());
    SetFormat(kForm);
    fake_->console.Type(c.keys);
    EXPECT_EQ(Print({"--record", "11"}), c.status) << c.keys;
    EXPECT_EQ(Recorded(), c.recorded) << c.keys;
    EXPECT_EQ(fake_->printer.jobs().size(), 1u) << c.keys;
    EXPECT_NE(fake_->console.output().find(
                  "CHECK 105 WAS PRINTED ON THE PRINTER. DID IT COME OUT RIGHT? Y RECORDS THAT: "),
              std::string::npos)
        << c.keys;
    if (c.status == 1) {
      EXPECT_EQ(err(),
                "checkbook print-checks: CHECK 105 WAS PRINTED ON THE PRINTER, AND LEFT "
                "UNPRINTED: --unprinted OFFERS THEM AGAIN.\n");
    }
  }
}

TEST_F(PrintChecksTest, TheTestCheckOfXsComesFirst) {
  fake_->console.Type("NY");
  EXPECT_EQ(Print({"--test", "--confirm"}), 1);
  EXPECT_EQ(err(), "checkbook print-checks: ONLY THE TEST CHECK WAS PRINTED.\n");
  ASSERT_EQ(fake_->printer.jobs().size(), 1u);
  EXPECT_EQ(PrinterText(fake_->printer.jobs()[0]).substr(0, 70), std::string(65, ' ') + "XXXXX");
  EXPECT_EQ(Recorded(), 0u);
  // Y goes on to the run.
  EXPECT_EQ(Print({"--test", "--confirm"}), 0) << err();
  EXPECT_EQ(fake_->printer.jobs().size(), 3u);
  EXPECT_EQ(Recorded(), 9u);
  // Into a PDF, printed later, the test check goes alone and nothing is asked.
  EXPECT_EQ(Print({"--test", "--record", "4", "--again", "--pdf", "paid/test.pdf"}), 0) << err();
  EXPECT_EQ(out(),
            "A TEST CHECK OF X'S WAS WRITTEN INTO paid/test.pdf: PRINT IT, HOLD IT AGAINST A "
            "FORM, THEN PRINT THE CHECKS WITHOUT --test.\n");
  EXPECT_EQ(fake_->files.Outside("paid/test.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(fake_->printer.jobs().size(), 3u);
  EXPECT_EQ(Recorded(), 9u);
}

TEST_F(PrintChecksTest, APreviewWritesTheLinesAndRecordsNothing) {
  EXPECT_EQ(Print({"--record", "11", "--preview", "--test"}), 0) << err();
  EXPECT_TRUE(MatchesGolden(out(), "print_checks_preview.txt"));
  EXPECT_TRUE(fake_->printer.jobs().empty());
  EXPECT_EQ(Recorded(), 0u);
  EXPECT_EQ(Print({"--align", "--preview"}), 0);
  EXPECT_EQ(out().substr(0, 12), "  1.+....1..");
  EXPECT_EQ(std::count(out().begin(), out().end(), '\n'), 6);
}

TEST_F(PrintChecksTest, APdfForALaserPrinter) {
  EXPECT_EQ(Print({"--record", "11", "--pdf", "paid/checks.pdf", "--confirm"}), 0) << err();
  EXPECT_EQ(out(), "CHECK 105 WAS PRINTED INTO paid/checks.pdf AND RECORDED AS PRINTED.\n");
  EXPECT_EQ(fake_->files.Outside("paid/checks.pdf").substr(0, 5), "%PDF-");
  // The setting makes a PDF of the data directory the default.
  fake_->settings.Set("CHECKBOOK_CHECK_PDF", "Checks.pdf");
  EXPECT_EQ(Print({"--align"}), 0) << err();
  EXPECT_EQ(out(), "THE ALIGNMENT PAGE WAS PRINTED INTO CHECKS.PDF.\n");
  EXPECT_EQ(fake_->files.Contents("/data/CHECKS.PDF").substr(0, 5), "%PDF-");
  EXPECT_TRUE(fake_->printer.jobs().empty());
  // A check longer than the page is refused before anything is written.
  SetFormat({67, kForm.items});
  EXPECT_EQ(Print({"--record", "13", "--pdf", "paid/long.pdf", "--confirm"}), 1);
  EXPECT_EQ(err(),
            "checkbook print-checks: A CHECK OF 67 LINES IS LONGER THAN A LETTER PAGE OF 66 "
            "LINES. NOTHING WAS RECORDED AS PRINTED.\n");
  EXPECT_EQ(fake_->files.Outside("paid/long.pdf"), "");
  EXPECT_EQ(Recorded(), 1u);
}

TEST_F(PrintChecksTest, APrinterThatFailsRecordsNothing) {
  fake_->printer.set_fail(true);
  EXPECT_EQ(Print({"--confirm"}), 1);
  EXPECT_EQ(err(),
            "checkbook print-checks: THE PRINTER FAILED: the printer PRINTER.TXT cannot be "
            "opened. NOTHING WAS RECORDED AS PRINTED.\n");
  EXPECT_EQ(Recorded(), 0u);
  fake_->printer.set_fail(false);
  fake_->settings.Set("CHECKBOOK_CHECK_OFFSET_X", "two inches");
  EXPECT_EQ(Print({"--confirm"}), 1);
  EXPECT_EQ(err(),
            "checkbook print-checks: THE SETTING CHECKBOOK_CHECK_OFFSET_X=two inches IS REFUSED: "
            "IT TAKES POINTS FROM -144 TO 144. NOTHING WAS PRINTED.\n");
}

TEST_F(PrintChecksTest, ACommandLineThatIsNotOne) {
  const std::vector<std::vector<std::string>> lines = {
      {"--from"},
      {"--from", "0"},
      {"--from", "12a"},
      {"--to", "105"},
      {"--from", "106", "--to", "105"},
      {"--unprinted", "--record", "4"},
      {"--record", "4", "--from", "105"},
      {"--pdf"},
      {"--preview", "--pdf", "x.pdf"},
      {"--preview", "--confirm"},
      {"--align", "--record", "4"},
      {"--align", "--test"},
      {"--copies", "2"},
      {"105"},
  };
  for (const std::vector<std::string>& line : lines) {
    EXPECT_EQ(Print(line), kUsage) << line[0];
    EXPECT_NE(err().find("; usage: checkbook print-checks [--unprinted"), std::string::npos)
        << err();
  }
  EXPECT_TRUE(fake_->printer.jobs().empty());
}

}  // namespace
}  // namespace checkbook::exchange
