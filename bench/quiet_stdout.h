#pragma once
// Rank-table generation prints its timing lines; a bench keeps them out of its
// report by holding one of these while it generates.

#include <iostream>
#include <sstream>

namespace KeldorBench {

class QuietStdout {
 public:
  QuietStdout() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
  ~QuietStdout() { std::cout.rdbuf(saved_); }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  std::ostringstream sink_;
  std::streambuf* saved_;
};

}  // namespace KeldorBench
