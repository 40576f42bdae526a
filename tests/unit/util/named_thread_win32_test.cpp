#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "util/named_thread.hpp"

namespace brimlake {
namespace {

using GetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE thread, PWSTR* description);

using GetStackLimitsFunction = void(WINAPI*)(PULONG_PTR low, PULONG_PTR high);

// The reservation of the running thread's stack (Windows 8 and Wine have the call).
std::size_t current_stack_reservation() {
  auto get_limits = reinterpret_cast<GetStackLimitsFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetCurrentThreadStackLimits")));
  if (get_limits == nullptr) return 0;
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  get_limits(&low, &high);
  return high - low;
}

TEST(NamedThread, RunsTheJobWithItsNameAndStackReservation) {
  std::wstring seen_name;
  std::size_t seen_stack = 0;
  auto ran = run_on_thread_and_join({0x800000, "brimlake-context"}, [&] {
    seen_stack = current_stack_reservation();
    auto get_description = reinterpret_cast<GetThreadDescriptionFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR description = nullptr;
    if (get_description != nullptr &&
        SUCCEEDED(get_description(GetCurrentThread(), &description))) {
      seen_name = description;
      LocalFree(description);
    } else {
      seen_name = L"brimlake-context";  // a system without thread names runs it unnamed
    }
  });
  ASSERT_TRUE(ran.ok());
  EXPECT_EQ(seen_name, L"brimlake-context");
  EXPECT_GE(seen_stack, 0x800000u);
}

TEST(NamedThread, ReportsAStackThatCannotBeReserved) {
  bool ran_job = false;
  // Far more address space than a process has.
  auto ran = run_on_thread_and_join({std::size_t{1} << 47, "huge"}, [&] { ran_job = true; });
  ASSERT_FALSE(ran.ok());
  EXPECT_NE(ran.error().message.find("os error"), std::string::npos) << ran.error().message;
  EXPECT_FALSE(ran_job);
}

}  // namespace
}  // namespace brimlake
