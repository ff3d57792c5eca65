/*
 * Runs the catalogue against an in-memory HELP.DAT and checks the unit table, the stored bytes and
 * the text on a scripted console. The fixture writes a fresh file for each test, and its helpers
 * then plant EOF records or bend the search ranges before a registration is made. Records 22 to 42
 * serve as the first range and those around 58 to 62 as the second, so a record's number decides
 * when the search reaches it. Comparing the file before and after shows that refusals and
 * unchanged releases write nothing.
 */
#include "foundation/catalogue.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_image_testing.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

// Members are public because the table in LookUpOrder calls them through a CatalogueTest pointer,
// which protected access would not allow from a TEST_F body.
class CatalogueTest : public testing::Test {
 public:
  // The fresh file and the catalogue get different dates, so a date stamped by a release cannot be
  // mistaken for one already there. screen_ writes into console_ through the captured this.
  CatalogueTest()
      : screen_([this](std::string_view b) { console_.Write(b); }), catalogue_(files_, "122226") {
    EXPECT_TRUE(WriteFreshHelpFile(files_, "010187").ok());
  }

  std::string Record(int n) { return HelpImage::Of(files_).Record(n); }
  // Loads the whole image, replaces one record and stores it again, so successive calls add up and
  // the other records keep their bytes.
  void SetRecord(int n, const std::string& bytes) {
    HelpImage h = HelpImage::Of(files_);
    h.Put(n, bytes);
    h.WriteTo(files_);
  }
  // An EOF record in use with recognisable bytes everywhere.
  void PutEof(int n, const std::string& name, int eof, bool in_use = true) {
    std::string b(64, '\0');
    // Gives the 64 bytes the distinct values 0x80 to 0xBF. Any byte the setters below do not own
    // stays recognisable, and a rewrite that disturbs one shows up in a comparison.
    for (int i = 0; i < 64; ++i) b[i] = static_cast<char>(0x80 + i);
    EofRecord r(b);
    r.set_name(name);
    r.set_buffer('3');
    r.set_eof_pointer(eof);
    r.set_free_pointer(7);
    r.set_in_use(in_use);
    r.set_lrl(85);
    r.set_mod_date("000000");
    SetRecord(n, r.bytes());
  }
  // Sets the range in records 6 and 12 alike, because the data form reads it from the first and
  // the configuration form from the second.
  void SetSecondRange(int first, int last) {
    DriveRecord r6(Record(6));
    r6.set_second_first(first);
    r6.set_second_last(last);
    SetRecord(6, r6.bytes());
    RangesRecord r12(Record(12));
    r12.set_second(first, last);
    SetRecord(12, r12.bytes());
  }

  FakeFiles files_;
  ScriptedConsole console_;
  LineOutput screen_;
  Catalogue catalogue_;
};

// A registration as a program makes it: what the catalogue says is shown.
Registration Shown(Registration r, LineOutput& screen) {
  ShowRegistration(screen, r);
  return r;
}

// The values expected here are those PutEof plants: buffer 3, free pointer 7 and lrl 85, with the
// EOF pointer passed in.
TEST_F(CatalogueTest, RegisterCopiesTheEofRecordAndClosesHelp) {
  PutEof(25, "CHOME", 40);
  ASSERT_TRUE(catalogue_.Register(1, "CHOME").ok());
  const Unit& u = catalogue_.unit(1);
  EXPECT_EQ(u.name, "CHOME");
  EXPECT_EQ(u.buffer, '3');
  EXPECT_EQ(u.eof_pointer, 40);
  EXPECT_EQ(u.free_pointer, 7);
  EXPECT_EQ(u.lrl, 85);
  EXPECT_EQ(u.record, 25);
  EXPECT_TRUE(u.open);
  EXPECT_FALSE(u.modified);
}

TEST_F(CatalogueTest, ReleaseUnchangedLeavesTheRecordAlone) {
  PutEof(25, "CHOME", 40);
  std::string before = files_.Contents("HELP.DAT");
  ASSERT_TRUE(catalogue_.Register(1, "CHOME").ok());
  // Only the modified flag makes Release write, so this 99 must never reach the file.
  catalogue_.unit(1).eof_pointer = 99;  // changed but not marked
  ASSERT_TRUE(catalogue_.Release(1).ok());
  EXPECT_EQ(files_.Contents("HELP.DAT"), before);
  EXPECT_FALSE(catalogue_.unit(1).open);
}

