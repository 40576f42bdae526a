#pragma once
// One cache slot of scope values. Commands read their scope in a form of their own (paths, URL
// patterns, ...); the conversion from the JSON values runs once per slot and target type and
// later reads share its result. Safe to use from several threads.

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

namespace brimlake::acl {

class ScopeCache {
 public:
  // The cached value of type T, made by `build()` on the first read. The conversion runs without
  // the slot's lock held, so it may read other slots; if two threads race, the first result is
  // kept and both get it.
  template <class T, class Build>
  std::shared_ptr<const T> get(Build&& build) const {
    const std::type_index type(typeid(T));
    if (auto cached = find(type)) return std::static_pointer_cast<const T>(cached);
    std::shared_ptr<const void> made = std::make_shared<const T>(std::forward<Build>(build)());
    return std::static_pointer_cast<const T>(insert(type, std::move(made)));
  }

 private:
  std::shared_ptr<const void> find(std::type_index type) const;
  std::shared_ptr<const void> insert(std::type_index type, std::shared_ptr<const void> value) const;

  struct Slot {
    std::mutex mutex;
    std::map<std::type_index, std::shared_ptr<const void>> values;
  };
  std::unique_ptr<Slot> slot_ = std::make_unique<Slot>();  // boxed: the cache moves with its owner
};

}  // namespace brimlake::acl
