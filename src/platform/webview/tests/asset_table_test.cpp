// The embedded table against the page's build output on disk: every file
// comes back byte for byte with its content type, and every other path is the
// page itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "asset_table.h"

namespace keldor {
namespace {

// Binary mode keeps the bytes unchanged, so the comparison with the served bytes is exact.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds each file's URL path as the generator does, a slash plus the generic relative path. It
// then checks that serve_asset returns identical bytes and the content type for that path.
TEST(AssetTable, EveryFileOfThePageRoundTrips) {
  std::size_t files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(KELDOR_PAGE_DIR)) {
    if (!item.is_regular_file()) {
      continue;
    }
    ++files;
    std::string path(1, '/');
    path += std::filesystem::relative(item.path(), KELDOR_PAGE_DIR).generic_string();
    const auto served = serve_asset(path);
    ASSERT_TRUE(served.has_value()) << path;
    EXPECT_EQ(served->bytes, read_file(item.path())) << path;
    EXPECT_EQ(served->content_type, content_type_of(path)) << path;
  }
  // The count check, with every file on disk found, shows the table holds no extra entries.
  EXPECT_EQ(embedded_assets().size(), files);
}

// Each of these must fall back to index.html served as HTML: the empty path, nested routes and a
// missing file under /assets. "/index" reaches it through the ".html" suffix.
TEST(AssetTable, OtherPathsLoadThePage) {
  const std::string page = read_file(std::filesystem::path(KELDOR_PAGE_DIR) / "index.html");
  for (const char* path :
       {"/", "/index.html", "/index", "/solver/flop", "/assets", "/assets/missing.js", ""}) {
    const auto served = serve_asset(path);
    ASSERT_TRUE(served.has_value()) << path;
    EXPECT_EQ(served->bytes, page) << path;
    EXPECT_EQ(served->content_type, "text/html; charset=utf-8") << path;
  }
}

TEST(AssetTable, ContentTypesFollowTheExtension) {
  EXPECT_EQ(content_type_of("/assets/index-x.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_of("/assets/index-x.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_of("/assets/Inter-Bold-x.woff2"), "font/woff2");
  EXPECT_EQ(content_type_of("/icon.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_of("/assets/LogoSmall-x.png"), "image/png");
  // Without an extension a path gets the generic binary type.
  EXPECT_EQ(content_type_of("/LICENSE"), "application/octet-stream");
}

}  // namespace
}  // namespace keldor
