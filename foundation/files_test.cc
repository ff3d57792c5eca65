// The same contract, run against the real file system and the in-memory one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

// Each world owns one data directory with a second directory for drive B.
class World {
 public:
  virtual ~World() = default;
  virtual Files& files() = 0;
  // Puts a file straight into a drive's directory, bypassing the suite.
  virtual void Plant(char drive, const std::string& leaf, const std::string& bytes) = 0;
  // The leaf goes to the store as given, without the upper-casing a name gets on its way through
  // Files, so a test can tell which case was created.
  virtual std::string Read(char drive, const std::string& leaf) = 0;
  virtual bool Present(char drive, const std::string& leaf) = 0;
  virtual void MakeReadOnly(char drive) = 0;
  virtual void MapMissingDrive(char drive) = 0;
};

// Runs the suite over PosixFiles in a temporary tree: root_ holds the files of the default drive
// and root_/b those of B. Dir knows just these two, so every letter but 'B' lands in root_.
class PosixWorld : public World {
 public:
  PosixWorld() {
    root_ = MakeTempDir();
    fs::create_directory(root_ + "/b");
    DriveMap map(root_);
    // A relative directory. Plant and Read look for B's files in root_/b, so the map has to
    // resolve it beneath its root.
    map.Set('B', "b");
    // Mapped but never created, so a failure on Q comes from the absent directory and not from an
    // unmapped letter.
    map.Set('Q', root_ + "/missing");
    files_ = std::make_unique<PosixFiles>(map);
  }
  ~PosixWorld() override {
    // MakeReadOnly may have taken write permission from b. Without it the entries in b cannot be
    // unlinked, and remove_all would throw out of a destructor, which ends the whole test program.
    chmod((root_ + "/b").c_str(), 0755);
    fs::remove_all(root_);
  }
  Files& files() override { return *files_; }
  std::string Dir(char drive) { return drive == 'B' ? root_ + "/b" : root_; }
  void Plant(char drive, const std::string& leaf, const std::string& bytes) override {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call looks. Planting over an existing file replaces its contents.
    std::ofstream(Dir(drive) + "/" + leaf, std::ios::binary) << bytes;
  }
  std::string Read(char drive, const std::string& leaf) override {
    // A file that cannot be opened reads as "", the same as an empty one; a test that must tell
    // them apart asks Present too.
    std::ifstream in(Dir(drive) + "/" + leaf, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Present(char drive, const std::string& leaf) override {
    return fs::exists(Dir(drive) + "/" + leaf);
  }
  // Mode 0555 still lets names be looked up and files read, but none be created, renamed or
  // removed, except by root.
  void MakeReadOnly(char drive) override { chmod(Dir(drive).c_str(), 0555); }
  void MapMissingDrive(char) override {}

 private:
  std::string root_;
  std::unique_ptr<PosixFiles> files_;
};

// The same layout in memory: the default drive at /data, B at /data/b, and Q at a directory that
// is never added, so each test can run unchanged in both worlds.
class FakeWorld : public World {
 public:
  FakeWorld() {
    files_.AddDirectory("/data/b");
    files_.MapDrive('B', "/data/b");
    files_.MapDrive('Q', "/data/missing");
  }
  Files& files() override { return files_; }
  std::string Dir(char drive) { return drive == 'B' ? "/data/b" : "/data"; }
  void Plant(char drive, const std::string& leaf, const std::string& bytes) override {
    files_.SetContents(Dir(drive) + "/" + leaf, bytes);
  }
  std::string Read(char drive, const std::string& leaf) override {
    return files_.Contents(Dir(drive) + "/" + leaf);
  }
  bool Present(char drive, const std::string& leaf) override {
    return files_.Has(Dir(drive) + "/" + leaf);
  }
  void MakeReadOnly(char drive) override { files_.SetReadOnly(Dir(drive), true); }
  void MapMissingDrive(char) override {}

 private:
  FakeFiles files_;
};

// The parameter picks the world: true for the real file system, false for the fake. The framework
// builds a new fixture for each test, so every test starts with empty drives.
class FilesTest : public testing::TestWithParam<bool> {
 protected:
  FilesTest() {
    if (GetParam()) {
      world_ = std::make_unique<PosixWorld>();
    } else {
      world_ = std::make_unique<FakeWorld>();
    }
  }
  // Matters in the real world alone, where the kernel lets root write past permission bits. Under
  // the fake it is false, so the read-only test runs there whoever the user is.
  bool IsRoot() const { return GetParam() && geteuid() == 0; }
  Files& files() { return world_->files(); }
  // ASSERT cannot be used in a function that returns a value, so a failed open is recorded as a
  // test failure here and the caller gets f as Open left it.
  std::unique_ptr<RecordFile> OpenOrDie(const std::string& name, int len,
                                        Files::OpenMode mode = Files::OpenMode::kCreate) {
    std::unique_ptr<RecordFile> f;
    Status s = files().Open(name, len, mode, &f);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return f;
  }
  // Outlives the record files a test body opens, since those are locals: they are gone before the
  // world removes its directory.
  std::unique_ptr<World> world_;
};

TEST_P(FilesTest, RecordsReadBackAndPastTheEndIsEndOfFile) {
  auto f = OpenOrDie("B:chome.txt", 4);
  EXPECT_TRUE(world_->Present('B', "CHOME.TXT"));  // created in upper case
  std::string rec;
  // A new file has no records, so even the first one is past the end.
  EXPECT_TRUE(f->Read(1, &rec).IsEndOfFile());
  ASSERT_TRUE(f->Write(3, "CCCC").ok());  // past the end extends the file
  ASSERT_TRUE(f->Write(1, "AAAA").ok());
  int64_t count = 0;
  ASSERT_TRUE(f->CountRecords(&count).ok());
  // Record 3 covers bytes 8 to 11, which makes the file 12 bytes long: 12 / 4 = 3 records, though
  // only two were written.
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(f->Read(1, &rec).ok());
  EXPECT_EQ(rec, "AAAA");
  ASSERT_TRUE(f->Read(2, &rec).ok());
  // The gap left by writing record 3 first reads as zero bytes, not as blanks.
  EXPECT_EQ(rec, std::string(4, '\0'));
  EXPECT_TRUE(f->Read(4, &rec).IsEndOfFile());
  // Records are numbered from 1, so 0 is a bad argument and not an end of file.
  EXPECT_TRUE(f->Read(0, &rec).IsInvalidArgument());
  // Eight bytes would be two whole records, which WriteRange takes; Write takes one record's
  // length.
  EXPECT_TRUE(f->Write(1, "TOO LONG").IsInvalidArgument());
  ASSERT_TRUE(f->Flush().ok());
  ASSERT_TRUE(f->Close().ok());
  // The length is given because the text holds zero bytes; without it the string would stop after
  // "AAAA".
  EXPECT_EQ(world_->Read('B', "CHOME.TXT"), std::string("AAAA\0\0\0\0CCCC", 12));
}

// A flush started promises nothing, and changes nothing that a Flush or a
// Close does: writes after it count too, and closing without a Flush is safe.
TEST_P(FilesTest, AStartedFlushAndWritesAfterIt) {
  auto f = OpenOrDie("B:FLUSH.TXT", 4);
  ASSERT_TRUE(f->Write(1, "AAAA").ok());
  f->StartFlush();
  // A second start with the first perhaps still under way must do no harm.
  f->StartFlush();
  ASSERT_TRUE(f->Write(2, "BBBB").ok());
  ASSERT_TRUE(f->Flush().ok());
  ASSERT_TRUE(f->Write(3, "CCCC").ok());
  f->StartFlush();
  ASSERT_TRUE(f->Flush().ok());
  ASSERT_TRUE(f->Write(4, "DDDD").ok());
  f->StartFlush();
  // Record 4 was written after the last Flush, so Close alone has to bring it into the file.
  ASSERT_TRUE(f->Close().ok());
  f->StartFlush();  // closed: nothing to start
  EXPECT_TRUE(f->Flush().IsInvalidArgument());
  EXPECT_EQ(world_->Read('B', "FLUSH.TXT"), "AAAABBBBCCCCDDDD");
}

// A range read past the end is cut to the records that exist and still succeeds, where Read of a
// single missing record reports end of file. The file is 32767 * 85 = 2785195 bytes.
TEST_P(FilesTest, ManyRecordsAtOnceStopAtTheRealEnd) {
  auto f = OpenOrDie("BIG.TXT", 85);
  std::string all;
  // Neighbouring records get different letters, so a range that is off by one record does not
  // compare equal.
  for (int i = 0; i < 32767; ++i) all += std::string(85, static_cast<char>('A' + i % 26));
  ASSERT_TRUE(f->WriteRange(1, all).ok());
  std::string back;
  ASSERT_TRUE(f->ReadRange(1, 40000, &back).ok());
  EXPECT_EQ(back, all);
  // Asks for records 32767 to 32776; only the first of them exists, so one record of 85 bytes
  // comes back.
  ASSERT_TRUE(f->ReadRange(32767, 10, &back).ok());
  EXPECT_EQ(back.size(), 85u);
  ASSERT_TRUE(f->ReadRange(40000, 1, &back).ok());
  EXPECT_TRUE(back.empty());
}

// Seven bytes at length 4 are 7 / 4 = 1 record. The three bytes left over are neither counted nor
// returned: reading record 2 is an end of file.
TEST_P(FilesTest, PartialLastRecordIsNotARecord) {
  world_->Plant(0, "CUT.TXT", "ABCDEFG");
  auto f = OpenOrDie("CUT.TXT", 4, Files::OpenMode::kExisting);
  int64_t count = 0;
  ASSERT_TRUE(f->CountRecords(&count).ok());
  EXPECT_EQ(count, 1);
  std::string rec;
  EXPECT_TRUE(f->Read(2, &rec).IsEndOfFile());
}

TEST_P(FilesTest, OldFileOfAnotherCaseIsFoundAndUsed) {
  world_->Plant(0, "help.dat", "0123");
  auto f = OpenOrDie("HELP.DAT", 4, Files::OpenMode::kExisting);
  std::string rec;
  ASSERT_TRUE(f->Read(1, &rec).ok());
  EXPECT_EQ(rec, "0123");
  ASSERT_TRUE(f->Write(1, "4567").ok());
  EXPECT_TRUE(f->Close().ok());
  EXPECT_EQ(world_->Read(0, "help.dat"), "4567");
  // Where case matters there must be no second file named HELP.DAT. Where the file system ignores
  // case that name finds help.dat itself, so it may be present as long as it reads the new bytes.
  EXPECT_FALSE(world_->Present(0, "HELP.DAT") && world_->Read(0, "HELP.DAT") != "4567");
}

// kCreate on an existing file keeps its bytes: only record 1 is overwritten, and record 2 stays.
TEST_P(FilesTest, OpeningNeverShortens) {
  world_->Plant(0, "KEEP.TXT", "AAAABBBB");
  auto f = OpenOrDie("KEEP.TXT", 4);
  ASSERT_TRUE(f->Write(1, "XXXX").ok());
  EXPECT_TRUE(f->Close().ok());
  EXPECT_EQ(world_->Read(0, "KEEP.TXT"), "XXXXBBBB");
}

TEST_P(FilesTest, ReadOnlyModeReadsAndRefusesWrites) {
  world_->Plant(0, "BOOK.TXT", "ABCD");
  auto f = OpenOrDie("book.txt", 2, Files::OpenMode::kReadOnly);
  std::string rec;
  ASSERT_TRUE(f->Read(2, &rec).ok());
  EXPECT_EQ(rec, "CD");
  // The refusal comes as an error from the write; the open itself succeeded, and the file must be
  // unchanged afterwards.
  EXPECT_TRUE(f->Write(1, "XX").IsIOError());
  EXPECT_TRUE(f->Close().ok());
  EXPECT_EQ(world_->Read(0, "BOOK.TXT"), "ABCD");
  std::unique_ptr<RecordFile> none;
  EXPECT_TRUE(files().Open("NONE.TXT", 2, Files::OpenMode::kReadOnly, &none).IsNotFound());
  EXPECT_FALSE(world_->Present(0, "NONE.TXT"));
}

TEST_P(FilesTest, ExistingModeDoesNotCreate) {
  std::unique_ptr<RecordFile> f;
  EXPECT_TRUE(files().Open("NONE.DAT", 4, Files::OpenMode::kExisting, &f).IsNotFound());
  EXPECT_FALSE(world_->Present(0, "NONE.DAT"));
}

TEST_P(FilesTest, RefusedNamesTouchNothing) {
  // In turn: a climb out of the directory, the same behind a drive letter, a drive that is no
  // letter, and a folder that is not a year like the 1986 accepted further down.
  for (const char* name : {"../ESCAPE.TXT", "B:../ESCAPE.TXT", "1:X.TXT", "A:sub/X.TXT"}) {
    std::unique_ptr<RecordFile> f;
    Status s = files().Open(name, 4, Files::OpenMode::kCreate, &f);
    EXPECT_TRUE(s.IsInvalidArgument()) << name;
    // The message has to quote the name just as the caller gave it.
    EXPECT_NE(s.message().find(name), std::string::npos) << s.message();
    bool exists = true;
    EXPECT_TRUE(files().Exists(name, &exists).IsInvalidArgument());
    EXPECT_TRUE(files().Delete(name).IsInvalidArgument());
  }
  // B lies beneath the default drive's directory, so "B:../ESCAPE.TXT" would have landed here.
  EXPECT_FALSE(world_->Present(0, "ESCAPE.TXT"));
}

TEST_P(FilesTest, DeleteAndReplace) {
  world_->Plant('B', "CHOME.TXT", "old!");
  world_->Plant('B', "NHOME.TXT", "new!");
  ASSERT_TRUE(files().Replace("B:NHOME.TXT", "B:CHOME.TXT").ok());
  EXPECT_EQ(world_->Read('B', "CHOME.TXT"), "new!");
  EXPECT_FALSE(world_->Present('B', "NHOME.TXT"));
  // The first Replace used up its source. The second fails for want of it and leaves the target in
  // place, as the Delete that follows shows.
  EXPECT_TRUE(files().Replace("B:NHOME.TXT", "B:CHOME.TXT").IsNotFound());
  ASSERT_TRUE(files().Delete("b:chome.txt").ok());
  EXPECT_FALSE(world_->Present('B', "CHOME.TXT"));
  EXPECT_TRUE(files().Delete("B:CHOME.TXT").IsNotFound());
}

// An open file keeps the file it opened: a delete or a rename changes names,
// never what the open file reads and writes.
TEST_P(FilesTest, AnOpenFileKeepsItsFileAcrossDeleteAndReplace) {
  world_->Plant('B', "GONE.TXT", "keep");
  auto gone = OpenOrDie("B:GONE.TXT", 4, Files::OpenMode::kExisting);
  ASSERT_TRUE(files().Delete("B:GONE.TXT").ok());
  std::string rec;
  ASSERT_TRUE(gone->Read(1, &rec).ok());
  EXPECT_EQ(rec, "keep");
  // The file has no name any more but can still grow; the check on Present below makes sure that
  // writing does not bring the name back.
  EXPECT_TRUE(gone->Write(2, "more").ok());
  EXPECT_TRUE(gone->Close().ok());
  EXPECT_FALSE(world_->Present('B', "GONE.TXT"));

  world_->Plant('B', "NHOME.TXT", "new!");
  world_->Plant('B', "CHOME.TXT", "old!");
  auto work = OpenOrDie("B:NHOME.TXT", 4, Files::OpenMode::kExisting);
  auto old = OpenOrDie("B:CHOME.TXT", 4, Files::OpenMode::kReadOnly);
  ASSERT_TRUE(files().Replace("B:NHOME.TXT", "B:CHOME.TXT").ok());
  // work was opened as NHOME.TXT and follows its file to the new name, so these bytes become
  // record 2 of CHOME.TXT, right after "new!".
  ASSERT_TRUE(work->Write(2, "tail").ok());
  ASSERT_TRUE(old->Read(1, &rec).ok());
  EXPECT_EQ(rec, "old!") << "the replaced file, still open";
  EXPECT_TRUE(work->Close().ok());
  EXPECT_TRUE(old->Close().ok());
  EXPECT_EQ(world_->Read('B', "CHOME.TXT"), "new!tail");
}

TEST_P(FilesTest, CreateLikeMakesAnEmptyFileAndNeverOverwrites) {
  world_->Plant('B', "CHOME.TXT", "register");
  ASSERT_TRUE(files().CreateLike("b:nhome.txt", "B:CHOME.TXT").ok());
  // Asked first because Read gives "" for a missing file as well as for an empty one.
  EXPECT_TRUE(world_->Present('B', "NHOME.TXT"));
  EXPECT_EQ(world_->Read('B', "NHOME.TXT"), "");
  world_->Plant('B', "NHOME.TXT", "left");
  EXPECT_TRUE(files().CreateLike("B:NHOME.TXT", "B:CHOME.TXT").IsInvalidArgument());
  EXPECT_EQ(world_->Read('B', "NHOME.TXT"), "left");
  ASSERT_TRUE(files().CreateLike("B:OTHER.TXT", "B:NOSUCH.TXT").ok()) << "like a new file";
  EXPECT_TRUE(world_->Present('B', "OTHER.TXT"));
  EXPECT_FALSE(files().CreateLike("Q:X.TXT", "B:CHOME.TXT").ok());
}

TEST_P(FilesTest, FlushDirectoryNeedsTheDrive) {
  // The file named need not exist: what is flushed is the directory it would be in, so only the
  // drive and the form of the name count.
  EXPECT_TRUE(files().FlushDirectory("B:NEW.TXT").ok());
  EXPECT_FALSE(files().FlushDirectory("Q:X.TXT").ok());
  EXPECT_TRUE(files().FlushDirectory("../X.TXT").IsInvalidArgument());
}

// A file made to take another's place is never open to more users than the
// other: it gets its permission bits, and its owner and group where the
// process may set them (a user his own groups, root any).
TEST(PosixFilesTest, CreateLikeGivesTheModeOwnerAndGroupOfTheFileItReplaces) {
  TempDir temp;
  PosixFiles files{DriveMap(temp.path())};
  const std::string like = temp.path() + "/CHOME.TXT", made = temp.path() + "/NHOME.TXT";
  std::ofstream(like) << "register";
  struct Case {
    mode_t mode;
    bool give_away;  // to another owner and group: only root may
  } cases[] = {{0600, false}, {0640, false}, {0604, false}, {0600, true}};
  for (const Case& c : cases) {
    // Only root may give a file to another owner, so other users run just the cases about
    // permission bits.
    if (c.give_away && geteuid() != 0) continue;
    ASSERT_EQ(chmod(like.c_str(), c.mode), 0);
    if (c.give_away) {
      ASSERT_EQ(chown(like.c_str(), 4321, 8765), 0);
    }
    const mode_t old_mask = umask(0);  // a default that would make the file 0666
    Status s = files.CreateLike("NHOME.TXT", "CHOME.TXT");
    // The mask belongs to the whole process. It is put back before the ASSERT, whose failure would
    // leave the test at once with the mask still 0.
    umask(old_mask);
    ASSERT_TRUE(s.ok()) << s.ToString();
    struct stat was, is;
    ASSERT_EQ(stat(like.c_str(), &was), 0);
    ASSERT_EQ(stat(made.c_str(), &is), 0);
    EXPECT_EQ(is.st_mode & 07777, c.mode) << std::oct << c.mode;
    EXPECT_EQ(is.st_uid, was.st_uid) << std::oct << c.mode;
    EXPECT_EQ(is.st_gid, was.st_gid) << std::oct << c.mode;
    EXPECT_EQ(is.st_size, 0);
    // CreateLike refuses a name that exists, so the file must go before the next case.
    ASSERT_EQ(unlink(made.c_str()), 0);
  }
}

// The archive's folder of a year on a drive: a name in it is no file until
// one is made there, which makes the folder; a file renamed into it makes it
// too; and a drive that is not there is still an error.
TEST_P(FilesTest, AYearsFolderIsMadeWithItsFirstFile) {
  bool exists = true;
  ASSERT_TRUE(files().Exists("B:1986/OHOME.TXT", &exists).ok());
  EXPECT_FALSE(exists);
  EXPECT_TRUE(files().FlushDirectory("B:1986/OHOME.TXT").ok()) << "nothing there to push";
  auto f = OpenOrDie("B:1986/ohome.txt", 4);
  ASSERT_TRUE(f->Write(1, "YEAR").ok());
  ASSERT_TRUE(f->Close().ok());
  EXPECT_EQ(world_->Read('B', "1986/OHOME.TXT"), "YEAR");
  ASSERT_TRUE(files().Exists("B:1986/OHOME.TXT", &exists).ok());
  EXPECT_TRUE(exists);
  EXPECT_TRUE(files().FlushDirectory("B:1986/OHOME.TXT").ok());

  world_->Plant('B', "OHOME.TXT", "LATE");
  // The folder 1987 does not exist yet; Replace has to make it before it can move the file in.
  ASSERT_TRUE(files().Replace("B:OHOME.TXT", "B:1987/OHOME.TXT").ok());
  EXPECT_EQ(world_->Read('B', "1987/OHOME.TXT"), "LATE");
  EXPECT_FALSE(world_->Present('B', "OHOME.TXT"));
  ASSERT_TRUE(files().Delete("B:1987/OHOME.TXT").ok());
  EXPECT_FALSE(world_->Present('B', "1987/OHOME.TXT"));

  std::unique_ptr<RecordFile> g;
  Status s = files().Open("Q:1986/X.TXT", 4, Files::OpenMode::kCreate, &g);
  // Making a year's folder must not go as far as making the drive's own directory. A missing
  // folder means just that there is no file, but a missing drive is an error, for Exists too.
  EXPECT_NE(s.message().find("drive Q"), std::string::npos) << s.message();
  EXPECT_FALSE(files().Exists("Q:1986/X.TXT", &exists).ok());
}

TEST_P(FilesTest, MissingDriveDirectoryIsAnError) {
  std::unique_ptr<RecordFile> f;
  Status s = files().Open("Q:X.TXT", 4, Files::OpenMode::kCreate, &f);
  EXPECT_FALSE(s.ok());
  // The message names the drive letter, which is what the user typed, so he can tell which drive
  // is missing.
  EXPECT_NE(s.message().find("drive Q"), std::string::npos) << s.message();
}

TEST_P(FilesTest, ReadOnlyDirectoryRefusesNewFiles) {
  if (IsRoot()) GTEST_SKIP() << "root writes to read-only directories";
  world_->MakeReadOnly('B');
  std::unique_ptr<RecordFile> f;
  Status s = files().Open("B:NEW.TXT", 4, Files::OpenMode::kCreate, &f);
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
}

// A plain rename would bring the 0644 of CHOME.NEW along; the target's 0600 has to survive, or
// replacing a private file would open it to other users.
TEST(PosixFilesTest, ReplaceKeepsTheModeOfTheFileItReplaces) {
  std::string root = MakeTempDir();
  PosixFiles files{DriveMap(root)};
  std::ofstream(root + "/CHOME.TXT") << "old!";
  std::ofstream(root + "/CHOME.NEW") << "new!";
  chmod((root + "/CHOME.TXT").c_str(), 0600);
  chmod((root + "/CHOME.NEW").c_str(), 0644);
  ASSERT_TRUE(files.Replace("CHOME.NEW", "CHOME.TXT").ok());
  struct stat st;
  ASSERT_EQ(stat((root + "/CHOME.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  fs::remove_all(root);
}

// A file the user names on a command line is found by its path, wherever it
// is, and one that cannot be read says why after the path as given.
TEST(PosixFilesTest, ReadOutsideReadsAFileByItsPath) {
  TempDir drive, elsewhere;
  PosixFiles files{DriveMap(drive.path())};
  const std::string big(200000, 'x');  // more than one read's worth
  std::ofstream(elsewhere.path() + "/rows.csv", std::ios::binary) << "a,b\r\n" << big;
  // A folder exists but has no bytes to read, so it must be an I/O error and not a file that was
  // not found.
  fs::create_directory(elsewhere.path() + "/folder.csv");
  struct Case {
    std::string path;
    Status::Code code;
    std::string said;  // the message, or the bytes read
  } cases[] = {
      {elsewhere.path() + "/rows.csv", Status::Code::kOk, "a,b\r\n" + big},
      {elsewhere.path() + "/none.csv", Status::Code::kNotFound,
       elsewhere.path() + "/none.csv: No such file or directory"},
      {elsewhere.path() + "/folder.csv", Status::Code::kIOError,
       elsewhere.path() + "/folder.csv: Is a directory"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that the test sees whether a good read replaces the old text instead
    // of adding to it, and whether a failed one clears it.
    std::string bytes = "stale";
    Status s = files.ReadOutside(c.path, &bytes);
    EXPECT_EQ(s.code(), c.code) << c.path << ": " << s.ToString();
    EXPECT_EQ(s.ok() ? bytes : s.message(), c.said) << c.path;
    EXPECT_TRUE(s.ok() || bytes.empty()) << c.path << ": nothing of a failed read";
  }
}

// Runs each FilesTest twice. The names end in /Posix or /Fake, so a failure shows its world and a
// filter can pick one.
INSTANTIATE_TEST_SUITE_P(RealAndFake, FilesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Posix" : "Fake";
                         });

// Two records of 4 bytes fill 8 of the 10. The third would need 12 and is refused whole: the 2
// bytes that would still fit are not written.
TEST(FakeFilesTest, FullDiskFailsTheWrite) {
  FakeFiles files;
  files.SetCapacity(10);
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(files.Open("A.TXT", 4, Files::OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->Write(1, "1234").ok());
  ASSERT_TRUE(f->Write(2, "5678").ok());
  Status s = f->Write(3, "9abc");
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("full"), std::string::npos);
  EXPECT_EQ(files.Contents("A.TXT"), "12345678");
}

// Faults are set by file name, whatever its case, and by operation. Calls on other files, and
// other operations on the same file, go through to the base.
TEST(FaultyFilesTest, EachFaultHitsOnlyItsFile) {
  FakeFiles base;
  FaultyFiles files(base);
  files.FailWriteOfRecord("a:one.txt", 2);
  files.FailFlush("TWO.TXT");
  files.FailDelete("THREE.TXT");
  std::unique_ptr<RecordFile> one, two;
  ASSERT_TRUE(files.Open("A:ONE.TXT", 2, Files::OpenMode::kCreate, &one).ok());
  ASSERT_TRUE(files.Open("TWO.TXT", 2, Files::OpenMode::kCreate, &two).ok());
  // Three records of 2 bytes each: record 1 is written, record 2 fails, and record 3 is not tried,
  // which leaves "aa" and a count of one.
  EXPECT_TRUE(one->WriteRange(1, "aabbcc").IsIOError());
  EXPECT_EQ(base.Contents("ONE.TXT"), "aa");
  EXPECT_EQ(files.records_written("A:ONE.TXT"), 1);
  EXPECT_TRUE(one->Flush().ok());
  EXPECT_TRUE(two->WriteRange(1, "xxyy").ok());
  EXPECT_TRUE(two->Flush().IsIOError());
  base.SetContents("THREE.TXT", "z");
  EXPECT_TRUE(files.Delete("THREE.TXT").IsIOError());
  EXPECT_TRUE(base.Has("THREE.TXT"));
  // The fault on TWO.TXT is for its flush, so deleting it works, even while it is still open.
  EXPECT_TRUE(files.Delete("TWO.TXT").ok());
}

}  // namespace
}  // namespace checkbook
