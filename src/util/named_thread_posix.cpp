#include <pthread.h>

#include <cstring>
#include <memory>

#include "util/named_thread.hpp"

namespace brimlake {

namespace {
struct Start {
  std::function<void()> job;
  std::string name;
};

void* thread_main(void* raw) {
  std::unique_ptr<Start> start(static_cast<Start*>(raw));
  // Thread names are cut to 15 bytes by the kernel; ours fits.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->job();
  return nullptr;
}
}  // namespace

Result<void> run_on_thread_and_join(const ThreadSpec& spec, std::function<void()> job) {
  pthread_attr_t attributes;
  if (int rc = pthread_attr_init(&attributes); rc != 0) return fail(std::strerror(rc));
  int rc = pthread_attr_setstacksize(&attributes, spec.stack_size);
  pthread_t thread{};
  auto start = std::make_unique<Start>(Start{std::move(job), spec.name});
  if (rc == 0) rc = pthread_create(&thread, &attributes, &thread_main, start.get());
  pthread_attr_destroy(&attributes);
  if (rc != 0) return fail(std::strerror(rc));
  (void)start.release();  // owned by the thread now
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace brimlake
