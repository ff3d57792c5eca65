// A command's result on an open file descriptor: standard output.
#ifndef CHECKBOOK_FOUNDATION_OUTPUT_POSIX_H_
#define CHECKBOOK_FOUNDATION_OUTPUT_POSIX_H_

#include <string>

#include "foundation/output.h"

namespace checkbook {

class DescriptorOutput : public Output {
 public:
  // `name` names the descriptor in a failure ("standard output").
  DescriptorOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

 protected:
  Status Put(std::string_view bytes) override;

 private:
  int fd_;
  std::string name_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_OUTPUT_POSIX_H_
