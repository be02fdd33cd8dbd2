/*
 * Shows pictures as the pages of a page view, with a counter below. Keyboard and pad releases both
 * end in onKey, which scrolls one page forward or back, and the view's page events then refresh
 * the counter. The page view holds the current position; the dialog keeps just the index to start
 * from.
 */
#include "detail/GamePicDialog.h"

#include <algorithm>
#include <new>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/UILayout.h"
#include "ui/UIPageView.h"

using cocos2d::EventKeyboard;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;
constexpr int kPadB = 1005;
}  // namespace

GamePicDialog::GamePicDialog(std::vector<ptc::game_pic_entity> list, int index, cocos2d::Node* parentNode)
    : Dialog(parentNode), pictures(std::move(list)), startIndex(index) {}

GamePicDialog* GamePicDialog::create(std::vector<ptc::game_pic_entity> pictures, int index, cocos2d::Node* parent) {
    return createNode<GamePicDialog>(std::move(pictures), index, parent);
}

bool GamePicDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();

    contentLayout = cocos2d::ui::Layout::create();
    contentLayout->ignoreContentAdaptWithSize(false);
    contentLayout->setContentSize(visible);

    pageView = cocos2d::ui::PageView::create();
    pageView->ignoreContentAdaptWithSize(false);
    pageView->setContentSize(visible);
    pageView->setAnchorPoint(Vec2(0.5f, 0.5f));
    pageView->setPosition(Vec2(visible.width / 2, visible.height / 2));
    for (const ptc::game_pic_entity& picture : pictures) {
        AnyImageView* page = AnyImageView::create();
        page->ignoreContentAdaptWithSize(false);
        page->setContentSize(visible);
        page->setAnchorPoint(Vec2(0.5f, 0.5f));
        page->setPosition(Vec2(visible.width / 2, visible.height / 2));
        // A picture without a file still gets its page, left blank, so that page indexes match
        // picture indexes and the counter's total is right.
        if (!picture.pic_file().empty()) page->loadImage(picture.pic_file(), nullptr, true);
        pageView->addPage(page);
    }
    // Page events can arrive from here on, before the counter is made; updateCounter returns early
    // in that case.
    pageView->addEventListener([this](cocos2d::Ref*, cocos2d::ui::PageView::EventType) { updateCounter(); });
    contentLayout->addChild(pageView);
    // The test for a positive index comes before the cast, which would turn a negative one into a
    // huge number. An index out of range is ignored: with 5 pictures, 5 or -1 leaves the view
    // where it starts.
    if (startIndex > 0 && static_cast<size_t>(startIndex) < pictures.size()) {
        pageView->setCurrentPageIndex(startIndex);
    }

    counter = detail_widgets::text("", 36, cocos2d::Color4B::WHITE, Vec2(0.5f, 0), Vec2(visible.width / 2, 100));
    contentLayout->addChild(counter);
    // Needed for the first text, because an event raised by the jump above found no counter to
    // write to.
    updateCounter();
    setContent(contentLayout);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    // Pages turn on release, here and for the pad below, so holding a key down does not run
    // through the pictures.
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode key, cocos2d::Event*) { onKey(static_cast<int>(key)); };
    setKeyboardListener(keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onKey(key); };
    setControllerListener(pad);
    return true;
}

// Takes keyboard and pad codes alike as plain numbers; other keys are ignored.
void GamePicDialog::onKey(int key) {
    using K = EventKeyboard::KeyCode;
    if (key == static_cast<int>(K::KEY_RIGHT_ARROW) || key == static_cast<int>(K::KEY_DPAD_RIGHT) ||
        key == kPadRight) {
        showNext();
    } else if (key == static_cast<int>(K::KEY_LEFT_ARROW) || key == static_cast<int>(K::KEY_DPAD_LEFT) ||
               key == kPadLeft) {
        showPrevious();
    }
}

// A negative index from the view is reported as 0, so callers can do arithmetic on the result
// without a special case.
int GamePicDialog::getCurrentIndex() const { return static_cast<int>(std::max<ssize_t>(pageView->getCurrentPageIndex(), 0)); }

void GamePicDialog::showNext() {
    const int next = getCurrentIndex() + 1;
    // There is no wrap at the end: with 5 pictures, index 4 gives next = 5, which is not below 5.
    // With no pictures next is 1 and nothing scrolls either.
    if (static_cast<size_t>(next) < pictures.size()) pageView->scrollToPage(next);
}

void GamePicDialog::showPrevious() {
    const int previous = getCurrentIndex() - 1;
    // On the first picture previous is -1 and the view stays put.
    if (previous >= 0) pageView->scrollToPage(previous);
}

void GamePicDialog::updateCounter() {
    if (!counter) return;
    const int total = static_cast<int>(pictures.size());
    // Indexes count from 0 and the text from 1, so index 0 of 5 reads "1 / 5". Without pictures
    // the text is empty rather than "1 / 0".
    counter->setString(total > 0 ? Utils::format("%d / %d", getCurrentIndex() + 1, total) : std::string());
}
