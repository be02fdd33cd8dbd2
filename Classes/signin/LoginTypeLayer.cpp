/*
 * Builds a paged welcome screen whose page set and button layout follow the channel, and turns its
 * pages from keyboard and gamepad. When the stored version name equals the running one, init stops
 * after the background and leaves pageView and both buttons null, which is why the paging methods
 * test pageView first. Otherwise it adds the pages, lets buildButtons fill the last one, and then
 * attaches the key listeners. Clicks on that page lead to autoLogin, showLoginPanel or
 * visitorLogin, depending on the button and the stored login token.
 */
#include "signin/LoginTypeLayer.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"

namespace {

const cocos2d::Color3B kGreenTitle(92, 203, 97);
constexpr float kWideButtonScale = 0.75f;

// Bottom-left corners of the two buttons, since they are anchored at zero, and their title size
// before any scaling.
struct ButtonPlace {
    cocos2d::Vec2 start;
    cocos2d::Vec2 visitor;
    float fontSize;
};

// A page picture of the visible size, as painted.
cocos2d::ui::ImageView* pagePicture(const std::string& file, const cocos2d::Size& size) {
    auto* picture = cocos2d::ui::ImageView::create(file);
    // Without this the widget takes the size of its texture, and the size set next would not hold.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    return picture;
}

// The words of a page over its picture: its title and a line beneath.
void addPageTexts(cocos2d::Node* page, const std::string& titleKey, const std::string& lineKey) {
    // The page must have its content size by now: a 1920 wide page centres the words at 960, one
    // still at zero width would centre them on its left edge.
    const cocos2d::Size size = page->getContentSize();
    auto* title = cocos2d::ui::Text::create(Utils::getString(titleKey), "", 72);
    title->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    title->setPosition(cocos2d::Vec2(size.width / 2, 820));
    title->setTextColor(cocos2d::Color4B::WHITE);
    page->addChild(title);
    auto* line = cocos2d::ui::Text::create(Utils::getString(lineKey), "", 36);
    line->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    line->setPosition(cocos2d::Vec2(size.width / 2, 730));
    line->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    page->addChild(line);
}

bool isNewVersion() {
    // An empty name means no version has been stored, which counts as new just like a different
    // one.
    const std::string previous = UserProfile::getInstance()->getCustomPreVersionName();
    return previous.empty() || previous != Global::getVersionName();
}

}  // namespace

LoginTypeLayer* LoginTypeLayer::create(WelcomMultiplex* multiplex) {
    return createNode<LoginTypeLayer>(multiplex);
}

bool LoginTypeLayer::init() {
    if (!WelcomLayer::init()) {
        return false;
    }
    auto* background = cocos2d::ui::ImageView::create(kBackground);
    background->setAnchorPoint(cocos2d::Vec2::ZERO);
    background->setPosition(cocos2d::Vec2::ZERO);
    addChild(background);

    // Known version: the layer is never shown, and holds the background only.
    if (!isNewVersion()) {
        return true;
    }

    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    pageView = cocos2d::ui::PageView::create();
    pageView->setContentSize(visible);
    pageView->setAnchorPoint(cocos2d::Vec2::ZERO);
    addChild(pageView);

    const bool partner = Utils::isPartnerChannel();
    const bool english = Utils::isEnglishChannel();
    // The partner channel gets three pages, the home channel two, and the English channel only the
    // last page, which is then also its first.
    const bool homeChannel = !english && !partner;
    if (partner) {
        pageView->addPage(pagePicture("image/welcome_page_1.webp", visible));
        pageView->addPage(pagePicture("image/welcome_page_2.webp", visible));
    } else if (homeChannel) {
        cocos2d::ui::ImageView* first = pagePicture("image/welcome_page_1.jpg", visible);
        addPageTexts(first, "welcome_page_1_title", "welcome_page_1_line");
        pageView->addPage(first);
    }

    // A layout rather than a bare picture, so that picture, words and buttons are siblings; the
    // picture goes in first and is drawn beneath the others.
    auto* lastPage = cocos2d::ui::Layout::create();
    lastPage->setContentSize(visible);
    cocos2d::ui::ImageView* picture =
        pagePicture(homeChannel ? "image/welcome_page_2.jpg" : "image/welcome_page_3.webp", visible);
    picture->setAnchorPoint(cocos2d::Vec2::ZERO);
    picture->setPosition(cocos2d::Vec2::ZERO);
    lastPage->addChild(picture);
    if (homeChannel) {
        addPageTexts(lastPage, "welcome_page_2_title", "welcome_page_2_line");
    }
    buildButtons(lastPage);

    // Needs buildButtons to have run. The focus sits here even while an earlier page shows, and
    // the click handlers' onLastPage test keeps the button without effect until its page is
    // reached.
    FocusManager::setFocus(startButton);
    pageView->addPage(lastPage);
    pageView->setCurrentPageIndex(0);
    listenForPageKeys();
    return true;
}

