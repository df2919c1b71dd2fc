/*
 * Checks that handles made by an owner's factory read as null once the owner is gone or has
 * invalidated them. Handles are also copied into a callback and converted to a base class, and
 * must still follow the same object.
 */
#include "base/WeakPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace velmora::base {
namespace {

struct Owner {
    int value = 7;
    // Declared last, so it is destroyed first, while the owner's other members still exist.
    WeakPtrFactory<Owner> weakFactory{this};
};

TEST(WeakPtrTest, ReadsTheOwnerWhileItLivesAndNullAfter) {
    WeakPtr<Owner> weak;
    EXPECT_FALSE(weak);
    std::function<int()> callback;
    {
        Owner owner;
        weak = owner.weakFactory.weak();
        // The callback captures a copy of the handle, not the owner, so calling it after the inner
        // scope ends gives -1 instead of touching a dead object.
        callback = [weak] { return weak ? weak->value : -1; };
        ASSERT_TRUE(weak);
        EXPECT_EQ(weak.get(), &owner);
        EXPECT_EQ(callback(), 7);
    }
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(callback(), -1);
}

TEST(WeakPtrTest, InvalidateDropsEarlierHandlesOnly) {
    Owner owner;
    const WeakPtr<Owner> before = owner.weakFactory.weak();
    owner.weakFactory.invalidate();
    const WeakPtr<Owner> after = owner.weakFactory.weak();
    EXPECT_FALSE(before);
    EXPECT_EQ(after.get(), &owner);
}

struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const = 0;
};

struct Implementation : Interface {
    int answer() const override { return 42; }
    WeakPtrFactory<Implementation> weakFactory{this};
};

TEST(WeakPtrTest, AHandleSeenAsAnInterfaceFollowsTheObject) {
    WeakPtr<Interface> weak;
    {
        Implementation object;
        weak = object.weakFactory.weak();
        ASSERT_TRUE(weak);
        EXPECT_EQ(weak->answer(), 42);
    }
    EXPECT_FALSE(weak);
}

} // namespace
} // namespace velmora::base
