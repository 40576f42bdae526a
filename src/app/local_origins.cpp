#include "app/local_origins.hpp"

#include <string>

namespace brimlake::app {

acl::LocalOrigins local_origins(LocalOriginForm form) {
  return acl::LocalOrigins{
      form, std::string(kAssetScheme), {std::string(kAssetScheme), std::string(kBridgeScheme)}};
}

}  // namespace brimlake::app
