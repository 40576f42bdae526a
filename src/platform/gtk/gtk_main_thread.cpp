#include "platform/gtk/gtk_main_thread.hpp"

#include <glib.h>

#include <iostream>

namespace brimlake::gtk {

namespace {
gboolean run_job(gpointer data) {
  auto* job = static_cast<std::function<void()>*>(data);
  try {
    (*job)();
  } catch (const std::exception& e) {
    // Nothing may unwind through GLib; a job that throws is a bug, reported and dropped.
    std::cerr << "brimlake: main-thread job failed: " << e.what() << '\n';
  }
  return G_SOURCE_REMOVE;
}
void delete_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

void GtkMainThread::post(std::function<void()> job) {
  // Always queued, even from the main thread, so a job never runs inside its caller.
  g_idle_add_full(G_PRIORITY_DEFAULT, &run_job, new std::function<void()>(std::move(job)),
                  &delete_job);
}

}  // namespace brimlake::gtk
