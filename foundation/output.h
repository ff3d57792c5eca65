// Where a command's result goes: standard output (output_posix.h) or a
// string. It is written as it is made, through one buffer, so that no
// result is ever held whole; the first write that fails is kept, and what
// comes after it is dropped, for the command to say that its result is not
// whole.
#ifndef CHECKBOOK_FOUNDATION_OUTPUT_H_
#define CHECKBOOK_FOUNDATION_OUTPUT_H_

#include <string>
#include <string_view>

#include "foundation/status.h"

namespace checkbook {

class Output {
 public:
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  virtual ~Output() = default;

  // Appends `bytes`; they go out when the buffer is full, or at Flush.
  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Drain();
  }
  void Write(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kBufferSize) Drain();
  }
  // Pushes out what is buffered; the first failure of any write so far.
  Status Flush() {
    Drain();
    return status_;
  }
  // False once a write has failed: the rest need not be made.
  bool ok() const { return status_.ok(); }

 protected:
  // Writes all of `bytes`, or says why not.
  virtual Status Put(std::string_view bytes) = 0;

 private:
  static constexpr size_t kBufferSize = 64 * 1024;
  void Drain();

  std::string buffer_;
  Status status_;
};

// Appends to `*text`, which the caller owns: a result kept for a test, or
// for a caller that writes it elsewhere.
class StringOutput : public Output {
 public:
  explicit StringOutput(std::string* text) : text_(*text) {}
  ~StringOutput() override { (void)Flush(); }

 protected:
  Status Put(std::string_view bytes) override {
    text_.append(bytes);
    return Status::Ok();
  }

 private:
  std::string& text_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_OUTPUT_H_
