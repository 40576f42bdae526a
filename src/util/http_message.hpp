#pragma once
// The request and response shapes our local scheme handlers speak, independent of the engine.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimlake {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header names compare without regard to ASCII case, as HTTP says.
bool header_name_equals(std::string_view a, std::string_view b);
std::optional<std::string_view> find_header(const HeaderList& headers, std::string_view name);

struct HttpRequest {
  std::string method;
  std::string url;
  HeaderList headers;
  std::string body;

  [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const {
    return find_header(headers, name);
  }
};

struct HttpResponse {
  int status = 200;
  HeaderList headers;
  std::string body;

  [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const {
    return find_header(headers, name);
  }
  void set_header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
  }
};

}  // namespace brimlake
