#pragma once
// The page's build output, embedded in the program Brotli-compressed and
// served by path. The entries are generated at build time, sorted by path.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keldor {

struct Asset {
  std::string_view path;  // starts with "/"
  std::size_t offset;     // into the compressed blob
  std::size_t size;       // compressed bytes
};

// Defined by the generated table.
std::span<const Asset> embedded_assets();
std::span<const unsigned char> embedded_asset_bytes(const Asset& asset);

struct ServedAsset {
  std::string bytes;
  std::string_view content_type;
};

// The path itself, then with ".html", then with "/index.html", and last
// "/index.html": every route of the page loads the page. Decompressed anew on
// every request.
std::optional<ServedAsset> serve_asset(std::string_view path);

std::string_view content_type_of(std::string_view path);

}  // namespace keldor
