/*
 * Exposes the Updater to the page's "check" and "download_and_install" requests, each run on a
 * detached thread that answers its askers when the work ends. One UpdaterState, shared through
 * shared_ptr by the handler and every thread, holds the updater, the event sink, the last check's
 * answer and one Flight per kind of request, all guarded by a single mutex. join_or_start queues
 * each asker's reply and starts work only when none of that kind is running. When the work ends,
 * its thread takes every queued reply and answers them all with one result.
 */
#include "updater_plugin.h"

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace keldor {

namespace {

// The askers of one kind of request while one is under way.
struct Flight {
  bool running = false;
  // Filled while running is true; every reply here gets the one answer of the run under way, then
  // the list is emptied.
  std::vector<Reply> waiting;
};

struct UpdaterState {
  std::shared_ptr<const Updater> updater;
  // Borrowed: the AppHandle given to updater_plugin must outlive every thread a request starts.
  AppHandle* events;
  std::mutex mutex;
  // Replaced by every check, even by an empty answer, so a download after a check that found
  // nothing checks again.
  std::optional<UpdateInfo> found;  // the last check's answer
  Flight checking;
  Flight downloading;
};

// Runs `work` on a thread of its own, or, when the same kind of request is
// already under way, lets `reply` wait for that one's answer.
void join_or_start(const std::shared_ptr<UpdaterState>& state, Flight UpdaterState::*flight,
                   const Reply& reply, CommandReply (*work)(UpdaterState&)) {
  {
    const std::lock_guard lock(state->mutex);
    Flight& under_way = (*state).*flight;
    // The reply is queued before running is looked at, and the thread empties the queue and clears
    // running under the same lock, so each asker either joins a run before its answer is taken or
    // starts a new one.
    under_way.waiting.push_back(reply);
    if (under_way.running) {
      return;
    }
    under_way.running = true;
  }
  // Capturing the shared_ptr keeps the state alive after the handler is dropped.
  std::thread([state, flight, work] {
    const CommandReply answered = work(*state);
    std::vector<Reply> waiting;
    {
      const std::lock_guard lock(state->mutex);
      Flight& under_way = (*state).*flight;
      waiting.swap(under_way.waiting);
      under_way.running = false;
    }
    // Replies run outside the lock, so a reply that starts another request can take the mutex.
    for (const auto& reply : waiting) {
      reply(answered);
    }
  }).detach();
}

void emit_progress(AppHandle& events, const nlohmann::json& payload) {
  if (!events.emit("update_progress", payload.dump())) {
    panic("Failure to emit");
  }
}

CommandReply check(UpdaterState& state) {
  auto update = state.updater->check();
  {
    const std::lock_guard lock(state.mutex);
    state.found = update;
  }
  return answer(update ? nlohmann::json{{"version", update->version}, {"notes", update->notes}}
                       : nlohmann::json(nullptr));
}

CommandReply download_and_install(UpdaterState& state) {
  std::optional<UpdateInfo> update;
  {
    const std::lock_guard lock(state.mutex);
    update = state.found;
  }
  // This fresh check is not stored in found.
  if (!update) {
    update = state.updater->check();
  }
  if (!update) {
    return rejection("there is no update to install");
  }
  AppHandle& events = *state.events;
  const UpdateProgress progress{
      [&events](std::uint64_t length) {
        emit_progress(events, {{"event", "Started"}, {"data", {{"contentLength", length}}}});
      },
      [&events](std::uint64_t length) {
        emit_progress(events, {{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
      },
      [&events] {
        emit_progress(events, {{"event", "Finished"}});
      }};
  try {
    state.updater->download_and_install(*update, progress);
    return answer(nullptr);
  } catch (const UpdateError& error) {
    return rejection(error.what());
  }
}

}  // namespace

PluginHandler updater_plugin(std::shared_ptr<const Updater> updater, AppHandle& events) {
  auto state = std::make_shared<UpdaterState>();
  state->updater = std::move(updater);
  state->events = &events;
  return [state](std::string_view operation, const nlohmann::json& /*args*/, const Reply& reply) {
    if (operation == "check") {
      join_or_start(state, &UpdaterState::checking, reply, &check);
      return true;
    }
    if (operation == "download_and_install") {
      join_or_start(state, &UpdaterState::downloading, reply, &download_and_install);
      return true;
    }
    // Any other operation answers false and never calls reply.
    return false;
  };
}

}  // namespace keldor
