/*
 * Takes and releases a logind inhibitor of idle and sleep. take_logind_inhibitor asks the system
 * bus's Inhibit method for a descriptor. KeepAwake::start gets a descriptor through the injected
 * inhibit function, keeps it, and waits kRetryAfter after a failure before asking again. stop and
 * the destructor close it.
 */
#include "keep_awake.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace keldor {

int take_logind_inhibitor(std::string& reason) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  GUnixFDList* descriptors = nullptr;
  GVariant* result = nullptr;
  if (bus != nullptr) {
    // In "block" mode Inhibit answers its descriptor in the Unix fd list, and the "(h)" reply
    // holds that descriptor's index into the list. If the bus could not be reached, result stays
    // null, fd stays -1, and the bus error becomes the reason.
    result = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
        "Inhibit", g_variant_new("(ssss)", "idle:sleep", "Keldor", "Solving a spot", "block"),
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &descriptors, nullptr,
        &error);
    g_object_unref(bus);
  }
  int fd = -1;
  if (result != nullptr) {
    gint32 index = 0;
    g_variant_get(result, "(h)", &index);
    fd = g_unix_fd_list_get(descriptors, index, &error);
    g_variant_unref(result);
  }
  if (descriptors != nullptr) {
    g_object_unref(descriptors);
  }
  if (error != nullptr) {
    reason = error->message;
    g_error_free(error);
  }
  return fd;
}

KeepAwake::KeepAwake(Inhibit inhibit) : inhibit_(std::move(inhibit)) {}

KeepAwake::~KeepAwake() {
  stop();
}

void KeepAwake::start() {
  const auto now = std::chrono::steady_clock::now();
  // A failure at 0 s followed by a start at 30 s returns at once; a start at 60 s or later asks
  // again.
  if (holding() || (failed_at_ && now - *failed_at_ < kRetryAfter)) {
    return;
  }
  std::string reason;
  inhibitor_fd_ = inhibit_(reason);
  // Success clears the failure time; each failure restarts the wait.
  failed_at_ = holding() ? std::nullopt : std::optional(now);
  if (!holding() && !reported_unavailable_) {
    reported_unavailable_ = true;
    std::fprintf(stderr,
                 "Keep-awake: no inhibit service (%s); the machine may sleep while solving.\n",
                 reason.c_str());
  }
}

void KeepAwake::stop() {
  if (holding()) {
    ::close(inhibitor_fd_);
    // -1 marks no descriptor, so a second stop, or a stop after a failed start, closes nothing.
    inhibitor_fd_ = -1;
  }
}

}  // namespace keldor
