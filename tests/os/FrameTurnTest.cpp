#include "FrameTurn.h"

#include <gtest/gtest.h>

namespace {

int gLooks = 0;
bool gFact = false;

bool LookAtFact() {
    ++gLooks;
    return gFact;
}

} // namespace

// Once asked in a frame, a fact is looked at as every later frame begins and not at the asks; outside a
// frame every ask looks; refreshAgain looks again within the frame.
TEST(FrameTurnTest, AFactIsLookedAtAsEachFrameBegins) {
    using Fact = FrameFact<&LookAtFact>;
    gFact = true;
    EXPECT_TRUE(Fact::get());
    EXPECT_TRUE(Fact::get());
    EXPECT_EQ(gLooks, 2) << "outside a frame";
    {
        const FrameTurn::Scope frame;
        EXPECT_TRUE(Fact::get());
        EXPECT_TRUE(Fact::get());
        EXPECT_EQ(gLooks, 3) << "the first ask of the first frame";
    }
    gFact = false;
    {
        const FrameTurn::Scope frame;
        EXPECT_EQ(gLooks, 4) << "as the frame began";
        EXPECT_FALSE(Fact::get());
        {
            const FrameTurn::Scope inner;
            EXPECT_EQ(gLooks, 5) << "a frame within the frame";
        }
        EXPECT_FALSE(Fact::get());
        EXPECT_EQ(gLooks, 6) << "the outer frame again";
        gFact = true;
        FrameTurn::refreshAgain();
        EXPECT_TRUE(Fact::get());
        EXPECT_EQ(gLooks, 7);
    }
}
