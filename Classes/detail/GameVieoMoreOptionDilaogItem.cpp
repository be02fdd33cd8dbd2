/*
 * Implements a dialog row that works in two ways: as a plain row whose right key runs its click
 * listener, or, after setChoices, as a row whose left and right keys page through choices. Key
 * presses go to onRight and onLeft, which tell whether the row used the key; if so, the event is
 * stopped. Turning a page raises a page event, and onPageChanged then updates the arrows and tells
 * the owner. Parts are found again by their tags, and the page view itself holds the current
 * choice.
 */
#include "detail/GameVieoMoreOptionDilaogItem.h"

#include <new>

#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kPadRight = 1013;
constexpr int kPadLeft = 1012;
constexpr float kTurnSeconds = 0.3f;
// The title is built before the selection frame but reads over it: the lit
// row is the one a keys or pad player must be able to read.
constexpr int kTitleOrder = 1;

ImageView* sheetPicture(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    auto* picture = ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    return picture;
}

bool isRightKey(int key) {
    using K = cocos2d::EventKeyboard::KeyCode;
    return key == static_cast<int>(K::KEY_RIGHT_ARROW) || key == static_cast<int>(K::KEY_DPAD_RIGHT) ||
           key == static_cast<int>(K::KEY_KP_RIGHT);
}

bool isLeftKey(int key) {
    using K = cocos2d::EventKeyboard::KeyCode;
    return key == static_cast<int>(K::KEY_LEFT_ARROW) || key == static_cast<int>(K::KEY_DPAD_LEFT) ||
           key == static_cast<int>(K::KEY_KP_LEFT);
}

}  // namespace

GameVieoMoreOptionDilaogItem* GameVieoMoreOptionDilaogItem::create(std::string title) {
    return createNode<GameVieoMoreOptionDilaogItem>(std::move(title));
}

bool GameVieoMoreOptionDilaogItem::init() {
    if (!Layout::init()) {
        return false;
    }
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches on the row also go on to listeners beneath it.
    setSwallowTouches(false);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    auto* label = cocos2d::ui::Text::create(title, "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, 50));
    addChild(label, kTitleOrder);
    titleLabel = label;

    ImageView* selection = sheetPicture("general_input_selected.png", Vec2::ZERO, Vec2(0, kFrameRise));
    selection->setScale9Enabled(true);
    selection->ignoreContentAdaptWithSize(false);
    // The frame is shortened by the amount it is raised, so its top edge still meets the top of
    // the row.
    selection->setContentSize(Size(kWidth, kHeight - kFrameRise));
    selection->setVisible(false);
    addChild(selection, 0, kTagSelection);

    ImageView* line = sheetPicture("gamedetail_rank_line.png", Vec2(0.5f, 0), Vec2(kWidth / 2, 0));
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(944, 2));
    addChild(line);

    // A plain row shows just this arrow, as its right key acts like a click. The left one stays
    // hidden until setChoices gives it a use.
    addChild(sheetPicture("horizroll_arrow_right_icon.png", Vec2(1, 0.5f), Vec2(956, 50)), 0, kTagRightArrow);
    ImageView* left = sheetPicture("horizroll_arrow_left_icon.png", Vec2(0, 0.5f), Vec2(757, 50));
    left->setVisible(false);
    addChild(left, 0, kTagLeftArrow);

    // Only while the row holds the focus.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        const int code = static_cast<int>(key);
        // A key the row has no use for, such as left on a plain row, is not stopped and can still
        // be handled elsewhere. At the first or last choice the key counts as used although no
        // page turns.
        if ((isRightKey(code) && onRight()) || (isLeftKey(code) && onLeft())) event->stopPropagation();
    };
    // The release of that key must not move the focus on as well.
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        const int code = static_cast<int>(key);
        // These conditions repeat what onRight and onLeft accept. Calling those here instead would
        // turn a second page or click twice for one key stroke, so a change to either of them has
        // to be made here as well.
        if ((isRightKey(code) && (hasChoices() || getClickEventListener())) || (isLeftKey(code) && hasChoices())) {
            event->stopPropagation();
        }
    };
    FocusManager::getInstance()->addListener(this, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        // Follows the keyboard handling above, with the pad's own codes.
        if ((key == kPadRight && onRight()) || (key == kPadLeft && onLeft())) event->stopPropagation();
    };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if ((key == kPadRight && (hasChoices() || getClickEventListener())) || (key == kPadLeft && hasChoices())) {
            event->stopPropagation();
        }
    };
    FocusManager::getInstance()->addListener(this, pad);
    return true;
}

void GameVieoMoreOptionDilaogItem::showSelection(bool shown) {
    // The base init reports a normal state before the frame is added, so the lookup can find
    // nothing.
    if (cocos2d::Node* selection = getChildByTag(kTagSelection)) selection->setVisible(shown);
}

void GameVieoMoreOptionDilaogItem::onPressStateChangedToNormal() { showSelection(false); }
void GameVieoMoreOptionDilaogItem::onPressStateChangedToPressed() { showSelection(true); }

