#include "acl/scope_cache.hpp"

namespace brimlake::acl {

std::shared_ptr<const void> ScopeCache::find(std::type_index type) const {
  std::lock_guard lock(slot_->mutex);
  auto it = slot_->values.find(type);
  return it == slot_->values.end() ? nullptr : it->second;
}

std::shared_ptr<const void> ScopeCache::insert(std::type_index type,
                                               std::shared_ptr<const void> value) const {
  std::lock_guard lock(slot_->mutex);
  return slot_->values.emplace(type, std::move(value)).first->second;
}

}  // namespace brimlake::acl
