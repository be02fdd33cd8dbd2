/*
 * Checks how widgets answer touches, pass the focus between them and take their sizes, by sending
 * injected input through pumped frames to a button on the running page. Two records are kept: the
 * fixture lists the touch events and clicks its listeners hear, and the probe button logs the
 * hooks the engine calls on it. Tests compare these lists in full, so the order of the calls is
 * checked along with their number. The focused widget, the frame cache and the texture cache are
 * shared engine state outside the fixture.
 */
#include "WidgetTestSupport.h"

#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "2d/CCLabel.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/CocosGUI.h"

#include <string>
#include <vector>

using namespace cocos2d;
using ui::Widget;

namespace {

// Records the engine's hooks the program's widgets override.
class ProbeButton : public ui::Button {
public:
    // The new object starts with one reference, which autorelease hands to the pool. A caller has
    // to add the button to a parent or retain it before the pool is next drained.
    static ProbeButton* create(const Size& size) {
        auto* button = new ProbeButton();
        button->init("button_normal.png", "button_pressed.png", "", TextureResType::PLIST);
        button->setScale9Enabled(true);
        button->setContentSize(size);
        button->autorelease();
        return button;
    }
    std::vector<std::string> log;

protected:
    // Logs every call, including one that repeats the state the button already has; a test below
    // counts on that.
    void onFocusStateChanged(bool focused) override { log.push_back(focused ? "focus:on" : "focus:off"); }
    void onPressStateChangedToNormal() override {
        // The base runs first so that the button still changes its own look; the hook only adds a
        // log entry.
        ui::Button::onPressStateChangedToNormal();
        log.push_back("normal");
    }
    void onPressStateChangedToPressed() override {
        ui::Button::onPressStateChangedToPressed();
        log.push_back("pressed");
    }
};

// Any type other than the three named here reads as "canceled".
std::string touchName(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN: return "began";
    case Widget::TouchEventType::MOVED: return "moved";
    case Widget::TouchEventType::ENDED: return "ended";
    default: return "canceled";
    }
}

} // namespace

class WidgetTouch : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The sheet goes in before the button is created, because the button finds its pictures by
        // their frame names.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
        button = ProbeButton::create(Size(200, 80));
        // With the anchor in its lower left corner, the button covers x from 100 to 300 and y from
        // 100 to 180. The points touched in the tests are chosen against this rectangle.
        button->setAnchorPoint(Vec2::ZERO);
        button->setPosition(Vec2(100, 100));
        page->addChild(button);
        // Touch events and clicks go into one list, so a test can see which came first.
        button->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { events.push_back(touchName(type)); });
        button->addClickEventListener([this](Ref*) { events.push_back("click"); });
        pump.frames(1);
        // Entering the page already runs hooks, the focus one among them. Clearing the log leaves
        // a test only the calls it causes itself.
        button->log.clear();
    }

    ProbeButton* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(WidgetTouch, TapOnTheButtonRunsTouchThenClick) {
    tap(Vec2(150, 120));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click"}));
    EXPECT_EQ(button->getTouchBeganPosition(), Vec2(150, 120));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTouch, TapOutsideOrOnItsEdgeDecidesByItsOwnRectangle) {
    // These points lie one unit outside: 99 is left of the edge at 100, and 301 is right of the
    // edge at 300.
    tap(Vec2(99, 120));
    tap(Vec2(301, 120));
    EXPECT_TRUE(events.empty());
    tap(Vec2(102, 102));
    tap(Vec2(298, 178));
    // Each tap that lands gives "began", "ended" and "click", so two taps make six entries.
    EXPECT_EQ(events.size(), 6u) << "just inside the corners";
}

