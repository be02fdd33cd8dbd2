// The intro text of the detail page's first page: its panel, the drag
// that moves either the text or the page, and its keys.
#include "detail/GameDetailLayer.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"

using cocos2d::Color3B;
using cocos2d::EventKeyboard;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

const Size kIntroPageSize(1310, 734);
const Size kIntroPanelSize(864, 646);
const Size kIntroScrollSize(GameDetailLayer::kIntroScrollWidth, GameDetailLayer::kIntroScrollHeight);
constexpr float kIntroTextWidth = 808;
// The controller's d-pad keys.
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;
// How far the controller's down key moves the intro text.
constexpr float kPadScrollStep = 470;

enum class Direction { Up, Down, Left, Right, None };

Direction keyboardDirection(int key) {
    using K = EventKeyboard::KeyCode;
    if (key == static_cast<int>(K::KEY_UP_ARROW) || key == static_cast<int>(K::KEY_DPAD_UP)) return Direction::Up;
    if (key == static_cast<int>(K::KEY_DOWN_ARROW) || key == static_cast<int>(K::KEY_DPAD_DOWN)) return Direction::Down;
    if (key == static_cast<int>(K::KEY_LEFT_ARROW) || key == static_cast<int>(K::KEY_DPAD_LEFT)) return Direction::Left;
    if (key == static_cast<int>(K::KEY_RIGHT_ARROW) || key == static_cast<int>(K::KEY_DPAD_RIGHT)) {
        return Direction::Right;
    }
    return Direction::None;
}

Direction padDirection(int key) {
    switch (key) {
    case kPadUp: return Direction::Up;
    case kPadDown: return Direction::Down;
    case kPadLeft: return Direction::Left;
    case kPadRight: return Direction::Right;
    default: return Direction::None;
    }
}

}  // namespace

void GameDetailLayer::initIntroPage() {
    introPage = cocos2d::ui::ScrollView::create();
    introPage->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    introPage->ignoreContentAdaptWithSize(false);
    introPage->setContentSize(kIntroPageSize);
    introPage->setScrollBarEnabled(false);
    // Dragged by the intro text's touch handler, which also decides whether
    // the text or the page moves.
    introPage->setTouchEnabled(false);
    pageView->addPage(introPage);
    if (introScroll) return;

    introPanel = cocos2d::ui::Button::create("transparency_img.png", "searchscene_game_press.png",
                                             "transparency_img.png", Widget::TextureResType::PLIST);
    introPanel->setScale9Enabled(true);
    introPanel->ignoreContentAdaptWithSize(false);
    introPanel->setContentSize(kIntroPanelSize);
    introPanel->addChild(sheetPanel("diaphaneity_90.png", Size(860, 642), Vec2::ZERO, Vec2(2, 2)));
    introPanel->addChild(
        text(Utils::getString("gameinfo_detail_tips"), 26, cocos2d::Color4B::WHITE, Vec2(0, 1), Vec2(17, 619)));

    introScroll = cocos2d::ui::ScrollView::create();
    introScroll->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    introScroll->ignoreContentAdaptWithSize(false);
    introScroll->setContentSize(kIntroScrollSize);
    introScroll->setAnchorPoint(Vec2::ZERO);
    introScroll->setPosition(Vec2(2, 2));
    introScroll->setScrollBarEnabled(true);
    introScroll->setScrollBarColor(Color3B::WHITE);
    introScroll->setFocusEnabled(false);
    introScroll->setDownFocusWidget(introScroll);
    introPanel->addChild(introScroll);

    introLabel = cocos2d::Label::createWithSystemFont("", "", 26);
    introLabel->setTextColor(cocos2d::Color4B::WHITE);
    introLabel->setMaxLineWidth(kIntroTextWidth);
    introLabel->setWidth(kIntroTextWidth);
    introLabel->setAnchorPoint(Vec2(0, 1));
    introLabel->setPosition(Vec2(17, kIntroScrollSize.height));
    introScroll->addChild(introLabel);

    introPanel->setAnchorPoint(Vec2(0, 1));
    introPanel->setPosition(Vec2::ZERO);
    // Shown once a record has placed it.
    introPanel->setVisible(false);
    // The controller's down key scrolls the text and leaves the focus here.
    introPanel->setDownFocusWidget(introPanel);
    introPage->addChild(introPanel);
    keepInView(introPanel);
    installIntroInput();
}

