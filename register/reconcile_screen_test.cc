// Reconcile mode with scripted keys on the test book, whose entries 2 to 11
// are reconciled ($2951.70) and 12 to 19 outstanding: 12 a deposit of $400
// (06/24), 13 check 106 of $85 (06/25), 14 a service charge of $3.50
// (06/28), then the July entries, ghost 109 among them. A statement of
// 06/30/87 that clears 13 and 14 ends at $2863.20.
#include "register/reconcile_screen.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/reconcile_file.h"
#include "book/split_entry.h"
#include "book/store_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/golden_testing.h"
#include "foundation/key_sequence.h"
#include "foundation/text.h"
#include "rebuild/rebuild.h"
#include "register/layout.h"
#include "register/register.h"
#include "register/two_sessions_testing.h"

namespace checkbook::check_register {
namespace {

// Paths as the fake files hold them. The program itself names the same files with a drive, so the
// fault tests below ask for A:CHOME.NEW or A:CHOME.RCW and not for a path under /data.
constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kSide[] = "/data/CHOME.RCN";
const std::string kDown = KeySequence(NavKey::kDown);
// Check 106 ticked by its number, the service charge below it by Space.
const std::string kStatement = "063087\r2863.20\r";
// Ticking check 106 by its number also moves the choice to its line, record 13, so one Down
// reaches record 14. After a resume the choice starts on record 12 instead, which is why the tests
// that resume press Down twice to get there. Ticked, the two give 2951.70 - 85.00 - 3.50 =
// 2863.20.
const std::string kTicks = "106\r" + kDown + " ";

// A text that is no amount fails the test through EXPECT, but the function still returns, so the
// comparison that follows may fail as well.
Amount Decimal(const std::string& text) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
  return a;
}

// Records count from 1 and record 1 is the header, so record n starts at (n - 1) *
// kCheckRecordLength. Records(file, 1, 19) is the header with entries 2 to 19, and leaves out
// whatever lies past record 19.
std::string Records(const std::string& file, int first, int last) {
  return file.substr(static_cast<size_t>(first - 1) * kCheckRecordLength,
                     static_cast<size_t>(last - first + 1) * kCheckRecordLength);
}

// What REBUILD's choice 3 (the balances) makes of a register.
std::string BalancedByRebuild(const FileSnapshot& files, const std::string& check) {
  // REBUILD runs on a platform of its own, so the book under test is not touched by working out
  // what is expected of it.
  FakePlatform other;
  for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
  // Set after the copy, so that the given register replaces the one in the snapshot while the
  // other files stay as they were.
  other.files.SetContents(kCheck, check);
  ScriptedConsole console;
  console.Type("3");
  RecordingStarter starter;
  Platform quiet{other.files, console, other.printer, starter, other.clock, other.settings};
  rebuild::Run(quiet);
  return other.files.Contents(kCheck);
}

// The book lives in owned_ and outlasts a call of Run, so two calls in a row are two sessions over
// the same files, the second finding what the first left. Call Fresh between them to start from
// the untouched book; a test that loops over cases has to do so for each case.
class ReconcileScreenTest : public testing::Test {
 protected:
  ReconcileScreenTest() { Fresh(); }
  // The test book as it starts, without a side file.
  void Fresh() {
    // A new platform replaces the whole old one, so side file, printer jobs, started programs and
    // screen of an earlier case go with it.
    owned_ = std::make_unique<FakePlatform>();
    owned_->clock.set_today(kBookToday);
    WriteTestBook(owned_->platform);
    // Taken after the book is written and before a key is typed: ExpectOnlySideFile compares with
    // this state.
    before_ = Snapshot(owned_->files);
  }
  bool HasSide() const { return Snapshot(fake().files).count(kSide) > 0; }
  // `checkbook reconcile` over `keys`; the screen as they left it.
  std::string Run(const std::string& keys) {
    // The keys may stop in the middle of a question. The run then ends for want of input and the
    // screen still shows that question, which is how the tests read prompts.
    fake().console.Type(keys);
    status_ = RunReconcile(fake().platform);
    return fake().console.ScreenText();
  }
  // REGISTER itself, reconciling behind R.
  std::string RunRegister(const std::string& keys) {
    fake().console.Type(keys);
    // The name has to be qualified: inside the class, plain Run finds the fixture's own method,
    // which opens reconcile mode and not REGISTER.
    status_ = check_register::Run(fake().platform);
    return fake().console.ScreenText();
  }
  // `checkbook reconcile` over the keys `script` gives, with another
  // session's changes between them.
  std::string RunWith(const std::function<void(InterleavedConsole&)>& script) {
    // The script is played to its end before the screen starts. It queues keys and actions in
    // order, and an action given to Then happens once the keys queued before it are used up.
    InterleavedConsole keys(fake().console);
    script(keys);
    Platform platform = WithConsole(fake(), keys);
    status_ = RunReconcile(platform);
    return fake().console.ScreenText();
  }
  static bool Starts(const std::string& row, const std::string& prefix) {
    return row.rfind(prefix, 0) == 0;
  }
  // Rows count from 1. The loop steps past one newline for each row before the wanted one, so row
  // 3 takes two passes; the last row, with no newline after it, runs to the end of the text.
  std::string Row(const std::string& screen, int row) const {
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  std::string Check() const { return fake().files.Contents(kCheck); }
  // Decoded from the stored bytes at each call, so it shows what is on file now and not what a
  // screen or store holds in memory.
  CheckEntry Entry(int record) const { return EntryOf(Check(), record); }
  ReconcileFile Side() const {
    ReconcileFile f;
    EXPECT_TRUE(DecodeReconcileFile(fake().files.Contents(kSide), &f).ok());
    return f;
  }
  // An empty result means either no open statement or one without ticks. Where the difference
  // matters, check `session` first.
  std::vector<int> Ticked(const ReconcileFile& f) const {
    std::vector<int> out;
    if (f.session) {
      for (const TickedEntry& t : f.session->ticked) out.push_back(t.record);
    }
    return out;
  }
  // Entries 2 to 19, so the mark of record r is at index r - 2. Entries that a test adds from
  // record 20 on are not in here and need a check of their own.
  std::vector<std::string> Marks() const {
    std::vector<std::string> out;
    for (int r = 2; r <= 19; ++r) out.push_back(Entry(r).reconcile_mark());
    return out;
  }
  // The files are what a complete rebuild of them leaves.
  void ExpectRebuilt() {
    // Rebuilding a copy must change nothing: totals, balances and pointers that a finish leaves
    // have to be the ones a complete rebuild computes.
    FileSnapshot now = Snapshot(fake().files);
    EXPECT_EQ(RebuiltCopy(now), now);
  }
  // Nothing but the side file differs from the book as it was.
  void ExpectOnlySideFile() {
    FileSnapshot now = Snapshot(fake().files);
    // Erasing a path that is not there does nothing, so the check also holds for a run that left
    // no side file.
    now.erase(kSide);
    EXPECT_EQ(now, before_);
  }

  FakePlatform& fake() const { return *owned_; }

  // Held by pointer so that Fresh can put a new platform in its place. Do not keep a reference
  // from fake() across a call of Fresh.
  std::unique_ptr<FakePlatform> owned_;
  FileSnapshot before_;
  // Starts at a value that no test expects, so a check of the status cannot pass before something
  // has run.
  int status_ = -1;
};

// The marks of the test book, records 2 to 11 reconciled and 12 to 19 not, with the given records
// marked by a finish. MarksWith({13, 14}) changes indexes 11 and 12; a record outside 2 to 19 has
// no place in the vector.
std::vector<std::string> MarksWith(std::initializer_list<int> marked) {
  std::vector<std::string> marks;
  for (int r = 2; r <= 19; ++r) marks.push_back(r <= 11 ? "* " : "  ");
  for (int r : marked) marks[static_cast<size_t>(r - 2)] = kStatementMark;
  return marks;
}

TEST_F(ReconcileScreenTest, TheScreenOfAStatementThatBalances) {
  EXPECT_TRUE(MatchesGolden(Run(kStatement + kTicks), "reconcile.txt"));
  EXPECT_EQ(status_, 0);
}

TEST_F(ReconcileScreenTest, ABalancedStatementMarksTheTickedEntriesAsRebuildWould) {
  // The difference is 0 here, so F goes straight to the finish and the adjustment question does
  // not come up.
  std::string screen = Run(kStatement + kTicks + "F");
  EXPECT_EQ(Row(screen, 22),
            " RECONCILED TO 06/30/87: 2 ENTRIES MARKED, RECONCILED BALANCE $2863.20.");
  Run("N");
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(Marks(), MarksWith({13, 14}));
  // The register is the old one with the two marks, and its header what
  // REBUILD's choice 3 computes from them (the stale record past the
  // pointer is not kept).
  std::string marked = Records(before_.at(kCheck), 1, 19);
  // The two bytes of the mark are overwritten in place, so the text keeps its length and the
  // records after it stay where they are.
  for (int r : {13, 14}) {
    marked.replace(static_cast<size_t>(r - 1) * kCheckRecordLength + CheckEntry::kMarkOffset, 2,
                   kStatementMark);
  }
  // Compared as whole files, so the header is checked with the entries: it must be what REBUILD
  // makes of the marks, down to the byte.
  EXPECT_EQ(Check(), BalancedByRebuild(before_, marked));
  CheckHeader header(Check().substr(0, kCheckRecordLength));
  // The header takes the day of the finish, today in the test book, and not the statement's
  // 06/30/87. The statement's own date is kept in the side file, checked below.
  EXPECT_EQ(header.reconcile_date(), kBookToday);
  EXPECT_EQ(PlainAmount(Amount::FromMbf(header.bytes(), CheckHeader::kReconcileBalanceOffset)),
            "2863.20");
  ExpectRebuilt();
  ReconcileFile side = Side();
  // A finish closes the open statement and keeps it as `last`, which a later U or P works from.
  EXPECT_FALSE(side.session);
  ASSERT_TRUE(side.last);
  EXPECT_EQ(side.last->statement_date, "063087");
  EXPECT_EQ(side.last->marked.size(), 2u);
}

TEST_F(ReconcileScreenTest, TheReportAfterTheFinish) {
  EXPECT_TRUE(MatchesGolden(Run(kStatement + kTicks + "FS"), "reconcile_report.txt"));
  Fresh();
  // Run from REGISTER, because there the text about the finish and the printer comes back on the
  // message rows. It wraps over rows 22 and 23; substr(1) drops the margin of the second so that
  // the two can be joined by one space.
  std::string screen = RunRegister("R" + kStatement + kTicks + "FP");
  EXPECT_EQ(Row(screen, 22) + " " + Row(screen, 23).substr(1),
            " RECONCILED TO 06/30/87: 2 ENTRIES MARKED, RECONCILED BALANCE $2863.20. THE REPORT "
            "WENT TO THE PRINTER.");
  ASSERT_EQ(fake().printer.jobs().size(), 1u);
  const std::string& printed = fake().printer.jobs()[0];
  EXPECT_TRUE(MatchesGolden(PrinterText(printed), "reconcile_report_printed.txt"));
  // One form of 66 lines.
  size_t lines = 0;
  // Counts line ends and not text lines, so the blank lines that fill the form are in the count.
  // Stepping by 2 passes the pair just found.
  for (size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 66u);
}

TEST_F(ReconcileScreenTest, TheReportOnRequestLater) {
  // N declines the report at the finish. The second run has no memory of the first, so P must
  // build its report from what the side file kept.
  Run(kStatement + kTicks + "FN");
  std::string screen = Run("P");
  EXPECT_NE(Row(screen, 1).find("=> RECONCILIATION REPORT <="), std::string::npos);
  EXPECT_EQ(Row(screen, 5),
            "║ RECONCILIATION OF ACCOUNT HOME WITH THE STATEMENT OF 06/30/87"
            "                ║");
}

TEST_F(ReconcileScreenTest, AStatementThatDoesNotBalanceIsNotFinishedWithoutAnAdjustment) {
  // The ticks clear the account to $2863.20, and 2900.00 - 2863.20 = 36.80 is the difference the
  // question names.
  std::string screen = Run("063087\r2900\r" + kTicks + "F");
  EXPECT_EQ(Row(screen, 24), " THE STATEMENT IS $36.80 MORE THAN THE CLEARED BALANCE.");
  EXPECT_EQ(Row(screen, 25),
            " A ADJUSTS BY A DEPOSIT OF $36.80 AND FINISHES   ANY OTHER KEY GOES BACK");
  Fresh();
  screen = Run("063087\r2900\r" + kTicks + "FX");
  EXPECT_EQ(Row(screen, 22), " NOT FINISHED: THE DIFFERENCE IS $36.80.");
  Fresh();
  // X refuses the adjustment and goes back to the list, where E leaves. The refusal must keep the
  // ticks and write nothing to the register or the ledger.
  Run("063087\r2900\r" + kTicks + "FXE");
  EXPECT_EQ(status_, 0);
  ExpectOnlySideFile();
  EXPECT_EQ(Ticked(Side()), (std::vector<int>{13, 14}));
}

TEST_F(ReconcileScreenTest, ABalanceAdjustmentOfTheDifferenceByItsSign) {
  struct Case {
    const char* balance;
    const char* kind;
    const char* amount;
    const char* question;
  } cases[] = {
      {"2860", "W ", "3.20", "THE STATEMENT IS $3.20 LESS THAN THE CLEARED BALANCE"},
      {"2870.00", "D ", "6.80", "THE STATEMENT IS $6.80 MORE THAN THE CLEARED BALANCE"},
  };
  for (const Case& c : cases) {
    Fresh();
    const std::string keys = "063087\r" + std::string(c.balance) + "\r" + kTicks + "F";
    EXPECT_NE(Row(Run(keys), 24).find(c.question), std::string::npos) << c.balance;
    // The run above left an open statement in the side file, so without a fresh book the same keys
    // would meet the question about resuming it.
    Fresh();
    std::string screen = Run(keys + "A4200\r");
    EXPECT_NE(Row(screen, 22).find("RECONCILED TO 06/30/87: 3 ENTRIES MARKED"), std::string::npos)
        << Row(screen, 22);
    // The test book ends at record 19, so the adjustment is appended as record 20. With 13 and 14
    // it makes the three entries of the message.
    CheckEntry adjustment = Entry(20);
    EXPECT_EQ(adjustment.kind(), c.kind) << c.balance;
    EXPECT_EQ(adjustment.payee(), Field(kAdjustmentPayee, 20));
    EXPECT_EQ(adjustment.check_number(), "     ");
    EXPECT_EQ(adjustment.date(), "063087");
    EXPECT_EQ(EntryAmount(adjustment), Decimal(c.amount));
    EXPECT_EQ(adjustment.ledger_account(), "4200");
    EXPECT_EQ(adjustment.description(), Field("STATEMENT OF 06/30/87", 30));
    EXPECT_EQ(adjustment.reconcile_mark(), kStatementMark);
    // Looks at records 2 to 19, so it shows that the adjustment moved or marked none of the old
    // entries besides the two ticked ones.
    EXPECT_EQ(Marks(), MarksWith({13, 14}));
    CheckHeader header(Check().substr(0, kCheckRecordLength));
    EXPECT_TRUE(ZeroToTheCent([&] {
      // The header's balance less the statement's: the adjustment must have closed the gap. It is
      // compared to the cent and not bit for bit, since the header's figure is the result of a
      // computation.
      Amount d = Amount::FromMbf(header.bytes(), CheckHeader::kReconcileBalanceOffset);
      (void)d.Subtract(Decimal(c.balance));
      return d;
    }()));
    ExpectRebuilt();
  }
}

TEST_F(ReconcileScreenTest, TheAdjustmentsLedgerAccount) {
  const std::string adjust = "063087\r2860\r" + kTicks + "FA";
  // Esc at the account question gives up the whole finish, not just the code typed.
  std::string screen = Run(adjust + "\x1b");
  EXPECT_EQ(Row(screen, 22), " NOT FINISHED: NO ADJUSTMENT WAS MADE.");
  // A new code makes a new account on the spot, as in the entry form.
  Fresh();
  screen = Run(adjust + "9999\r");
  EXPECT_EQ(Row(screen, 24), " THERE IS NO LEDGER ACCOUNT 9999. MAKE IT NOW (Y/N)?");
  Fresh();
  // Declining the new account leads back to the code question with 9999 still in the field, so it
  // can be mended instead of typed anew.
  screen = Run(adjust + "9999\rN");
  EXPECT_EQ(Row(screen, 22), " NO ACCOUNT WAS MADE: TYPE ANOTHER CODE.");
  EXPECT_EQ(Row(screen, 24), " LEDGER ACCOUNT OF THE ADJUSTMENT? 9999");
  ExpectOnlySideFile();
  Fresh();
  // Y makes the account, and its name and type are asked for before the finish goes on by itself;
  // F does not have to be pressed again.
  screen = Run(adjust + "9999\rYADJUSTMENTS\rIN\r");
  EXPECT_NE(Row(screen, 22).find("RECONCILED TO 06/30/87: 3 ENTRIES MARKED"), std::string::npos)
      << Row(screen, 22);
  EXPECT_EQ(Entry(20).ledger_account(), "9999");
  EXPECT_EQ(Entry(20).reconcile_mark(), kStatementMark);
  ExpectRebuilt();
  // The list picks an account, which Enter then takes; the next adjustment
  // proposes it.
  Fresh();
  // Picking from the list only proposes an account. The finish waits for one more Enter, so at
  // this point the register must still be untouched.
  screen = Run(adjust + "?" + KeySequence(NavKey::kHome) + "\r");
  EXPECT_EQ(Row(screen, 22), " ENTER TAKES 1000 FOR THE ADJUSTMENT.");
  EXPECT_EQ(Row(screen, 24), " LEDGER ACCOUNT OF THE ADJUSTMENT [1000]?");
  ExpectOnlySideFile();
  Fresh();
  Run(adjust + "?" + KeySequence(NavKey::kHome) + "\r\rN");
  EXPECT_EQ(Entry(20).ledger_account(), "1000");
  // A second statement after the first finish: it starts from 2860.00, check 107 takes 650.00 off,
  // and 2210.00 against 2000 leaves a difference, without which the question for an account would
  // not appear.
  screen = Run("073187\r2000\r107\rFA");
  EXPECT_EQ(Row(screen, 24).substr(0, 41), " LEDGER ACCOUNT OF THE ADJUSTMENT [1000]?");
}

TEST_F(ReconcileScreenTest, LeaveAndResume) {
  std::string screen = Run(kStatement + "106\rE");
  // Run by itself, reconcile mode has no next screen to carry its message, so the text stands on
  // row 1. Coming back to REGISTER, the same text is on row 22.
  EXPECT_EQ(Row(screen, 1), "THE STATEMENT OF 06/30/87 IS KEPT WITH 1 ENTRY TICKED: R RESUMES IT.");
  ExpectOnlySideFile();
  ReconcileFile side = Side();
  ASSERT_TRUE(side.session);
  // `finishing` is for a finish under way. Were it set on leaving, the next run would go on to
  // complete the finish instead of asking whether to resume.
  EXPECT_FALSE(side.finishing);
  EXPECT_EQ(side.session->statement_date, "063087");
  EXPECT_EQ(side.session->statement_balance, Decimal("2863.20"));
  EXPECT_EQ(Ticked(side), (std::vector<int>{13}));

  EXPECT_TRUE(MatchesGolden(Run(""), "reconcile_resume.txt"));
  // R resumes with check 106 still ticked, so only the service charge is left to tick before F
  // balances.
  Run("R" + kDown + kDown + " FN");
  EXPECT_EQ(Marks(), MarksWith({13, 14}));
  ExpectRebuilt();
}

TEST_F(ReconcileScreenTest, ANewStatementDropsTheOneLeft) {
  Run(kStatement + "106\rE");
  // N at the question about resuming drops the old statement with its tick, and the new one starts
  // empty.
  Run("N073187\r1500\rE");
  ReconcileFile side = Side();
  ASSERT_TRUE(side.session);
  EXPECT_EQ(side.session->statement_date, "073187");
  EXPECT_TRUE(side.session->ticked.empty());
  // E at the question leaves it as it was.
  const std::string kept = fake().files.Contents(kSide);
  Run("E");
  // Compared as bytes: looking at the question and leaving must not even rewrite the side file
  // differently.
  EXPECT_EQ(fake().files.Contents(kSide), kept);
}

// What `checkbook import ofx` leaves when a download holds the bank's
// balance: check 106 and the service charge cleared by 06/30/87.
void OfferInSide(Files& files, const std::string& register_bytes) {
  ReconcileFile side;
  StatementSession offer{"063087", Decimal("2863.20"), false, {}};
  // A tick holds the record number and a copy of the entry. The copy lets the screen find the
  // entry again when its number has shifted, and notice when it has been changed.
  for (int r : {13, 14}) offer.ticked.push_back({r, EntryOf(register_bytes, r)});
  // Read first and then written back with the offer added, so that a statement already open, or
  // the last finish, stays in the file. An ASSERT that fails in here ends this helper but not the
  // test that called it.
  Status s = ReadReconcileFile(files, AccountBook("HOME", {"B", "C", "D"}), &side);
  ASSERT_TRUE(s.ok()) << s.message();
  OfferStatement(offer, &side);
  s = WriteReconcileFile(files, AccountBook("HOME", {"B", "C", "D"}), side);
  ASSERT_TRUE(s.ok()) << s.message();
}

TEST_F(ReconcileScreenTest, TheBanksStatementIsOfferedToConfirmOrMend) {
  OfferInSide(fake().files, Check());
  std::string screen = Run("");
  EXPECT_EQ(Row(screen, 24), " THE BANK'S DOWNLOAD OFFERS 06/30/87, $2863.20, 2 ENTRIES CLEARED.");
  Run("E");
  EXPECT_TRUE(Side().offer) << "E leaves it offered";

  // Taken, it is the statement with its ticks; a tick mended as any.
  Run("Y" + kDown + " E");
  ReconcileFile side = Side();
  EXPECT_FALSE(side.offer);
  ASSERT_TRUE(side.session);
  EXPECT_EQ(side.session->statement_date, "063087");
  EXPECT_EQ(Ticked(side), (std::vector<int>{14}));
  Run("R" + kDown + " F");
  EXPECT_EQ(Marks(), MarksWith({13, 14}));
  ExpectRebuilt();

  // Dropped, it is gone, and a statement is asked for as before.
  Fresh();
  OfferInSide(fake().files, Check());
  screen = Run("N");
  // The side file may be gone or may remain for other reasons; what counts is that it holds no
  // offer.
  EXPECT_FALSE(HasSide() && Side().offer);
  EXPECT_NE(Row(screen, 24).find("STATEMENT DATE"), std::string::npos) << Row(screen, 24);
}

TEST_F(ReconcileScreenTest, TheOfferWaitsForTheStatementLeftOpen) {
  Run(kStatement + "106\rE");
  OfferInSide(fake().files, Check());
  // With a statement open and an offer waiting, R resumes the open one. The offer must wait its
  // turn and not replace the user's ticks.
  Run("R" + kDown + kDown + " FN");
  EXPECT_EQ(Marks(), MarksWith({13, 14}));
  ASSERT_TRUE(Side().offer) << "kept through the finish";
  // Its ticks are reconciled now: taken, it ticks nothing.
  std::string screen = Run("Y");
  EXPECT_NE(Row(screen, 22).find("2 TICKS ARE DROPPED"), std::string::npos) << Row(screen, 22);

  // One made while the screen is open stays, whatever the screen writes.
  Fresh();
  RunWith([&](InterleavedConsole& keys) {
    keys.Type(kStatement + "106\r");
    // The offer reaches the side file behind the screen's back. The tick and the E that follow
    // write that file again, and a write made from the screen's memory alone would lose it.
    keys.Then([&] { OfferInSide(fake().files, Check()); });
    keys.Type(kDown + kDown + " E");
  });
  ReconcileFile side = Side();
  EXPECT_TRUE(side.offer);
  EXPECT_EQ(Ticked(side), (std::vector<int>{13, 14}));
}

TEST_F(ReconcileScreenTest, FromTheRegisterAndBack) {
  std::string screen = RunRegister("R" + kStatement + "106\rE");
  EXPECT_EQ(Row(screen, 22),
            " THE STATEMENT OF 06/30/87 IS KEPT WITH 1 ENTRY TICKED: R RESUMES IT.");
  EXPECT_EQ(Row(screen, 1).substr(48), "=> CHECK REGISTER <=");
  // The first R opens reconcile mode from REGISTER and the second answers its question by
  // resuming. N declines the report, which leads back to REGISTER with the new reconciled balance
  // in its figures.
  screen = RunRegister("RR" + kDown + kDown + " F" + "N");
  EXPECT_EQ(Row(screen, 23), " BALANCE $2755.00    RECONCILED $2863.20    OUTSTANDING 5");
  RunRegister("E");
  // One program in the list, from the E just typed: the two runs before it ended when their keys
  // ran out and started nothing.
  EXPECT_EQ(fake().starter.started(), (std::vector<std::string>{"CHECKS"}));
}

TEST_F(ReconcileScreenTest, AChecksNumberTicksAndUnticksIt) {
  // Besides the plain toggle, the cases cover editing the number: Backspace turns 1077 into 107,
  // and Esc clears 12, so that the Enter after it finds no number. A message too long for row 22
  // is compared up to where it breaks.
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"106\r", " TICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
      {"106\r106\r", " UNTICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
      {"104\r", " CHECK 104 SHELL STATION $24.10 IS RECONCILED ALREADY (RECORD 9)."},
      {"777\r", " NO OUTSTANDING ENTRY HAS THE NUMBER 777."},
      {"1077\b\r", " TICKED: RECORD 16, CHECK 107 OAK STREET APTS $650.00; DATED AFTER THE"},
      {"\r", " TYPE A CHECK NUMBER BEFORE ENTER; SPACE TICKS THE ENTRY CHOSEN."},
      {"12\x1b\r", " TYPE A CHECK NUMBER BEFORE ENTER; SPACE TICKS THE ENTRY CHOSEN."},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string screen = Run(kStatement + c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
  }
  // A later check ticked by its number brings the later entries into view.
  Fresh();
  // Up and Down bring the choice back to check 107 but clear the message, whose second line would
  // otherwise cover the count on row 23.
  std::string screen = Run(kStatement + "107\r" + KeySequence(NavKey::kUp) + kDown);
  EXPECT_EQ(Row(screen, 23), " 3 ENTRIES OUTSTANDING TO 06/30/87, LATER ONES SHOWN (L HIDES THEM)");
  EXPECT_TRUE(Starts(Row(screen, 11), "║»[√]    16")) << Row(screen, 11);
}

TEST_F(ReconcileScreenTest, LShowsAndHidesTheLaterEntries) {
  std::string screen = Run(kStatement + "L");
  // The list starts with record 12 on row 7, so record 19 is on row 14 once the later entries are
  // shown.
  EXPECT_TRUE(Starts(Row(screen, 14), "║ [ ]    19")) << Row(screen, 14);
  EXPECT_NE(Row(screen, 14).find(">"), std::string::npos) << "dated after the statement";
  Fresh();
  screen = Run(kStatement + "LL");
  // Records 12 to 14 take rows 7 to 9. Row 10 must be blank again after the second L, with nothing
  // left of record 15.
  EXPECT_EQ(Row(screen, 10), "║" + std::string(78, ' ') + "║");
  EXPECT_EQ(Row(screen, 23), " 3 ENTRIES OUTSTANDING TO 06/30/87, 5 LATER (L SHOWS THEM)");
}

TEST_F(ReconcileScreenTest, AGhostCanBeTickedButCountsInNoSum) {
  // The statement's balance is the $2951.70 the account starts from, so the difference is 0
  // exactly when the ticked ghost adds nothing.
  std::string screen = Run("070387\r2951.70\r109\r");
  EXPECT_EQ(Row(screen, 23), " 8 ENTRIES OUTSTANDING TO 07/03/87   1 GHOST TICKED, IN NO SUM");
  EXPECT_TRUE(Starts(Row(screen, 18),
                     "║ RECONCILED BEFORE      $2951.70    CLEARED BALANCE        $2951.70"));
  EXPECT_TRUE(Starts(Row(screen, 19), "║ + 0 DEPOSITS              $0.00    STATEMENT BALANCE"));
  EXPECT_TRUE(Starts(Row(screen, 20), "║ - 0 PAYMENTS              $0.00    DIFFERENCE"));
  EXPECT_NE(Row(screen, 20).find("BALANCED"), std::string::npos);
  Fresh();
  Run("070387\r2951.70\r109\rFN");
  EXPECT_EQ(Marks(), MarksWith({18}));
  // The ghost does get its mark, so the register changes, but its first record, the header with
  // the balances, must stay the same byte for byte.
  EXPECT_EQ(Check().substr(0, kCheckRecordLength), before_.at(kCheck).substr(0, kCheckRecordLength))
      << "a ghost moves no balance";
  ExpectRebuilt();
}

TEST_F(ReconcileScreenTest, UndoTakesTheLastFinishBackInOneStep) {
  Run(kStatement + kTicks + "FN");
  ASSERT_EQ(Marks(), MarksWith({13, 14}));
  EXPECT_TRUE(MatchesGolden(Run(""), "reconcile_date.txt"));
  std::string screen = Run("UN");
  EXPECT_EQ(Row(screen, 22), " NOTHING WAS UNDONE.");
  ASSERT_EQ(Marks(), MarksWith({13, 14}));
  // The first run was declined with N and must have kept the finish undoable; otherwise there
  // would be nothing left here to undo.
  screen = Run("UY");
  EXPECT_EQ(Row(screen, 22),
            " UNDONE: RECONCILED BALANCE BACK TO $2951.70; ITS 2 ENTRIES ARE TICKED AGAIN.");
  // The finish is taken back as checkbook undo takes it: the register is as
  // it was byte for byte, header, stale record past the pointer and all.
  EXPECT_EQ(Check(), before_.at(kCheck));
  ExpectRebuilt();
  // The statement is open again with its ticks, to be put right.
  ReconcileFile side = Side();
  // Undo turns the finish back into an open statement. With `last` gone, the same finish cannot be
  // undone a second time.
  EXPECT_FALSE(side.last);
  EXPECT_EQ(Ticked(side), (std::vector<int>{13, 14}));
  // Without the service charge the cleared balance is 2951.70 - 85.00 = 2866.70, and the
  // statement's 2863.20 is 3.50 below it.
  Run("R" + kDown + kDown + " F");  // untick the service charge: $3.50 off
  EXPECT_EQ(Row(fake().console.ScreenText(), 24),
            " THE STATEMENT IS $3.50 LESS THAN THE CLEARED BALANCE.");
}

TEST_F(ReconcileScreenTest, NothingToUndoWhenTheEntriesAreGone) {
  Run(kStatement + kTicks + "FN");
  {
    StoreFor store(fake().files);
    // Record 14 goes first: a deletion moves later records down by one, so after deleting 13 the
    // service charge would no longer be record 14.
    ASSERT_TRUE(store->DeleteEntry(14).ok());
    ASSERT_TRUE(store->DeleteEntry(13).ok());
  }
  const FileSnapshot left = Snapshot(fake().files);
  std::string screen = Run("U");
  EXPECT_EQ(Row(screen, 22),
            " NOTHING TO UNDO: NO ENTRY OF THAT FINISH IS IN THE REGISTER AS IT MARKED IT.");
  // U finds nothing it may take back and must not write, not even to drop the finish from the side
  // file.
  EXPECT_TRUE(Snapshot(fake().files) == left);
}

TEST_F(ReconcileScreenTest, UndoLeavesWhatWasChangedSince) {
  Run(kStatement + kTicks + "FN");
  {
    StoreFor store(fake().files);
    AccountRecords book;
    ASSERT_TRUE(store->Load(&book).ok());
    CheckEntry e = book.entry(14);
    // This mark differs from the one a finish writes. Undo clears a mark only where it is still
    // its own, so record 14 keeps this one.
    e.set_reconcile_mark("* ");  // marked by hand since
    ASSERT_TRUE(store->ChangeEntry(14, e).ok());
  }
  std::string screen = Run("UY");
  // Check 106 is taken back but the $3.50 charge stays reconciled, so the balance returns to
  // 2951.70 - 3.50 = 2948.20 and the message gives both figures.
  EXPECT_EQ(Row(screen, 22) + " " + Row(screen, 23).substr(1),
            " UNDONE: RECONCILED BALANCE $2948.20 (BEFORE THAT FINISH $2951.70). LEFT AS IT WAS:"
            " RECORD 14, SERVICE CHARGE FIRST NATIONAL BANK $3.50, MARKED \"* \" SINCE.");
  EXPECT_EQ(Entry(13).reconcile_mark(), "  ");
  EXPECT_EQ(Entry(14).reconcile_mark(), "* ");
}

// Changes another session makes to a register whose entries 13 and 14 are
// ticked, what becomes of the ticks, and the line that says so.
struct Meanwhile {
  const char* what;
  std::function<Status(Store&, const AccountRecords&)> change;
  // Record numbers as they are after the change. With record 12 deleted, ticks on 13 and 14 become
  // 12 and 13; with 13 deleted, only the charge is left and it is now record 13.
  std::vector<int> ticked;
  const char* message;  // "": no tick is dropped
};
const std::vector<Meanwhile>& ChangesMeanwhile() {
  // Keep the deletion of record 12 first: a test below takes it by its index. The cases also draw
  // the line between changes: a new amount or mark costs an entry its tick, while a new memo does
  // not.
  static const std::vector<Meanwhile> cases = {
      {"an earlier entry deleted",
       [](Store& s, const AccountRecords&) { return s.DeleteEntry(12); },
       {12, 13},
       ""},
      {"the ticked check deleted",
       [](Store& s, const AccountRecords&) { return s.DeleteEntry(13); },
       {13},
       " RECORD 13, CHECK 106 DR. MORGAN $85.00, IS NO LONGER IN THE REGISTER: ITS TICK"},
      {"its amount changed",
       [](Store& s, const AccountRecords& b) {
         CheckEntry e = b.entry(13);
         SetAmountBytes(&e, Decimal("86.00").ToMbf());
         return s.ChangeEntry(13, e);
       },
       {14},
       " RECORD 13, CHECK 106 DR. MORGAN $85.00, WAS CHANGED: ITS TICK IS DROPPED."},
      {"its memo changed",
       [](Store& s, const AccountRecords& b) {
         CheckEntry e = b.entry(13);
         e.set_description("CHECK-UP AND X-RAY");
         return s.ChangeEntry(13, e);
       },
       {13, 14},
       ""},
      {"marked reconciled by hand",
       [](Store& s, const AccountRecords& b) {
         CheckEntry e = b.entry(13);
         e.set_reconcile_mark("* ");
         return s.ChangeEntry(13, e);
       },
       {14},
       " RECORD 13, CHECK 106 DR. MORGAN $85.00, IS RECONCILED ALREADY: ITS TICK IS"},
  };
  return cases;
}

TEST_F(ReconcileScreenTest, TicksOfEntriesChangedOrDeletedMeanwhile) {
  for (const Meanwhile& c : ChangesMeanwhile()) {
    Fresh();
    Run(kStatement + kTicks + "E");
    ChangeMeanwhile(fake().files, c.change);
    std::string screen = Run("R");
    // The message may run on into row 23, so only its beginning, up to the length given in the
    // case, is compared.
    if (*c.message) {
      EXPECT_EQ(Row(screen, 22).substr(0, std::string(c.message).size()), c.message) << c.what;
    } else {
      EXPECT_EQ(Row(screen, 22).find("DROPPED"), std::string::npos) << c.what;
    }
    // The ticks are read after one more resume and leave, so they are the ones the screen wrote
    // back under the current record numbers.
    Run("RE");
    EXPECT_EQ(Ticked(Side()), c.ticked) << c.what;
  }
}

TEST_F(ReconcileScreenTest, TicksOfEntriesAnotherSessionChangesWhileTicking) {
  for (const Meanwhile& c : ChangesMeanwhile()) {
    Fresh();
    std::string shown;
    RunWith([&](InterleavedConsole& keys) {
      keys.Type(kStatement + kTicks);
      keys.Then([&] { ChangeMeanwhile(fake().files, c.change); });
      // A key after the change gives the screen occasion to look at the register again. Down
      // changes no tick itself, so what is dropped is due to the other session.
      keys.Type(kDown);
      // The screen is copied before E is typed, since leaving replaces it.
      keys.Then([&] { shown = fake().console.ScreenText(); });
      keys.Type("E");
    });
    if (*c.message) {
      EXPECT_EQ(Row(shown, 22).substr(0, std::string(c.message).size()), c.message) << c.what;
    } else {
      EXPECT_EQ(Row(shown, 22).find("DROPPED"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Ticked(Side()), c.ticked) << c.what;
  }
  // A finish after an earlier entry went marks the ticked entries where
  // they are now.
  Fresh();
  RunWith([&](InterleavedConsole& keys) {
    keys.Type(kStatement + kTicks);
    // Here no key comes between the change and F, so the finish itself has to find the ticked
    // entries at their new numbers. Marking by the old ones would hit records 13 and 14, the
    // second of which is now the former record 15.
    keys.Then([&] { ChangeMeanwhile(fake().files, ChangesMeanwhile()[0].change); });
    keys.Type("FN");
  });
  EXPECT_EQ(Entry(12).payee(), Field("DR. MORGAN", 20));
  EXPECT_EQ(Entry(12).reconcile_mark(), kStatementMark);
  EXPECT_EQ(Entry(13).reconcile_mark(), kStatementMark);
  EXPECT_EQ(Entry(14).reconcile_mark(), "  ");
  ExpectRebuilt();
}

TEST_F(ReconcileScreenTest, ATickedEntryChangedInTheEntryFormLosesItsTick) {
  std::string up6;
  // REGISTER starts on the last entry, record 19, and six steps up reach record 13, check 106.
  for (int i = 0; i < 6; ++i) up6 += KeySequence(NavKey::kUp);
  // Ticks kept, check 106's amount changed in the register, then resumed.
  const std::string changed = "R" + kStatement + kTicks + "E" + up6 + "\r\r\r\r\r86\r\r\r\r\r";
  std::string screen = RunRegister(changed + "RRE");
  EXPECT_EQ(Row(screen, 22),
            " THE STATEMENT OF 06/30/87 IS KEPT WITH 1 ENTRY TICKED: R RESUMES IT.");
  EXPECT_EQ(Ticked(Side()), (std::vector<int>{14}));
}

TEST_F(ReconcileScreenTest, ANumberTwoEntriesHaveAsksWhichOne) {
  // Check 106 once more, as record 20, dated before the statement.
  auto book = [&] {
    // The book has to be made anew for each case, since the ticks of one would turn the next from
    // ticking into unticking.
    Fresh();
    ChangeMeanwhile(fake().files, [](Store& s, const AccountRecords& b) {
      CheckEntry again = b.entry(13);
      again.set_payee("DR. MORGAN AGAIN");
      again.set_date("062687");
      int first = 0;
      return s.AddEntries({again}, &first);
    });
  };
  book();
  std::string screen = Run(kStatement + "106\r");
  EXPECT_EQ(Row(screen, 22) + Row(screen, 23),
            " NUMBER 106 IS RECORDS 13 CHECK 106 DR. MORGAN $85.00; 20 CHECK 106 DR. MORGAN "
            "AGAIN $85.00");
  EXPECT_EQ(Row(screen, 24), " TICK OR UNTICK WHICH RECORD?");
  EXPECT_EQ(Row(screen, 25), " ONE OF 13, 20   ESC TICKS NONE");
  // A number that is not among those offered, such as 14, and an empty Enter both lead to the
  // question again, where the next keys answer it. Typing 106 and 13 twice shows that the answer
  // toggles, like a number without a double.
  struct Case {
    std::string keys;
    std::vector<int> ticked;
    const char* message;
  } cases[] = {
      {"20\r", {20}, " TICKED: RECORD 20, CHECK 106 DR. MORGAN AGAIN $85.00"},
      {"13\r", {13}, " TICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
      {"14\r20\r", {20}, " TICKED: RECORD 20, CHECK 106 DR. MORGAN AGAIN $85.00"},
      {"\r13\r", {13}, " TICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
      {"\x1b", {}, " NOTHING WAS TICKED OR UNTICKED."},
      {"13\r106\r13\r", {}, " UNTICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
  };
  for (const Case& c : cases) {
    book();
    screen = Run(kStatement + "106\r" + c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    // The same keys once more on a new book, now with E at the end: the message is gone after
    // leaving, so it and the kept ticks are read from separate runs.
    book();
    Run(kStatement + "106\r" + c.keys + "E");
    EXPECT_EQ(Ticked(Side()), c.ticked) << c.keys;
  }
  // A ticked one says so in the list.
  book();
  screen = Run(kStatement + "106\r13\r106\r");
  EXPECT_NE(Row(screen, 22).find("13 (TICKED) CHECK 106"), std::string::npos) << Row(screen, 22);
}

TEST_F(ReconcileScreenTest, TheStatementCanBeChangedAndTheDateMoved) {
  // S asks for the date and the balance again. Enter keeps the date as it was, and the tick on
  // check 106 remains: 2951.70 - 85.00 = 2866.70 cleared.
  std::string screen = Run(kStatement + "106\rS\r2900\r");
  EXPECT_EQ(Row(screen, 3).substr(48), "STATEMENT OF 06/30/87");
  EXPECT_NE(Row(screen, 19).find("$2900.00"), std::string::npos);
  EXPECT_NE(Row(screen, 18).find("$2866.70"), std::string::npos) << "the tick stays";
  Fresh();
  // At the date question + moves one day on from today, 07/04/87 in the test book, and Enter takes
  // the result.
  screen = Run("+\r100\r");
  EXPECT_EQ(Row(screen, 3).substr(48), "STATEMENT OF 07/05/87");
  Fresh();
  screen = Run("\r100\r");
  EXPECT_EQ(Row(screen, 3).substr(48), "STATEMENT OF 07/04/87") << "Enter takes today";
}

TEST_F(ReconcileScreenTest, EveryRefusalOfTheStatement) {
  struct Case {
    std::string keys;
    const char* message;
  } cases[] = {
      {"023087\r", " FEBRUARY 1987 HAS 28 DAYS."},
      {"063087\r\r", " TYPE THE STATEMENT'S ENDING BALANCE, SUCH AS 1234.56."},
      {"063087\rLOTS\r", " \"LOTS\" IS NO AMOUNT: TYPE ONE SUCH AS 62.40."},
      {"063087\r1.234\r", " AN AMOUNT HAS AT MOST TWO DECIMALS."},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string screen = Run(c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    // A side file is made only once the statement has both a date and a balance, so a refused
    // answer leaves nothing to resume.
    EXPECT_FALSE(HasSide()) << c.keys;
  }
  // Overdrawn is a balance too; ESC leaves.
  Fresh();
  std::string screen = Run("063087\r-12.50\r");
  EXPECT_NE(Row(screen, 19).find("-$12.50"), std::string::npos);
  Fresh();
  Run("\x1b");
  EXPECT_EQ(status_, 0);
  EXPECT_FALSE(HasSide());
  ExpectOnlySideFile();
}

// A finish that fails or stops partway: what is said, and that the next
// reconcile ends where an uninterrupted finish would have.
class StoppedFinishTest : public ReconcileScreenTest {
 protected:
  // An undisturbed finish comes first and its files become the yardstick; Fresh then puts back the
  // book the test starts from. The history is left out of the comparison, as a finish reached by
  // another route may have a different one.
  StoppedFinishTest() {
    Run(kStatement + kTicks + "FN");
    finished_ = WithoutHistory(Snapshot(fake().files));
    Fresh();
  }
  // The faults sit between the screen and the fake files, so what did get written can be looked at
  // through fake() afterwards, without the faults.
  std::string RunOn(Files& files, const std::string& keys) {
    Platform p = fake().WithFiles(files);
    fake().console.Type(keys);
    status_ = RunReconcile(p);
    return fake().console.ScreenText();
  }

  FileSnapshot finished_;
};

TEST_F(StoppedFinishTest, MarksThatCannotBeWrittenChangeNothing) {
  FaultyFiles faulty(fake().files);
  // The register is rewritten under this name before it takes the place of the old one, so a
  // failure here strikes while the old register is still whole.
  faulty.FailWriteOfRecord("A:CHOME.NEW", 1);
  RunOn(faulty, kStatement + kTicks + "F");
  EXPECT_TRUE(Starts(Row(fake().console.ScreenText(), 22), " NOT FINISHED: NO MARK WAS WRITTEN:"))
      << Row(fake().console.ScreenText(), 22);
  ExpectOnlySideFile();
  ReconcileFile side = Side();
  EXPECT_FALSE(side.finishing) << "nothing is being finished";
  EXPECT_EQ(Ticked(side), (std::vector<int>{13, 14}));
}

// The side file is written last in a finish: when it cannot be, the marks
// already written go back with it.
TEST_F(StoppedFinishTest, ASideFileThatCannotBeWrittenFinishesNothing) {
  // The statement is saved with working files first. The run with the fault then starts from a
  // side file that exists, and the snapshot shows what it has to be put back to.
  Run(kStatement + kTicks + "E");
  const FileSnapshot left = Snapshot(fake().files);
  FaultyFiles faulty(fake().files);
  faulty.FailWriteOfRecord("A:CHOME.RCW", 1);
  RunOn(faulty, "RF");
  EXPECT_TRUE(Starts(Row(fake().console.ScreenText(), 22),
                     " NOT FINISHED: THE RECONCILE FILE A:CHOME.RCN WAS NOT WRITTEN:"))
      << Row(fake().console.ScreenText(), 22);
  // The whole set of files is compared, because by the time the side file fails the register and
  // its balances have been written and have to be restored.
  EXPECT_EQ(Snapshot(fake().files), left);
}

// A finish is one change of the book: a rebuild that stops after the marks
// takes the marks back with it, and the statement stays as it was left.
TEST_F(StoppedFinishTest, ARebuildStoppedAfterTheMarksTakesTheFinishBack) {
  Run(kStatement + kTicks + "E");
  const FileSnapshot left = Snapshot(fake().files);
  FaultyFiles faulty(fake().files);
  faulty.FailWriteOfRecord("A:LHOME.TXT", 1);  // the ledger totals, before the balances
  std::string screen = RunOn(faulty, "RF");
  EXPECT_TRUE(Starts(Row(screen, 22), " NOT FINISHED: NO MARK WAS WRITTEN: THE REBUILD STOPPED:"))
      << Row(screen, 22);
  EXPECT_EQ(Snapshot(fake().files), left);
  EXPECT_FALSE(Side().finishing);
  EXPECT_EQ(Ticked(Side()), (std::vector<int>{13, 14}));
  // The same statement finished again with working files must end where an undisturbed finish
  // does, so the failed attempt left nothing behind that counts.
  Run("RF");
  EXPECT_TRUE(WithoutHistory(Snapshot(fake().files)) == finished_);
}

TEST_F(StoppedFinishTest, AFinishStoppedBeforeTheMarksIsCompletedNextTime) {
  // What a kill between the side file's word and the register's rewrite
  // leaves: the side file says what is being finished, the register is old.
  AccountRecords book;
  {
    StoreFor store(fake().files);
    ASSERT_TRUE(store->Load(&book).ok());
  }
  ReconcileFile side;
  side.session = StatementSession{"063087", Decimal("2863.20"), false, {}};
  for (int r : {13, 14}) side.session->ticked.push_back({r, book.entry(r)});
  // Holds the mark being written and the reconcile balance and date from before the finish, which
  // the header no longer has once the finish is through.
  side.finishing = FinishStart{
      kStatementMark, Amount::FromMbf(book.header.bytes(), CheckHeader::kReconcileBalanceOffset),
      book.header.reconcile_date()};
  fake().files.SetContents(kSide, EncodeReconcileFile(side, "HOME"));
  // No key is typed: the stopped finish is completed as the screen opens, before it asks anything.
  Run("");
  EXPECT_TRUE(WithoutHistory(Snapshot(fake().files)) == finished_);
  // Killed after the register's rename: the marks are there, undated.
  Fresh();
  std::string marked = fake().files.Contents(kCheck);
  for (int r : {13, 14}) {
    marked.replace(static_cast<size_t>(r - 1) * kCheckRecordLength + CheckEntry::kMarkOffset, 2,
                   kStatementMark);
  }
  // A rewrite ends at the last entry, so the stale record past it is cut off here too. The header
  // is still the old one, as the balances had not been computed yet.
  fake().files.SetContents(kCheck, marked.substr(0, 19 * kCheckRecordLength));
  HelpImage help = HelpImage::Of(fake().files);
  // The register's change has not been dated yet at this point; completing the finish has to
  // supply the date along with the header.
  help.Edit<EofRecord>(kCheckEofRecord, [](EofRecord* r) { r->set_mod_date("000000"); });
  help.WriteTo(fake().files);
  fake().files.SetContents(kSide, EncodeReconcileFile(side, "HOME"));
  Run("");
  EXPECT_TRUE(WithoutHistory(Snapshot(fake().files)) == finished_)
      << "the register's change dated, the header set";
  // Had a ticked entry changed meanwhile, the statement is resumed instead.
  Fresh();
  // The copy in the tick is altered and not the register, which looks the same to the screen: copy
  // and record 13 no longer agree. The finish must not be forced through then; it goes back to an
  // open statement with the tick on record 14 that still holds.
  side.session->ticked[0].entry.set_payee("SOMEONE ELSE");
  fake().files.SetContents(kSide, EncodeReconcileFile(side, "HOME"));
  std::string screen = Run("");
  EXPECT_TRUE(Starts(Row(screen, 22),
                     " THE FINISH OF THE STATEMENT OF 06/30/87 WAS STOPPED, AND 1 TICKED ENTRY"))
      << Row(screen, 22);
  EXPECT_EQ(Ticked(Side()), (std::vector<int>{14}));
  EXPECT_FALSE(Side().finishing);
  ExpectOnlySideFile();
}

// Check `number` of 06/29/87 to SAFEWAY, $85.00 split over three ledger
// accounts, as REGISTER writes it: records 20 to 22.
void AddSplitCheck(FakeFiles& files, const char* number) {
  // Entry 17 serves as a pattern whose number, date and payee are replaced. The number is passed
  // padded to the width of its field, as in "  111".
  ChangeMeanwhile(files, [&](Store& s, const AccountRecords& b) {
    CheckEntry head = b.entry(17);
    head.set_check_number(number);
    head.set_date("062987");
    head.set_payee("SAFEWAY");
    // The parts add up to the whole: 62.40 + 17.60 + 5.00 = 85.00, the total the list and the
    // messages must show.
    std::vector<SplitLine> lines;
    for (const auto& [code, amount] : std::vector<std::pair<const char*, const char*>>{
             {"2000", "62.40"}, {"3000", "17.60"}, {"8000", "5.00"}}) {
      MbfBytes bytes;
      EXPECT_TRUE(EncodeDecimalAmount(amount, &bytes).ok());
      lines.push_back({'C', code, bytes, ""});
    }
    std::vector<CheckEntry> records;
    CHECKBOOK_RETURN_IF_ERROR(MakeSplit(head, lines, &records));
    int first = 0;
    // One call adds the three records together, so they stand next to each other, after record 19
    // at the end of the test book.
    return s.AddEntries(records, &first);
  });
}

// A split check is one line with its total; a tick by Space or by its number
// ticks every record of it, and the finish marks them all.
TEST_F(ReconcileScreenTest, ASplitEntryIsTickedAndMarkedWhole) {
  // The split check counts once with its total: 2951.70 - 85.00 = 2866.70.
  const std::string statement = "063087\r2866.70\r";
  AddSplitCheck(fake().files, "  111");
  before_ = Snapshot(fake().files);
  EXPECT_TRUE(MatchesGolden(Run(statement + "111\r"), "reconcile_split.txt"));
  struct Case {
    // By date the split check of 06/29 is the fourth line, three Downs below record 12. In the
    // last case the choice is on it already after 111, and as it is the last line shown, the Downs
    // leave it there and Space unticks it.
    std::string keys;
    std::vector<int> ticked;
  } cases[] = {
      {"111\r", {20, 21, 22}},
      {kDown + kDown + kDown + " ", {20, 21, 22}},
      {"111\r111\r", {}},
      {"111\r" + kDown + kDown + kDown + " ", {}},
  };
  for (const Case& c : cases) {
    Fresh();
    AddSplitCheck(fake().files, "  111");
    Run(statement + c.keys + "E");
    EXPECT_EQ(Ticked(Side()), c.ticked) << c.keys;
  }
  Fresh();
  AddSplitCheck(fake().files, "  111");
  const std::string split = Records(Check(), 20, 22);
  std::string screen = Run(statement + "111\rF");
  EXPECT_EQ(Row(screen, 22),
            " RECONCILED TO 06/30/87: 1 ENTRY MARKED, RECONCILED BALANCE $2866.70.");
  // The old entries must keep their marks, so the list starts from the untouched book and takes on
  // the three new records.
  std::vector<std::string> marks = MarksWith({});
  for (int r = 20; r <= 22; ++r) marks.push_back(kStatementMark);
  std::vector<std::string> now = Marks();
  for (int r = 20; r <= 22; ++r) now.push_back(Entry(r).reconcile_mark());
  EXPECT_EQ(now, marks);
  std::string marked = split;
  for (int i = 0; i < 3; ++i) {
    marked.replace(static_cast<size_t>(i) * kCheckRecordLength + CheckEntry::kMarkOffset, 2,
                   kStatementMark);
  }
  EXPECT_EQ(Records(Check(), 20, 22).substr(0, 3 * kCheckRecordLength), marked)
      << "the marks and nothing else";
  ExpectRebuilt();
  ASSERT_TRUE(Side().last);
  // The side file counts records and the message entries: three are kept here, as undo has to find
  // each marked record again, where the screen said 1 ENTRY MARKED.
  EXPECT_EQ(Side().last->marked.size(), 3u);
  // The report shows it as one cleared entry.
  screen = Run("P");
  EXPECT_NE(screen.find("CLEARED: 1 ENTRY"), std::string::npos) << screen;
  const size_t line = screen.find("   20 C   111 06/29/87 SAFEWAY");
  // The position is checked before it is used below, since a line that was not found would give
  // substr a start beyond the text.
  ASSERT_NE(line, std::string::npos) << screen;
  EXPECT_NE(screen.substr(line, screen.find('\n', line) - line).find("$85.00"), std::string::npos);
  EXPECT_EQ(screen.find("   21 C   111"), std::string::npos) << "its parts are in its line";
}

// A split check sharing its number with another check is one of the two
// asked about, not four.
TEST_F(ReconcileScreenTest, ASplitCheckIsOneOfTheEntriesOfItsNumber) {
  AddSplitCheck(fake().files, "  106");
  std::string screen = Run(kStatement + "106\r");
  EXPECT_EQ(Row(screen, 22) + Row(screen, 23),
            " NUMBER 106 IS RECORDS 13 CHECK 106 DR. MORGAN $85.00; 20 CHECK 106 SAFEWAY"
            " $85.00, SPLIT IN 3");
  EXPECT_EQ(Row(screen, 25), " ONE OF 13, 20   ESC TICKS NONE");
  struct Case {
    // Record 21 is a part of the split check and not one of the records offered, so it is asked
    // again; 20, its first record, stands for the whole.
    std::string keys;
    std::vector<int> ticked;
    const char* message;
  } cases[] = {
      {"20\r", {20, 21, 22}, " TICKED: RECORD 20, CHECK 106 SAFEWAY $85.00, SPLIT IN 3"},
      {"21\r20\r", {20, 21, 22}, " TICKED: RECORD 20, CHECK 106 SAFEWAY $85.00, SPLIT IN 3"},
      {"13\r", {13}, " TICKED: RECORD 13, CHECK 106 DR. MORGAN $85.00"},
  };
  for (const Case& c : cases) {
    Fresh();
    AddSplitCheck(fake().files, "  106");
    screen = Run(kStatement + "106\r" + c.keys);
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
    // The first run ended for want of keys with its ticks already in the side file. E at the
    // question about resuming leaves that file as it is, so the ticks read next are the ones from
    // before.
    Run("E");
    EXPECT_EQ(Ticked(Side()), c.ticked) << c.keys;
  }
}

}  // namespace
}  // namespace checkbook::check_register