TEST_F(WidgetTouch, HiddenAncestorOrDisabledAncestorWidgetBlocksTheTouch) {
    auto* holder = ui::Layout::create();
    holder->setContentSize(Size(800, 600));
    page->addChild(holder);
    // Leaving the page drops the page's reference, which may be the last one. The extra reference
    // keeps the button alive until the holder has its own, and is then given back.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();
    pump.frames(1);

    holder->setVisible(false);
    tap(Vec2(150, 120));
    EXPECT_TRUE(events.empty());

    holder->setVisible(true);
    // The button itself stays enabled and visible; its disabled ancestor alone stops the touch.
    holder->setEnabled(false);
    tap(Vec2(150, 120));
    EXPECT_TRUE(events.empty());

    holder->setEnabled(true);
    tap(Vec2(150, 120));
    // The blocked taps added nothing, so three entries are exactly this one tap.
    EXPECT_EQ(events.size(), 3u);

    button->setEnabled(false);
    events.clear();
    tap(Vec2(150, 120));
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTouch, DraggingOffTheButtonCancelsTheClickAndDropsThePressedLook) {
    InputInjector* input = InputInjector::getInstance();
    // The touch is sent in separate steps with a frame after each, so the button's look can be
    // checked between them. Renderer index 1 is the pressed picture and 0 the normal one.
    input->touchBegan(0, Vec2(150, 120));
    pump.frames(1);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getShownRendererIndex(), 1);
    input->touchMoved(0, Vec2(500, 500));
    pump.frames(1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getShownRendererIndex(), 0);
    input->touchEnded(0, Vec2(500, 500));
    pump.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "canceled"}));
    // The pressed look goes at the move, and the release outside does not run the normal hook a
    // second time.
    EXPECT_EQ(button->log, (std::vector<std::string>{"pressed", "normal"}));
}

TEST_F(WidgetTouch, FrontButtonSwallowsTheTouch) {
    auto* front = ui::Button::create("button_normal.png", "", "", Widget::TextureResType::PLIST);
    front->setAnchorPoint(Vec2::ZERO);
    // The picture is 120 by 60, so this button covers x from 120 to 240 and y from 110 to 170, and
    // the point (150, 120) lies on both buttons.
    front->setPosition(Vec2(120, 110));
    int frontClicks = 0;
    front->addClickEventListener([&](Ref*) { ++frontClicks; });
    page->addChild(front);
    pump.frames(1);
    tap(Vec2(150, 120));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_TRUE(events.empty());
    // Without swallowing, the touch goes on to the button behind, and one tap clicks both.
    front->setSwallowTouches(false);
    tap(Vec2(150, 120));
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(WidgetTouch, ClickThatRemovesTheButtonIsSafe) {
    // The button leaves its parent while its own click is still being handled, so it has to
    // outlive that call. The frames pumped afterwards drain the pool, and from then on only the
    // page is asked.
    button->addClickEventListener([this](Ref*) { button->removeFromParent(); });
    tap(Vec2(150, 120));
    pump.frames(2);
    EXPECT_EQ(page->getChildrenCount(), 0);
}

TEST_F(WidgetTouch, ClippingParentHidesTheCutOffPartFromTouches) {
    auto* clip = ui::Layout::create();
    // The clip ends at x = 150 and the button starts at 100, so only the strip between them can be
    // touched: 120 is inside it, 200 is not.
    clip->setContentSize(Size(150, 300));
    clip->setClippingEnabled(true);
    page->addChild(clip);
    button->retain();
    button->removeFromParent();
    clip->addChild(button);
    button->release();
    pump.frames(1);
    tap(Vec2(200, 120));  // on the button, outside the clip
    EXPECT_TRUE(events.empty());
    tap(Vec2(120, 120));
    EXPECT_EQ(events.size(), 3u);
}

// ----- focus -----

TEST_F(WidgetTouch, OnlyButtonsAreFocusCandidatesByDefault) {
    EXPECT_TRUE(ui::Button::create()->isFocusEnabled());
    EXPECT_FALSE(ui::Layout::create()->isFocusEnabled());
    EXPECT_FALSE(ui::ImageView::create()->isFocusEnabled());
    EXPECT_FALSE(ui::Text::create()->isFocusEnabled());
    EXPECT_FALSE(Widget::create()->isFocusEnabled());
    EXPECT_FALSE(page->isFocusEnabled());
    // The sentinel has to differ from null, which is what a link that was never set returns.
    EXPECT_NE(Widget::INVALIDP, nullptr);
}

TEST_F(WidgetTouch, RequestFocusSendsTheFocusEventButKeepsTheOldFlag) {
    auto* other = ProbeButton::create(Size(100, 50));
    page->addChild(other);
    pump.frames(1);
    std::vector<std::pair<Widget*, Widget*>> seen;
    auto* listener = EventListenerFocus::create();
    listener->onFocusChanged = [&](Widget* lost, Widget* got) { seen.emplace_back(lost, got); };
    // A listener with a fixed priority belongs to no node and does not go away with the page. It
    // captures the local list by reference, so it is removed before the test ends.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    button->setFocused(true);
    button->requestFocus();
    other->requestFocus();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), other);
    // Three calls give two events: the two focus requests are counted, and setting the flag adds
    // none.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, button);
    EXPECT_EQ(seen[1].second, other);
    EXPECT_TRUE(button->isFocused()) << "a dialog's focus must not wipe the page's focused button";

    other->requestFocus();
    EXPECT_EQ(seen.size(), 2u) << "asking again for the focus it has sends nothing";
    // The current focus is held outside the fixture, so it is cleared here.
    Widget::cleanFocusWidget();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(WidgetTouch, FocusHookRunsOnEverySetAndWhenShown) {
    button->setFocused(true);
    // Setting the state it already has runs the hook again, so three calls give three entries.
    button->setFocused(true);
    button->setFocused(false);
    EXPECT_EQ(button->log, (std::vector<std::string>{"focus:on", "focus:on", "focus:off"}));

    auto* fresh = ProbeButton::create(Size(10, 10));
    fresh->setFocused(true);
    // Clearing the log here means the single entry checked below can only come from addChild. No
    // frame is pumped in between: the page is running, so the child enters at once.
    fresh->log.clear();
    page->addChild(fresh);
    EXPECT_EQ(fresh->log, (std::vector<std::string>{"focus:on"})) << "a widget is drawn in its focus state on entry";
}

