#include "modules/invocation.hpp"

namespace brimlake::modules {

InvokeResponder::InvokeResponder(std::function<void(InvokeReply)> deliver)
    : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
}

void InvokeResponder::reply(InvokeReply reply) const {
  std::function<void(InvokeReply)> deliver;
  {
    std::lock_guard guard(state_->lock);
    deliver = std::exchange(state_->deliver, nullptr);
  }
  if (deliver) deliver(std::move(reply));
}

bool InvokeResponder::answered() const {
  std::lock_guard guard(state_->lock);
  return !state_->deliver;
}

}  // namespace brimlake::modules