TEST_F(CatalogueTest, ReleaseChangedWritesPointersAndDateOnly) {
  PutEof(25, "CHOME", 40);
  std::string before = Record(25);
  ASSERT_TRUE(catalogue_.Register(1, "CHOME").ok());
  catalogue_.unit(1).eof_pointer = 300;
  catalogue_.unit(1).modified = true;
  ASSERT_TRUE(catalogue_.Release(1).ok());
  std::string after = Record(25);
  EofRecord r(after);
  EXPECT_EQ(r.eof_pointer(), 300);
  EXPECT_EQ(r.free_pointer(), 7);
  EXPECT_EQ(r.mod_date(), "122226");
  for (int i = 0; i < 64; ++i) {
    // Bytes 9 to 12 hold the two pointers and 17 to 22 the six-character date. All the others must
    // come back exactly as they were planted.
    bool owned = (i >= 9 && i < 13) || (i >= 17 && i < 23);
    if (!owned) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  // The flag survives the release; the next registration clears it.
  EXPECT_TRUE(catalogue_.unit(1).modified);
  // Registering the same unit again works because the release cleared its open flag, although
  // modified was still set.
  ASSERT_TRUE(catalogue_.Register(1, "CHOME").ok());
  EXPECT_FALSE(catalogue_.unit(1).modified);
}

// A changed unit's release is done once HELP.DAT is flushed; when it fails,
// `wrote` tells whether the EOF record may hold the new values.
TEST_F(CatalogueTest, AFailedReleaseSaysWhetherTheWriteBegan) {
  // Each case breaks a later step of Release than the one before it or breaks it differently. A
  // write that fails outright leaves 40 in the file, while a torn write or a failed flush leaves
  // 300, yet wrote is true for all three. It therefore means that the record may have changed, not
  // that it did.
  struct Case {
    const char* what;
    std::function<void(FaultyFiles&)> fault;
    bool wrote;
    int stored;  // the EOF pointer HELP.DAT holds afterwards
  } cases[] = {
      {"HELP.DAT cannot be opened for writing",
       [](FaultyFiles& f) { f.FailOpenForWriting("HELP.DAT"); }, false, 40},
      {"the write fails", [](FaultyFiles& f) { f.FailWriteOfRecord("HELP.DAT", 1); }, true, 40},
      {"the write is torn", [](FaultyFiles& f) { f.TearWriteOfRecord("HELP.DAT", 1); }, true, 300},
      {"the flush fails", [](FaultyFiles& f) { f.FailFlush("HELP.DAT"); }, true, 300},
  };
  for (const Case& c : cases) {
    // Goes through the sound files_ beneath the faulty layer, so each round starts with 40 stored
    // again.
    PutEof(25, "CHOME", 40);
    FaultyFiles faulty(files_);
    Catalogue catalogue(faulty, "122226");
    ASSERT_TRUE(catalogue.Register(1, "CHOME").ok());
    catalogue.unit(1).eof_pointer = 300;
    catalogue.unit(1).modified = true;
    // The fault is set only now, after the registration, so that it strikes the release alone.
    c.fault(faulty);
    // Starts as the opposite of the expected value, so the check passes only if Release really
    // assigns it, for false as well as for true.
    bool wrote = !c.wrote;
    EXPECT_FALSE(catalogue.Release(1, &wrote).ok()) << c.what;
    EXPECT_EQ(wrote, c.wrote) << c.what;
    EXPECT_EQ(EofRecord(Record(25)).eof_pointer(), c.stored) << c.what;
    EXPECT_FALSE(catalogue.unit(1).open) << c.what;
  }
}

// The second call finds the name but meets the open flag left by the first. Since the first
// registration has nothing to say, the screen holds only the two lines of the refusal.
TEST_F(CatalogueTest, RegisteringAnOpenUnitIsFatal) {
  PutEof(25, "CHOME", 40);
  std::string before = files_.Contents("HELP.DAT");
  Registration first = Shown(catalogue_.Register(1, "CHOME"), screen_);
  ASSERT_TRUE(first.ok());
  EXPECT_FALSE(first.refused());
  Registration second = Shown(catalogue_.Register(1, "CHOME"), screen_);
  EXPECT_FALSE(second.ok());
  EXPECT_TRUE(second.refused());
  EXPECT_EQ(console_.ScreenText(),
            "LOGICAL UNIT IS ALREADY OPEN!\nPLEASE CONTACT YOUR DEALER FOR INSTRUCTIONS.\n");
  EXPECT_EQ(files_.Contents("HELP.DAT"), before);
}

// No LHOME record is planted, so both ranges are searched in vain. The unit must stay closed and
// the file unchanged.
TEST_F(CatalogueTest, NotFoundIsFatalInTheDataForm) {
  std::string before = files_.Contents("HELP.DAT");
  Registration r = Shown(catalogue_.Register(2, "LHOME"), screen_);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.refused());
  EXPECT_EQ(console_.ScreenText(),
            "LHOME was not found!\nThere is something seriously wrong. Abort!\n");
  EXPECT_EQ(files_.Contents("HELP.DAT"), before);
  EXPECT_FALSE(catalogue_.unit(2).open);
}

