#pragma once
// Where the Windows build takes its random bytes: ProcessPrng (bcryptprimitives.dll) where the
// system exports it, otherwise BCryptGenRandom with the system-preferred generator (older
// systems and Wine lack ProcessPrng).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "util/result.hpp"

namespace brimlake {

using ProcessPrngFunction = BOOL(WINAPI*)(PBYTE data, SIZE_T size);

struct OsRandomSource {
  std::string_view name;  // "ProcessPrng" or "BCryptGenRandom"
  std::function<Result<void>(std::span<std::uint8_t>)> fill;
};

// `process_prng` is ProcessPrng as the system exports it, or null where it does not.
OsRandomSource choose_os_random_source(ProcessPrngFunction process_prng);
// ProcessPrng from bcryptprimitives.dll, or null.
ProcessPrngFunction find_process_prng();

}  // namespace brimlake
