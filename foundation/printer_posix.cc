/*
 * Carries each print job over one stdio stream, opened by BeginJob on a file in append mode or on
 * a command's pipe, filled by Write and closed by EndJob. Output is buffered, so a job has gone
 * through only when EndJob says so, and a failed write is remembered to make EndJob fail too.
 */
#include "foundation/printer_posix.h"

#include <sys/wait.h>

#include <cerrno>

#include "foundation/files_posix.h"

namespace checkbook {

std::string PosixPrinter::Describe() const {
  return is_command() ? "the printer command \"" + target_.substr(1) + "\""
                      : "the printer file " + target_;
}

Status PosixPrinter::BeginJob() {
  if (!refusal_.empty()) return Status::InvalidArgument(refusal_);
  if (out_) CHECKBOOK_RETURN_IF_ERROR(EndJob());
  failed_ = false;
  errno = 0;
  out_ = is_command() ? popen(target_.c_str() + 1, "w") : fopen(target_.c_str(), "ab");
  // popen can fail without setting errno; as it was cleared above, EIO then stands in.
  if (!out_) return ErrnoStatus(Describe() + " cannot be opened", errno ? errno : EIO);
  // A report prints megabytes: they go out in large pieces.
  buffer_.resize(kBufferSize);
  (void)setvbuf(out_, buffer_.data(), _IOFBF, buffer_.size());
  return Status::Ok();
}

Status PosixPrinter::Write(std::string_view bytes) {
  if (!out_) return Status::IOError(Describe() + " is not open");
  if (failed_) return Status::IOError(Describe() + " failed");
  if (fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
    failed_ = true;
    return ErrnoStatus("printing to " + Describe(), errno ? errno : EIO);
  }
  return Status::Ok();
}

Status PosixPrinter::EndJob() {
  if (!out_) return Status::Ok();
  FILE* f = out_;
  // Forgotten before the close, so a failed close is never repeated by the destructor.
  out_ = nullptr;
  if (is_command()) {
    int rc = pclose(f);
    // A wait status, not an exit code: on Linux exit 3 arrives as 768, which WEXITSTATUS turns
    // back into 3.
    if (rc != 0 || failed_) {
      return Status::IOError(Describe() + " failed" +
                             (rc > 0 && WIFEXITED(rc)
                                  ? " with exit status " + std::to_string(WEXITSTATUS(rc))
                                  : std::string()));
    }
    return Status::Ok();
  }
  bool bad = fclose(f) != 0;
  if (bad || failed_) return Status::IOError("writing " + Describe() + " failed");
  return Status::Ok();
}

}  // namespace checkbook
