#include "host/closing_responder.hpp"

#include <memory>
#include <mutex>
#include <utility>

namespace brimlake::host {

namespace {

class Pending {
 public:
  Pending(std::function<void(HttpResponse)> answer, std::function<void()> close)
      : answer_(std::move(answer)), close_(std::move(close)) {}
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (close_) close_();
  }

  void respond(HttpResponse response) {
    std::function<void(HttpResponse)> answer;
    {
      std::lock_guard guard(lock_);
      answer = std::exchange(answer_, nullptr);
      if (answer) close_ = nullptr;
    }
    if (answer) answer(std::move(response));
  }

 private:
  std::mutex lock_;
  std::function<void(HttpResponse)> answer_;  // emptied by the first response
  std::function<void()> close_;               // emptied by the first response
};

}  // namespace

HttpResponder closing_responder(std::function<void(HttpResponse)> answer,
                                std::function<void()> close) {
  auto pending = std::make_shared<Pending>(std::move(answer), std::move(close));
  return [pending](HttpResponse response) { pending->respond(std::move(response)); };
}

}  // namespace brimlake::host
