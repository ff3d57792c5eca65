/*
 * Feeds byte strings to a KeyDecoder and compares the keys that come out, mainly to pin how line
 * ends fold into Enter. Each case starts a new decoder, because the memory of a carriage return
 * carries over from one feed to the next.
 */
#include "foundation/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checkbook {
namespace {

std::string Drain(KeyDecoder& keys) {
  std::string out;
  char key;
  while (keys.Next(&key)) out.push_back(key);
  return out;
}

TEST(KeyDecoderTest, LineEndsBecomeOneEnterEach) {
  struct Case {
    const char* what;
    std::vector<std::string> feeds;
    std::string keys;
  } cases[] = {
      {"plain keys", {"ab1"}, "ab1"},
      {"carriage return", {"a\r"}, "a\r"},
      {"line feed", {"a\n"}, "a\r"},
      {"carriage return and line feed", {"a\r\nb"}, "a\rb"},
      {"pair split over two reads", {"a\r", "\nb"}, "a\rb"},
      {"pair split byte by byte", {"\r", "\n", "\r", "\n"}, "\r\r"},
      {"empty lines of a unix file", {"\n\n"}, "\r\r"},
      {"empty lines of a dos file", {"\r\n\r\n"}, "\r\r"},
      {"line feed then carriage return", {"\n\r"}, "\r\r"},
      {"two carriage returns then line feed", {"\r\r\n"}, "\r\r"},
      {"a key between the two", {"\rx\n"}, "\rx\r"},
      {"code page 437 bytes pass", {"\xC9\x8C\xFF"}, "\xC9\x8C\xFF"},
  };
  for (const Case& c : cases) {
    KeyDecoder keys;
    for (const std::string& feed : c.feeds) keys.Feed(feed);
    // A line feed is dropped only straight after a carriage return: "\r\r\n" gives two Enters, and
    // so does "\rx\n", where the x ends the pairing.
    EXPECT_EQ(Drain(keys), c.keys) << c.what;
    EXPECT_TRUE(keys.empty()) << c.what;
  }
}

TEST(KeyDecoderTest, KeysComeOutInOrderAsTheyAreFed) {
  KeyDecoder keys;
  char key = 'x';
  EXPECT_FALSE(keys.Next(&key));
  // A failed Next leaves the caller's variable as it was.
  EXPECT_EQ(key, 'x');
  keys.Feed("1");
  keys.Feed("\r");
  ASSERT_TRUE(keys.Next(&key));
  EXPECT_EQ(key, '1');
  // The line feed is swallowed although keys were taken since the carriage return, because the
  // pairing goes by bytes fed and not by what is still queued.
  keys.Feed("\n2");
  EXPECT_EQ(Drain(keys), "\r2");
}

}  // namespace
}  // namespace checkbook
