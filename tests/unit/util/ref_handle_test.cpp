#include "util/ref_handle.hpp"

#include <gtest/gtest.h>

namespace brimlake {
namespace {

struct Counted {
  int references = 1;  // its creator's
};

struct CountedRefs {
  static void ref(Counted* object) { ++object->references; }
  static void unref(Counted* object) { --object->references; }
};

using Handle = RefHandle<Counted, CountedRefs>;

TEST(RefHandle, AdoptSharesCopiesMovesAndLetsGoOnce) {
  Counted object;
  {
    auto owner = Handle::adopt(&object);  // the creation's reference
    EXPECT_EQ(object.references, 1);
    {
      auto shared = Handle::share(&object);
      auto copy = shared;
      EXPECT_EQ(object.references, 3);
      auto moved = std::move(copy);
      EXPECT_EQ(object.references, 3);
      EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
      copy = moved;
      EXPECT_EQ(object.references, 4);
    }
    EXPECT_EQ(object.references, 1);
    Counted* given = owner.new_reference();  // for a call that takes one over
    EXPECT_EQ(object.references, 2);
    CountedRefs::unref(given);  // what that call would do
  }
  EXPECT_EQ(object.references, 0);
}

TEST(RefHandle, OutParameterAndReleaseHandOverTheReference) {
  Counted first;
  Counted second;
  auto held = Handle::adopt(&first);
  Counted** slot = held.out();
  EXPECT_EQ(first.references, 0);  // what was held goes first
  *slot = &second;                 // a call writing its result
  EXPECT_EQ(held.get(), &second);
  EXPECT_EQ(held.release(), &second);
  EXPECT_FALSE(held);
  EXPECT_EQ(second.references, 1);  // released, not let go of
}

TEST(RefHandle, EmptyHandlesCountNothing) {
  Handle empty = Handle::share(nullptr);
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.new_reference(), nullptr);
  empty.reset();
  Handle copy = empty;
  EXPECT_EQ(copy.get(), nullptr);
}

}  // namespace
}  // namespace brimlake
