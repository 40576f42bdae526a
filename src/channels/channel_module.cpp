#include "channels/channel_module.hpp"

#include "scripts/page_names.hpp"
#include "util/decimal_u32.hpp"

namespace brimlake::channels {

ChannelModule::ChannelModule(ChannelDataQueue& queue)
    : modules::HostModule(std::string(scripts::kChannelModule)), queue_(queue) {}

bool ChannelModule::handle(modules::Invocation& call) {
  if (call.command != "fetch") return false;
  const auto header = find_header(call.headers, scripts::kChannelIdHeader);
  const auto id = header ? parse_decimal_u32(*header) : std::nullopt;
  if (!id) {
    call.responder.reject("missing channel id header");
    return true;
  }
  auto body = queue_.take(*id);
  if (!body) {
    call.responder.reject("data not found");
  } else if (auto* json = std::get_if<JsonText>(&*body)) {
    call.responder.resolve(nlohmann::json::parse(json->text));
  } else {
    call.responder.resolve_bytes(std::move(std::get<modules::Bytes>(*body)));
  }
  return true;
}

}  // namespace brimlake::channels
