// A small result type for everything the foundation can fail at. No exception
// crosses the foundation's interface; errno becomes a Status in one place
// (platform_posix.cc).
#ifndef CHECKBOOK_FOUNDATION_STATUS_H_
#define CHECKBOOK_FOUNDATION_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace checkbook {

class [[nodiscard]] Status {
 public:
  enum class Code { kOk, kNotFound, kCorruption, kInvalidArgument, kIOError, kEndOfFile };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string msg) { return Status(Code::kNotFound, std::move(msg)); }
  static Status Corruption(std::string msg) { return Status(Code::kCorruption, std::move(msg)); }
  static Status InvalidArgument(std::string msg) {
    return Status(Code::kInvalidArgument, std::move(msg));
  }
  static Status IOError(std::string msg) { return Status(Code::kIOError, std::move(msg)); }
  // A read past the last record of a file: an indication, not a fault.
  static Status EndOfFile(std::string msg) { return Status(Code::kEndOfFile, std::move(msg)); }

  bool ok() const { return code_ == Code::kOk; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsCorruption() const { return code_ == Code::kCorruption; }
  bool IsInvalidArgument() const { return code_ == Code::kInvalidArgument; }
  bool IsIOError() const { return code_ == Code::kIOError; }
  bool IsEndOfFile() const { return code_ == Code::kEndOfFile; }
  Code code() const { return code_; }

  // A message for a user: names the file or record concerned.
  const std::string& message() const { return message_; }
  std::string ToString() const;

 private:
  Status(Code code, std::string msg) : code_(code), message_(std::move(msg)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

inline std::string Status::ToString() const {
  if (ok()) return "OK";
  return message_;
}

}  // namespace checkbook

#define CHECKBOOK_RETURN_IF_ERROR(expr)   \
  do {                                    \
    ::checkbook::Status _status = (expr); \
    if (!_status.ok()) return _status;    \
  } while (0)

#endif  // CHECKBOOK_FOUNDATION_STATUS_H_
