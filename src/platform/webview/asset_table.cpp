/*
 * Serves web assets embedded brotli-compressed in a table sorted by path. find_asset
 * binary-searches that table, decompress inflates one entry, and content_type_of picks a type from
 * the extension. serve_asset tries a fixed list of fallback paths that ends at the index page.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>

namespace keldor {

namespace {

// lower_bound needs embedded_assets() sorted ascending by path.
const Asset* find_asset(std::string_view path) {
  const auto assets = embedded_assets();
  const auto found =
      std::lower_bound(assets.begin(), assets.end(), path,
                       [](const Asset& asset, std::string_view key) { return asset.path < key; });
  return found != assets.end() && found->path == path ? &*found : nullptr;
}

std::optional<std::string> decompress(std::span<const unsigned char> compressed) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  std::string output;
  std::array<unsigned char, 64 * 1024> buffer{};
  std::size_t available_in = compressed.size();
  const unsigned char* next_in = compressed.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // Starts as NEEDS_MORE_OUTPUT only to enter the loop; each pass drains up to 64 KiB.
  // NEEDS_MORE_INPUT, from truncated data, also ends it.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t available_out = buffer.size();
    unsigned char* next_out = buffer.data();
    result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    output.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
  }
  BrotliDecoderDestroyInstance(decoder);
  // Truncated or corrupt data ends in ERROR or NEEDS_MORE_INPUT, not SUCCESS.
  if (result != BROTLI_DECODER_RESULT_SUCCESS) {
    return std::nullopt;
  }
  return output;
}

}  // namespace

std::string_view content_type_of(std::string_view path) {
  struct Type {
    std::string_view extension;
    std::string_view content_type;
  };
  static constexpr auto kTypes = std::to_array<Type>({
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  });
  // The last dot decides: "/app.min.js" gives ".js", "/a.b/c" gives ".b/c" and so octet-stream.
  // Matching is case-sensitive, so ".PNG" is octet-stream.
  const auto dot = path.rfind('.');
  const auto extension = dot == std::string_view::npos ? std::string_view() : path.substr(dot);
  const auto found = std::find_if(kTypes.begin(), kTypes.end(), [extension](const Type& type) {
    return type.extension == extension;
  });
  return found != kTypes.end() ? found->content_type : "application/octet-stream";
}

std::optional<ServedAsset> serve_asset(std::string_view path) {
  const std::string requested(path == "/" ? std::string_view("/index.html") : path);
  // "/about" tries "/about", "/about.html", "/about/index.html", then "/index.html", so an unknown
  // path gets the index page. Its type comes from the candidate that matched, text/html there.
  for (const std::string& candidate :
       {requested, requested + ".html", requested + "/index.html", std::string("/index.html")}) {
    if (const Asset* asset = find_asset(candidate)) {
      auto bytes = decompress(embedded_asset_bytes(*asset));
      // A corrupt asset ends the search; later candidates are not tried.
      if (!bytes) {
        return std::nullopt;
      }
      return ServedAsset{std::move(*bytes), content_type_of(candidate)};
    }
  }
  return std::nullopt;
}

}  // namespace keldor
