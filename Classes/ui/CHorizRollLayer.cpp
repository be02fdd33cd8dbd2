#include "ui/CHorizRollLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "ui/CocosGUI.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {
const char* const kLeft = "horizroll_arrow_left_icon.png";
const char* const kLeftOff = "horizroll_arrow_left_disenable_icon.png";
const char* const kRight = "horizroll_arrow_right_icon.png";
const char* const kRightOff = "horizroll_arrow_right_disenable_icon.png";
constexpr float kHighlightScale = 1.0057306f;
constexpr float kHighlightSeconds = 0.1f;
} // namespace

CHorizRollLayer* CHorizRollLayer::create() {
    return createNode<CHorizRollLayer>();
}

CHorizRollLayer::~CHorizRollLayer() { changeCallback = nullptr; }

bool CHorizRollLayer::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("adv_set_item_bk.png",
                                                                      cocos2d::Rect(37, 37, 22, 22));
    // Without the sheet (a page opened before the pictures were loaded) the
    // row still stands, only without its focus frame.
    if (!background) background = cocos2d::ui::Scale9Sprite::create();
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The frame's picture draws its line at its own edge: at the row's size
    // it stands round the row, between the lines to the rows beside it.
    background->setContentSize(Size(kWidth, kHeight));
    background->setPosition(Vec2(700.5f, 59));
    background->setVisible(false);
    addChild(background);

    title = cocos2d::ui::Text::create("", "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(46, 60));
    addChild(title);
    subtitle = cocos2d::ui::Text::create("", "", 24);
    subtitle->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    subtitle->setAnchorPoint(Vec2::ZERO);
    subtitle->setPosition(Vec2(46, 20));
    addChild(subtitle);

    leftButton = cocos2d::ui::Button::create(kLeftOff, "", "", Widget::TextureResType::PLIST);
    leftImage = kLeftOff;
    leftButton->setAnchorPoint(Vec2::ZERO);
    leftButton->ignoreContentAdaptWithSize(false);
    leftButton->setContentSize(Size(40, 65));
    leftButton->setPosition(Vec2(1057, 28));
    leftButton->addClickEventListener([this](cocos2d::Ref*) { showPrevious(); });
    addChild(leftButton);
    rightButton = cocos2d::ui::Button::create(kRight, "", "", Widget::TextureResType::PLIST);
    rightImage = kRight;
    rightButton->setAnchorPoint(Vec2::ZERO);
    rightButton->ignoreContentAdaptWithSize(false);
    rightButton->setContentSize(Size(40, 65));
    rightButton->setPosition(Vec2(1335, 28));
    rightButton->addClickEventListener([this](cocos2d::Ref*) { showNext(); });
    addChild(rightButton);

    pageView = cocos2d::ui::PageView::create();
    pageView->setContentSize(Size(248, 40));
    pageView->setAnchorPoint(Vec2(1, 0));
    pageView->setPosition(Vec2(1335, 44));
    pageView->setTurnAskedListener([this](ssize_t page) {
        refreshArrows();
        report(static_cast<int>(page));
    });
    // A turn always began with a report; this one only catches a page the
    // view came to some other way.
    pageView->addEventListener([this](cocos2d::Ref*, cocos2d::ui::PageView::EventType) {
        refreshArrows();
        report(static_cast<int>(pageView->getCurrentPageIndex()));
    });
    addChild(pageView);

    setTouchEnabled(true);
    setEnabled(true);
    setLoopFocus(true);
    setFocusEnabled(true);

    keyboardListener = cocos2d::EventListenerKeyboard::create();
    keyboardListener->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        using Code = cocos2d::EventKeyboard::KeyCode;
        if (key == Code::KEY_LEFT_ARROW) onKey(1012);
        if (key == Code::KEY_RIGHT_ARROW) onKey(1013);
    };
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onKey(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void CHorizRollLayer::report(int index) {
    if (index < 0 || index == reportedIndex) return;
    // Before the call: a callback that turns the row elsewhere (a refused
    // choice) reports that turn in turn.
    reportedIndex = index;
    if (changeCallback) {
        const HorizRollItem::ChangeCallback change = changeCallback;
        change(index, this);
    }
}

void CHorizRollLayer::onKey(int key) {
    if (!isFocused()) return;
    if (key == 1012) showPrevious();
    if (key == 1013) showNext();
}

void CHorizRollLayer::setItem(HorizRollItem* record) {
    item = record;
    if (!record) return;
    title->setString(record->getTitle());
    subtitle->setString(record->getSubtitle());
    if (!pageView->getItems().empty()) pageView->removeAllPages();
    const std::vector<std::string> options = record->getOptions();
    leftButton->setVisible(options.size() >= 2);
    rightButton->setVisible(options.size() >= 2);
    if (options.size() == 1) {
        rightButton->setVisible(true);
        setArrow(rightButton, rightImage, kRight);
    }
    for (const std::string& option : options) {
        auto* text = cocos2d::ui::Text::create(option, "", 36);
        text->setTextColor(cocos2d::Color4B::WHITE);
        text->ignoreContentAdaptWithSize(false);
        text->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
        text->setContentSize(Size(248, 40));
        // The value stays on its one line: a text longer than the value area
        // gets smaller instead of wrapping into a second, clipped line.
        if (text->getLabel()->getStringNumLines() > 1) {
            text->getLabel()->setOverflow(cocos2d::Label::Overflow::SHRINK);
        }
        text->setPosition(Vec2(124, 20));
        pageView->addPage(text);
    }
    if (auto click = record->getOnClick()) pageView->addClickEventListener(click);
    pageView->setCurrentPageIndex(record->getSelectedIndex());
    reportedIndex = static_cast<int>(pageView->getCurrentPageIndex());
    refreshArrows();
    if (auto change = record->getOnChange()) changeCallback = change;
}

void CHorizRollLayer::scrollTo(int index) {
    pageView->scrollToPage(index);
    refreshArrows();
}

void CHorizRollLayer::showPrevious() {
    if (pageView->getItems().empty()) return;
    scrollTo(std::max(static_cast<int>(pageView->getCurrentPageIndex()) - 1, 0));
}

void CHorizRollLayer::showNext() {
    const int count = static_cast<int>(pageView->getItems().size());
    if (count == 0) return;
    scrollTo(std::min(static_cast<int>(pageView->getCurrentPageIndex()) + 1, count - 1));
}

void CHorizRollLayer::setArrow(cocos2d::ui::Button* button, std::string& shown, const char* frame) {
    if (shown == frame) return;
    shown = frame;
    button->loadTextureNormal(frame, Widget::TextureResType::PLIST);
}

void CHorizRollLayer::refreshArrows() {
    const int count = static_cast<int>(pageView->getItems().size());
    const int current = static_cast<int>(pageView->getCurrentPageIndex());
    setArrow(leftButton, leftImage, current == 0 ? kLeftOff : kLeft);
    setArrow(rightButton, rightImage, count > 1 && current == count - 1 ? kRightOff : kRight);
}

bool CHorizRollLayer::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) {
    const bool began = cocos2d::ui::Layout::onTouchBegan(touch, event);
    return began && isVisible();
}

void CHorizRollLayer::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) {
    cocos2d::ui::Layout::onTouchMoved(touch, event);
}

void CHorizRollLayer::onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) {
    cocos2d::ui::Layout::onTouchEnded(touch, event);
    if (event && event->isStopped()) return;
    const float startX = touch->getStartLocation().x;
    const float endX = touch->getLocation().x;
    if (std::fabs(endX - startX) <= kSwipeDistance) return;
    if (startX < endX) {
        showPrevious();
    } else {
        showNext();
    }
}

void CHorizRollLayer::onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) {
    cocos2d::ui::Layout::onTouchCancelled(touch, event);
}

void CHorizRollLayer::onPressStateChangedToPressed() {
    setLocalZOrder(2147483647);
    background->setVisible(true);
    stopAllActions();
    runAction(cocos2d::ScaleTo::create(kHighlightSeconds, kHighlightScale));
}

void CHorizRollLayer::onPressStateChangedToNormal() {
    if (!pageView) return;
    pageView->setContentSize(Size(248, 40));
    setLocalZOrder(0);
    stopAllActions();
    runAction(cocos2d::ScaleTo::create(kHighlightSeconds, 1.0f));
    background->setVisible(false);
}
