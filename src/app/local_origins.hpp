#pragma once
// The host's own schemes and the list of them the bridge classifies pages by. The program and its
// tests take both from here, so a test of the classification sees the program's real list.

#include <string_view>

#include "acl/origin.hpp"
#include "scripts/page_names.hpp"
#include "util/local_origin.hpp"

namespace brimlake::app {

// Serves the embedded pages.
inline constexpr std::string_view kAssetScheme = "brimlake";
// Carries the bridge's command calls.
inline constexpr std::string_view kBridgeScheme = scripts::kRequestScheme;

// Every scheme the host registers on its web views, in the platform's local-origin form.
acl::LocalOrigins local_origins(LocalOriginForm form);

}  // namespace brimlake::app
