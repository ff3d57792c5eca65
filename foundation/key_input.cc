/*
 * Queues bytes as keys; after_cr_ outlives each Feed call, so a CR LF pair split between two reads
 * still gives one Enter.
 */
#include "foundation/key_input.h"

namespace checkbook {

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      if (!after_cr_) keys_.push_back(13);
      after_cr_ = false;
      continue;
    }
    after_cr_ = c == '\r';
    keys_.push_back(c);
  }
}

bool KeyDecoder::Next(char* key) {
  if (keys_.empty()) return false;
  *key = keys_.front();
  keys_.pop_front();
  return true;
}

}  // namespace checkbook
