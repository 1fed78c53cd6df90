// The small text rules of the platform layer, as tables.

#include <gtest/gtest.h>

#include "opener.h"
#include "preferred_languages.h"
#include "updater.h"
#include "url_scheme_registration.h"

namespace keldor {
namespace {

TEST(PlatformText, LanguagesComeFromTheLocaleAndCIsEnglish) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(preferred_languages({"C"}), Names{"en"});
  EXPECT_EQ(preferred_languages({"POSIX", "C"}), Names{"en"});
  EXPECT_EQ(preferred_languages({"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}),
            (Names{"de-DE", "de"}));
  EXPECT_EQ(preferred_languages({"sr_RS@latin", "sr_RS", "sr", "C"}), (Names{"sr-RS", "sr"}));
}

TEST(PlatformText, OnlyWebMailAndTelephoneLinksAreOpened) {
  for (const char* url : {"https://keldor.example/help", "http://example.com",
                          "HTTPS://EXAMPLE.COM", "mailto:support@example.com", "tel:+441234"}) {
    EXPECT_TRUE(is_openable_url(url)) << url;
  }
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "keldor://x", "smb://host/share",
        "https:relative", "", "https://example.com/\nrm", "ftp://example.com"}) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

TEST(PlatformText, DesktopEntryQuotesTheProgramPath) {
  EXPECT_EQ(desktop_exec_line("/opt/keldor/keldor"), R"("/opt/keldor/keldor" %u)");
  EXPECT_EQ(desktop_exec_line("/home/a b/100%/$x\"y/keldor"),
            R"("/home/a b/100%%/\\$x\\"y/keldor" %u)");
}

TEST(PlatformText, VersionsCompareByNumber) {
  EXPECT_TRUE(is_newer_version("4.0.1", "4.0.0"));
  EXPECT_TRUE(is_newer_version("4.10.0", "4.9.9"));
  EXPECT_TRUE(is_newer_version("v5.0.0", "4.0.0"));
  EXPECT_FALSE(is_newer_version("4.0.0", "4.0.0"));
  EXPECT_FALSE(is_newer_version("3.99.99", "4.0.0"));
  EXPECT_FALSE(is_newer_version("garbage", "4.0.0"));
}

}  // namespace
}  // namespace keldor
