#include "updater_plugin.h"

#include <mutex>
#include <optional>

namespace keldor {

namespace {

struct UpdaterState {
  std::shared_ptr<const Updater> updater;
  AppHandle* events;
  std::mutex mutex;
  std::optional<UpdateInfo> found;  // the last check's answer
};

void emit_progress(AppHandle& events, const nlohmann::json& payload) {
  if (!events.emit("update_progress", payload.dump())) {
    panic("Failure to emit");
  }
}

void check(UpdaterState& state, const Reply& reply) {
  auto update = state.updater->check();
  {
    const std::lock_guard lock(state.mutex);
    state.found = update;
  }
  reply(answer(update ? nlohmann::json{{"version", update->version}, {"notes", update->notes}}
                      : nlohmann::json(nullptr)));
}

void download_and_install(UpdaterState& state, const Reply& reply) {
  std::optional<UpdateInfo> update;
  {
    const std::lock_guard lock(state.mutex);
    update = state.found;
  }
  if (!update) {
    update = state.updater->check();
  }
  if (!update) {
    reply(rejection("there is no update to install"));
    return;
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
    reply(answer(nullptr));
  } catch (const UpdateError& error) {
    reply(rejection(error.what()));
  }
}

}  // namespace

PluginHandler updater_plugin(std::shared_ptr<const Updater> updater, AppHandle& events,
                             BlockingPool& pool) {
  auto state = std::make_shared<UpdaterState>();
  state->updater = std::move(updater);
  state->events = &events;
  return [state, &pool](std::string_view operation, const nlohmann::json& /*args*/,
                        const Reply& reply) {
    if (operation == "check") {
      pool.spawn([state, reply] { check(*state, reply); });
      return true;
    }
    if (operation == "download_and_install") {
      pool.spawn([state, reply] { download_and_install(*state, reply); });
      return true;
    }
    return false;
  };
}

}  // namespace keldor
