// A director that draws only on change: a page that shows the same as in
// the last frame drawn draws nothing, and every kind of change to what it
// shows draws the next frame; the ticks (timers, updates) run all the same.
#include "EngineTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCRefPtr.h"
#include "renderer/CCTexture2D.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

#include <functional>
#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

// Returns an autoreleased 4 by 4 texture. A caller that needs it beyond the current frame must
// hold it, through a sprite or a RefPtr.
Texture2D* solidTexture(uint8_t grey) {
    // Width times height times 4 bytes per pixel, 64 in all. The alpha byte gets the same value,
    // so a grey of 200 is also partly transparent.
    std::vector<unsigned char> pixels(4 * 4 * 4, grey);
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 4, 4,
                          Size(4, 4));
    texture->autorelease();
    return texture;
}

class FrameDrawing : public EngineTest {
public:  // the table of changes reaches into the page
    void SetUp() override {
        page = runEmptyScene();
        // Held by the case too: the table gives the sprite another picture
        // and then adds a child of this one.
        texture = RefPtr<Texture2D>(solidTexture(200));
        sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(Vec2(100, 100));
        page->addChild(sprite);
        layer = LayerColor::create(Color4B(10, 20, 30, 255), 50, 50);
        page->addChild(layer);
        label = Label::createWithSystemFont("a", "", 20);
        page->addChild(label);
        director()->setDrawOnlyOnChange(true);
        // These frames draw the new page, so that each test starts from a picture that has settled
        // and counts none of the set-up's drawing.
        pump.frames(2);
    }

    // Frames drawn over n frames.
    unsigned int drawnOver(int n) {
        const unsigned int before = director()->getTotalFrames();
        pump.frames(n);
        return director()->getTotalFrames() - before;
    }

    ZervaVirtualScene* page = nullptr;
    RefPtr<Texture2D> texture;
    Sprite* sprite = nullptr;
    LayerColor* layer = nullptr;
    Label* label = nullptr;
};

// The changes add up on one page, and their order matters: hiding comes before showing again, and
// the child must be added before it can be removed.
TEST_F(FrameDrawing, AnIdlePageDrawsNothingAndEachChangeDrawsOneFrame) {
    struct Change {
        const char* what;
        std::function<void(FrameDrawing&)> apply;
    };
    const std::vector<Change> changes = {
        {"moved", [](FrameDrawing& f) { f.sprite->setPositionX(101); }},
        {"scaled", [](FrameDrawing& f) { f.sprite->setScale(2); }},
        {"rotated", [](FrameDrawing& f) { f.sprite->setRotation(10); }},
        {"faded", [](FrameDrawing& f) { f.sprite->setOpacity(100); }},
        {"coloured", [](FrameDrawing& f) { f.layer->setColor(Color3B(200, 0, 0)); }},
        {"resized", [](FrameDrawing& f) { f.layer->setContentSize(Size(60, 50)); }},
        {"hidden", [](FrameDrawing& f) { f.sprite->setVisible(false); }},
        {"shown again", [](FrameDrawing& f) { f.sprite->setVisible(true); }},
        {"new text", [](FrameDrawing& f) { f.label->setString("b"); }},
        {"flipped", [](FrameDrawing& f) { f.sprite->setFlippedX(true); }},
        {"other part of its picture", [](FrameDrawing& f) { f.sprite->setTextureRect(Rect(0, 0, 2, 2)); }},
        {"new pixels", [](FrameDrawing& f) {
             std::vector<unsigned char> other(4 * 4 * 4, 50);
             // The new pixels must come before the sprite gets another picture, since this texture
             // has to be on the page for its change to be seen. The buffer has the same 64 bytes
             // as the first one.
             ASSERT_TRUE(f.texture->swapPixels(other));
         }},
        {"other picture", [](FrameDrawing& f) { f.sprite->setTexture(solidTexture(90)); }},
        {"reordered", [](FrameDrawing& f) { f.sprite->setLocalZOrder(5); }},
        {"child added", [](FrameDrawing& f) { f.layer->addChild(Sprite::createWithTexture(f.texture.get())); }},
        {"child removed", [](FrameDrawing& f) { f.layer->removeAllChildren(); }},
        {"clear colour", [](FrameDrawing&) { Director::getInstance()->setClearColor(Color4F(0.1f, 0, 0, 1)); }},
        {"redraw asked for", [](FrameDrawing&) { Director::getInstance()->requestRedraw(); }},
    };
    EXPECT_EQ(drawnOver(10), 0u) << "nothing changed";
    for (const Change& change : changes) {
        change.apply(*this);
        // The change must show in the very next frame, and the line below makes sure it does not
        // keep later frames drawing.
        EXPECT_EQ(drawnOver(1), 1u) << change.what;
        EXPECT_EQ(drawnOver(5), 0u) << "after: " << change.what;
    }
}

TEST_F(FrameDrawing, TimersRunWhileNothingDrawsAndAnActionDrawsEachFrameItMoves) {
    int ticks = 0;
    page->schedule([&](float) { ++ticks; }, "idle");
    EXPECT_EQ(drawnOver(10), 0u);
    EXPECT_EQ(ticks, 10);

    // The move lasts exactly ten frame intervals, so each of the ten frames below shows the sprite
    // in a new place.
    sprite->runAction(MoveBy::create(10 * pump.frameInterval(), Vec2(100, 0)));
    EXPECT_EQ(drawnOver(10), 10u);
    // Two uncounted frames let the action finish even if rounding leaves a little of it over.
    pump.frames(2);
    EXPECT_EQ(drawnOver(10), 0u) << "the move has ended";

    // A timer that moves a node draws the frames it moves it in.
    int moves = 0;
    page->schedule(
        [&](float) {
            // Only the first three ticks move the sprite. The timer goes on for all ten, so 3
            // drawn frames show that a tick alone draws nothing.
            if (moves < 3) sprite->setPositionY(sprite->getPositionY() + 1);
            ++moves;
        },
        "mover");
    EXPECT_EQ(drawnOver(10), 3u);
}

TEST_F(FrameDrawing, ARowScrolledIntoAListsViewDrawsAndTheOldModeDrawsEveryFrame) {
    auto* list = ui::ListView::create();
    list->setContentSize(Size(100, 100));
    // Rows outside the view are skipped. Five rows of 60 make 300 in a view of 100, so the top
    // shows rows 0 and 1 and the bottom rows 3 and 4; the jump has to bring in rows that were
    // culled before.
    list->setCullItemsOutOfView(true);
    for (int i = 0; i < 5; ++i) {
        auto* row = ui::Layout::create();
        row->setContentSize(Size(100, 60));
        row->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        row->setBackGroundColor(Color3B(static_cast<uint8_t>(40 * i), 0, 0));
        list->pushBackCustomItem(row);
    }
    page->addChild(list);
    EXPECT_EQ(drawnOver(1), 1u);
    EXPECT_EQ(drawnOver(5), 0u);
    list->jumpToBottom();
    EXPECT_EQ(drawnOver(1), 1u);
    EXPECT_EQ(drawnOver(5), 0u);

    // With the mode off, each frame is drawn again although nothing on the page changes.
    director()->setDrawOnlyOnChange(false);
    EXPECT_EQ(drawnOver(5), 5u);
}

} // namespace
