// Report 4, the income statement: the period asked for, then the statement
// built in book/ written to the screen or the printer, and for the year to
// date the listing of every capital item.
#ifndef CHECKBOOK_REPORTS_INCOME_STATEMENT_H_
#define CHECKBOOK_REPORTS_INCOME_STATEMENT_H_

#include "book/income_statement.h"
#include "reports/report_output.h"

namespace checkbook::reports {

// The statement on the output chosen, from its income items to its totals
// and, but for one month's, the capital items. False when input ended.
bool WriteStatement(ReportOutput& out, const PeriodStatement& ps);

// "4. PRINT INCOME STATEMENT"
Flow IncomeStatement(Reporting& r);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_INCOME_STATEMENT_H_
