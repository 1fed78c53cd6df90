#pragma once
// What a reader of outside JSON answers: the value, or the reader's error text.

#include <string>
#include <utility>
#include <variant>

namespace keldor {

template <typename T>
class ReadResult {
 public:
  // Implicit, so that a reader returns its value as it is.
  ReadResult(T value) : result_(std::move(value)) {}
  static ReadResult failure(std::string text) { return ReadResult(Error{std::move(text)}); }

  bool ok() const { return result_.index() == 0; }
  const T& value() const& { return std::get<0>(result_); }
  T&& value() && { return std::get<0>(std::move(result_)); }
  const std::string& error() const { return std::get<1>(result_).text; }

 private:
  struct Error {
    std::string text;
  };
  explicit ReadResult(Error error) : result_(std::move(error)) {}

  std::variant<T, Error> result_;
};

}  // namespace keldor
