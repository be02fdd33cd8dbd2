/*
 * The build links only if coreAnchor is defined; it must return 1.
 */
#include <gtest/gtest.h>
int coreAnchor();
TEST(Anchor, Links) { EXPECT_EQ(coreAnchor(), 1); }
