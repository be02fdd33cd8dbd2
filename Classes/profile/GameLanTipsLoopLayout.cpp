/*
 * Shows a vertical pager of pictures, one page for each tip, with arrows and keys that turn it.
 * Arrow clicks, keyboard keys and controller buttons all end in the same two step methods, which
 * only ask the page view to scroll. The page view then reports its page, and that report alone
 * updates the current page and the arrows. The selection frame is separate from paging and follows
 * the widget's press state.
 */
#include "profile/GameLanTipsLoopLayout.h"

#include <algorithm>
#include <new>

#include "base/CCController.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kPageViewSize(1300, 732);
const Size kPictureSize(1280, 722);

// The anchor is the bottom middle, so y is the arrow's lower edge and 650 is the middle of the
// 1300 wide strip. Image views ignore touches by default, so without enabling them the click
// listeners would never run.
ImageView* arrow(const char* frame, float y) {
    ImageView* made = ImageView::create(frame, Widget::TextureResType::PLIST);
    made->setAnchorPoint(Vec2(0.5f, 0));
    made->setPosition(Vec2(650, y));
    made->setTouchEnabled(true);
    return made;
}

}  // namespace

GameLanTipsLoopLayout* GameLanTipsLoopLayout::create(std::vector<std::string> tips) {
    return createNode<GameLanTipsLoopLayout>(std::move(tips));
}

GameLanTipsLoopLayout::~GameLanTipsLoopLayout() = default;

bool GameLanTipsLoopLayout::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    // Ten larger than the page view in both directions and centred on it: 66 + 732 / 2 = 432.
    // Since it is added before the page view it is drawn behind, and shows as a border 5 wide.
    selectionFrame = ImageView::create("image/gamelist_item_select.png");
    selectionFrame->setScale9Enabled(true);
    selectionFrame->ignoreContentAdaptWithSize(false);
    selectionFrame->setContentSize(Size(1310, 742));
    selectionFrame->setPosition(Vec2(650, 432));
    selectionFrame->setVisible(false);
    addChild(selectionFrame);

    upArrow = arrow("arrow_up_icon.png", 815);
    // The pager starts on page 0, where the up arrow is hidden; no page report has arrived yet to
    // do it.
    upArrow->setVisible(false);
    upArrow->addClickEventListener([this](cocos2d::Ref*) { showPrevious(); });
    addChild(upArrow);
    downArrow = arrow("arrow_down_icon.png", 0);
    downArrow->addClickEventListener([this](cocos2d::Ref*) { showNext(); });
    addChild(downArrow);

    pageView = cocos2d::ui::PageView::create();
    pageView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    pageView->ignoreContentAdaptWithSize(false);
    pageView->setContentSize(kPageViewSize);
    pageView->setAnchorPoint(Vec2(0.5f, 0));
    pageView->setPosition(Vec2(650, 66));
    addChild(pageView);
    // Every tip gets a page, in order, so page indexes and tip indexes match. The step and arrow
    // logic compares the current page with the number of tips and relies on this.
    for (const std::string& tip : tips) {
        auto* page = Layout::create();
        page->setContentSize(kPageViewSize);
        AnyImageView* picture = AnyImageView::create();
        picture->ignoreContentAdaptWithSize(false);
        picture->setContentSize(kPictureSize);
        picture->setPosition(Vec2(750, 235));
        // The picture takes neither touch nor focus, leaving both to the strip around it.
        picture->setTouchEnabled(false);
        picture->setFocusEnabled(false);
        picture->loadImage(tip, nullptr, true);
        page->addChild(picture);
        pageView->addPage(page);
    }
    pageView->addEventListener([this](cocos2d::Ref*, cocos2d::ui::PageView::EventType) { onPageReported(); });

    setFocusEnabled(true);
    setEnabled(true);
    setTouchEnabled(true);
    // Up and down stay on the strip: they turn its pages instead.
    setUpFocusWidget(this);
    setDownFocusWidget(this);
    // The handlers scroll the page view, so it has to exist before they are installed.
    installKeys();
    addClickEventListener([](cocos2d::Ref*) {});
    return true;
}

// Both listeners are registered with the focus manager under this widget instead of directly with
// the event dispatcher, which ties them to the strip's focus. They act on release, so holding a
// key down turns one page, not many.
void GameLanTipsLoopLayout::installKeys() {
    using Key = cocos2d::EventKeyboard::KeyCode;
    FocusManager* focus = FocusManager::getInstance();
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](Key key, cocos2d::Event*) {
        if (key == Key::KEY_DOWN_ARROW || key == Key::KEY_DPAD_DOWN) {
            showNext();
        } else if (key == Key::KEY_UP_ARROW || key == Key::KEY_DPAD_UP) {
            showPrevious();
        }
    };
    focus->addListener(this, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == cocos2d::Controller::BUTTON_DPAD_DOWN) {
            showNext();
        } else if (key == cocos2d::Controller::BUTTON_DPAD_UP) {
            showPrevious();
        }
    };
    focus->addListener(this, pad);
}

// With 3 tips, page 0 shows only the down arrow, page 1 both and page 2 only the up arrow. Hidden
// arrows do not stop the keys, which still wrap at the ends.
void GameLanTipsLoopLayout::onPageReported() {
    currentPage = static_cast<int>(pageView->getCurrentPageIndex());
    const int count = static_cast<int>(tips.size());
    upArrow->setVisible(currentPage != 0);
    downArrow->setVisible(currentPage < count - 1);
}

// With 4 tips, page 2 leads to 3 and page 3 back to 0; with one tip or none there is nothing to
// turn. The current page is not changed here, so a second step made before the page view reports
// starts from the same page and asks for the same target.
void GameLanTipsLoopLayout::showNext() {
    const int count = static_cast<int>(tips.size());
    if (count <= 1) return;
    if (currentPage < count - 1) {
        // Keeps the target within the pages that were really added, whatever the number of tips
        // says.
        const ssize_t last = static_cast<ssize_t>(pageView->getItems().size()) - 1;
        pageView->scrollToPage(std::min<ssize_t>(currentPage + 1, last));
    } else {
        pageView->scrollToPage(0);
    }
}

// The mirror of the step forward: page 0 wraps to the last tip, so with 4 tips it goes to page 3.
void GameLanTipsLoopLayout::showPrevious() {
    const int count = static_cast<int>(tips.size());
    if (count <= 1) return;
    if (currentPage > 0) {
        pageView->scrollToPage(std::max(currentPage - 1, 0));
    } else {
        pageView->scrollToPage(count - 1);
    }
}

void GameLanTipsLoopLayout::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The widget's own init asks for the normal look before the frame exists.
    if (selectionFrame) selectionFrame->setVisible(false);
}

void GameLanTipsLoopLayout::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (selectionFrame) selectionFrame->setVisible(true);
}

// Takes the normal look, through this class's own override, so a strip disabled while highlighted
// also loses its frame.
void GameLanTipsLoopLayout::onPressStateChangedToDisabled() {
    onPressStateChangedToNormal();
}
