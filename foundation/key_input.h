// Turns the bytes typed or piped into keys: a line feed is Enter (13), and a
// carriage return followed by a line feed counts as one Enter, so keys given
// from a file or a pipe run a program as typed keys would.
#ifndef CHECKBOOK_FOUNDATION_KEY_INPUT_H_
#define CHECKBOOK_FOUNDATION_KEY_INPUT_H_

#include <deque>
#include <string_view>

namespace checkbook {

class KeyDecoder {
 public:
  // Adds bytes as they arrived.
  void Feed(std::string_view bytes);
  // The next key, if any.
  bool Next(char* key);
  bool empty() const { return keys_.empty(); }

 private:
  std::deque<char> keys_;
  bool after_cr_ = false;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_KEY_INPUT_H_
