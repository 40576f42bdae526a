#pragma once
// Every fatal start-up failure ends here: one line on the error stream and exit status 101.

#include <ostream>
#include <string_view>

namespace brimlake::host {

inline constexpr int kFatalExitStatus = 101;

inline int fatal(std::ostream& errors, std::string_view message) {
  errors << message << std::endl;
  return kFatalExitStatus;
}

}  // namespace brimlake::host
