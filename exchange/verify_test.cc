/*
 * Runs the check over books held in fake files: two that must show no problem, a table of
 * deliberately damaged ones, and two states with no book to check. A damage case installs a fresh
 * register book, lets a Damage edit its files, runs the command and searches the output for the
 * expected lines. The files are compared before and after the run, since the check must write
 * nothing. Findings go to out and a missing book to err, and the command exits with 1 for both.
 */
#include "exchange/verify.h"

#include <gtest/gtest.h>

#include <functional>

#include "checkbook/demo_book.h"
#include "exchange/exchange_testing.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"
#include "foundation/rebuild_mark.h"

namespace checkbook::exchange {
namespace {

// A file of the book on the fake, to damage record by record.
struct Damage {
  FakeFiles& files;

  // Records count from 1 and have a fixed length: record 3 of a file with 46-byte records is the
  // 46 bytes from offset 92. substr throws if the record would start past the end of the file.
  std::string Record(const std::string& path, int length, int r) {
    return files.Contents(path).substr(static_cast<size_t>((r - 1) * length),
                                       static_cast<size_t>(length));
  }
  // `bytes` must be exactly `length` long, or the records after it shift and are read at the wrong
  // offsets.
  void Put(const std::string& path, int length, int r, const std::string& bytes) {
    std::string all = files.Contents(path);
    all.replace(static_cast<size_t>((r - 1) * length), static_cast<size_t>(length), bytes);
    files.SetContents(path, all);
  }
  // Bytes at `offset` of record r.
  void Poke(const std::string& path, int length, int r, size_t offset, const std::string& bytes) {
    std::string rec = Record(path, length, r);
    // As many bytes go out as come in, so the record keeps its length as long as the new bytes end
    // within it.
    rec.replace(offset, bytes.size(), bytes);
    Put(path, length, r, rec);
  }
  // Integers take two bytes, the low one first: 500 is 0x01F4 and is stored as F4 01.
  void PokeInt(const std::string& path, int length, int r, size_t offset, int value) {
    Poke(path, length, r, offset,
         std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)});
  }
};

// The record lengths that go with these paths are 64 bytes for kHelp, 85 for kCheck, 46 for
// kLedger and 7 for kCheckIndex.
constexpr char kHelp[] = "/data/HELP.DAT", kCheck[] = "/data/CHOME.TXT",
               kLedger[] = "/data/LHOME.TXT", kCheckIndex[] = "/data/CHOME.NDX";

class VerifyTest : public DataTest {
 protected:
  VerifyTest() { Use(RegisterBook()); }
  // Calls Verify directly, which tells a failed status apart from a list of findings; the exit
  // code alone does not.
  std::vector<std::string> Problems() {
    std::vector<std::string> problems;
    Status s = Verify(fake_->files, &problems);
    EXPECT_TRUE(s.ok()) << s.message();
    return problems;
  }
};

