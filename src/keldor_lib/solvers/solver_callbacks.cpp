/*
 * Implements the engine callbacks. Each one runs its body inside without_unwinding, so any
 * exception becomes a panic and never crosses into the engine. Unfinished progress reports go
 * through the one-a-second throttle. Finished reports bypass it. The error callbacks send a
 * numeric "error_callback" code, and a crash message unless memory ran out.
 */
#include "solver_callbacks.h"

#include <exception>

#include "host_services.h"
#include "json_text.h"
#include "progress_throttle.h"
#include "solver_control.h"
#include "solver_events.h"

namespace keldor {

namespace {

constexpr unsigned TREE_BUILD_ERROR = 0;
constexpr unsigned TREE_SIZE_ESTIMATION_ERROR = 1;
constexpr unsigned POST_FLOP_SOLVE_ERROR = 4;
constexpr unsigned OUT_OF_MEMORY_ERROR = 5;

template <typename Body>
void without_unwinding(Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    panic(e.what());
  } catch (...) {
    panic("engine callback failed");
  }
}

void send_error_code(unsigned code) {
  send_event("error_callback", std::to_string(code));
}

void send_progress(double exploitability, double remainingTime) {
  send_event("solver_iteration_complete", write_progress_payload(exploitability, remainingTime));
}

}  // namespace

std::string write_progress_payload(double exploitability, double remainingTime) {
  JsonText out;
  out.begin_object();
  out.key("exploitability").value(exploitability);
  out.key("remainingTime").value(remainingTime);
  out.end_object();
  return out.take();
}

void solver_progress_callback(double exploitability, double remainingTime, bool finished) noexcept {
  without_unwinding([&] {
    if (finished) {
      // "solver_exited" is sent before the final report. Finished reports skip the throttle and
      // leave its last-sent time unchanged.
      send_event("solver_exited", "true");
      send_progress(exploitability, remainingTime);
    } else if (take_progress_slot_now()) {
      send_progress(exploitability, remainingTime);
    }
  });
}

void solve_error_callback(bool isBadAlloc) noexcept {
  without_unwinding([&] {
    // Stops the solver first, then goes through the finished path, which sends "solver_exited" and
    // a report at exploitability 100 with 0 time left.
    stop_post_flop_solver();
    solver_progress_callback(100.0, 0.0, true);
    // POST_FLOP_SOLVE_ERROR is 4, so OR-ing in 1 gives 5 (OUT_OF_MEMORY_ERROR) for a bad
    // allocation.
    send_error_code(POST_FLOP_SOLVE_ERROR | (isBadAlloc ? 1U : 0U));
    if (!isBadAlloc) {
      send_crash_message("Post Flop Solve Error - Post Flop Solve Error");
    }
  });
}

void tree_build_error_callback(bool isBadAlloc) noexcept {
  without_unwinding([&] {
    send_error_code(isBadAlloc ? OUT_OF_MEMORY_ERROR : TREE_BUILD_ERROR);
    if (!isBadAlloc) {
      send_crash_message("Tree Build Error - Tree Build Error");
    }
  });
}

void tree_size_estimation_error_callback() noexcept {
  without_unwinding([] {
    // A size of 0 is announced before the error code.
    send_event("post_flop_tree_size_estimated", "0");
    send_error_code(TREE_SIZE_ESTIMATION_ERROR);
    send_crash_message("Tree Size Estimation Error");
  });
}

void hands_from_node_error_callback() noexcept {
  without_unwinding([] { send_crash_message("Get Hands From Node Error"); });
}

}  // namespace keldor
