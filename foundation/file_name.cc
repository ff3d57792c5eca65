/*
 * Splits a suite file name into drive, folder and leaf, and keeps the table that turns a drive
 * letter into a directory. A caller parses first, then asks the DriveMap for the refusal and the
 * directory of the parsed drive. Parsing touches no disk and keeps no state. Settings text is read
 * separately, into a map of keys and values.
 */
#include "foundation/file_name.h"

#include <algorithm>
#include <cctype>

namespace checkbook {

namespace {

// The name as a message may show it: a control byte as ^ and a letter (a
// line feed as ^J), so that a name from a book's files can neither break the
// message into lines nor drive the terminal it is shown on.
std::string Shown(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      out += '^';
      // Adding 64 gives the caret letter: escape, 27, becomes '[' (91). For 127 the sum would be
      // 191, outside ASCII, so it is shown as '?'.
      out += static_cast<char>(u == 127 ? '?' : u + 64);
    } else {
      out += c;
    }
  }
  return out;
}

Status Refuse(std::string_view name, std::string_view why) {
  return Status::InvalidArgument("the file name \"" + Shown(name) +
                                 "\" is refused: " + std::string(why));
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// After a refusal `out` may already hold a drive or a folder, but its leaf is still empty: it is
// set only once every check has passed.
Status ParseFileName(std::string_view name, FileName* out) {
  *out = FileName();
  std::string_view leaf = name;
  size_t colon = name.find(':');
  if (colon != std::string_view::npos) {
    // What isalpha accepts depends on the locale, so bytes above 127 are turned away as well.
    if (colon != 1 || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        static_cast<unsigned char>(name[0]) > 127) {
      return Refuse(name, "a drive is one letter A to Z followed by a colon");
    }
    out->drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    leaf = name.substr(2);
  }
  // The size must exceed 5 so that something follows the slash: "1986/" is not split, and its
  // slash is then refused as a separator.
  if (leaf.size() > 5 && leaf[4] == '/' &&
      std::all_of(leaf.begin(), leaf.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) {
    out->folder = std::string(leaf.substr(0, 4));
    leaf = leaf.substr(5);
  }
  if (leaf.empty()) return Refuse(name, "it names no file");
  for (char c : leaf) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':') return Refuse(name, "it holds a path separator");
    if (u < 32 || u == 127) return Refuse(name, "it holds a control character");
  }
  if (leaf.find("..") != std::string_view::npos) return Refuse(name, "it holds \"..\"");
  out->leaf = std::string(leaf);
  return Status::Ok();
}

std::string UpperLeaf(std::string_view leaf) {
  std::string s(leaf);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

DriveMap::DriveMap(std::string data_dir) : data_dir_(std::move(data_dir)) { dirs_.fill(data_dir_); }

void DriveMap::Set(char drive, std::string_view dir) {
  std::string d(dir);
  if (d.empty() || d[0] != '/') d = data_dir_ + "/" + d;
  // `drive` must be an upper-case letter, since it gives the index: 'C' goes to slot 2.
  dirs_[static_cast<size_t>(drive - 'A')] = d;
}

void DriveMap::Refuse(char drive, std::string why) {
  refusals_[static_cast<size_t>(drive - 'A')] = std::move(why);
}

const std::string& DriveMap::Refusal(char drive) const {
  static const std::string kNone;
  if (drive < 'A' || drive > 'Z') return kNone;
  return refusals_[static_cast<size_t>(drive - 'A')];
}

const std::string& DriveMap::Directory(char drive) const {
  if (drive < 'A' || drive > 'Z') return data_dir_;
  return dirs_[static_cast<size_t>(drive - 'A')];
}

std::map<std::string, std::string> ParseSettingsText(std::string_view text) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  // With <= a last line without a newline is still read; after it `pos` is size + 1 and the loop
  // ends.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // The first '=' splits the line, so a value may hold more of them; a repeated key keeps its
    // last value.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(std::string_view(line).substr(0, eq));
    if (!key.empty()) out[key] = Trim(std::string_view(line).substr(eq + 1));
  }
  return out;
}

}  // namespace checkbook
