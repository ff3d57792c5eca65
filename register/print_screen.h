// Printing checks from the register (K): the account's checks one a line
// with what is known of their printing, the ones to print ticked (at first
// every check not printed yet and not void), a preview on the screen of the
// lines as they will print, a test check of X's and the alignment page to
// hold against the forms, and the run itself, on the printer or into the
// PDF that checkbook.conf names (book/check_output.h). A check printed
// before is printed again only when the user says so; after a run the user
// says whether the checks came out right, and only then are they recorded as
// printed.
#ifndef CHECKBOOK_REGISTER_PRINT_SCREEN_H_
#define CHECKBOOK_REGISTER_PRINT_SCREEN_H_

#include <string>

#include "register/ui.h"

namespace checkbook::check_register {

// The print screen; `chosen` is the register's chosen record, where the list
// opens when it is a check's. Back on the register, `*message` says what a
// refusal to open it was (no check format, a setting refused).
Flow PrintChecks(Ui& ui, int chosen, std::string* message);

// A check just saved as record `record` offered for printing at once, when
// the book has a check format: Y prints it and asks whether it came out
// right. `*message` gets what became of it after the form's own.
Flow OfferToPrint(Ui& ui, int record, std::string* message);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_PRINT_SCREEN_H_
