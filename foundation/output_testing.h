// An output that takes so many bytes and then fails as a full disk does:
// for the tests of a result that cannot be written whole.
#ifndef CHECKBOOK_FOUNDATION_OUTPUT_TESTING_H_
#define CHECKBOOK_FOUNDATION_OUTPUT_TESTING_H_

#include <algorithm>
#include <string>

#include "foundation/output.h"

namespace checkbook {

class FullOutput : public Output {
 public:
  static constexpr char kFailure[] = "writing standard output: the disk is full";

  explicit FullOutput(size_t room) : room_(room) {}
  // What was written before the disk filled.
  const std::string& taken() const { return taken_; }

 protected:
  Status Put(std::string_view bytes) override {
    const size_t n = std::min(bytes.size(), room_ - taken_.size());
    taken_.append(bytes.substr(0, n));
    return n == bytes.size() ? Status::Ok() : Status::IOError(kFailure);
  }

 private:
  size_t room_;
  std::string taken_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_OUTPUT_TESTING_H_
