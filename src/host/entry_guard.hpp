#pragma once
// Every call from C or COM into our code (signal handlers, engine callbacks, window procedures,
// queued main-thread jobs) runs its body through guard(): no exception may unwind through the
// toolkit's or the engine's frames. One that reaches the guard is a fault in a loop handler and as
// fatal as a failed start: one line on the error stream, then the event loop ends with status 101
// once the current dispatch is done. The caller gets the fallback value instead of the body's.

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace brimlake::host {

// While one lives, a failure that reaches a guard asks the running event loop to end through it
// (the shell's quit). A shell keeps one for as long as its loop can dispatch; without any, the
// failure ends the process at once.
class FatalExit {
 public:
  explicit FatalExit(std::function<void(int status)> request_exit);
  ~FatalExit();
  FatalExit(const FatalExit&) = delete;
  FatalExit& operator=(const FatalExit&) = delete;

 private:
  friend void fail_in_entry_point(std::string_view, std::string_view) noexcept;
  std::function<void(int status)> request_exit_;
  FatalExit* previous_;
};

// What failed when a queued main-thread job throws; every platform's loop says the same.
inline constexpr std::string_view kMainThreadJobFailure = "a main-thread job failed";

// Writes "<failure>: <what>" and requests the exit with status 101.
void fail_in_entry_point(std::string_view failure, std::string_view what) noexcept;

// Runs `body`; `failure` names what failed in the line an exception leaves.
template <class Body>
void guard(std::string_view failure, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& e) {
    fail_in_entry_point(failure, e.what());
  } catch (...) {
    fail_in_entry_point(failure, "unknown exception");
  }
}

// The same for a body that returns what the C or COM caller expects; `on_failure` is returned when
// it throws.
template <class Body, class Value = std::invoke_result_t<Body&>>
Value guard(std::string_view failure, Body&& body,
            std::type_identity_t<Value> on_failure) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& e) {
    fail_in_entry_point(failure, e.what());
  } catch (...) {
    fail_in_entry_point(failure, "unknown exception");
  }
  return on_failure;
}

}  // namespace brimlake::host
