// How a step of a program ends, beside Status, which says what went wrong:
// the program goes on, input has ended for good, or the program must stop.
#ifndef CHECKBOOK_FOUNDATION_FLOW_H_
#define CHECKBOOK_FOUNDATION_FLOW_H_

#include <utility>

#include "foundation/status.h"

namespace checkbook {

enum class Flow {
  kGoOn,        // back to the menu, or on to the next step
  kInputEnded,  // input ended for good: the program ends at once, writing nothing more
  kStop,        // the program must end at once without starting CHECKS; the screen said why
};

// An operation's end: its flow and, when it goes on, the fault it met (ok
// when none) for the program to say. A Status alone is an outcome that goes
// on, so that an operation can return its faults as they come.
class [[nodiscard]] Outcome {
 public:
  Outcome(Status status) : status_(std::move(status)) {}  // NOLINT(runtime/explicit)
  Outcome(Flow flow) : flow_(flow) {}                     // NOLINT(runtime/explicit)
  Outcome(Flow flow, Status status) : flow_(flow), status_(std::move(status)) {}

  Flow flow() const { return flow_; }
  const Status& status() const { return status_; }
  bool goes_on() const { return flow_ == Flow::kGoOn; }
  // Goes on, and nothing failed.
  bool ok() const { return goes_on() && status_.ok(); }

 private:
  Flow flow_ = Flow::kGoOn;
  Status status_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FLOW_H_
