// Hand-rank table generation on a thread of the engine's own: it takes
// seconds, and the host polls for the result instead of waiting.

#include <cstdint>
#include <memory>
#include <thread>

#include "failure_line.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor_engine.h"

using namespace Keldor;

namespace {

struct TableGeneration {
  TwoPlusTwoAdapter* evaluator;
  TableDoneCallback done;
};

void generateTablesThreadBody(std::unique_ptr<TableGeneration> block) {
  std::int32_t failed = 0;
  try {
    block->evaluator->generateTables(std::thread::hardware_concurrency(), "");
  } catch (...) {
    failed = 1;
  }
  callBack(block->done, failed);
}

}  // namespace

void engine_generate_hand_look_up_table(TwoPlusTwoAdapter* evaluator,
                                        TableDoneCallback done) noexcept {
  if (evaluator == nullptr) {
    return;
  }
  auto block = std::make_unique<TableGeneration>(TableGeneration{evaluator, done});
  std::thread(generateTablesThreadBody, std::move(block)).detach();
}
