// The programs of the suite: one table gives each its name (the name another
// program starts it by) and its executable's file name.
#ifndef CHECKBOOK_FOUNDATION_PROGRAMS_H_
#define CHECKBOOK_FOUNDATION_PROGRAMS_H_

#include <optional>
#include <string_view>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

enum class ProgramId { kKelbrin, kReports, kRebuild, kSplit, kAllocate, kChecks, kRegister };

// "CHECKS", "KELBRIN", "ALLOCATE", "REBUILD", "REPORTS", "SPLIT", "REGISTER".
std::string_view ProgramName(ProgramId program);
// "checkbook" for CHECKS, the name in lower case for the others.
std::string_view ExecutableName(ProgramId program);
// The program of that exact name; none for any other text.
std::optional<ProgramId> FindProgram(std::string_view name);

// Starts `program` in place of the running one (the fake records its name),
// on `account` of the book when one is given (ProgramStarter::Start).
Status StartProgram(ProgramStarter& starter, ProgramId program, std::string_view account = "");

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PROGRAMS_H_
