#include "acl/compiled_in_grants.hpp"

namespace brimlake::acl {

GrantTables compiled_in_grant_tables() { return {}; }

}  // namespace brimlake::acl
