/*
 * Checks clipping nodes, progress bars, atlas labels and sprites, partly by their computed
 * rectangles and partly by the order in which a frame draws them. For the order, a recording
 * renderer is handed to the director, a frame is pumped, and the positions of the recorded steps
 * are compared. The sprites come from one shared sheet, which a test loads into the frame cache
 * before it asks for a frame by name.
 */
#include "WidgetTestSupport.h"

#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "renderer/Renderer.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

#include <filesystem>

using namespace cocos2d;

namespace {
// Owns a fresh temporary directory for as long as the object lives and deletes it with all it
// holds.
struct TestDir {
    TestDir() {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X characters.
        char pattern[] = "/tmp/zerva-nodes-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TestDir() {
        // Taking an error code keeps remove_all from throwing out of the destructor when a file
        // cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// Counts what a frame draws, in order.
class RecordingRenderer : public Renderer {
public:
    // Still draws through the base class, so the frame runs as usual, and then notes the node in
    // both logs.
    void drawNode(Node* node, const Mat4& transform, uint32_t flags) override {
        Renderer::drawNode(node, transform, flags);
        drawn.push_back(node);
        steps.emplace_back('d', node);
    }
    // Logs 'b' at the start of a node's bracket and 'e' at its end, around the 'd' steps drawn in
    // between.
    void beginVisit(Node* node, const Mat4&) override { steps.emplace_back('b', node); }
    void endVisit(Node* node) override { steps.emplace_back('e', node); }
    // Gives the index of the first matching step, or steps.size() when there is none, so a step
    // that never happened compares as later than all the others.
    size_t at(char kind, Node* node) const {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].first == kind && steps[i].second == node) {
                return i;
            }
        }
        return steps.size();
    }
    std::vector<Node*> drawn;
    std::vector<std::pair<char, Node*>> steps;
};
} // namespace

// The first frame has a clipping node without children and must leave the stencil out; the second,
// with a sprite added, must draw the stencil before the sprite.
TEST_F(WidgetTest, ClippingNodeDrawsItsStencilFirstAndOnlyWithContent) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    auto* circle = DrawNode::create();
    circle->drawSolidCircle(Vec2(50, 50), 50, 0, 32, Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(circle);
    clip->setAlphaThreshold(0.5f);
    EXPECT_EQ(clip->getStencil(), circle);
    EXPECT_FALSE(clip->hasContent());
    page->addChild(clip);
    EXPECT_TRUE(circle->isRunning()) << "the stencil runs with its clipping node";

    auto renderer = std::make_unique<RecordingRenderer>();
    // The director takes ownership on the next line, so a plain pointer is kept for reading the
    // log afterwards.
    RecordingRenderer* recorder = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    pump.frames(1);
    EXPECT_EQ(std::count(recorder->drawn.begin(), recorder->drawn.end(), circle), 0) << "nothing to clip: no stencil";

    auto* avatar = Sprite::createWithSpriteFrameName("dialog_bg.png");
    clip->addChild(avatar);
    // Drops the first frame's draws, so the searches below see only the frame with content.
    recorder->drawn.clear();
    pump.frames(1);
    auto stencilAt = std::find(recorder->drawn.begin(), recorder->drawn.end(), circle);
    auto avatarAt = std::find(recorder->drawn.begin(), recorder->drawn.end(), avatar);
    ASSERT_NE(stencilAt, recorder->drawn.end());
    ASSERT_NE(avatarAt, recorder->drawn.end());
    EXPECT_LT(stencilAt, avatarAt);
    // The renderer writes the stencil between the clip's bracket start and the
    // stencil's end, then draws the children through it.
    EXPECT_LT(recorder->at('b', clip), recorder->at('d', circle));
    EXPECT_LT(recorder->at('e', circle), recorder->at('d', avatar));
    EXPECT_LT(recorder->at('d', avatar), recorder->at('e', clip));
    // The circle is kept as one primitive, not as its 32 segments.
    EXPECT_EQ(circle->getPrimitives().size(), 1u);
    EXPECT_EQ(circle->getPrimitives()[0].type, DrawNode::PrimitiveType::SOLID_CIRCLE);
}

