#include "app/invoke_key.hpp"

#include <array>
#include <cstdint>

#include "util/os_random.hpp"
#include "util/z85.hpp"

namespace brimlake::app {

Result<std::string> make_invoke_key() {
  std::array<std::uint8_t, 16> bytes{};
  return fill_os_random(bytes).transform([&bytes] { return z85_encode(bytes); });
}

}  // namespace brimlake::app
