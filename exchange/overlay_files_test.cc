/*
 * Holds three kinds of Files to the same answers for bad, out-of-range and late calls on a record
 * file. Each case runs in each world on a fresh copy of the same ten bytes, with a record length
 * of 4. It checks the status code, then what a read left in its output, and finally reopens the
 * file to see that its whole records are unchanged.
 */
#include "exchange/overlay_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "foundation/fake_platform.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/forwarding_files.h"

namespace checkbook::exchange {
namespace {

constexpr char kName[] = "BOOK.TXT";
constexpr char kBytes[] = "AAAABBBBCC";  // two records of 4 and a partial one

// The same file on a real disk, on the fake disk, and in the overlay over it.
struct World {
  const char* what;
  // Writes the file and returns the Files to test. Two of the worlds keep a reference to `fake`,
  // so it must outlive what is returned.
  std::function<std::unique_ptr<Files>(const std::string& dir, FakeFiles& fake)> make;
};

const World kWorlds[] = {
    {"posix",
     [](const std::string& dir, FakeFiles&) -> std::unique_ptr<Files> {
       // The temporary stream is destroyed at the end of this statement, which flushes and closes
       // the file before anything opens it.
       std::ofstream(dir + "/" + kName, std::ios::binary) << kBytes;
       return std::make_unique<PosixFiles>(DriveMap(dir));
     }},
    {"fake",
     [](const std::string&, FakeFiles& fake) -> std::unique_ptr<Files> {
       fake.SetContents(kName, kBytes);
       return std::make_unique<ForwardingFiles>(fake);
     }},
    {"overlay",
     [](const std::string&, FakeFiles& fake) -> std::unique_ptr<Files> {
       fake.SetContents(kName, kBytes);
       // The overlay starts with an empty map, so the first Open takes the bytes from the fake
       // disk and the check at the end reads the overlay's own copy.
       return std::make_unique<OverlayFiles>(fake);
     }},
};

// An in-memory record file fails where a real one does, so that what runs
// over memory (the tests, verify's rebuild) meets the errors of a disk.
TEST(InMemoryRecordFileTest, RefusesWhatARealFileRefuses) {
  using Code = Status::Code;
  // One call and what it must give. Reading 5 records from record 2 is expected to succeed with
  // "BBBB": a read stops at the last whole record, and the partial "CC" is not returned.
  struct Case {
    const char* what;
    Files::OpenMode mode;
    std::function<Status(RecordFile&, std::string*)> call;
    Code code;
    const char* read = nullptr;  // what a read leaves in its bytes; null: no read
  } cases[] = {
      {"read of record 0", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(0, 1, b); }, Code::kInvalidArgument,
       ""},
      {"read of record -3", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(-3, 2, b); }, Code::kInvalidArgument,
       ""},
      {"read of a count below 0", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(1, -1, b); }, Code::kInvalidArgument,
       ""},
      {"read past the end", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(9, 2, b); }, Code::kOk, ""},
      {"read of the partial record", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(3, 1, b); }, Code::kOk, ""},
      {"read across the end", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) { return f.ReadRange(2, 5, b); }, Code::kOk, "BBBB"},
      {"write of record 0", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) { return f.WriteRange(0, "XXXX"); }, Code::kInvalidArgument},
      {"write of record -1", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) { return f.WriteRange(-1, "XXXX"); },
       Code::kInvalidArgument},
      {"write of part of a record", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) { return f.WriteRange(1, "XX"); }, Code::kInvalidArgument},
      {"write through a read-only handle", Files::OpenMode::kReadOnly,
       [](RecordFile& f, std::string*) { return f.WriteRange(1, "XXXX"); }, Code::kIOError},
      {"bad write through a read-only handle", Files::OpenMode::kReadOnly,
       [](RecordFile& f, std::string*) { return f.WriteRange(0, "XXXX"); }, Code::kInvalidArgument},
      {"count after close", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) {
         int64_t n = 0;
         (void)f.Close();
         return f.CountRecords(&n);
       },
       Code::kInvalidArgument},
      {"read after close", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string* b) {
         (void)f.Close();
         // Record 1 exists, so only the closed handle can account for the error; the output must
         // be emptied here too.
         return f.ReadRange(1, 1, b);
       },
       Code::kInvalidArgument, ""},
      {"write after close", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) {
         (void)f.Close();
         // A whole record at a valid place, so that the refusal comes from the close and not from
         // the arguments.
         return f.WriteRange(1, "XXXX");
       },
       Code::kInvalidArgument},
      {"flush after close", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) {
         (void)f.Close();
         return f.Flush();
       },
       Code::kInvalidArgument},
      {"a second close", Files::OpenMode::kExisting,
       [](RecordFile& f, std::string*) {
         (void)f.Close();
         // Closing twice is allowed, and the loop below relies on it when it closes the file again
         // after every case.
         return f.Close();
       },
       Code::kOk},
  };
  for (const World& world : kWorlds) {
    for (const Case& c : cases) {
      TempDir dir;
      // Declared before `files`, and so destroyed after it.
      FakeFiles fake;
      std::unique_ptr<Files> files = world.make(dir.path(), fake);
      std::unique_ptr<RecordFile> f;
      // An assertion that ends the test, since `f` is dereferenced next.
      ASSERT_TRUE(files->Open(kName, 4, c.mode, &f).ok()) << world.what << ", " << c.what;
      // Text no case expects, so a refused read that leaves its output alone fails the comparison
      // with "".
      std::string read = "stale";
      Status s = c.call(*f, &read);
      EXPECT_EQ(s.code(), c.code) << world.what << ", " << c.what << ": " << s.ToString();
      if (c.read) {
        EXPECT_EQ(read, c.read) << world.what << ", " << c.what;
      }
      (void)f->Close();
      std::string all;
      // A new handle, so the check does not depend on the state the case left the old one in.
      // Asking for 100 records returns the two whole ones, 8 bytes.
      ASSERT_TRUE(files->Open(kName, 4, Files::OpenMode::kReadOnly, &f).ok());
      ASSERT_TRUE(f->ReadRange(1, 100, &all).ok());
      EXPECT_EQ(all, "AAAABBBB") << world.what << ", " << c.what << ": nothing was written";
    }
  }
}

}  // namespace
}  // namespace checkbook::exchange
