// TEST BUILDS ONLY: the module "brimlake_test" with the command `stream` {channel, size}, which
// sends one JSON text of `size` characters ("0123456789" repeated) through the ordered channel and
// then drops the channel, so the end marker follows. The end-to-end tests use it to carry a large
// message through the channel-fetch path.
#include "bridge/channel.hpp"
#include "bridge/channel_reference.hpp"
#include "bridge/command_args.hpp"
#include "host/test_build_modules.hpp"

namespace brimlake::host {

namespace {

class StreamTestModule final : public HostModule {
 public:
  StreamTestModule(MainThread& main_thread, bridge::ChannelDataQueue& queue)
      : HostModule("brimlake_test"), main_thread_(main_thread), queue_(queue) {}

  bool handle(Invocation& call) override {
    if (call.command != "stream") return false;
    auto channel = bridge::channel_argument(call, "channel");
    auto size = bridge::command_argument<std::uint32_t>(call, "size");
    if (!channel || !size) {
      call.responder.reject((!channel ? channel.error() : size.error()).message);
      return true;
    }
    std::string text(*size, '0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('0' + i % 10);
    {
      bridge::OrderedChannel stream({&main_thread_, &queue_, call.webview, *channel});
      stream.send(bridge::json_body(text));
    }
    call.responder.resolve(nullptr);
    return true;
  }

 private:
  MainThread& main_thread_;
  bridge::ChannelDataQueue& queue_;
};

}  // namespace

std::vector<std::shared_ptr<HostModule>> test_build_modules(MainThread& main_thread,
                                                            bridge::ChannelDataQueue& queue) {
  return {std::make_shared<StreamTestModule>(main_thread, queue)};
}

}  // namespace brimlake::host
