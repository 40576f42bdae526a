#include "host/automation.hpp"

#include <cstdlib>
#include <string_view>

namespace brimlake::host {

bool automation_requested() {
  const char* value = std::getenv("BRIMLAKE_AUTOMATION");
  return value != nullptr && std::string_view(value) == "true";
}

}  // namespace brimlake::host
