// The two tables of four percentages in HELP.DAT record 5 that REPORTS uses
// for capital items: first-year depreciation and investment credit.
#ifndef CHECKBOOK_KELBRIN_PERCENTAGES_H_
#define CHECKBOOK_KELBRIN_PERCENTAGES_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

enum class PercentTable { kDepreciation, kInvestmentCredit };

// Shows the table's four values and replaces value 1 to 4 by what is typed,
// cut or blank-filled to four characters and not interpreted; each change is
// written at once and changes only that value's four bytes. Until END or end.
Outcome EditPercentages(Session& s, PercentTable table);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_PERCENTAGES_H_
