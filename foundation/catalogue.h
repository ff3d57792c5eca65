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

#include "foundation/help_file.h"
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
constexpr int kHelpUnit = 6;

// Messages of the fatal paths, one screen line each.
constexpr char kNotFoundSuffix[] = " was not found!";
constexpr char kSeriouslyWrong[] = "There is something seriously wrong. Abort!";
constexpr char kUnitOpen[] = "LOGICAL UNIT IS ALREADY OPEN!";
constexpr char kContactDealer[] = "PLEASE CONTACT YOUR DEALER FOR INSTRUCTIONS.";

class Catalogue {
 public:
  // `current_date` is the start-up value stamped on release of a changed unit.
  Catalogue(Files& files, LineOutput& screen, std::string current_date);

  // Data form. Found: entry `unit` filled, HELP.DAT closed again. A name in
  // neither range or a unit already open shows its messages and returns a
  // non-ok Status: the program must end at once, without starting CHECKS.
  // Nothing is written to HELP.DAT on any path.
  Status Register(int unit, std::string_view name);

  // Data form. Clears the open flag; when the unit was modified writes its
  // two pointers and the current date into its EOF record, every other byte
  // as it was. The caller closes its own data file.
  Status Release(int unit);

  // Configuration form (KELBRIN). HELP.DAT is opened (if not open) and stays
  // open; `*found` tells whether `name` was found, and when it was not the
  // message "<name> was not found!" has been shown and the entry is unchanged.
  // A unit already open shows its messages and returns a non-ok Status. On
  // any non-ok Status HELP.DAT is closed again.
  Status RegisterConfig(int unit, std::string_view name, bool* found);
  // Configuration form: clears the open flag and closes HELP.DAT (after writing
  // the pointers back if the unit was modified).
  Status ReleaseConfig(int unit);
  // The HELP.DAT that the configuration form holds open, or null.
  HelpFile* open_help() { return help_.get(); }

  Unit& unit(int u) { return units_[static_cast<size_t>(u)]; }
  // True once a fatal path has shown its messages: the program must end at
  // once, without starting CHECKS.
  bool fatal() const { return fatal_; }

 private:
  enum class Form { kData, kConfig };
  Status Find(std::string_view name, Form form, int* record, EofRecord* found);
  Status SearchRange(int first, int last, std::string_view name, int* record, EofRecord* found);
  Status WriteBack(const Unit& u);
  Status Fatal(const char* line1, const char* line2, std::string_view name);

  Files& files_;
  LineOutput& screen_;
  std::string current_date_;
  std::array<Unit, kUnits> units_;
  std::unique_ptr<HelpFile> help_;
  bool fatal_ = false;
};

// The last record a scan of a data file may visit: the end-of-file pointer,
// held within 0 and the records the file really has (and 32767), so that a
// damaged pointer can neither run a scan past the end nor loop.
int ScanEnd(int eof_pointer, int64_t physical_records);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CATALOGUE_H_
