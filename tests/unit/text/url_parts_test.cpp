// The URL parser, part by part: every separator, the URLs without "://",
// backslashes, and double-byte text whose trail bytes look like separators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "text/UrlParts.h"

namespace quillet {
namespace {

struct UrlCase {
  std::string url;
  UrlParts
      parts;  // protocol, user name, password, host, port, path, document, parameters, bookmark
};

void ExpectParts(const UrlCase& c) {
  const UrlParts got = ParseUrl(c.url);
  SCOPED_TRACE("url: " + c.url);
  EXPECT_EQ(got.protocol, c.parts.protocol);
  EXPECT_EQ(got.userName, c.parts.userName);
  EXPECT_EQ(got.password, c.parts.password);
  EXPECT_EQ(got.host, c.parts.host);
  EXPECT_EQ(got.port, c.parts.port);
  EXPECT_EQ(got.path, c.parts.path);
  EXPECT_EQ(got.document, c.parts.document);
  EXPECT_EQ(got.parameters, c.parts.parameters);
  EXPECT_EQ(got.bookmark, c.parts.bookmark);
}

TEST(ParseUrl, SchemeAuthorityPathDocumentParametersBookmark) {
  const std::vector<UrlCase> cases = {
      {"http://server/dir/page.html?x=1#top",
       {"http", "", "", "server", "", "/dir/", "page.html", "?x=1", "top"}},
      {"ftp://user:secret@server/pub/dir/file.zip",
       {"ftp", "user", "secret", "server", "", "/pub/dir/", "file.zip", "", ""}},
      {"http://server:8080/x", {"http", "", "", "server", "8080", "/", "x", "", ""}},
      {"http://server/x", {"http", "", "", "server", "", "/", "x", "", ""}},
      {"http://server/dir/", {"http", "", "", "server", "", "/dir/", "", "", ""}},
      {"http://server", {"http", "", "", "server", "", "/", "", "", ""}},
      {"http://server/", {"http", "", "", "server", "", "/", "", "", ""}},
      {"http://", {"http", "", "", "", "", "/", "", "", ""}},
      {"://h/x", {"", "", "", "h", "", "/", "x", "", ""}},
      {"HTTP://Server/Dir/Doc.HTM", {"HTTP", "", "", "Server", "", "/Dir/", "Doc.HTM", "", ""}},
      {"http://a//b///c", {"http", "", "", "a", "", "//b///", "c", "", ""}},
      // The authority ends at the first "/", whatever it holds.
      {"http://h?x=1", {"http", "", "", "h?x=1", "", "/", "", "", ""}},
      {"http://h#top", {"http", "", "", "h#top", "", "/", "", "", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, UserInformationAndPort) {
  const std::vector<UrlCase> cases = {
      {"http://user@server/", {"http", "user", "", "server", "", "/", "", "", ""}},
      {"http://user:@server/", {"http", "user", "", "server", "", "/", "", "", ""}},
      // Without a user name there is no password either.
      {"http://:secret@server/", {"http", "", "", "server", "", "/", "", "", ""}},
      {"http://@server/", {"http", "", "", "server", "", "/", "", "", ""}},
      // First ":" of the user information, first "@", first ":" of the host.
      {"http://a:b:c@h:1:2/", {"http", "a", "b:c", "h", "1:2", "/", "", "", ""}},
      {"http://a@b@h/", {"http", "a", "", "b@h", "", "/", "", "", ""}},
      {"http://u:p@h:81", {"http", "u", "p", "h", "81", "/", "", "", ""}},
      {"http://h:/x", {"http", "", "", "h", "", "/", "x", "", ""}},
      {"http://:8/x", {"http", "", "", "", "8", "/", "x", "", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, ParametersStartAtTheFirstQuestionMarkElseTheFirstEquals) {
  const std::vector<UrlCase> cases = {
      {"http://h/cgi?a=1/b/c", {"http", "", "", "h", "", "/", "cgi", "?a=1/b/c", ""}},
      {"http://h/dir/x=1/y", {"http", "", "", "h", "", "/dir/", "x", "=1/y", ""}},
      {"http://h/d/a=1?b=2", {"http", "", "", "h", "", "/d/", "a=1", "?b=2", ""}},
      {"http://h/a?b=1?c", {"http", "", "", "h", "", "/", "a", "?b=1?c", ""}},
      {"http://h/?x", {"http", "", "", "h", "", "/", "", "?x", ""}},
      {"http://h/d/?", {"http", "", "", "h", "", "/d/", "", "?", ""}},
      {"http://h/=", {"http", "", "", "h", "", "/", "", "=", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, BookmarkFromTheDocumentElseFromTheParameters) {
  const std::vector<UrlCase> cases = {
      {"http://h/a?x#y", {"http", "", "", "h", "", "/", "a", "?x", "y"}},
      {"http://h/a#b", {"http", "", "", "h", "", "/", "a", "", "b"}},
      // The document's bookmark wins; the parameters then keep their "#".
      {"http://h/a#b?x#y", {"http", "", "", "h", "", "/", "a", "?x#y", "b"}},
      // An empty bookmark of the document lets the parameters' one count.
      {"http://h/a#?x#y", {"http", "", "", "h", "", "/", "a", "?x", "y"}},
      {"http://h/a#b#c", {"http", "", "", "h", "", "/", "a", "", "b#c"}},
      // A "#" before the last "/" stays in the path.
      {"http://h/p/q.html#f/x", {"http", "", "", "h", "", "/p/q.html#f/", "x", "", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, WithoutSchemeOnlyPathDocumentAndParameters) {
  const std::vector<UrlCase> cases = {
      {"server/dir/file.htm", {"", "", "", "", "", "server/dir/", "file.htm", "", ""}},
      {"file.htm", {"", "", "", "", "", "", "file.htm", "", ""}},
      {"/abs/x", {"", "", "", "", "", "/abs/", "x", "", ""}},
      {"dir/", {"", "", "", "", "", "dir/", "", "", ""}},
      // The document keeps its "#"; only the parameters give a bookmark.
      {"dir/page.htm#top", {"", "", "", "", "", "dir/", "page.htm#top", "", ""}},
      {"dir/page.htm?x#top", {"", "", "", "", "", "dir/", "page.htm", "?x", "top"}},
      {"user:pw@host:80/x", {"", "", "", "", "", "user:pw@host:80/", "x", "", ""}},
      {"mailto:x@y", {"", "", "", "", "", "", "mailto:x@y", "", ""}},
      {"http:/h/x", {"", "", "", "", "", "http:/h/", "x", "", ""}},
      {"a=b/c", {"", "", "", "", "", "", "a", "=b/c", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, BackslashesAreSlashes) {
  const std::vector<UrlCase> cases = {
      {"http:\\\\server\\dir\\f.txt", {"http", "", "", "server", "", "/dir/", "f.txt", "", ""}},
      {"http:\\/server/dir\\f.txt", {"http", "", "", "server", "", "/dir/", "f.txt", "", ""}},
      {"a\\b", {"", "", "", "", "", "a/", "b", "", ""}},
      {"http://h/a?x=\\y", {"http", "", "", "h", "", "/", "a", "?x=/y", ""}},
  };
  for (const UrlCase& c : cases) ExpectParts(c);
}

TEST(ParseUrl, EmptyUrlLeavesEveryPartEmpty) {
  ExpectParts({"", {}});
}

TEST(ParseUrl, BytesAboveAsciiAndZerosAreText) {
  const std::string zero("a\0b", 3);
  ExpectParts({"http://h/" + zero, {"http", "", "", "h", "", "/", zero, "", ""}});
  ExpectParts({"http://h\xE9/\xE9/\xFF", {"http", "", "", "h\xE9", "", "/\xE9/", "\xFF", "", ""}});
}

// Shift-JIS lead bytes: 0x81-0x9F and 0xE0-0xFC. Its trail bytes include
// "@" (0x40) and the backslash (0x5C).
bool ShiftJisLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A made-up code page whose every byte above 127 leads, so that even "/",
// ":", "?", "=" and "#" can be trail bytes.
bool HighBytesLead(uint8_t byte) {
  return byte >= 0x80;
}

class DoubleByteCodePage : public ::testing::Test {
 protected:
  void TearDown() override { platform::ReplaceLeadByteTest(nullptr); }
};

TEST_F(DoubleByteCodePage, TrailBytesAreNeverSeparators) {
  platform::ReplaceLeadByteTest(ShiftJisLead);
  // 0x83 0x5C is one character whose second byte is a backslash.
  ExpectParts({"http://h/\x83\x5C\\x", {"http", "", "", "h", "", "/\x83\x5C/", "x", "", ""}});
  ExpectParts({"\x83\x5C\\\x83\x5C", {"", "", "", "", "", "\x83\x5C/", "\x83\x5C", "", ""}});
  // 0x81 0x40 is one character whose second byte is "@".
  ExpectParts({"http://\x81\x40@h/", {"http", "\x81\x40", "", "h", "", "/", "", "", ""}});
  ExpectParts({"http://a\x81@b/", {"http", "", "", "a\x81@b", "", "/", "", "", ""}});
  // A lead byte at the very end stands alone.
  ExpectParts({"http://h/a\\\x81", {"http", "", "", "h", "", "/a/", "\x81", "", ""}});
  ExpectParts({"\x81", {"", "", "", "", "", "", "\x81", "", ""}});

  platform::ReplaceLeadByteTest(HighBytesLead);
  ExpectParts({"http\x80://h/x", {"", "", "", "", "", "http\x80://h/", "x", "", ""}});
  ExpectParts({"http://h/a\x80/b", {"http", "", "", "h", "", "/", "a\x80/b", "", ""}});
  ExpectParts({"http://h/a/b\x80?c?d", {"http", "", "", "h", "", "/a/", "b\x80?c", "?d", ""}});
  ExpectParts({"http://h/a\x80=b=c", {"http", "", "", "h", "", "/", "a\x80=b", "=c", ""}});
  ExpectParts({"http://h\x80:1:2/", {"http", "", "", "h\x80:1", "2", "/", "", "", ""}});
  ExpectParts({"http://u\x80:v:w@h/", {"http", "u\x80:v", "w", "h", "", "/", "", "", ""}});
  ExpectParts({"http://h/a\x80#b#c", {"http", "", "", "h", "", "/", "a\x80#b", "", "c"}});
  ExpectParts({"http://h\x80/x/y", {"http", "", "", "h\x80/x", "", "/", "y", "", ""}});
}

TEST_F(DoubleByteCodePage, WithoutLeadBytesTheSameTextIsCutAtEverySeparator) {
  ExpectParts({"http://\x81\x40@h/", {"http", "\x81", "", "@h", "", "/", "", "", ""}});
  ExpectParts({"http://h/a\x80/b", {"http", "", "", "h", "", "/a\x80/", "b", "", ""}});
}

}  // namespace
}  // namespace quillet
