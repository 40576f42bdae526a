#pragma once
// The grant tables compiled into the program. A normal build grants pages nothing; a build with
// the test-only CMake option BRIMLAKE_TEST_GRANTS uses test tables instead (never ship it).

#include "acl/grants.hpp"

namespace brimlake::acl {

GrantTables compiled_in_grant_tables();

}  // namespace brimlake::acl
