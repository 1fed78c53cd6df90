// Build step: compresses every file of the page's build output with Brotli
// into one blob and writes the C++ table that embeds it.
// Usage: asset_table_generator PAGE_DIR OUTPUT_CPP OUTPUT_BLOB

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string path;
  std::size_t offset;
  std::size_t size;
};

// Formats that are compressed already gain nothing from a slow pass.
int quality_for(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  for (const char* packed : {".woff2", ".woff", ".png", ".jpg", ".jpeg", ".gif", ".webp", ".ico"}) {
    if (extension == packed) {
      return 1;
    }
  }
  return BROTLI_MAX_QUALITY;
}

std::vector<unsigned char> compress(const std::vector<unsigned char>& data, int quality) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(data.size()) + 1024);
  std::size_t size = out.size();
  if (BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                            data.data(), &size, out.data()) == BROTLI_FALSE) {
    return {};
  }
  out.resize(size);
  return out;
}

std::string cpp_string(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: asset_table_generator PAGE_DIR OUTPUT_CPP OUTPUT_BLOB\n", stderr);
    return 2;
  }
  const std::filesystem::path page = argv[1];
  const std::filesystem::path output_cpp = argv[2];
  const std::filesystem::path output_blob = argv[3];
  if (!std::filesystem::is_regular_file(page / "index.html")) {
    std::fprintf(stderr, "asset_table_generator: %s has no index.html; build the page first\n",
                 argv[1]);
    return 1;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(page)) {
    if (item.is_regular_file()) {
      files.push_back(item.path());
    }
  }
  std::vector<Entry> entries;
  std::ofstream blob(output_blob, std::ios::binary | std::ios::trunc);
  std::size_t offset = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto packed = compress(data, quality_for(file));
    if (packed.empty() && !data.empty()) {
      std::fprintf(stderr, "asset_table_generator: cannot compress %s\n", file.c_str());
      return 1;
    }
    blob.write(reinterpret_cast<const char*>(packed.data()),
               static_cast<std::streamsize>(packed.size()));
    std::string path(1, '/');
    path += std::filesystem::relative(file, page).generic_string();
    entries.push_back({path, offset, packed.size()});
    offset += packed.size();
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  std::ofstream cpp(output_cpp, std::ios::trunc);
  cpp << "// Generated from the page's build output; do not edit.\n"
      << "#include \"asset_table.h\"\n\n"
      << "__asm__(\".section .rodata\\n.balign 16\\n.global "
         "keldor_asset_blob\\nkeldor_asset_blob:\\n"
      << ".incbin \\\"" << output_blob.string() << "\\\"\\n.byte 0\\n.previous\\n\");\n"
      << "extern \"C\" const unsigned char keldor_asset_blob[];\n\n"
      << "namespace keldor {\nnamespace {\nconstexpr Asset kAssets[] = {\n";
  for (const auto& entry : entries) {
    cpp << "    {" << cpp_string(entry.path) << ", " << entry.offset << "u, " << entry.size
        << "u},\n";
  }
  cpp << "};\n}  // namespace\n\n"
      << "std::span<const Asset> embedded_assets() { return kAssets; }\n"
      << "std::span<const unsigned char> embedded_asset_bytes(const Asset& asset) {\n"
      << "  return {keldor_asset_blob + asset.offset, asset.size};\n}\n\n"
      << "}  // namespace keldor\n";
  return blob && cpp ? 0 : 1;
}
