// For the tests of two sessions at once: a console whose script holds keys
// and, between them, what another process does meanwhile (what is written
// goes to a ScriptedConsole, whose screen the test reads); and that other
// process's change, through a store of its own.
#ifndef CHECKBOOK_REGISTER_TWO_SESSIONS_TESTING_H_
#define CHECKBOOK_REGISTER_TWO_SESSIONS_TESTING_H_

#include <deque>
#include <functional>
#include <string_view>
#include <utility>

#include "book/store_testing.h"
#include "foundation/fake_platform.h"

namespace checkbook::check_register {

class InterleavedConsole : public Console {
 public:
  explicit InterleavedConsole(ScriptedConsole& screen) : screen_(screen) {}

  void Type(std::string_view keys) {
    for (char c : keys) script_.push_back({Key::Char(c), nullptr});
  }
  // Runs when the keys typed before it are taken, before the next is read.
  void Then(std::function<void()> step) { script_.push_back({Key::None(), std::move(step)}); }

  void Write(std::string_view bytes) override { screen_.Write(bytes); }
  Key Poll(int) override {
    while (!script_.empty() && script_.front().second) {
      std::function<void()> step = std::move(script_.front().second);
      script_.pop_front();
      step();
    }
    if (script_.empty()) return Key::End();
    Key k = script_.front().first;
    script_.pop_front();
    return k;
  }

 private:
  ScriptedConsole& screen_;
  std::deque<std::pair<Key, std::function<void()>>> script_;
};

// The fake's platform with `console` for its keys.
inline Platform WithConsole(FakePlatform& fake, Console& console) {
  return {fake.files, console, fake.printer, fake.starter, fake.clock, fake.settings};
}

// What another REGISTER does: `change` on the records its own store reads.
inline void ChangeMeanwhile(FakeFiles& files,
                            const std::function<Status(Store&, const AccountRecords&)>& change) {
  StoreFor other(files);
  AccountRecords book;
  ASSERT_TRUE(other->Load(&book).ok());
  Status s = change(other.store, book);
  ASSERT_TRUE(s.ok()) << s.message();
}

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_TWO_SESSIONS_TESTING_H_
