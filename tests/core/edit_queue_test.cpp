#include <gtest/gtest.h>

#include "vel/core/edit_queue.h"

namespace {

TEST(EditQueue, Holds511InOrderAndDropsThe512th)
{
    vel::EditQueue queue;
    for (uint32_t i = 0; i < 511; ++i)
        ASSERT_TRUE(queue.push({vel::EditEvent::Value, i, double(i)}));
    EXPECT_FALSE(queue.push({vel::EditEvent::Value, 511, 511.0}));
    vel::EditEvent event;
    for (uint32_t i = 0; i < 511; ++i) {
        ASSERT_TRUE(queue.pop(event));
        EXPECT_EQ(event.paramId, i);
    }
    EXPECT_FALSE(queue.pop(event));
    EXPECT_TRUE(queue.empty());
}

TEST(EditQueue, WrapsAroundItsEnd)
{
    vel::EditQueue queue;
    vel::EditEvent event;
    for (uint32_t round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < 400; ++i)
            ASSERT_TRUE(queue.push({vel::EditEvent::GestureBegin, round * 1000 + i, 0}));
        for (uint32_t i = 0; i < 400; ++i) {
            ASSERT_TRUE(queue.pop(event));
            EXPECT_EQ(event.paramId, round * 1000 + i);
        }
    }
}

} // namespace
