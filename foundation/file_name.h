// The suite's file names ("B:CHOME.TXT", "HELP.DAT") and the map from drive
// letters to directories. Shared by the real and the fake file systems so that
// both refuse the same names and put files in the same places.
#ifndef CHECKBOOK_FOUNDATION_FILE_NAME_H_
#define CHECKBOOK_FOUNDATION_FILE_NAME_H_

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "foundation/status.h"

namespace checkbook {

struct FileName {
  char drive = 0;      // 'A'..'Z', or 0 for the default drive
  std::string folder;  // a year's folder on the drive ("1986"), or ""
  std::string leaf;    // the name on the drive (in the folder), as given
};

// Splits and checks a name. Refused (InvalidArgument naming it): a drive part
// that is not one letter A-Z in either case, and a leaf that is empty, holds
// '/', '\\', ':', a control character, or "..". The one folder a name may
// go into is the archive's year folder: four digits and a '/' before the
// leaf ("D:1986/OHOME.TXT"); no account's file name can begin so, since each
// begins with its prefix letter.
Status ParseFileName(std::string_view name, FileName* out);

// The leaf as files are created: ASCII letters in upper case.
std::string UpperLeaf(std::string_view leaf);

// Where each drive lives. Every letter maps to the data directory unless set
// to another directory (relative to the data directory when not absolute).
class DriveMap {
 public:
  explicit DriveMap(std::string data_dir);

  void Set(char drive, std::string_view dir);
  // The drive cannot be used: every name on it is refused with `why`.
  void Refuse(char drive, std::string why);
  // drive 0 is the default drive, the data directory.
  const std::string& Directory(char drive) const;
  // Why the drive cannot be used; empty when it can.
  const std::string& Refusal(char drive) const;
  const std::string& data_dir() const { return data_dir_; }

 private:
  std::string data_dir_;
  std::array<std::string, 26> dirs_;
  std::array<std::string, 26> refusals_;
};

// Parses the text of checkbook.conf: lines KEY=VALUE; blank lines and lines
// starting with '#' are skipped; blanks around key and value are dropped.
std::map<std::string, std::string> ParseSettingsText(std::string_view text);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FILE_NAME_H_
