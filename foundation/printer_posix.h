// The line printer as a spool file (PRINTER.TXT in the data directory,
// appended to) or, for a setting "|command", a command that each print job is
// piped to.
#ifndef CHECKBOOK_FOUNDATION_PRINTER_POSIX_H_
#define CHECKBOOK_FOUNDATION_PRINTER_POSIX_H_

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook {

class PosixPrinter : public Printer {
 public:
  // `target` is a file path, or "|" and a shell command.
  explicit PosixPrinter(std::string target) : target_(std::move(target)) {}
  // A printer that refuses every job with `why`.
  static PosixPrinter Refusing(std::string why) {
    PosixPrinter p("");
    p.refusal_ = std::move(why);
    return p;
  }
  ~PosixPrinter() override { (void)EndJob(); }

  Status BeginJob() override;
  Status Write(std::string_view bytes) override;
  Status EndJob() override;

 private:
  bool is_command() const { return !target_.empty() && target_[0] == '|'; }
  std::string Describe() const;

  std::string target_;
  std::string refusal_;
  static constexpr size_t kBufferSize = 1 << 16;
  std::vector<char> buffer_;  // the stream's, from the first job on
  FILE* out_ = nullptr;
  bool failed_ = false;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PRINTER_POSIX_H_
