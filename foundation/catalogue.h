// The data-file catalogue: EOF records in HELP.DAT that hold each data file's
// end-of-file pointer, free record pointer and date of last change. A program
// registers a file as a logical unit (0 to 5; 6 is HELP.DAT's own), works with
// the pointers in the unit table, and releases the unit, which writes them and
// the current date back when the program marked them modified.
#ifndef CHECKBOOK_FOUNDATION_CATALOGUE_H_
#define CHECKBOOK_FOUNDATION_CATALOGUE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/line_output.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

struct Unit {
  std::string name;
  char buffer = ' ';
  int eof_pointer = 0;
  int free_pointer = 0;
  bool open = false;
  bool modified = false;
  int lrl = 0;
  int record = 0;  // the HELP record holding the EOF record
};

constexpr int kUnits = 7;
// The units every program registers under, so that no two collide: with both
// of an account's files open, the check file on unit 1 and the ledger file on
// unit 2; a step that works on one file alone (REBUILD's) takes unit 2 for
// it, and KELBRIN's look-ups of an EOF record unit 1; HELP.DAT itself unit 6.
constexpr int kCheckUnit = 1, kLedgerUnit = 2, kOneFileUnit = 2, kEofLookUpUnit = 1;
constexpr int kHelpUnit = 6;

// The catalogue names of an account's check file and ledger file: the prefix
// and the account name as the caller holds it (the data programs the
// shortened name, KELBRIN the 7-character slot name). The look-up takes the
// first EOF record whose 8-character name is that name blank-filled; only
// when there is none anywhere, the first whose name begins with it (so
// CHOME finds CHOME before a CHOMEX that comes first, and CHOMEX alone).
constexpr char kCheckPrefix = 'C', kLedgerPrefix = 'L';
std::string CatalogueName(char prefix, std::string_view account);

// Messages of the fatal paths, one screen line each.
constexpr char kNotFoundSuffix[] = " was not found!";
constexpr char kSeriouslyWrong[] = "There is something seriously wrong. Abort!";
constexpr char kUnitOpen[] = "LOGICAL UNIT IS ALREADY OPEN!";
constexpr char kContactDealer[] = "PLEASE CONTACT YOUR DEALER FOR INSTRUCTIONS.";

// What a registration came to. The catalogue writes nothing on the screen:
// what it has to say is in lines(), for ShowRegistration.
//  - ok(): the look-up ran. The unit is filled; in the configuration form the
//    name may also not have been found, which lines() then says.
//  - refused(): one of the fatal paths (a name in neither range of the data
//    form, a unit already open). The program shows lines() and ends at once,
//    without starting CHECKS. Nothing was written to HELP.DAT.
//  - otherwise status() is a fault that kept the catalogue from looking
//    (HELP.DAT unreadable, a range past its end, no such unit), for the caller
//    to say as it says its other faults.
class [[nodiscard]] Registration {
 public:
  Registration() = default;
  Registration(Status fault) : status_(std::move(fault)) {}  // NOLINT(runtime/explicit)
  // `why` names the refusal in status(), after the name.
  static Registration Refused(std::string_view name, std::string_view why,
                              std::vector<std::string> lines);
  static Registration NotFound(std::string_view name);

  bool ok() const { return status_.ok(); }
  bool refused() const { return refused_; }
  const Status& status() const { return status_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  Status status_;
  std::vector<std::string> lines_;
  bool refused_ = false;
};

// Shows what the catalogue said of a registration, one screen line each;
// nothing for one that went through without a word. A fault is the caller's
// to say, as it says its other faults.
void ShowRegistration(LineOutput& out, const Registration& r);

class Catalogue {
 public:
  // `current_date` is the start-up value stamped on release of a changed unit.
  Catalogue(Files& files, std::string current_date);

  // Data form. Found: entry `unit` filled, HELP.DAT closed again.
  Registration Register(int unit, std::string_view name);

  // Data form. Clears the open flag; when the unit was modified writes its
  // two pointers and the current date into its EOF record, every other byte
  // as it was, and flushes HELP.DAT to the disk before it is closed, so that
  // ok means the pointer is stored. The caller closes its own data file.
  // `*wrote`, when given, becomes true once the write of the EOF record has
  // begun: after a failure from then on the record may hold the new values,
  // in whole or in part; before it HELP.DAT is as it was.
  Status Release(int unit, bool* wrote = nullptr);

  // Configuration form (KELBRIN). HELP.DAT is opened (if not open) and stays
  // open; `*found` tells whether `name` was found, and when it was not the
  // result says "<name> was not found!" and the entry is unchanged. On any
  // failure HELP.DAT is closed again.
  Registration RegisterConfig(int unit, std::string_view name, bool* found);
  // Configuration form, the unit registered: its EOF record as HELP.DAT holds
  // it now, and the record written back whole.
  Status ReadEof(int unit, EofRecord* record);
  Status WriteEof(int unit, const EofRecord& record);
  // Configuration form: clears the open flag and closes HELP.DAT (after writing
  // the pointers back if the unit was modified).
  Status ReleaseConfig(int unit);
  // Whether the configuration form holds HELP.DAT open.
  bool holds_help() const { return help_ != nullptr; }

  Unit& unit(int u) { return units_[static_cast<size_t>(u)]; }

 private:
  enum class Form { kData, kConfig };
  // The first record of the search order whose name is the whole name, and
  // the first whose name begins with it; 0 for none.
  struct Match {
    int exact = 0, prefix = 0;
    EofRecord exact_record, prefix_record;
  };
  Status Find(std::string_view name, Form form, int* record, EofRecord* found);
  Status SearchBoth(std::string_view name, Form form, Match* match);
  Status SearchRange(int first, int last, std::string_view name, Match* match);
  Status WriteBack(const Unit& u, bool* wrote = nullptr);
  Registration Refuse(std::string_view name, const char* why, std::vector<std::string> lines);
  Status ConfigRecord(int unit, int* record);

  Files& files_;
  std::string current_date_;
  std::array<Unit, kUnits> units_;
  std::unique_ptr<HelpFile> help_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CATALOGUE_H_
