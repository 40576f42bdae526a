/* Resource ids of the test executable, shared by its resource script and the tests. */
#pragma once

#define BRIMLAKE_TEST_ICON_ID 101
#define BRIMLAKE_TEST_MISSING_ICON_ID 102
