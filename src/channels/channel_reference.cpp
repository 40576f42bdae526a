#include "channels/channel_reference.hpp"

#include "modules/command_args.hpp"
#include "util/decimal_u32.hpp"

namespace brimlake::channels {

Result<std::uint32_t> parse_channel_reference(const nlohmann::json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (std::string_view(text).starts_with(kChannelReferencePrefix)) {
      if (auto id =
              parse_decimal_u32(std::string_view(text).substr(kChannelReferencePrefix.size())))
        return *id;
    }
  }
  // A text is shown as it is, anything else as its JSON.
  const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
  return fail("invalid channel value `" + shown + "`, expected a string in the `" +
              std::string(kChannelReferencePrefix) + "ID` format");
}

Result<std::uint32_t> channel_argument(const modules::Invocation& call, std::string_view name) {
  auto value = modules::command_argument<nlohmann::json>(call, name);
  if (!value.ok()) return value.error();
  auto id = parse_channel_reference(*value);
  if (!id.ok()) return fail(modules::invalid_args(name, call.command, id.error().message));
  return id;
}

}  // namespace brimlake::channels
