/*
 * Answers lookups by id or by name with a linear search of one constant table. Starting a program
 * by id passes the starter the table's name, never the executable's file name.
 */
#include "foundation/programs.h"

namespace checkbook {

namespace {

struct Program {
  ProgramId id;
  const char* name;
  const char* executable;
};

constexpr Program kPrograms[] = {
    {ProgramId::kChecks, "CHECKS", "checkbook"},    {ProgramId::kKelbrin, "KELBRIN", "kelbrin"},
    {ProgramId::kAllocate, "ALLOCATE", "allocate"}, {ProgramId::kRebuild, "REBUILD", "rebuild"},
    {ProgramId::kReports, "REPORTS", "reports"},    {ProgramId::kSplit, "SPLIT", "split"},
    {ProgramId::kRegister, "REGISTER", "register"},
};

const Program& Find(ProgramId id) {
  for (const Program& p : kPrograms) {
    if (p.id == id) return p;
  }
  return kPrograms[0];  // every ProgramId is in the table
}

}  // namespace

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view ProgramName(ProgramId program) { return Find(program).name; }

std::string_view ExecutableName(ProgramId program) { return Find(program).executable; }

// Case and blanks count: "checks" or "SPLIT " finds nothing.
std::optional<ProgramId> FindProgram(std::string_view name) {
  for (const Program& p : kPrograms) {
    if (name == p.name) return p.id;
  }
  return std::nullopt;
}

Status StartProgram(ProgramStarter& starter, ProgramId program, std::string_view account) {
  return starter.Start(ProgramName(program), account);
}

}  // namespace checkbook