// Each case plants records, looks one name up in the data form and gives the record that must win.
// Records 22 to 30 lie in the first range and 60 to 63 in the second, so the pairs pit range
// order, whole names and prefixes against one another.
TEST_F(CatalogueTest, LookUpOrder) {
  struct Case {
    const char* what;
    std::function<void(CatalogueTest*)> setup;
    const char* name;
    int record;  // 0: not found
  } cases[] = {
      {"first range wins",
       [](auto* t) {
         t->PutEof(60, "CHOME", 1);
         t->PutEof(30, "CHOME", 2);
       },
       "CHOME", 30},
      {"second range", [](auto* t) { t->PutEof(61, "LHOME", 0); }, "LHOME", 61},
      {"prefix match", [](auto* t) { t->PutEof(22, "CHOMEX", 1); }, "CHOME", 22},
      {"the whole name wins over a prefix before it",
       [](auto* t) {
         t->PutEof(22, "CHOMEX", 1);
         t->PutEof(30, "CHOME", 2);
       },
       "CHOME", 30},
      {"the whole name in the second range wins over a prefix in the first",
       [](auto* t) {
         // The prefix at 22 is met first but must not stop the search before it has gone through
         // the second range to 60.
         t->PutEof(22, "CHOMEX", 1);
         t->PutEof(60, "CHOME", 2);
       },
       "CHOME", 60},
      {"a freed whole name wins over a prefix in use",
       [](auto* t) {
         // The in-use flag takes no part in the look-up, so a freed record with the whole name
         // still wins.
         t->PutEof(22, "CHOMEX", 1);
         t->PutEof(24, "CHOME", 1, false);
       },
       "CHOME", 24},
      {"of two prefixes the first",
       [](auto* t) {
         t->PutEof(22, "CHOMEY", 1);
         t->PutEof(60, "CHOMEX", 1);
       },
       "CHOME", 22},
      {"the longer name is not found by the shorter one's record",
       [](auto* t) {
         t->PutEof(22, "CHOME", 1);
         t->PutEof(30, "CHOMEX", 2);
       },
       "CHOMEX", 30},
      {"a prefix found before the range runs past the end of HELP.DAT",
       [](auto* t) {
         // The file is cut off where record 31 would begin. The search meets CHOMEX at 25, then
         // fails on reading 31, and the prefix already found is returned in place of the fault.
         t->PutEof(25, "CHOMEX", 1);
         t->files_.SetContents("HELP.DAT",
                               t->files_.Contents("HELP.DAT").substr(0, HelpOffset(31)));
       },
       "CHOME", 25},
      {"freed record still found", [](auto* t) { t->PutEof(24, "CHOME", 1, false); }, "CHOME", 24},
      {"empty second range skipped",
       [](auto* t) {
         // Record 60 would lie within 1 to 62, so this case fails if the 0 is clamped to 1 instead
         // of being taken as an empty range.
         t->PutEof(60, "LHOME", 0);
         t->SetSecondRange(0, 62);
       },
       "LHOME", 0},
      {"data form reads record 6's copy",
       [](auto* t) {
         // Only record 12's copy is emptied. The name at 60 can then be found only by way of
         // record 6.
         t->PutEof(60, "LHOME", 0);
         RangesRecord r12(t->Record(12));
         r12.set_second(0, 0);
         t->SetRecord(12, r12.bytes());
       },
       "LHOME", 60},
      {"grown second range",
       [](auto* t) {
         // Record 63 becomes reachable only once the range has been widened to end there.
         t->SetSecondRange(58, 63);
         t->PutEof(63, "CCASH", 1);
       },
       "CCASH", 63},
  };
  for (const auto& c : cases) {
    ScriptedConsole console;
    LineOutput screen([&](std::string_view b) { console.Write(b); });
    ASSERT_TRUE(files_.Delete("HELP.DAT").ok());  // each case on a fresh book
    ASSERT_TRUE(WriteFreshHelpFile(files_, "010187").ok());
    c.setup(this);
    // A new catalogue has every unit closed, so unit 1 can be used again in each round.
    Catalogue cat(files_, "122226");
    Registration s = Shown(cat.Register(1, c.name), screen);
    if (c.record) {
      ASSERT_TRUE(s.ok()) << c.what;
      EXPECT_EQ(cat.unit(1).record, c.record) << c.what;
    } else {
      EXPECT_FALSE(s.ok()) << c.what;
      EXPECT_NE(console.ScreenText().find("was not found!"), std::string::npos) << c.what;
    }
  }
}

