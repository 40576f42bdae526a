#pragma once
// Whether the web context is marked for automation: only when BRIMLAKE_AUTOMATION is exactly
// "true"; any other value leaves it off.

namespace brimlake::host {

bool automation_requested();

}  // namespace brimlake::host
