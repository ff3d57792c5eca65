// The layout every REGISTER screen shares, on 80 columns and 25 rows:
//   rows 1-3    the screen heading (the title lines at columns 18-45), and at
//               column 49 the screen's name, the account and what is shown
//   row 4       the top of the double-line frame
//   row 5       the column header
//   row 6       a single rule inside the frame
//   rows 7-20   fourteen lines (entries, ledger accounts, groups, a form)
//   row 21      the bottom of the frame
//   row 22      the line about what is chosen, or a message
//   row 23      the balances (the register), a hint (a form)
//   rows 24-25  the keys; a question takes row 24 and its keys row 25
#ifndef CHECKBOOK_REGISTER_LAYOUT_H_
#define CHECKBOOK_REGISTER_LAYOUT_H_

#include <array>
#include <string>
#include <string_view>

#include "foundation/amount.h"
#include "foundation/startup_settings.h"
#include "register/canvas.h"

namespace checkbook::check_register {

constexpr int kFrameTopRow = 4, kHeaderRow = 5, kRuleRow = 6;
constexpr int kFirstLineRow = 7, kLineRows = 14, kFrameBottomRow = 21;
constexpr int kMessageRow = 22, kStatusRow = 23, kKeysRow = 24, kKeys2Row = 25;
constexpr int kInnerWidth = 78;  // columns 2 to 79, inside the frame

// Code page 437's double-line frame and single rule.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kDouble = '\xCD', kSide = '\xBA', kSingle = '\xC4';
constexpr char kRuleLeft = '\xC7', kRuleRight = '\xB6';
constexpr char kMarker = '\xAF';      // >> : the chosen line
constexpr char kReconciled = '\xFB';  // a check mark
constexpr char kPrinted = '\xFE';     // a small square: a check printed, after its kind

// Frame rows, 80 columns; a title is set into the top or a rule.
std::string FrameTop(std::string_view title = "");
std::string FrameRule(std::string_view title = "");
std::string FrameBottom();
// A framed line: the 78 inner columns, cut or filled.
std::string Framed(std::string_view inner);

// Rows 1 to 3: the suite's heading, and `right` (up to 32 characters each)
// from column 49.
void DrawHeading(Canvas& canvas, const StartupSettings& settings,
                 const std::array<std::string, 3>& right);

// An amount in a column of `width`, by the reports' pattern widened to the
// column ("$$########.##" for 13): "-$62.40" right-aligned. A value too wide
// for the column shows as stars, never pushing the line to the right.
std::string AmountColumn(const Amount& value, int width);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_LAYOUT_H_