// Choices take precedence over the click listener. The result is true when the row used the key,
// and false when it has neither choices nor a listener.
bool GameVieoMoreOptionDilaogItem::onRight() {
    if (hasChoices()) {
        nextChoice();
        return true;
    }
    if (!getClickEventListener()) return false;
    // The listener may remove the row, and its stored callback with it, so a copy is run and no
    // member is touched afterwards.
    const ccWidgetClickCallback click = getClickEventListener();
    click(this);
    return true;
}

// Left never clicks; without choices the key is refused.
bool GameVieoMoreOptionDilaogItem::onLeft() {
    if (!hasChoices()) return false;
    previousChoice();
    return true;
}

// Can be called again to replace the choices: the page view is made on the first call and reused
// later. The index counts from 0 and has to name one of the given choices.
void GameVieoMoreOptionDilaogItem::setChoices(const std::vector<std::string>& choices, int index) {
    if (cocos2d::Node* left = getChildByTag(kTagLeftArrow)) left->setVisible(true);
    auto* pages = dynamic_cast<cocos2d::ui::PageView*>(getChildByTag(kTagPageView));
    if (!pages) {
        pages = cocos2d::ui::PageView::create();
        pages->ignoreContentAdaptWithSize(false);
        pages->setContentSize(Size(118, 46));
        pages->setAnchorPoint(Vec2(1, 0.5f));
        pages->setPosition(Vec2(916, 50));
        // The focus has to stay on the row, whose listeners do the paging.
        pages->setFocusEnabled(false);
        pages->addEventListener([this](cocos2d::Ref*, cocos2d::ui::PageView::EventType) { onPageChanged(); });
        addChild(pages, 0, kTagPageView);
    } else {
        // Without this the new choices would be appended to the old ones.
        pages->removeAllPages();
    }
    for (const std::string& choice : choices) {
        auto* page = cocos2d::ui::Layout::create();
        page->setContentSize(Size(118, 46));
        auto* text = cocos2d::ui::Text::create(choice, "", 36);
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(Size(118, 46));
        text->setTextAreaSize(Size(118, 46));
        text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
        text->setTextColor(cocos2d::Color4B::WHITE);
        text->setPosition(Vec2(59, 23));
        page->addChild(text);
        pages->addPage(page);
    }
    // The new pages get their positions before the view is moved to one of them.
    pages->forceDoLayout();
    pages->setCurrentPageIndex(index);
    // Called directly, so that the arrows are right even if the move raises no page event.
    updateArrows();
}

// Gives -1 for a row that has no page view yet.
int GameVieoMoreOptionDilaogItem::getChoice() const {
    auto* pages = dynamic_cast<cocos2d::ui::PageView*>(getChildByTag(kTagPageView));
    return pages ? static_cast<int>(pages->getCurrentPageIndex()) : -1;
}

void GameVieoMoreOptionDilaogItem::updateArrows() {
    auto* pages = dynamic_cast<cocos2d::ui::PageView*>(getChildByTag(kTagPageView));
    auto* right = dynamic_cast<ImageView*>(getChildByTag(kTagRightArrow));
    auto* left = dynamic_cast<ImageView*>(getChildByTag(kTagLeftArrow));
    if (!pages || !right || !left) return;
    const ssize_t page = pages->getCurrentPageIndex();
    const ssize_t last = static_cast<ssize_t>(pages->getItems().size()) - 1;
    // An arrow is greyed at its end of the list. With 3 choices, page 0 greys the left one and
    // page 2 the right one; with a single choice page and last are both 0 and both arrows are
    // grey.
    left->loadTexture(page == 0 ? "horizroll_arrow_left_disenable_icon.png" : "horizroll_arrow_left_icon.png",
                      Widget::TextureResType::PLIST);
    right->loadTexture(page == last ? "horizroll_arrow_right_disenable_icon.png" : "horizroll_arrow_right_icon.png",
                       Widget::TextureResType::PLIST);
}

void GameVieoMoreOptionDilaogItem::previousChoice() {
    auto* pages = dynamic_cast<cocos2d::ui::PageView*>(getChildByTag(kTagPageView));
    // Stops at the first choice instead of wrapping round.
    if (!pages || pages->getCurrentPageIndex() <= 0) return;
    pages->scrollToPage(pages->getCurrentPageIndex() - 1, kTurnSeconds);
}

void GameVieoMoreOptionDilaogItem::nextChoice() {
    auto* pages = dynamic_cast<cocos2d::ui::PageView*>(getChildByTag(kTagPageView));
    if (!pages) return;
    const ssize_t last = static_cast<ssize_t>(pages->getItems().size()) - 1;
    // Stops at the last choice: with 3 pages last is 2, so index 2 goes no further.
    if (pages->getCurrentPageIndex() >= last) return;
    pages->scrollToPage(pages->getCurrentPageIndex() + 1, kTurnSeconds);
}

void GameVieoMoreOptionDilaogItem::toggleChoice() {
    // With two choices this switches between 0 and 1. From a later choice it steps back by one,
    // and on a row without a page view -1 leads to previousChoice, which does nothing.
    if (getChoice() == 0) {
        nextChoice();
    } else {
        previousChoice();
    }
}

void GameVieoMoreOptionDilaogItem::onPageChanged() {
    // The arrows come first, because the owner's handler may change or remove the row.
    updateArrows();
    if (onChoice) onChoice(getChoice());
}
