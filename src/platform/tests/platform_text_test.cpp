// The small text rules of the platform layer, as tables.

#include <gtest/gtest.h>

#include "opener.h"
#include "preferred_languages.h"
#include "updater.h"
#include "url_scheme_registration.h"

namespace keldor {
namespace {

// C and POSIX give English only when nothing else is listed. Codeset and @modifier parts are
// dropped, the underscore becomes a hyphen, and repeats are merged, so de_DE.UTF-8 and de_DE both
// give de-DE.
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
  // Rejected here: any other scheme, https without '//', empty text, and a newline inside an
  // otherwise valid link. The accepted list shows that the scheme match ignores case.
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "keldor://x", "smb://host/share",
        "https:relative", "", "https://example.com/\nrm", "ftp://example.com"}) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

TEST(PlatformText, DesktopEntryQuotesTheProgramPath) {
  EXPECT_EQ(desktop_exec_line("/opt/keldor/keldor"), R"("/opt/keldor/keldor" %u)");
  // The path is always quoted. % doubles, and $ and " each get a backslash that is itself written
  // doubled; %u at the end is left as is.
  EXPECT_EQ(desktop_exec_line("/home/a b/100%/$x\"y/keldor"),
            R"("/home/a b/100%%/\\$x\\"y/keldor" %u)");
}

TEST(PlatformText, VersionsOrderAsSemanticVersions) {
  // Each entry comes after the one before it.
  const std::vector<std::string> ascending = {"3.99.99",          "4.0.0-alpha",  "4.0.0-alpha.1",
                                              "4.0.0-alpha.beta", "4.0.0-beta.2", "4.0.0-beta.11",
                                              "4.0.0-rc.1",       "4.0.0",        "4.0.1-rc1",
                                              "v4.0.1",           "4.9.9",        "4.10.0"};
  // Each pair is checked both ways. beta.2 sorts before beta.11 as a number, alpha.1 before
  // alpha.beta, any pre-release before its release, and a leading v is accepted.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_TRUE(is_newer_version(ascending[i + 1], ascending[i]))
        << ascending[i + 1] << " > " << ascending[i];
    EXPECT_FALSE(is_newer_version(ascending[i], ascending[i + 1]))
        << ascending[i] << " < " << ascending[i + 1];
  }
  EXPECT_FALSE(is_newer_version("4.0.0", "4.0.0"));
  // Build metadata after + is ignored, so the versions are equal and neither is newer.
  EXPECT_FALSE(is_newer_version("4.0.0+build.7", "4.0.0"));
  // Text that does not parse is never newer: wrong part counts, a leading zero, an empty or
  // doubled-dot pre-release, or empty text.
  for (const char* text : {"garbage", "9.9", "9.9.9.9", "09.0.0", "9.9.9-", "9.9.9-a..b", ""}) {
    EXPECT_FALSE(is_newer_version(text, "4.0.0")) << text;
  }
}

}  // namespace
}  // namespace keldor