bool GameDetailLayer::isIntroShown() const { return pageView->getCurrentPageIndex() == 0; }

void GameDetailLayer::installIntroInput() {
    auto* drag = cocos2d::EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(false);
    drag->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        // A drag that starts on the intro page while it is shown.
        const Vec2 at = touch->getLocation();
        const WorldFrame page = NodeUtils::getWorldFrame(pageView);
        introDragging = introPanel->isVisible() && isIntroShown() && at.x >= page.left && at.x <= page.right &&
                        at.y >= page.bottom && at.y <= page.top;
        introDragY = at.y;
        return introDragging;
    };
    drag->onTouchMoved = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        if (!introDragging) return;
        // The distance since the previous move, so the page follows the finger.
        const float d = introDragY - touch->getLocation().y;
        introDragY = touch->getLocation().y;
        const WorldFrame text = NodeUtils::getWorldFrame(introScroll);
        const bool textInBand = text.bottom > kBandBottom && text.top <= kBandTop;
        const float textTop = introScroll->getContentSize().height - introScroll->getInnerContainerSize().height;
        const bool textAtTop = introScroll->getInnerContainerPosition().y <= textTop;
        // A text in full view scrolls by itself; the page moves only once the
        // text is at its top and the finger goes on pulling down.
        if (textInBand && !(textAtTop && d > 0)) return;
        const float lowest = introPage->getContentSize().height - introPage->getInnerContainerSize().height;
        const float y = std::clamp(introPage->getInnerContainerPosition().y - d, lowest, 0.0f);
        introPage->setInnerContainerPosition(Vec2(0, y));
    };
    drag->onTouchEnded = [this](cocos2d::Touch*, cocos2d::Event*) { introDragging = false; };
    drag->onTouchCancelled = [this](cocos2d::Touch*, cocos2d::Event*) { introDragging = false; };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, introLabel);

    // The focus manager hands these the keys while the intro panel is focused;
    // the focus moves on the key's release, so that is where they act.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (onIntroKey(static_cast<int>(key), false)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(introPanel, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (onIntroKey(key, true)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(introPanel, pad);
}

bool GameDetailLayer::onIntroKey(int key, bool fromController) {
    const Direction direction = fromController ? padDirection(key) : keyboardDirection(key);
    const Vec2 position = introScroll->getInnerContainerPosition();
    const float view = introScroll->getContentSize().height;
    const float inner = introScroll->getInnerContainerSize().height;
    const float top = view - inner;
    switch (direction) {
    case Direction::Up: {
        introPanel->setUpFocusWidget(nullptr);
        if (!isIntroShown() || inner <= kIntroScrollSize.height) return false;
        if (position.y <= top) {
            // Already at its top: the focus goes up to the tabs.
            introPanel->setUpFocusWidget(introTab);
            return false;
        }
        introScroll->setInnerContainerPosition(Vec2(position.x, std::max(position.y - view, top)));
        return true;
    }
    case Direction::Down: {
        if (!isIntroShown()) return false;
        const float step = fromController ? kPadScrollStep : view;
        introScroll->setInnerContainerPosition(Vec2(position.x, std::min(position.y + step, 0.0f)));
        return !fromController;
    }
    case Direction::Right:
        if (!isIntroShown() || !controllerBtn) return false;
        FocusManager::clearFocus(FocusManager::getFocusedWidget());
        introPage->jumpToTop();
        FocusManager::setFocus(controllerBtn);
        return true;
    case Direction::Left:
        if (pageView->getCurrentPageIndex() == 1) showPage(0);
        return false;
    case Direction::None:
        return false;
    }
    return false;
}