// Unlike the case in LookUpOrder, no prefix is found before the break, so the fault itself comes
// back. It is neither refused nor given any lines, which leaves the screen empty.
TEST_F(CatalogueTest, RangePastTheEndOfHelpIsNamed) {
  RangesRecord r12(Record(12));
  r12.set_first(22, 42);
  SetRecord(12, r12.bytes());
  files_.SetContents("HELP.DAT", files_.Contents("HELP.DAT").substr(0, HelpOffset(31)));
  std::string before = files_.Contents("HELP.DAT");
  Registration r = Shown(catalogue_.Register(1, "CHOME"), screen_);
  const Status& s = r.status();
  EXPECT_TRUE(s.IsCorruption());
  EXPECT_FALSE(r.refused()) << "not shown: the caller says it";
  EXPECT_EQ(console_.ScreenText(), "");
  EXPECT_NE(s.message().find("record 31"), std::string::npos) << s.message();
  EXPECT_EQ(files_.Contents("HELP.DAT"), before);
}

// The first range clamps to 1 to -1 and the second runs from 62 down to 58, so neither loop runs
// and the name is not found. The test also shows that the search comes to an end.
TEST_F(CatalogueTest, NegativeOrReversedRangesFindNothingAndEnd) {
  RangesRecord r12(Record(12));
  r12.set_first(-5, -1);
  SetRecord(12, r12.bytes());
  SetSecondRange(62, 58);
  EXPECT_FALSE(catalogue_.Register(1, "CHOME").ok());
}

// A miss here is ok() with a message, and HELP.DAT stays open for the next try on the same unit.
// The four blanks on the screen are three from the padded name and one from the suffix.
TEST_F(CatalogueTest, ConfigurationFormKeepsHelpOpenAndReportsNotFound) {
  PutEof(26, "CHOME   ", 1);
  bool found = false;
  ASSERT_TRUE(Shown(catalogue_.RegisterConfig(1, "LHOME   ", &found), screen_).ok());
  EXPECT_FALSE(found);
  EXPECT_EQ(console_.ScreenText(), "LHOME    was not found!\n");
  EXPECT_TRUE(catalogue_.holds_help());
  ASSERT_TRUE(Shown(catalogue_.RegisterConfig(1, "CHOME   ", &found), screen_).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(catalogue_.unit(1).record, 26);
  std::string before = files_.Contents("HELP.DAT");
  ASSERT_TRUE(catalogue_.ReleaseConfig(1).ok());
  EXPECT_FALSE(catalogue_.holds_help());
  EXPECT_EQ(files_.Contents("HELP.DAT"), before);
}

// The blanks in the name looked up take part in the comparison, so CHOMEX at 22 does not even
// count as a prefix match.
TEST_F(CatalogueTest, ConfigurationFormTakesTheWholeSlotName) {
  PutEof(22, "CHOMEX  ", 1);
  PutEof(26, "CHOME   ", 1);
  bool found = false;
  ASSERT_TRUE(catalogue_.RegisterConfig(1, "CHOME   ", &found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(catalogue_.unit(1).record, 26);
  ASSERT_TRUE(catalogue_.ReleaseConfig(1).ok());
}

TEST_F(CatalogueTest, ConfigurationFormReadsAndWritesTheUnitsEofRecord) {
  PutEof(26, "CHOME   ", 5);
  std::string before = Record(26);
  bool found = false;
  EofRecord eof;
  EXPECT_TRUE(catalogue_.ReadEof(1, &eof).IsInvalidArgument()) << "no unit registered";
  ASSERT_TRUE(catalogue_.RegisterConfig(1, "CHOME   ", &found).ok());
  ASSERT_TRUE(found);
  ASSERT_TRUE(catalogue_.ReadEof(1, &eof).ok());
  EXPECT_EQ(eof.bytes(), before);
  // Clears the flag through WriteEof without marking the unit modified, so ReleaseConfig writes
  // nothing over it and the record must equal these bytes.
  eof.set_in_use(false);
  ASSERT_TRUE(catalogue_.WriteEof(1, eof).ok());
  ASSERT_TRUE(catalogue_.ReleaseConfig(1).ok());
  EXPECT_EQ(Record(26), eof.bytes());
  EXPECT_TRUE(catalogue_.WriteEof(1, eof).IsInvalidArgument()) << "released: HELP.DAT is closed";
}

// Blanks in the account name are kept, as the configuration form looks up padded names.
TEST(CatalogueNameTest, PrefixAndTheNameAsHeld) {
  EXPECT_EQ(CatalogueName(kCheckPrefix, "HOME"), "CHOME");
  EXPECT_EQ(CatalogueName(kLedgerPrefix, "HOME   "), "LHOME   ");
}

}  // namespace
}  // namespace checkbook
