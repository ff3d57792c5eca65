// The files of a year-end split: reading the register, making sure the old
// checks file holds nothing that a split would overwrite, and writing a file
// whole from record 1.
#ifndef CHECKBOOK_SPLIT_SPLIT_FILES_H_
#define CHECKBOOK_SPLIT_SPLIT_FILES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/platform.h"
#include "foundation/record_io.h"
#include "foundation/status.h"

namespace checkbook::split {

// Reads the check file's records 1 to the last in use, one after the other:
// the end-of-file pointer, held within the records the file really has.
// `*physical` is what the file holds. NotFound when there is no check file.
Status ReadRegister(Files& files, const FileSpec& check, int eof_pointer, std::string* records,
                    int64_t* physical);

// What stands in the old checks file's place before a split.
struct OldChecks {
  enum class State {
    kFree,      // no file, or no whole record in it
    kLeftover,  // every record it holds is still in the register, byte for
                // byte: what a split that was cut off left, nothing of its own
    kEarlier,   // it holds a record the register does not: an earlier split's
  };
  State state = State::kFree;
  int64_t records = 0;  // the whole records it holds
};

// Looks at the old checks file against `register_records` (the register's
// records 1 to its last in use, one after the other). An error when its drive
// is missing or it cannot be read.
Status InspectOldChecks(Files& files, const FileSpec& old_checks, std::string_view register_records,
                        OldChecks* found);

// Creates the file (or opens it where it exists empty), writes `records` (one
// after the other) from record 1, flushes and closes. `on_record(r)` follows
// for each record written.
// `*touched` becomes true once the file was opened, so that the caller knows
// there is something to remove when a later step fails. A file that already
// holds records is refused, untouched: nothing may keep a stale tail.
Status WriteWholeFile(Files& files, const FileSpec& file, std::string_view records,
                      const std::function<void(int)>& on_record, bool* touched);

// Writes records that come a piece at a time: each call puts its whole
// records after those before.
using RecordWriter = std::function<Status(std::string_view records)>;

// As WriteWholeFile without `on_record`, the records coming from
// `send(writer)` in pieces, but they are only started towards the disk:
// FlushWholeFile must push them there before anything relies on them. The
// disk then takes them while other work goes on.
Status StartWholeFile(Files& files, const FileSpec& file,
                      const std::function<Status(const RecordWriter&)>& send, bool* touched);
// As StartWholeFile, but the records go after those the file, which must be
// there, holds already: a year's file of the archive that a secondary split
// adds to.
Status StartAppending(Files& files, const FileSpec& file,
                      const std::function<Status(const RecordWriter&)>& send);
Status FlushWholeFile(Files& files, const FileSpec& file);

// "1 RECORD", "3 RECORDS": a count of records for a message.
std::string RecordCount(int64_t n);

}  // namespace checkbook::split

#endif  // CHECKBOOK_SPLIT_SPLIT_FILES_H_
