#include "bridge/channel_module.hpp"

#include "bridge/bridge_names.hpp"
#include "bridge/decimal_u32.hpp"

namespace brimlake::bridge {

ChannelModule::ChannelModule(ChannelDataQueue& queue)
    : HostModule(std::string(kChannelModule)), queue_(queue) {}

bool ChannelModule::handle(host::Invocation& call) {
  if (call.command != "fetch") return false;
  const auto header = find_header(call.headers, kChannelIdHeader);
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
    call.responder.resolve_bytes(std::move(std::get<host::Bytes>(*body)));
  }
  return true;
}

}  // namespace brimlake::bridge