TEST_F(WidgetTest, ProgressBarShowsAShareOfItsSprite) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    auto* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("button_normal.png"));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5f));
    // The bar changes along x only, so the height stays at the full 60.
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30);
    // 30 percent of 120 is 36, measured from the left because the midpoint's x is 0. With the
    // midpoint at 1 the share sits at the right and starts at 120 - 36 = 84.
    EXPECT_EQ(timer->getVisibleRect(), Rect(0, 0, 36, 60));
    timer->setMidpoint(Vec2(1, 0.5f));
    EXPECT_EQ(timer->getVisibleRect(), Rect(84, 0, 36, 60));
    // A share above 100 is held at 100.
    timer->setPercentage(250);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

TEST_F(WidgetTest, LabelAtlasMapsCharactersToCells) {
    // A 3 x 2 grid of 10 x 12 cells holding '0' to '5'.
    std::vector<unsigned char> pixels(30 * 24 * 4, 255);
    TestDir dir;
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 30, 24));
    const std::string file = dir.path + "/digits.png";
    ASSERT_TRUE(image.saveToFile(file, false));
    LabelAtlas* atlas = LabelAtlas::create("402", file, 10, 12, '0');
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(30, 12));
    std::vector<Rect> cells = atlas->getCharRects();
    ASSERT_EQ(cells.size(), 3u);
    // A character's cell is its distance from '0', counted along the rows from the top left. '4'
    // is cell 4, in the second row and second column, hence (10, 12); '0' is at (0, 0) and '2' at
    // (20, 0).
    EXPECT_EQ(cells[0], Rect(10, 12, 10, 12));
    EXPECT_EQ(cells[1], Rect(0, 0, 10, 12));
    EXPECT_EQ(cells[2], Rect(20, 0, 10, 12));
    // '9' would be cell 9, but the grid ends at 5.
    atlas->setString("9");
    EXPECT_EQ(atlas->getCharRects()[0], Rect()) << "a character outside the map keeps its place empty";
    EXPECT_EQ(LabelAtlas::create("1", dir.path + "/missing.png", 10, 12, '0'), nullptr);
    // The texture cache outlives this test while the file goes with its directory, so the entry is
    // taken out by hand.
    TextureCache::getInstance()->removeTextureForKey(file);
}

TEST_F(WidgetTest, SpriteFromFileOrFrameNameAndFlips) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    // A leading # makes the rest a frame name in the cache; without it the text is a file path.
    Sprite* byName = Sprite::create("#panel_bg.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(64, 64));
    Sprite* sheet = Sprite::create("image/texturepacker.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getTexture(), byName->getTexture()) << "the sheet's texture is cached by its path";
    byName->setSpriteFrame("dialog_bg.png");
    // The sprite takes the size of its new frame, going from 64 to 96 on each side.
    EXPECT_EQ(byName->getContentSize(), Size(96, 96));
    EXPECT_TRUE(byName->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("dialog_bg.png")));
    byName->setFlippedX(true);
    EXPECT_TRUE(byName->isFlippedX());
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::create("#no_such_frame.png"), nullptr);
}

TEST_F(WidgetTest, ListContentIsDrawnInsideTheListsClippingBracket) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    auto* list = ui::ListView::create();
    list->setContentSize(Size(300, 200));
    auto* picture = ui::ImageView::create("panel_bg.png", ui::Widget::TextureResType::PLIST);
    list->pushBackCustomItem(picture);
    page->addChild(list);
    auto renderer = std::make_unique<RecordingRenderer>();
    RecordingRenderer* recorder = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    pump.frames(1);
    // The widget's picture is drawn by an inner node, so that is the node to look for in the log.
    Node* pixels = picture->getVirtualRenderer();
    // Makes sure the picture was drawn at all, since a missing step would give steps.size() and
    // pass the next check.
    ASSERT_LT(recorder->at('d', pixels), recorder->steps.size());
    EXPECT_LT(recorder->at('b', list), recorder->at('d', pixels));
    EXPECT_LT(recorder->at('d', pixels), recorder->at('e', list));
}
