#pragma once
// An engine request handed to a scheme handler must be finished, or the engine keeps it (and the
// page's pending load) for as long as the process runs. A call the host drops on purpose, such as
// one with the wrong invoke key, gets no response; its request is closed instead.

#include <functional>

#include "host/shell.hpp"

namespace brimlake::host {

// A responder whose copies share one state: the first response goes to `answer` and later ones are
// ignored; when the last copy goes without any response, `close` runs once instead. Either runs on
// the thread that answered or dropped the last copy.
HttpResponder closing_responder(std::function<void(HttpResponse)> answer,
                                std::function<void()> close);

}  // namespace brimlake::host
