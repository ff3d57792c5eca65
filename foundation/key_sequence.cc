/*
 * Translates between terminal key sequences and NavKey values. Decoding first asks
 * SequenceComplete whether the bytes after ESC make a whole sequence, then chooses a table by
 * form: a letter, a number before a tilde, or the Linux console's double bracket. KeySequence goes
 * the other way and gives one spelling per key, with ESC in front, whereas the decoder takes its
 * input without the ESC.
 */
#include "foundation/key_sequence.h"

#include <cstdlib>

namespace checkbook {

namespace {

bool Final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The letter that ends ESC [ A, ESC O A and the like.
NavKey ByLetter(char c) {
  switch (c) {
    case 'A':
      return NavKey::kUp;
    case 'B':
      return NavKey::kDown;
    case 'C':
      return NavKey::kRight;
    case 'D':
      return NavKey::kLeft;
    case 'H':
      return NavKey::kHome;
    case 'F':
      return NavKey::kEnd;
    case 'P':
      return NavKey::kF1;
    case 'Q':
      return NavKey::kF2;
    case 'R':
      return NavKey::kF3;
    case 'S':
      return NavKey::kF4;
    default:
      return NavKey::kNone;
  }
}

// The number of ESC [ n ~.
NavKey ByNumber(int n) {
  switch (n) {
    case 1:
    case 7:
      return NavKey::kHome;
    case 2:
      return NavKey::kInsert;
    case 3:
      return NavKey::kDelete;
    case 4:
    case 8:
      return NavKey::kEnd;
    case 5:
      return NavKey::kPageUp;
    case 6:
      return NavKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // Relies on kF1 to kF5 being consecutive in NavKey: 13 gives kF1 + 2, which is kF3.
      return static_cast<NavKey>(static_cast<int>(NavKey::kF1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbers skip 16, so F6 starts afresh at 17, and 21 gives kF6 + 4, which is kF10. They
      // skip 22 as well, before F11.
      return static_cast<NavKey>(static_cast<int>(NavKey::kF6) + n - 17);
    case 23:
      return NavKey::kF11;
    case 24:
      return NavKey::kF12;
    default:
      return NavKey::kNone;
  }
}

}  // namespace

bool SequenceComplete(std::string_view s) {
  if (s.size() < 2 || (s[0] != '[' && s[0] != 'O')) return false;
  // The second bracket is 0x5B, itself in the final-byte range, so without this line "[[" would
  // count as complete and the letter after it would be read as a separate key.
  if (s[0] == '[' && s[1] == '[') return s.size() >= 3;
  return Final(static_cast<unsigned char>(s.back()));
}

NavKey DecodeKeySequence(std::string_view s) {
  // Past this point there are at least two bytes, so s[1], back() and the size() - 2 below stay in
  // range.
  if (!SequenceComplete(s)) return NavKey::kNone;
  const char last = s.back();
  if (s[0] == 'O') return s.size() == 2 ? ByLetter(last) : NavKey::kNone;
  // The Linux console's F1 to F5: ESC [ [ A to E.
  if (s[1] == '[') {
    return last >= 'A' && last <= 'E'
               ? static_cast<NavKey>(static_cast<int>(NavKey::kF1) + (last - 'A'))
               : NavKey::kNone;
  }
  // What lies between the bracket and the final byte: "1;5" for "[1;5A", empty for "[A".
  std::string_view params = s.substr(1, s.size() - 2);
  for (char c : params) {
    if ((c < '0' || c > '9') && c != ';') return NavKey::kNone;
  }
  if (last == '~') {
    // Only the number before the first semicolon names the key, so "5;5" gives 5, Page Up. With no
    // semicolon find returns npos and substr takes the whole text.
    size_t semi = params.find(';');
    std::string first(params.substr(0, semi));
    return first.empty() ? NavKey::kNone : ByNumber(std::atoi(first.c_str()));
  }
  // ESC [ A, and with modifiers ESC [ 1 ; 5 A.
  if (!params.empty() && params.substr(0, 2) != "1;") return NavKey::kNone;
  return ByLetter(last);
}

// Returns an empty string for kNone.
std::string KeySequence(NavKey key) {
  switch (key) {
    case NavKey::kUp:
      return "\x1b[A";
    case NavKey::kDown:
      return "\x1b[B";
    case NavKey::kRight:
      return "\x1b[C";
    case NavKey::kLeft:
      return "\x1b[D";
    case NavKey::kHome:
      return "\x1b[H";
    case NavKey::kEnd:
      return "\x1b[F";
    case NavKey::kPageUp:
      return "\x1b[5~";
    case NavKey::kPageDown:
      return "\x1b[6~";
    case NavKey::kInsert:
      return "\x1b[2~";
    case NavKey::kDelete:
      return "\x1b[3~";
    case NavKey::kF1:
      return "\x1bOP";
    case NavKey::kF2:
      return "\x1bOQ";
    case NavKey::kF3:
      return "\x1bOR";
    case NavKey::kF4:
      return "\x1bOS";
    case NavKey::kF5:
      return "\x1b[15~";
    case NavKey::kF6:
      return "\x1b[17~";
    case NavKey::kF7:
      return "\x1b[18~";
    case NavKey::kF8:
      return "\x1b[19~";
    case NavKey::kF9:
      return "\x1b[20~";
    case NavKey::kF10:
      return "\x1b[21~";
    case NavKey::kF11:
      return "\x1b[23~";
    case NavKey::kF12:
      return "\x1b[24~";
    case NavKey::kNone:
      break;
  }
  return "";
}

}  // namespace checkbook
