#pragma once
// A compact JSON text writer for the replies and events the bridge sends:
// keys come out in the order they are written, doubles in their shortest
// round-trip form with a fraction or an exponent (25.0, -0.0, 1e308), and
// non-finite doubles as null. Large node-view replies are streamed through it
// without building a JSON document first.

#include <cstdint>
#include <string>
#include <string_view>

namespace keldor {

// Appends `value` in its shortest round-trip form, always with a fraction or
// an exponent; NaN and infinities append null.
void append_double(std::string& out, double value);

// The same form as a string of its own ("25.0", "null").
std::string format_double(double value);

class JsonText {
 public:
  JsonText& begin_object();
  JsonText& end_object();
  JsonText& begin_array();
  JsonText& end_array();
  // Writes `"name":`; the next value belongs to it.
  JsonText& key(std::string_view name);
  JsonText& value(double number);
  JsonText& value(std::uint64_t number);
  JsonText& value(bool flag);
  JsonText& null();
  // A string of printable ASCII without quotes or backslashes (keys, fixed texts).
  JsonText& plain_string(std::string_view text);

  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void separate();
  void open(char bracket);
  void close(char bracket);

  std::string out_;
  // Bit d is set while the container at depth d has no element yet.
  std::uint64_t empty_containers_ = 0;
  int depth_ = 0;
  bool after_key_ = false;
};

}  // namespace keldor
