#include "util/local_origin.hpp"

#include <gtest/gtest.h>

namespace brimlake {
namespace {

TEST(LocalOrigin, FollowsThePlatformForm) {
  EXPECT_EQ(local_origin("brimlake", LocalOriginForm::SchemeLocalhost), "brimlake://localhost");
  EXPECT_EQ(local_origin("brimlake", LocalOriginForm::HttpDotLocalhost),
            "http://brimlake.localhost");
  EXPECT_EQ(local_origin("IPC", LocalOriginForm::SchemeLocalhost), "ipc://localhost");
}

}  // namespace
}  // namespace brimlake
