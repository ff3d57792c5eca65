// `checkbook years [--file]`: the years the current account holds, in the
// archive of past years and in the register, one a line with the entries of
// each, the year's net and the balance at its end:
//   YEAR     ARCHIVED  REGISTER           NET       BALANCE  ARCHIVED IN
//   1986           12         1      -1205.40       3294.60  D:1986/OHOME.TXT
// then the opening balance and where it stands, and an old checks file
// outside the archive (D:OHOME.TXT) with what --file makes of it: filed
// into its year's folder, or its secondary split's entries appended to the
// year's file, in one change of the book.
#ifndef CHECKBOOK_EXCHANGE_YEARS_COMMAND_H_
#define CHECKBOOK_EXCHANGE_YEARS_COMMAND_H_

#include <string>
#include <vector>

#include "exchange/reply.h"
#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` start with "years".
int Years(Platform& platform, const std::vector<std::string>& args, const Reply& reply);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_YEARS_COMMAND_H_