TEST_F(VerifyTest, FindsNothingInASoundBook) {
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  EXPECT_EQ(Run({"verify"}), 0);
  EXPECT_EQ(out(), "NO INCONSISTENCY FOUND.\n");

  // The demo book lives on a platform of its own, so Verify is called on its files directly. The
  // ASSERTs stop the test early, because an empty list proves nothing if the book was not written
  // or the check did not run.
  FakePlatform demo;
  demo.clock.set_today("122226");
  ASSERT_TRUE(checks::WriteDemoBook(demo.platform).ok());
  std::vector<std::string> problems;
  ASSERT_TRUE(Verify(demo.files, &problems).ok());
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(VerifyTest, FindsEachKindOfInconsistencyAndChangesNothing) {
  // The chain cases rest on account 1000, whose sound chain runs from its ledger pointer to
  // entries 15, 12, 8 and 3. A pointer of 500 misses all four, entry 12 pointing back to 15 misses
  // 8 and 3, and a 0 in entry 15 ends the chain with 12, 8 and 3 unreached.
  struct Case {
    const char* what;
    std::function<void(Damage&)> damage;
    std::vector<std::string> lines;  // each must begin one line of the report
  } cases[] = {
      {"an end-of-file pointer short of the end",
       [](Damage& d) { d.PokeInt(kHelp, 64, TestBook::kCheckEof, EofRecord::kEofOffset, 15); },
       {"THE CHECK FILE A:CHOME.TXT HOLDS 19 RECORDS; ITS END-OF-FILE POINTER SAYS 15",
        "THE CHECK INDEX A:CHOME.NDX HAS 9 ENTRIES; REBUILD WOULD MAKE 6"}},
      {"a ledger pointer past the end of the register",
       [](Damage& d) { d.PokeInt(kLedger, 46, 1, LedgerRecord::kPointerOffset, 500); },
       {"LEDGER ACCOUNT \"1000\" (RECORD 1): ITS CHAIN LEAVES THE REGISTER AT ITS LEDGER POINTER, "
        "TO RECORD 500",
        "LEDGER ACCOUNT \"1000\" (RECORD 1): ITS CHAIN SKIPS 4 ENTRIES: 3, 8, 12, 15",
        "LEDGER ACCOUNT \"1000\" (RECORD 1): ITS LEDGER POINTER IS 500; ITS NEWEST ENTRY IS 15"}},
      {"a chain that loops",
       [](Damage& d) { d.PokeInt(kCheck, 85, 12, CheckEntry::kChainOffset, 15); },
       {"LEDGER ACCOUNT \"1000\" (RECORD 1): ITS CHAIN LOOPS BACK TO ENTRY 15 AFTER ENTRY 12",
        "LEDGER ACCOUNT \"1000\" (RECORD 1): ITS CHAIN SKIPS 2 ENTRIES: 3, 8"}},
      {"a chain cut short",
       [](Damage& d) { d.PokeInt(kCheck, 85, 15, CheckEntry::kChainOffset, 0); },
       {"LEDGER ACCOUNT \"1000\" (RECORD 1): ITS CHAIN SKIPS 3 ENTRIES: 3, 8, 12"}},
      {"a ledger total and a header balance that the entries do not give",
       [](Damage& d) {
         // Eight zero bytes read back as 0.00, so the stored figure is sure to differ from the
         // 276.55 of the entries.
         d.Poke(kLedger, 46, 3, LedgerRecord::kTotalOffset, std::string(8, '\0'));
         // The header is record 1 of the check file. The expected line stops before the amount, as
         // only the beginning of a line is compared.
         d.Poke(kCheck, 85, 1, CheckHeader::kBalanceOffset, std::string(8, '\0'));
       },
       {"LEDGER ACCOUNT \"2000\" (RECORD 3): ITS TOTAL IS 0.00; ITS ENTRIES GIVE 276.55",
        "THE HEADER'S ACCOUNT BALANCE IS 0.00; THE ENTRIES GIVE "}},
      {"a part whose shared fields are not its entry's",
       [](Damage& d) { d.Poke(kCheck, 85, 16, 1, "+"); },
       {"ENTRY 16, A PART OF ENTRY 15, HAS THE NUMBER \"  107\"; ITS ENTRY HAS \"\"",
        "ENTRY 16, A PART OF ENTRY 15, HAS THE DATE \"070287\"; ITS ENTRY HAS \"070187\"",
        "ENTRY 16, A PART OF ENTRY 15, HAS THE PAYEE \"OAK STREET APTS\"; ITS ENTRY HAS \"ACME "
        "WIDGET CO\""}},
      {"a part of a ghost entry",
       [](Damage& d) { d.Poke(kCheck, 85, 19, 1, "+"); },
       {"ENTRY 19, A PART OF ENTRY 18, A GHOST ENTRY: A GHOST IS NEVER SPLIT, AND SPLIT WOULD "
        "LEAVE THE PART BEHIND"}},
      {"a part with no entry before it",
       [](Damage& d) { d.Poke(kCheck, 85, 3, 1, "+"); },
       {"ENTRY 3 IS A PART (KIND \"D+\") WITH NO ENTRY BEFORE IT"}},
      {"two ledger records of one code",
       [](Damage& d) { d.Poke(kLedger, 46, 10, 0, "1000"); },
       {"LEDGER RECORDS 1 AND 10 BOTH HAVE THE CODE \"1000\": THEY SHARE ONE CHAIN"}},
      {"an entry whose code names no account",
       [](Damage& d) { d.Poke(kCheck, 85, 7, CheckEntry::kLedgerOffset, "ZZZZ"); },
       {"ENTRY 7 IS POSTED TO \"ZZZZ\", WHICH NAMES NO LEDGER ACCOUNT",
        "LEDGER ACCOUNT \"3100\" (RECORD 4): ITS CHAIN REACHES ENTRY 7, WHICH IS POSTED TO "
        "\"ZZZZ\""}},
      {"index entries out of order and one REBUILD would not make",
       [](Damage& d) {
         // Both records are read before either is written, or the first Put would destroy one of
         // them.
         std::string second = d.Record(kCheckIndex, 7, 2), third = d.Record(kCheckIndex, 7, 3);
         d.Put(kCheckIndex, 7, 2, third);
         d.Put(kCheckIndex, 7, 3, second);
         // An index record is a five-byte key followed by a record number at offset 5. Sending key
         // 103 to record 2 instead of 6 gives two findings: the pair for 6 is missing and the pair
         // for 2 is extra.
         d.PokeInt(kCheckIndex, 7, 4, 5, 2);
       },
       {"THE CHECK INDEX A:CHOME.NDX LACKS THE ENTRY KEY \"  103\" FOR RECORD 6",
        "THE CHECK INDEX A:CHOME.NDX HAS AN ENTRY REBUILD WOULD NOT MAKE: KEY \"  103\" FOR "
        "RECORD 2",
        "THE CHECK INDEX A:CHOME.NDX: RECORDS 2 AND 3 ARE OUT OF ORDER"}},
      {"an index pointer past its end",
       [](Damage& d) { d.PokeInt("/data/GHOME.NDX", 7, 1, 5, 9); },
       {"THE GHOST INDEX A:GHOME.NDX HOLDS 2 RECORDS; ITS OWN POINTER SAYS 9"}},
      {"a catalogue name that matches two EOF records",
       [](Damage& d) {
         // The copy goes five records into the first range, at 27. A search for CHOME by prefix
         // then meets both 22 and 27, and 22 is used because its name matches exactly.
         EofRecord other(d.Record(kHelp, 64, TestBook::kCheckEof));
         other.set_name("CHOMEX");
         d.Put(kHelp, 64, kFirstRange.first + 5, other.bytes());
       },
       {"CATALOGUE: THE NAME CHOME MATCHES 2 EOF RECORDS BY PREFIX: 22 (\"CHOME\"), 27 "
        "(\"CHOMEX\"); RECORD 22 IS USED"}},
      {"an account not in the catalogue",
       [](Damage& d) { d.Poke(kHelp, 64, TestBook::kLedgerEof, 0, "LWORK   "); },
       {"CATALOGUE: LHOME IS IN NEITHER RANGE: EVERY PROGRAM STOPS ON IT"}},
      {"work files and a rebuild mark left behind",
       [](Damage& d) {
         d.files.SetContents("/data/LIX.TXT", "1000\x01\x00");
         // An empty work file is reported too; its presence is enough.
         d.files.SetContents("/data/NHOME.TXT", "");
         d.files.SetContents(std::string("/data/") + kRebuildMarkFile, "HOME   \n");
       },
       {"A SORT WORK FILE LIX.TXT IS LEFT FROM A RUN THAT DID NOT END",
        "SPLIT'S WORK FILE A:NHOME.TXT IS LEFT FROM A RUN THAT DID NOT END",
        "THE REBUILD MARK REBUILD.UNFINISHED NAMES HOME: ITS LAST REBUILD DID NOT FINISH; "
        "REBUILD'S 5. COMPLETE REBUILD MENDS IT"}},
  };
  for (const Case& c : cases) {
    // A new book for each case keeps the damage of one from causing findings in the next.
    Use(RegisterBook());
    Damage d{fake_->files};
    c.damage(d);
    // Taken after the damage, so that the comparison below covers only what the command does.
    const FileSnapshot before = Files();
    EXPECT_EQ(Run({"verify"}), 1) << c.what;
    for (const std::string& want : c.lines) {
      bool found = false;
      // Compares at line starts only, so a match in the middle of a line does not count. Lines
      // beyond the expected ones do not fail a case.
      for (size_t at = 0; at < out().size();) {
        size_t end = out().find('\n', at);
        found = found || out().compare(at, want.size(), want) == 0;
        at = end == std::string::npos ? out().size() : end + 1;
      }
      EXPECT_TRUE(found) << c.what << ": no line \"" << want << "\" in\n" << out();
    }
    EXPECT_EQ(Files(), before) << c.what;
  }
}

TEST_F(VerifyTest, SaysWhenThereIsNoBookToVerify) {
  TestBook none = RegisterBook();
  none.current_account = "       ";
  Use(none);
  EXPECT_EQ(Run({"verify"}), 1);
  EXPECT_EQ(err(),
            "checkbook verify: THERE IS NO CURRENT ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6) AND "
            "MAKES IT CURRENT (7).\n");
  // A fresh platform has no HELP.DAT, and the message need only name that file.
  fake_ = std::make_unique<FakePlatform>();
  EXPECT_EQ(Run({"verify"}), 1);
  EXPECT_NE(err().find("HELP.DAT"), std::string::npos) << err();
}

}  // namespace
}  // namespace checkbook::exchange
