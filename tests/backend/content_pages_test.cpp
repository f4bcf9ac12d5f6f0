// Pages shipped with the content open from that folder only: a path names a file inside it or
// nothing, and the only file:// addresses the system opens are of those pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentPages.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(ContentPages, APathNamesAFileInsideThePagesOrNothing) {
  struct Case {
    const char* path;
    const char* file;  // empty: refused
  } cases[] = {
      {"privacy-policy/", "privacy-policy/index.html"},
      {"more-apps/googleplay.html", "more-apps/googleplay.html"},
      {"a/b-c_d/e.1.html", "a/b-c_d/e.1.html"},
      {"", ""},
      {"/", ""},
      {"/etc/passwd", ""},
      {"..", ""},
      {"../secret.html", ""},
      {"a/../../b.html", ""},
      {"a/..", ""},
      {"./a.html", ""},
      {"a//b.html", ""},
      {"a\\..\\b.html", ""},
      {"%2e%2e/b.html", ""},
      {"a\nb.html", ""},
      {"a\x01"
       "b.html",
       ""},
      {"a\x7f.html", ""},
      {"a b.html", ""},
      {"file:///etc/passwd", ""},
      {"a.html?x", ""},
      {"a.html#x", ""},
      {"caf\xc3\xa9.html", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ContentPageFile(c.path, &why), c.file) << c.path;
    EXPECT_EQ(why.empty(), *c.file != 0) << c.path << ": " << why;
  }
}

namespace {
sdl::SdlOptions Headless(const std::string& dataDir) {
  sdl::SdlOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  return o;
}
}  // namespace

// Headless, nothing is opened: the log names the address a window would have opened.
TEST(ContentPages, TheSystemOpensOnlyPagesThatAreThere) {
  const std::string dir = testing_support::ScratchDir("content-pages");
  // A content folder whose name needs escaping in an address.
  const std::string content = dir + "/my content#1";
  std::filesystem::create_directories(content + "/pages/privacy-policy");
  std::filesystem::create_directories(content + "/pages/more-apps/googleplay.html");  // a folder, not a page
  std::ofstream(content + "/pages/privacy-policy/index.html") << "<!DOCTYPE html>\n";
  std::ofstream(dir + "/outside.html") << "<!DOCTYPE html>\n";

  sdl::SdlOptions o = Headless(dir + "/data");
  o.pagesBase = "file://" + content + "/pages/";
  sdl::SdlSystem system(o);
  struct Case {
    const char* path;
    bool opens;
    const char* logged;
  } cases[] = {
      {"privacy-policy/", true, "/my%20content%231/pages/privacy-policy/index.html"},
      {"privacy-policy/index.html", true, "/my%20content%231/pages/privacy-policy/index.html"},
      {"more-apps/googleplay.html", false, "is a folder"},
      {"missing/", false, "pages/missing/index.html is missing"},
      {"../outside.html", false, "Refusing to open the content page \"../outside.html\""},
      {"/etc/passwd", false, "the path is absolute"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(system.OpenContentPage(c.path), c.opens) << c.path;
    EXPECT_TRUE(log.Contains(c.logged)) << c.path;
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.opens ? 0 : 1) << c.path;
  }
  {
    LogCapture log;
    system.OpenContentPage("privacy-policy/");
    EXPECT_TRUE(
        log.Contains("Headless: not opening file://" + dir + "/my%20content%231/pages/privacy-policy/index.html"));
  }
  // Everything else still has to be a web address.
  for (const std::string& address : {"file://" + content + "/pages/privacy-policy/index.html",
                                     std::string("privacy-policy/index.html"), std::string("javascript:alert(1)")}) {
    LogCapture log;
    EXPECT_FALSE(system.OpenURL(address)) << address;
    EXPECT_TRUE(log.Contains("Refusing to open a non-web address")) << address;
  }
}

// Served beside a web page, a page opens by its path relative to that page; with no pages at all,
// none opens.
TEST(ContentPages, TheBaseDecidesWhereAPageIs) {
  const std::string dir = testing_support::ScratchDir("content-pages");
  {
    sdl::SdlOptions o = Headless(dir + "/beside");
    o.pagesBase = "";
    sdl::SdlSystem system(o);
    LogCapture log;
    EXPECT_TRUE(system.OpenContentPage("privacy-policy/"));
    EXPECT_TRUE(log.Contains("Headless: not opening privacy-policy/index.html"));
    EXPECT_FALSE(system.OpenContentPage("../index.html"));
  }
  {
    sdl::SdlSystem system(Headless(dir + "/none"));
    LogCapture log;
    EXPECT_FALSE(system.OpenContentPage("privacy-policy/"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  }
}