TEST_F(WidgetTouch, ReleasingAFocusableWidgetMovesTheFocusBeforeTheClick) {
    // The callback takes both the widget that lost the focus and the one that got it; the test
    // notes only this button's gain.
    button->onFocusChanged = [this](Widget*, Widget* got) {
        if (got == button) {
            events.push_back("focus");
        }
    };
    tap(Vec2(150, 120));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "focus", "ended", "click"}));
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), button);
}

TEST_F(WidgetTouch, FocusLinksHoldTargetsAndTheBlockingSentinel) {
    auto* other = ui::Button::create();
    // The sentinel is only stored and compared here, never called through. A link may also point
    // back at its own widget, as the left one does.
    button->setUpFocusWidget(Widget::INVALIDP);
    button->setDownFocusWidget(other);
    button->setLeftFocusWidget(button);
    EXPECT_EQ(button->getUpFocusWidget(), Widget::INVALIDP);
    EXPECT_EQ(button->getDownFocusWidget(), other);
    EXPECT_EQ(button->getLeftFocusWidget(), button);
    EXPECT_EQ(button->getRightFocusWidget(), nullptr);
}

TEST_F(WidgetTouch, FocusedWidgetThatGoesAwayIsForgotten) {
    auto* temporary = ui::Button::create();
    page->addChild(temporary);
    temporary->requestFocus();
    temporary->removeFromParent();
    // These frames drain the pool's reference, the last one once the page has let go. The pointer
    // is not used after that.
    pump.frames(2);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
}

// A widget focused in the frame its page leaves is still held by that
// frame's autorelease pool when the next page takes the focus: what it calls
// back into (its page) is gone by then. A widget on the stage is still told.
TEST_F(WidgetTouch, AFocusedWidgetOffTheStageIsNotToldItLostTheFocus) {
    auto* other = ui::Button::create();
    page->addChild(other);
    auto* leaving = ui::Button::create();
    // The widget is taken off the page and put back later, so the test holds a reference of its
    // own until the last line.
    leaving->retain();
    page->addChild(leaving);
    int called = 0;
    leaving->onFocusChanged = [&](Widget*, Widget*) { ++called; };
    leaving->requestFocus();
    // Gaining the focus may already have called back, so the count restarts to cover the loss
    // alone.
    called = 0;

    leaving->removeFromParent();
    other->requestFocus();
    EXPECT_EQ(called, 0) << "the widget off the stage was told it lost the focus";
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), other);

    page->addChild(leaving);
    leaving->requestFocus();
    other->requestFocus();
    // The count is still 0 when the widget returns to the page: its gain makes 1 and its loss to
    // the other button makes 2.
    EXPECT_EQ(called, 2) << "on the stage it hears both its gain and its loss";
    leaving->release();
}