void LoginTypeLayer::buildButtons(cocos2d::Node* lastPage) {
    const bool english = Utils::isEnglishChannel();
    const bool wide = english || Utils::isPartnerChannel();
    const ButtonPlace place = wide ? ButtonPlace{{1012, 66}, {660, 66}, 36} : ButtonPlace{{1450, 280}, {947, 280}, 52};

    startButton = ZervaButton::create("welcom_scene_btn_normal.png", "welcom_scene_btn_select.png",
                                      "welcom_scene_btn_normal.png", cocos2d::ui::Widget::TextureResType::PLIST,
                                      kGreenTitle, cocos2d::Color3B::WHITE);
    visitorButton = ZervaButton::create("welcom_scene_visitor_btn_normal.png", "welcom_scene_visitor_btn_select.png",
                                        "welcom_scene_btn_visitor_normal.png",
                                        cocos2d::ui::Widget::TextureResType::PLIST, kGreenTitle,
                                        cocos2d::Color3B::WHITE);
    // The painted buttons carry no words: the titles name them.
    const struct {
        ZervaButton* button;
        const char* title;
        cocos2d::Vec2 position;
    } buttons[] = {{startButton, "welcome_start_btn", place.start}, {visitorButton, "welcome_visitor_btn", place.visitor}};
    for (const auto& entry : buttons) {
        entry.button->setTitleText(Utils::getString(entry.title));
        entry.button->setTitleFontSize(place.fontSize);
        // Of the two wide channels only the English one has green titles; the partner channel
        // shares white with the home channel.
        entry.button->setNormalTitleColor(english ? kGreenTitle : cocos2d::Color3B::WHITE);
        entry.button->setAnchorPoint(cocos2d::Vec2::ZERO);
        entry.button->setPosition(entry.position);
        // The wide channels' buttons stand 352 apart: the pictures shrink to fit.
        if (wide) entry.button->setScale(kWideButtonScale);
        entry.button->setFocusEnabled(true);
        lastPage->addChild(entry.button);
    }

    const bool tokenStored = !UserProfile::getInstance()->getAccountLoginToken().empty();
    // With a token stored there is nothing to choose: the guest button is hidden and also taken
    // out of focus movement, so the keys cannot land on it, and the start button gets a place of
    // its own.
    if (tokenStored) {
        visitorButton->setVisible(false);
        visitorButton->setFocusEnabled(false);
        const float visibleWidth = cocos2d::Director::getInstance()->getVisibleSize().width;
        startButton->setPosition(wide ? cocos2d::Vec2(visibleWidth / 2, 66) : cocos2d::Vec2(1208, 280));
    }

    // A click counts only on the last page, where the buttons can be seen.
    startButton->addClickEventListener([this](cocos2d::Ref*) {
        if (!onLastPage()) return;
        // The token is read again at the click instead of reusing tokenStored, so one stored or
        // cleared since the page was built decides the route.
        if (!UserProfile::getInstance()->getAccountLoginToken().empty()) {
            autoLogin();
        } else {
            showLoginPanel();
        }
    });
    visitorButton->addClickEventListener([this](cocos2d::Ref*) {
        if (!onLastPage()) return;
        visitorLogin(true);
    });
}

// Keyboard and gamepad share the same handlers. Left needs both edges of the key, because
// leftReleased compares the focus with what leftPressed noted; right has nothing to compare and
// acts on release alone.
void LoginTypeLayer::listenForPageKeys() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    keyboardListener = cocos2d::EventListenerKeyboard::create();
    keyboardListener->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (static_cast<int>(key) == kKeyboardLeft) leftPressed();
    };
    keyboardListener->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (static_cast<int>(key) == kKeyboardLeft) leftReleased();
        if (static_cast<int>(key) == kKeyboardRight) showNextPage();
    };
    // Tied to the page view, the listener hears keys only while that node is running in a scene,
    // and goes away with it.
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, pageView);

    controllerListener = cocos2d::EventListenerController::create();
    controllerListener->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadLeft) leftPressed();
    };
    controllerListener->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadLeft) leftReleased();
        if (key == kPadRight) showNextPage();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(controllerListener, pageView);
}

bool LoginTypeLayer::onLastPage() {
    // The cast comes before the subtraction, so the comparison stays signed. With three pages only
    // index 2 passes.
    return pageView && pageView->getCurrentPageIndex() == static_cast<ssize_t>(pageView->getItems().size()) - 1;
}

// Notes which widget had the focus when left went down. If left moves the focus from the start to
// the guest button, the release finds another widget and the page stays; a second left that moves
// nothing finds the same one and turns the page. The pointer is only compared, never followed.
void LoginTypeLayer::leftPressed() {
    if (onLastPage()) {
        focusAtPress = FocusManager::getFocusedWidget();
    }
}

void LoginTypeLayer::leftReleased() {
    // On the last page left first moves the focus between the buttons; the
    // page turns back only once it can go no further.
    if (!onLastPage() || FocusManager::getFocusedWidget() == focusAtPress) {
        showPreviousPage();
    }
}

void LoginTypeLayer::showPreviousPage() {
    if (!pageView) return;
    const ssize_t current = pageView->getCurrentPageIndex();
    // On the first page this scrolls to page 0 again instead of to -1.
    pageView->scrollToPage(current > 0 ? current - 1 : 0);
}

void LoginTypeLayer::showNextPage() {
    if (!pageView) return;
    const ssize_t count = static_cast<ssize_t>(pageView->getItems().size());
    const ssize_t current = pageView->getCurrentPageIndex();
    // With three pages, index 1 goes to 2 and index 2 stays at 2.
    pageView->scrollToPage(current + 1 < count ? current + 1 : count - 1);
}

void LoginTypeLayer::onExit() {
    WelcomLayer::onExit();
    // Refreshes the highlight of the widget that keeps the focus.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}
