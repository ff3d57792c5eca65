// The list a screen shows, with rows below an item (a split entry's parts
// opened under it) that the keys step over.
#include "register/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checkbook::check_register {
namespace {

TEST(ListViewTest, TheKeysGoFromItemToItemOverTheRowsBelowOne) {
  const Key up = Key::Nav(NavKey::kUp), down = Key::Nav(NavKey::kDown),
            page_up = Key::Nav(NavKey::kPageUp), page_down = Key::Nav(NavKey::kPageDown),
            home = Key::Nav(NavKey::kHome), end = Key::Nav(NavKey::kEnd);
  // Six items on four rows; item 2 has three rows below it (rows 3-5).
  struct Case {
    const char* what;
    // Empty means that no item is open, which takes ItemAt's short path; otherwise there is one
    // number for each of the six items.
    std::vector<int> below;
    std::vector<Key> keys;
    // chosen counts items but top counts rows, so with three rows below item 2 a top of 6 would be
    // item 3.
    int chosen, top;
  } cases[] = {
      {"the end", {0, 0, 3, 0, 0, 0}, {}, 5, 5},
      {"up to the last item before the open one", {0, 0, 3, 0, 0, 0}, {up, up}, 3, 5},
      {"up onto it: its rows in view", {0, 0, 3, 0, 0, 0}, {up, up, up}, 2, 2},
      {"up past it", {0, 0, 3, 0, 0, 0}, {up, up, up, up}, 1, 1},
      {"down onto it from the top", {0, 0, 3, 0, 0, 0}, {home, down, down}, 2, 2},
      {"down off it", {0, 0, 3, 0, 0, 0}, {home, down, down, down}, 3, 3},
      {"a page down lands on it from a row below it", {0, 0, 3, 0, 0, 0}, {home, page_down}, 2, 2},
      {"a page up from the end", {0, 0, 3, 0, 0, 0}, {page_up}, 2, 2},
      {"a page up past the top", {0, 0, 3, 0, 0, 0}, {page_up, page_up}, 0, 0},
      {"more rows below it than the screen has", {0, 0, 6, 0, 0, 0}, {home, down, down}, 2, 2},
      {"none open: a page is so many items", {}, {page_up}, 1, 0},
      {"none open: home and end", {}, {home, end}, 5, 2},
  };
  for (const Case& c : cases) {
    // ToEnd runs before the keys, so a case without keys shows the starting place: the last item
    // is on row 8, and four rows on the screen put top at 5.
    ListView v;
    v.count = 6;
    v.rows = 4;
    v.below = c.below;
    v.ToEnd();
    for (const Key& k : c.keys) EXPECT_TRUE(v.Move(k)) << c.what;
    EXPECT_EQ(v.chosen, c.chosen) << c.what;
    EXPECT_EQ(v.top, c.top) << c.what;
  }
  // The conversions by themselves: items 0 to 2 with the three rows below fill rows 0 to 5, so
  // item 3 is on row 6 and the whole list has 9 rows.
  ListView v;
  v.count = 6;
  v.below = {0, 0, 3, 0, 0, 0};
  EXPECT_EQ(v.RowOf(3), 6);
  EXPECT_EQ(v.Rows(), 9);
  EXPECT_EQ(v.ItemAt(4), 2) << "a row below an item is that item's";
  EXPECT_EQ(v.ItemAt(6), 3);
  EXPECT_EQ(v.ItemAt(-1), -1);
  // A character is no moving key, and the false leaves it to the caller to use as a command.
  EXPECT_FALSE(v.Move(Key::Char('x')));
}

}  // namespace
}  // namespace checkbook::check_register
