// Linked into every target of the ThreadSanitizer build only.
//
// oneTBB comes uninstrumented, so the sanitizer cannot see that a task's start
// follows its spawn or that a wait follows the tasks it waited for, and it
// would report every hand-over between a task graph's threads as a race.
// Limiting the scheduler to one thread runs every task graph on the thread
// that waits for it; the sanitizer then checks what it can see: the engine's
// own threads (training, table generation) against the host's (queries,
// stops, flag reads), and every lock and atomic between them. The scheduler's
// own bookkeeping threads remain, and their memory operations, seen only
// through the sanitizer's interceptors, are left to the library.

#include <tbb/global_control.h>

namespace {

const tbb::global_control serialTaskGraphs(tbb::global_control::max_allowed_parallelism, 1);

}  // namespace

// Task objects come from the library's per-thread pools, which hand memory
// from one thread's finished graph to another's; the hand-over happens inside
// the library, out of the sanitizer's sight, when several host threads run
// graphs of their own (a build, an estimate, a node query, training).
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libtbb.so.12\n"
         "race:oneapi/tbb/detail/_small_object_pool.h\n";
}
