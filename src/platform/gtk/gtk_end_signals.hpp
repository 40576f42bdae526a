#pragma once
// Being told to end (SIGTERM at log-out or from kill, SIGINT from the terminal, SIGHUP when the
// terminal goes) is a user's close: the windows close as if the user closed them, the engine
// writes what it holds, and the program ends with status 0. A second such signal while that runs
// ends the program at once, by that signal.

#include <glib.h>

#include <array>
#include <functional>

namespace brimlake::gtk {

class EndSignals {
 public:
  // `close` starts the orderly close; it runs on the main loop, for the first signal only.
  explicit EndSignals(std::function<void()> close);
  // Gives the signals their default action back: once the loop is over, one ends the process.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  struct Watch {
    EndSignals* owner;
    int signal;
  };

  static gboolean on_signal(gpointer watch);

  std::function<void()> close_;
  bool closing_ = false;
  std::array<Watch, 3> watches_;
  std::array<guint, 3> sources_{};
};

}  // namespace brimlake::gtk
