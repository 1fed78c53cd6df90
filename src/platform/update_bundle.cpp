/*
 * Reads an update delivered as a ustar tar archive and installs its files in place of the
 * program's own. read_update_bundle walks the 512-byte headers and maps each regular file's name
 * to the offset and size of its data, copying nothing. install_update_bundle checks that these
 * names match the installed set, that every target is absolute and that all files share one
 * nonempty build identity. Only then does it stage each entry through UpdateInstall and swap them
 * in.
 */
#include "update_bundle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>

#include "build_identity.h"
#include "file_io.h"
#include "updater.h"

namespace keldor {

namespace {

constexpr std::size_t kBlock = 512;

std::string_view field(std::span<const unsigned char> header, std::size_t offset,
                       std::size_t length) {
  const auto* start = reinterpret_cast<const char*>(header.data() + offset);
  // Tar fields need not end in NUL, so the view stops at the first NUL or at the field's full
  // length.
  return {start, static_cast<std::size_t>(std::find(start, start + length, '\0') - start)};
}

// Skips leading spaces and stops at the first other character after a digit: "  0000017 " gives
// 15. Text with no digits gives 0.
std::size_t octal(std::string_view text) {
  std::size_t value = 0;
  bool digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '7') {
      value = value * 8 + static_cast<std::size_t>(c - '0');
      digits = true;
    } else if (c != ' ' || digits) {
      break;
    }
  }
  return value;
}

// False when the file ends first.
bool read_exactly(int fd, std::uint64_t offset, unsigned char* data, std::size_t length) {
  // A short read and a failed read are both reported as false.
  return read_at(fd, offset, data, length) == static_cast<ssize_t>(length);
}

// Copies one entry of the archive into `fd` a piece at a time.
bool copy_entry(int archive, const BundleEntry& entry, int fd) {
  std::array<unsigned char, 64 * 1024> piece{};
  for (std::uint64_t done = 0; done < entry.size;) {
    const auto length =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), entry.size - done));
    if (!read_exactly(archive, entry.offset + done, piece.data(), length) ||
        !write_all(fd, reinterpret_cast<const char*>(piece.data()), length)) {
      return false;
    }
    done += length;
  }
  return true;
}

// Refuses an update whose files are not all of one build: the program would
// never run over that engine, and no start could put the old pair back.
void require_one_build(int archive, const std::map<std::string, BundleEntry>& files) {
  std::set<std::string> identities;
  std::string found;
  for (const auto& [name, entry] : files) {
    const std::string identity = stamped_build_identity(archive, entry.offset, entry.size);
    identities.insert(identity);
    found += (found.empty() ? "" : ", ") + name + " " +
             (identity.empty() ? "names no build" : "is of " + shown_build_identity(identity));
  }
  // An empty map also fails here, because its set has size 0; the size test runs first, so begin()
  // is never dereferenced on an empty set.
  if (identities.size() != 1 || identities.begin()->empty()) {
    throw UpdateError("the update's files are not of one build (" + found +
                      "); the program was left as it was");
  }
}

}  // namespace

std::map<std::string, BundleEntry> read_update_bundle(int archive) {
  struct stat status {};
  if (::fstat(archive, &status) != 0) {
    throw UpdateError("the update archive cannot be read");
  }
  const auto archive_size = static_cast<std::uint64_t>(status.st_size);
  std::map<std::string, BundleEntry> files;
  std::array<unsigned char, kBlock> block{};
  const std::span<const unsigned char> header(block);
  std::uint64_t offset = 0;
  // An archive that runs out before an all-zero header reaches the throw after the loop.
  while (offset + kBlock <= archive_size) {
    if (!read_exactly(archive, offset, block.data(), block.size())) {
      throw UpdateError("the update archive cannot be read");
    }
    // The first all-zero block is taken as the end; whatever follows it is not read.
    if (std::all_of(header.begin(), header.end(), [](unsigned char c) { return c == 0; })) {
      return files;
    }
    // Offsets follow the ustar header: magic at 257, size at 124, type at 156, prefix at 345.
    if (field(header, 257, 5) != "ustar") {
      throw UpdateError("the update is not a tar archive");
    }
    const std::uint64_t size = octal(field(header, 124, 12));
    const char type = static_cast<char>(header[156]);
    std::string name(field(header, 0, 100));
    if (const auto prefix = field(header, 345, 155); !prefix.empty()) {
      name.insert(0, std::string(prefix) + "/");
    }
    if (name.rfind("./", 0) == 0) {
      name.erase(0, 2);
    }
    offset += kBlock;
    // Written as a subtraction so it cannot overflow: the loop test keeps offset at or below
    // archive_size here.
    if (size > archive_size - offset) {
      throw UpdateError("the update archive is cut short");
    }
    if (type == '0' || type == '\0') {
      // A later entry with the same name replaces the earlier one.
      files[name] = {offset, size};
    } else if (!(type == '5' && (name.empty() || name == ".")) && type != 'x' && type != 'g') {
      // Extended headers only describe the next entry; anything else is not ours.
      throw UpdateError("the update archive holds something other than files: " + name);
    }
    // Data is padded to whole blocks: a size of 1000 advances 1024.
    offset += (size + kBlock - 1) / kBlock * kBlock;
  }
  throw UpdateError("the update archive has no end");
}

void install_update_bundle(int archive, const InstalledFiles& installed,
                           const InstallStepHook& before_step) {
  const auto files = read_update_bundle(archive);
  // Names are compared pairwise in iteration order, so the sizes must match and each position must
  // hold the same name.
  const bool same_names =
      files.size() == installed.size() &&
      std::equal(files.begin(), files.end(), installed.begin(),
                 [](const auto& file, const auto& place) { return file.first == place.first; });
  if (!same_names) {
    std::string names;
    for (const auto& [name, entry] : files) {
      names += (names.empty() ? "" : ", ") + name;
    }
    throw UpdateError("the update must hold exactly the program's files, not: " + names);
  }
  for (const auto& [name, target] : installed) {
    if (!target.is_absolute()) {
      throw UpdateError("cannot tell where " + name + " is installed");
    }
  }
  // Runs before anything is staged, so a refusal leaves the installed files untouched.
  require_one_build(archive, files);
  UpdateInstall install(installed, before_step);
  for (const auto& [name, target] : installed) {
    install.stage(target,
                  [&, &entry = files.at(name)](int fd) { return copy_entry(archive, entry, fd); });
  }
  install.swap_in();
}

}  // namespace keldor
