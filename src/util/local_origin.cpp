#include "util/local_origin.hpp"

#include "util/ascii_text.hpp"

namespace brimlake {

std::string local_origin(std::string_view scheme_name, LocalOriginForm form) {
  const std::string name = ascii_lower(scheme_name);
  return form == LocalOriginForm::HttpDotLocalhost ? "http://" + name + ".localhost"
                                                   : name + "://localhost";
}

}  // namespace brimlake
