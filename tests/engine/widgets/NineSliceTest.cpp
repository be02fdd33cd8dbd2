/*
 * Checks how a nine-slice sprite cuts a frame of a sheet into parts and lays them out in a node of
 * another size. A table gives the node size, the centre rectangle and the expected edges, and a
 * parameterised test compares each part's source and destination with them. Source rows count from
 * the top of the picture but node edges from the bottom, so the row order flips between the two. A
 * separate test covers slicing switched off, insets that leave the frame and an unknown frame
 * name.
 */
#include "WidgetTestSupport.h"

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using ui::Scale9Sprite;

namespace {

struct NineSliceCase {
    const char* name;
    Size size;
    // A zero rectangle makes the sprite cut the frame into thirds, here 40 x 20 each.
    Rect capInsets;              // the centre rectangle, frame pixels from the top-left
    // Caps that do not fit are shrunk together: 16 and 16 in a width of 16 become 8 and 8, and the
    // middle column gets no width.
    float columns[4];            // expected x edges of the parts in the node
    // Rect(10, 5, 90, 40) leaves 5 above and 60 - 45 = 15 below, so in a height of 60 the edges
    // are 0, 15, 55 and 60.
    float rows[4];               // expected y edges, bottom first
};

// button_normal.png is 120 x 60.
const NineSliceCase kCases[] = {
    {"wider_and_taller", Size(300, 100), Rect(16, 16, 88, 28), {0, 16, 284, 300}, {0, 16, 84, 100}},
    {"original_size", Size(120, 60), Rect(16, 16, 88, 28), {0, 16, 104, 120}, {0, 16, 44, 60}},
    {"uneven_caps", Size(400, 60), Rect(10, 5, 90, 40), {0, 10, 380, 400}, {0, 15, 55, 60}},
    {"narrower_than_the_caps", Size(16, 60), Rect(16, 16, 88, 28), {0, 8, 8, 16}, {0, 16, 44, 60}},
    {"default_thirds", Size(240, 120), Rect::ZERO, {0, 40, 200, 240}, {0, 20, 100, 120}},
};

class NineSlice : public WidgetTest, public ::testing::WithParamInterface<NineSliceCase> {};

} // namespace

TEST_P(NineSlice, PartsKeepTheCornersAndStretchTheRest) {
    const NineSliceCase& c = GetParam();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("button_normal.png");
    ASSERT_NE(frame, nullptr);
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, c.capInsets);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(120, 60));
    sprite->setContentSize(c.size);
    std::vector<Scale9Sprite::Slice> slices = sprite->getSlices();
    ASSERT_EQ(slices.size(), 9u);

    // Read from the sprite rather than from the case, because a zero rectangle has become thirds
    // by now.
    const Rect centre = sprite->getEffectiveCapInsets();
    const float srcX[4] = {0, centre.getMinX(), centre.getMaxX(), 120};
    const float srcY[4] = {0, centre.getMinY(), centre.getMaxY(), 60};
    // Source rectangles are in the sheet's pixels, so the frame's own corner is added to each
    // edge.
    const Vec2 origin = frame->getRect().origin;
    float area = 0.0f;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Scale9Sprite::Slice& s = slices[row * 3 + col];
            SCOPED_TRACE(::testing::Message() << c.name << " part " << row << "," << col);
            EXPECT_FLOAT_EQ(s.source.getMinX(), origin.x + srcX[col]);
            EXPECT_FLOAT_EQ(s.source.getMinY(), origin.y + srcY[row]);
            EXPECT_FLOAT_EQ(s.source.size.width, srcX[col + 1] - srcX[col]);
            EXPECT_FLOAT_EQ(s.source.size.height, srcY[row + 1] - srcY[row]);
            // Rows are listed from the top of the picture; node y grows upwards.
            EXPECT_FLOAT_EQ(s.dest.getMinX(), c.columns[col]);
            EXPECT_FLOAT_EQ(s.dest.getMaxX(), c.columns[col + 1]);
            // Part row 0 is the top one and takes the last pair of edges, 84 to 100 in the first
            // case.
            EXPECT_FLOAT_EQ(s.dest.getMinY(), c.rows[2 - row]);
            EXPECT_FLOAT_EQ(s.dest.getMaxY(), c.rows[3 - row]);
            area += s.dest.size.width * s.dest.size.height;
        }
    }
    EXPECT_FLOAT_EQ(area, c.size.width * c.size.height) << "the parts tile the node exactly";
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scale9Sprite, NineSlice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NineSliceCase>& info) { return info.param.name; });

TEST_F(WidgetTest, NineSliceOffDrawsOnePartAndBadInsetsStayInTheFrame) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    // The rectangle reaches x = 180 and y = 130, past the 120 x 60 frame. The effective one is
    // kept inside, while the right inset stays at 120 - 180 = -60.
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("button_normal.png", Rect(100, 50, 80, 80));
    ASSERT_NE(sprite, nullptr);
    Rect centre = sprite->getEffectiveCapInsets();
    EXPECT_LE(centre.getMaxX(), 120.0f);
    EXPECT_LE(centre.getMaxY(), 60.0f);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 120.0f - 100.0f - 80.0f) << "the insets a page set are kept as given";
    sprite->setScale9Enabled(false);
    sprite->setContentSize(Size(240, 120));
    std::vector<Scale9Sprite::Slice> slices = sprite->getSlices();
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].dest, Rect(0, 0, 240, 120));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing_frame.png"), nullptr);
}
