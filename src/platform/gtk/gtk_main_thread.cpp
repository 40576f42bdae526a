#include "platform/gtk/gtk_main_thread.hpp"

#include <glib.h>

#include <iostream>

#include "platform/gtk/glib_handles.hpp"

namespace brimlake::gtk {

namespace {

using Job = std::function<void()>;

gboolean run_job(gpointer data) {
  auto* job = static_cast<Job*>(data);
  try {
    (*job)();
  } catch (const std::exception& e) {
    // Nothing may unwind through GLib; a job that throws is a bug, reported and dropped.
    std::cerr << "brimlake: main-thread job failed: " << e.what() << '\n';
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

void GtkMainThread::post(std::function<void()> job) {
  // Always queued, even from the main thread, so a job never runs inside its caller.
  g_idle_add_full(G_PRIORITY_DEFAULT, &run_job, to_user_data(std::make_unique<Job>(std::move(job))),
                  &destroy_user_data<Job>);
}

}  // namespace brimlake::gtk