// ----- sizes -----

TEST_F(WidgetTouch, ContentAdaptationFollowsThePictureUntilTurnedOff) {
    auto* image = ui::ImageView::create("dialog_bg.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(96, 96));
    // The size is kept though it does not show yet: once adaptation is off, 300 by 200 comes back
    // without being set again.
    image->setContentSize(Size(300, 200));
    EXPECT_EQ(image->getContentSize(), Size(96, 96)) << "adapting to the picture ignores a set size";
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(300, 200));
    image->setScale9Enabled(true);
    EXPECT_EQ(image->getImageRenderer()->getContentSize(), Size(300, 200));

    int changes = 0;
    image->setOnTextureChanged([&] { ++changes; });
    image->loadTexture("panel_bg.png", Widget::TextureResType::PLIST);
    image->loadTexture("no_such_frame.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(changes, 1) << "a name that finds nothing changes nothing";
    // With adaptation off the new picture is fitted to the widget, and the widget's size stays.
    EXPECT_EQ(image->getContentSize(), Size(300, 200));
}

TEST_F(WidgetTouch, ImageViewLoadsATextureCacheKeyAndAWholeTextureFrame) {
    // 8 by 4 pixels of four bytes each make 128 bytes, all 255: opaque white.
    std::vector<unsigned char> pixels(8 * 4 * 4, 255);
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 8, 4));
    // A texture already cached under this key would be returned in place of the new one, so the
    // key is freed first.
    TextureCache::getInstance()->removeTextureForKey("helperqr_qrcode");
    Texture2D* texture = TextureCache::getInstance()->addImage(&picture, "helperqr_qrcode");
    auto* view = ui::ImageView::create();
    // The name is the cache key given above, and the 8 by 4 size shows that the cached texture was
    // found.
    view->loadTexture("helperqr_qrcode", Widget::TextureResType::LOCAL);
    EXPECT_EQ(view->getContentSize(), Size(8, 4));

    auto* empty = SpriteFrame::createWithTexture(texture, Rect::ZERO);
    auto* other = ui::ImageView::create();
    other->loadTexture(empty);
    EXPECT_EQ(other->getContentSize(), Size(8, 4)) << "an empty frame rectangle shows the whole texture";
    // The cache outlives the test, so the key is taken out again.
    TextureCache::getInstance()->removeTextureForKey("helperqr_qrcode");
}

TEST_F(WidgetTouch, ButtonTitleAndScale9Sizes) {
    auto* titled = ui::Button::create("button_normal.png", "", "", Widget::TextureResType::PLIST);
    EXPECT_EQ(titled->getContentSize(), Size(120, 60));
    titled->setTitleFontSize(24);
    titled->setTitleText("确定");
    EXPECT_EQ(titled->getTitleText(), "确定");
    // Two full-width characters at size 24 take about 48 units, so a title that drew only one of
    // them would fall short of 36.
    EXPECT_GT(titled->getTitleRenderer()->getContentSize().width, 24.0f * 1.5f);
    titled->setScale9Enabled(true);
    // Adaptation has to be off before the size is set, or the button would keep its picture's 120
    // by 60.
    titled->ignoreContentAdaptWithSize(false);
    titled->setContentSize(Size(385, titled->getContentSize().height));
    EXPECT_EQ(titled->getContentSize(), Size(385, 60));
    EXPECT_EQ(titled->getRendererNormal()->getContentSize(), Size(385, 60));
    // The title moves to the middle of the new size: 385 / 2 = 192.5 and 60 / 2 = 30.
    EXPECT_EQ(titled->getTitleRenderer()->getPosition(), Vec2(192.5f, 30));

    titled->setEnabled(false);
    EXPECT_EQ(titled->getShownRendererIndex(), 0) << "no disabled picture: the normal one shows, greyed";
    EXPECT_EQ(titled->getRendererNormal()->getState(), ui::Scale9Sprite::State::GRAY);
}
