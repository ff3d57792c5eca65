// What every program does first: the start-up settings it uses read from
// HELP.DAT in one opening, its screen set up from them, the catalogue's unit
// table for the run, the current account's book, and word of a rebuild that
// did not finish.
#ifndef CHECKBOOK_BOOK_STARTUP_H_
#define CHECKBOOK_BOOK_STARTUP_H_

#include <memory>

#include "book/account_book.h"
#include "book/journal.h"
#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/platform.h"
#include "foundation/programs.h"
#include "foundation/startup_settings.h"

namespace checkbook {

// The exit status of a program that could not start (or had to stop at once).
constexpr int kProgramFailed = 1;

// One program's run. Everything here lives until the program ends.
struct ProgramContext {
  ProgramContext(Platform& platform, ProgramId program, StartupSettings settings);
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  BookFiles& files() { return book_files; }
  LineOutput& out() { return screen.out(); }

  // The program's files: the platform's, every change of the book journaled
  // (book/journal.h); `platform` is the program's platform over them.
  BookFiles book_files;
  Platform platform;
  StartupSettings settings;
  Screen screen;
  Catalogue catalogue;
  AccountBook book;
};

// The start-up of `program`. First a change of the book that a program cut
// off is taken back, which the screen says. When HELP.DAT cannot be read the
// screen says why and the result is null: the program then ends with
// kProgramFailed; so too, with the one line that names the book's accounts,
// for a run on an account (GivenAccount) that the book does not have. While
// the rebuild mark names an account (a rebuild was cut off), the screen says
// so and that REBUILD's complete rebuild repairs it, then pauses a moment.
std::unique_ptr<ProgramContext> BeginProgram(Platform& platform, ProgramId program);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_STARTUP_H_
