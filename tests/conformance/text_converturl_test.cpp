// CONVERTURL through the exports: the FTP-style sequence, the HTTP request
// block, the forms, and the two failures of a URL that names no server.
#include <string>
#include <vector>

#include "support/Loaded.h"

namespace quillet::conformance {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Request(const std::string& url, const std::string& host) {
  return Lines(
      {"Split=500K", "Name=" + url, "Type=9", "Port=80", "Path=GET " + url, "Host=" + host});
}

struct ConvertCase {
  std::string url;
  std::string form;
  std::string result;
};

TEST(ConvertUrl, FtpStyleSequence) {
  const std::vector<ConvertCase> cases = {
      {"ftp://user:secret@ftp.example.org/pub/dir/file.zip", "f",
       Lines({"OPEN ftp.example.org user secret", "CD pub", "CD dir", "GET file.zip"})},
      {"http://server/dir/page.html?x=1#top", "f",
       Lines({"OPEN server ", "CD dir", "GET page.html"})},
      {"http://server", "f", Lines({"OPEN server ", "GET "})},
      {"http://server/", "f", Lines({"OPEN server ", "GET "})},
      {"http://u@server:8080/a/b/c/d.txt", "f",
       Lines({"OPEN server u", "CD a", "CD b", "CD c", "GET d.txt"})},
      {"http:\\\\server\\dir\\f.txt", "f", Lines({"OPEN server ", "CD dir", "GET f.txt"})},
      {"server/dir/file.htm", "f", Lines({"OPEN  ", "CD dir", "GET file.htm"})},
      {"ftp://server/a//b/f", "f", Lines({"OPEN server ", "CD a", "CD ", "CD b", "GET f"})},
      {"ftp://server/a/b/", "f", Lines({"OPEN server ", "CD a", "CD b", "GET "})},
      {"", "f", Lines({"OPEN  ", "GET "})},
      {"/abs/x", "f", Lines({"OPEN  ", "CD abs", "GET x"})},
      {"C:\\dir\\file.txt", "f", Lines({"OPEN  ", "CD dir", "GET file.txt"})},
      // Port, parameters and bookmark never show.
      {"ftp://h:21/a/b?x=1#y", "f", Lines({"OPEN h ", "CD a", "GET b"})},
      // Without a user name there is no password; the login is trimmed of
      // every byte at or below the blank.
      {"ftp://:pw@h/f", "f", Lines({"OPEN h ", "GET f"})},
      {"ftp://user:@h/f", "f", Lines({"OPEN h user", "GET f"})},
      {"ftp://\x01 u\t:pw @h/f", "f", Lines({"OPEN h u\t pw", "GET f"})},
      {"ftp://u:\x7Fp\x80 @h/f", "f", Lines({"OPEN h u \x7Fp\x80", "GET f"})},
  };
  for (const ConvertCase& c : cases)
    EXPECT_EQ(Result("CONVERTURL", {c.url, c.form}), c.result) << c.url;
}

TEST(ConvertUrl, HttpRequestBlock) {
  const std::vector<ConvertCase> cases = {
      {"http://server/dir/page.html?x=1#top", "g",
       Request("http://server/dir/page.html?x=1", "server")},
      {"http://server", "g", Request("http://server/", "server")},
      {"http://u@server:8080/a/b/c/d.txt", "g",
       Request("http://server:8080/a/b/c/d.txt", "server")},
      {"http:\\\\server\\dir\\f.txt", "g", Request("http://server/dir/f.txt", "server")},
      {"ftp://user:secret@ftp.example.org/pub/dir/file.zip", "g",
       Request("ftp://ftp.example.org/pub/dir/file.zip", "ftp.example.org")},
      {"http://u:p@h:81/d/x.cgi?a=1#frag", "g", Request("http://h:81/d/x.cgi?a=1", "h")},
      {"http://h/d/x=1/y", "g", Request("http://h/d/x=1/y", "h")},
      {"http://h/a#b?x#y", "g", Request("http://h/a?x#y", "h")},
      {"http://h:/x", "g", Request("http://h/x", "h")},
      {"HTTP://H/X", "g", Request("HTTP://H/X", "H")},
      {"http://h?x=1", "g", Request("http://h?x=1/", "h?x=1")},
  };
  for (const ConvertCase& c : cases)
    EXPECT_EQ(Result("CONVERTURL", {c.url, c.form}), c.result) << c.url;
}

TEST(ConvertUrl, FormLettersFoldOtherFormsGiveNothing) {
  const std::string url = "http://server/dir/page.html";
  EXPECT_EQ(Result("CONVERTURL", {url, "F"}), Result("CONVERTURL", {url, "f"}));
  EXPECT_EQ(Result("CONVERTURL", {url, "G"}), Result("CONVERTURL", {url, "g"}));
  for (const std::string form : {"", "x", "ff", " f", "g ", "FG", "\xC6", "h"})
    EXPECT_EQ(Result("CONVERTURL", {url, form}), "") << "form [" << form << "]";
  EXPECT_EQ(Result("CONVERTURL", {url}), "");
  EXPECT_EQ(Result("CONVERTURL"), "");
  EXPECT_EQ(Result("CONVERTURL", {url, "f", "extra"}), Result("CONVERTURL", {url, "f"}));
  // Without a request block there is nothing to fail.
  EXPECT_EQ(Result("CONVERTURL", {"no-scheme", "x"}), "");
}

struct FailureCase {
  std::string url;
  std::string message;
};

TEST(ConvertUrl, RequestWithoutProtocolOrHostFails) {
  const std::vector<FailureCase> cases = {
      {"server/dir/file.htm", "Protocol field is empty"},
      {"", "Protocol field is empty"},
      {"://h/x", "Protocol field is empty"},
      {"://", "Protocol field is empty"},
      {"http:/server/x", "Protocol field is empty"},
      {"http:///x", "Host field is empty"},
      {"http://", "Host field is empty"},
      {"http://user:pw@:80/x", "Host field is empty"},
  };
  for (const FailureCase& c : cases) {
    host::HostProvider context;
    host::HostProvider params({c.url, "g"});
    const MacroRun run = Exec("CONVERTURL", context, params);
    EXPECT_TRUE(run.ended) << c.url;
    EXPECT_EQ(run.end.kind, "EIdURIException") << c.url;
    EXPECT_EQ(run.end.message, c.message) << c.url;
    EXPECT_TRUE(context.setTextCalls().empty()) << c.url << ": a failed call delivered text";
  }
  // The same URLs in the FTP form never fail.
  for (const FailureCase& c : cases) Result("CONVERTURL", {c.url, "f"});
}

}  // namespace
}  // namespace quillet::conformance
