/*
 * Drives WriteAside through wrappers that stand between it and the file system. ModeWatch passes
 * calls on to real files in a temporary directory and notes the work file's permission bits when
 * it first sees it. Undeletable sits on in-memory files and adds a failing deletion to the write,
 * flush and rename faults the rows set. The tests then compare the target file, the work file and
 * the reported status.
 */
#include "foundation/write_aside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"

namespace checkbook {
namespace {

// Notes the mode of the work file at the first moment it exists.
class ModeWatch : public ForwardingFiles {
 public:
  ModeWatch(Files& base, std::string work_path)
      : ForwardingFiles(base), work_path_(std::move(work_path)) {}
  // The call is passed on before looking, so a file it creates is seen before WriteAside can take
  // its next step.
  Status CreateLike(std::string_view name, std::string_view like) override {
    Status s = ForwardingFiles::CreateLike(name, like);
    Look();
    return s;
  }
  // Opening is watched too, in case the work file first appears that way.
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    Status s = ForwardingFiles::Open(name, record_length, mode, file);
    Look();
    return s;
  }
  // Stays empty until the work file has been seen, which the test tells apart from a wrong mode.
  std::optional<mode_t> first_mode;

 private:
  void Look() {
    struct stat st;
    // Only the first successful stat counts, so a mode tightened later cannot hide a wider one at
    // the start. The mask drops the file type and keeps the permission bits.
    if (!first_mode && stat(work_path_.c_str(), &st) == 0) first_mode = st.st_mode & 07777;
  }
  // A full host path, since stat is called directly and not through the wrapped Files.
  std::string work_path_;
};

// The work file is never open to more users than the file it is to replace,
// not even between its creation and the rename.
TEST(WriteAsideTest, TheWorkFileHasTheModeOfTheFileItReplacesFromTheStart) {
  struct Case {
    const char* what;
    const char* file;
    const char* like;  // "" for the file itself
    mode_t mode;       // of the file `like` names
  } cases[] = {
      {"a private register", "CHOME.TXT", "", 0600},
      {"a register its group reads", "CHOME.TXT", "", 0640},
      {"a register others read", "CHOME.TXT", "", 0604},
      {"a side file like the register, before it exists", "CHOME.RCN", "CHOME.TXT", 0600},
  };
  for (const Case& c : cases) {
    TempDir temp;
    PosixFiles posix{DriveMap(temp.path())};
    // The file that lends its mode is the only one created here; in the last row the target itself
    // does not exist yet.
    const std::string like = temp.path() + "/" + (*c.like ? c.like : c.file);
    std::ofstream(like) << "old!";
    // chmod sets the exact mode, whereas the mode given at creation depends on the umask.
    ASSERT_EQ(chmod(like.c_str(), c.mode), 0) << c.what;
    ModeWatch files(posix, temp.path() + "/WORK.NEW");
    const mode_t old_mask = umask(0);  // a default that would make the file 0666
    Status s = WriteAside(files, {{c.file, 4}, {"WORK.NEW", 4}, c.like}, "new!");
    // The umask belongs to the whole process, so it is put back before an ASSERT can leave the
    // test.
    umask(old_mask);
    ASSERT_TRUE(s.ok()) << c.what << ": " << s.ToString();
    ASSERT_TRUE(files.first_mode.has_value()) << c.what;
    EXPECT_EQ(*files.first_mode, c.mode) << c.what;
    EXPECT_EQ(ReadFile(temp.path() + "/" + c.file), "new!") << c.what;
  }
}

// Fails the deletion of one file while it exists, as a write-protected disk
// would.
class Undeletable : public FaultyFiles {
 public:
  using FaultyFiles::FaultyFiles;
  Status Delete(std::string_view name) override {
    bool exists = false;
    // An absent file does not trigger the fault. In the last row of the table below the removal at
    // the start therefore passes, and the fault strikes in the clean-up after the failed rename.
    if (name == undeletable && Exists(name, &exists).ok() && exists) {
      return Status::IOError("deleting " + std::string(name) + ": write-protected");
    }
    return FaultyFiles::Delete(name);
  }
  std::string undeletable;
};

// Each row makes one run fail and checks the same things: an error comes back, the old records are
// untouched, and `left` is an error exactly when the work file is still there.
TEST(WriteAsideTest, AFailureLeavesTheFileAsItWasAndSaysWhatIsLeft) {
  struct Case {
    const char* what;
    std::function<void(FakeFiles&, Undeletable&)> fault;
    bool fail_before_replace = false;
    bool work_left = false;  // a work file stays, and `left` says why
  } cases[] = {
      {"a leftover that cannot be removed",
       [](FakeFiles& base, Undeletable& f) {
         base.SetContents("FILE.NEW", "tail");
         f.undeletable = "FILE.NEW";
       },
       false, true},
      {"the work file cannot be written",
       [](FakeFiles&, Undeletable& f) { f.FailWriteOfRecord("FILE.NEW", 2); }},
      {"the work file does not reach the disk",
       [](FakeFiles&, Undeletable& f) { f.FailFlush("FILE.NEW"); }},
      {"what goes first does not reach the disk", [](FakeFiles&, Undeletable&) {}, true},
      {"the rename fails", [](FakeFiles&, Undeletable& f) { f.FailReplace(); }},
      {"the rename fails and the work file cannot be removed",
       [](FakeFiles&, Undeletable& f) {
         f.FailReplace();
         f.undeletable = "FILE.NEW";
       },
       false, true},
  };
  for (const Case& c : cases) {
    FakeFiles base;
    base.SetContents("FILE.TXT", "old1old2");
    Undeletable files(base);
    // Faults are set on a fresh pair of file systems for each row, so none carries over to the
    // next.
    c.fault(base, files);
    Status left;
    // The callback writes through `files`, not `base`, or the write and flush faults would never
    // be met. Three records of 4 bytes make sure there is a record 2 to fail on.
    Status s = WriteAside(
        files, {{"FILE.TXT", 4}, {"FILE.NEW", 4}, ""},
        [&](const FileSpec& work) { return WriteRecords(files, work, 1, "new1new2new3"); },
        [&] { return c.fail_before_replace ? Status::IOError("not flushed") : Status::Ok(); },
        &left);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_EQ(base.Contents("FILE.TXT"), "old1old2") << c.what;
    EXPECT_EQ(base.Has("FILE.NEW"), c.work_left) << c.what;
    EXPECT_EQ(left.ok(), !c.work_left) << c.what << ": " << left.ToString();
  }
}

TEST(WriteAsideTest, TheNewRecordsAreAllTheFileHoldsAndGoFirstWhereTheyMust) {
  FakeFiles files;
  files.SetContents("FILE.TXT", "old1old2");
  // The leftover is 24 bytes and the new contents 4, so a work file reused without being emptied
  // would show its old tail.
  files.SetContents("FILE.NEW", "leftover of a longer run");
  std::string before_rename;
  Status s = WriteAside(
      files, {{"FILE.TXT", 4}, {"FILE.NEW", 4}, ""},
      [&](const FileSpec& work) { return WriteRecords(files, work, 1, "new1"); },
      [&] {
        // Taken inside the callback, this shows the state just before the rename: the target still
        // old, the work file already complete.
        before_rename = files.Contents("FILE.TXT") + "|" + files.Contents("FILE.NEW");
        return Status::Ok();
      });
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(before_rename, "old1old2|new1");
  EXPECT_EQ(files.Contents("FILE.TXT"), "new1");
  // The rename used up the work name, so nothing is left to remove.
  EXPECT_FALSE(files.Has("FILE.NEW"));
}

}  // namespace
}  // namespace checkbook
