/*
 * Builds the frame of a game's page, loads the game's record into it and keeps tabs, pages and
 * focus in step. Entering the page either resumes a pending start or, unless told not to, loads
 * the record; the answer is stored, drawn, and followed by the request for the rank list. A click
 * or focus on a tab turns the page view, whose event sets the tab bars, the focus to the right of
 * the left column, and the loading of videos or comments. Some listeners are tied to the node,
 * while three others are added on entry and must be removed on exit.
 */
#include "detail/GameDetailLayer.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/PurchasedAccount.h"
#include "core/ReddotManager.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "lobby/WaitingRequests.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

// Clearing this lasts for one entry: `onEnter` sets it back to true at its end.
bool GameDetailLayer::s_reloadOnEnter = true;

namespace {

const char* const kFocusShareEvent = "share_video_list_by_game_id";
const char* const kPurchaseEvent = "buy_chargepoint_success_action";
const char* const kPendingStartEvent = "upload_save_faile_use_tmp_action";
const char* const kVideoRulesEvent = "encourage_video_rules";
const char* const kVideoAwardEvent = "get_video_ad_award_success";
const char* const kNoVideoAdEvent = "no_video_ad";

constexpr float kTitleY = 987.5f;
constexpr float kTitleX = 122;
constexpr float kTipsY = 948.5f;
constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
const Color3B kTabBarColour(47, 169, 48);

cocos2d::ui::Button* makeTab(const std::string& titleKey, float x) {
    // The unpressed tab has a transparent picture, so what shows is its title and the bar that
    // `makeTabBar` adds. Tabs are 280 wide, which is why `initTabs` places them at 520, 800 and
    // 1080 without gaps.
    auto* tab = cocos2d::ui::Button::create("transparency_img.png", "disphaneity_70_green.png", "transparency_img.png",
                                            Widget::TextureResType::PLIST);
    tab->setScale9Enabled(true);
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(280, 100));
    tab->setAnchorPoint(Vec2::ZERO);
    tab->setPosition(Vec2(x, 848));
    tab->setTitleText(Utils::getString(titleKey));
    tab->setTitleFontSize(36);
    tab->setTitleColor(Color3B::WHITE);
    return tab;
}

cocos2d::ui::Layout* makeTabBar(cocos2d::ui::Button* tab) {
    // The bar is centred on the tab's bottom edge: on a 280 wide tab its middle is at 140, so it
    // runs from 50 to 230.
    auto* bar = colourBlock(kTabBarColour, Size(180, 10), Vec2(0.5f, 0), Vec2(tab->getContentSize().width / 2, 0));
    tab->addChild(bar);
    return bar;
}

}  // namespace

GameDetailLayer* GameDetailLayer::create(int gameId) {
    return createNode<GameDetailLayer>(gameId);
}

GameDetailLayer::~GameDetailLayer() {
    *liveness = nullptr;
    // Gives back the reference taken in `rememberFocusWidget`.
    if (restoreFocusWidget) restoreFocusWidget->release();
}

// ----- the fixed frame -------------------------------------------------------

bool GameDetailLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();

    coverView = AnyImageView::create();
    coverView->setAnchorPoint(Vec2::ZERO);
    coverView->setPosition(Vec2::ZERO);
    coverView->ignoreContentAdaptWithSize(false);
    coverView->setContentSize(visible);
    addChild(coverView);
    // Children added later are drawn over earlier ones, so these panels must follow the cover and
    // come before the texts and buttons.
    addChild(sheetPanel("diaphaneity_50.png", visible, Vec2::ZERO, Vec2::ZERO));
    addChild(sheetPanel("diaphaneity_70.png", Size(1730, 834), Vec2::ZERO, Vec2(100, 111)));
    addChild(sheetPanel("diaphaneity_90.png", Size(420, 655), Vec2::ZERO, Vec2(100, 111)));

    titleText = text("", 40, Color4B::WHITE, Vec2(0, 0.5f), Vec2(kTitleX, kTitleY));
    addChild(titleText);
    vipMark = cocos2d::ui::ImageView::create();
    vipMark->ignoreContentAdaptWithSize(false);
    vipMark->setContentSize(Size(40, 40));
    vipMark->setAnchorPoint(Vec2(0, 0.5f));
    vipMark->setPosition(Vec2(kTitleX, kTitleY));
    vipMark->setVisible(false);
    addChild(vipMark);

    pictureView = AnyImageView::create(false);
    pictureView->setScale9Enabled(true);
    pictureView->ignoreContentAdaptWithSize(false);
    pictureView->setContentSize(Size(420, 195));
    pictureView->setAnchorPoint(Vec2::ZERO);
    // The picture's top edge meets that of the large panel: 750 + 195 and 111 + 834 are both 945.
    pictureView->setPosition(Vec2(100, 750));
    addChild(pictureView);

    // The left column and the tabs come before the page view because `pageViewEvent` uses their
    // buttons and bars without checking the bars for null.
    initLeftColumn();
    initTabs();

    pageView = cocos2d::ui::PageView::create();
    pageView->ignoreContentAdaptWithSize(false);
    pageView->setContentSize(Size(1310, 734));
    pageView->setAnchorPoint(Vec2::ZERO);
    pageView->setPosition(Vec2(520, 111));
    // Pages turn by the tabs and keys only.
    pageView->setTouchEnabled(false);
    pageView->setFocusEnabled(false);
    pageView->addEventListener([this](cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type) {
        pageViewEvent(sender, type);
    });
    addChild(pageView);
    initIntroPage();

    page_header::addKeyHints(this, {kKeyA, kKeyB, kKeyRB});

    initCustomEvents();
    // The page's touch layer over everything before it. It takes no touch of
    // its own, so the buttons under it keep receiving theirs.
    auto* touchLayer = cocos2d::Layer::create();
    touchLayer->setContentSize(visible);
    addChild(touchLayer);
    initVipHint();
    // Covers a start that becomes pending while the page is on the scene; `onEnter` covers one
    // that was pending before the page came back.
    listenWhileAlive(kPendingStartEvent, [this](cocos2d::EventCustom*) { resumePendingStart(); });
    return true;
}

void GameDetailLayer::initLeftColumn() {
    startBtn = GameDetailStartGameBtn::create();
    startBtn->setAnchorPoint(Vec2::ZERO);
    startBtn->setPosition(Vec2(107, 638));
    startBtn->setUpFocusWidget(startBtn);
    startBtn->addClickEventListener([this](cocos2d::Ref* sender) { onStartBtn(sender); });
    addChild(startBtn);

    struct Side {
        // The address of the page's field, so that the loop below can store each new button in the
        // right member.
        GameDetailSceneBtn** member;
        const char* titleKey;
        const char* normalIcon;
        const char* pressedIcon;
        float y;
        void (GameDetailLayer::*press)(cocos2d::Ref*);
    };
    // The buttons stand 124 apart: 139, 263, 387 and 511 from the bottom up. The order of the
    // table does not matter for the layout, since each entry carries its own height.
    const Side sides[] = {
        {&buyTimeBtn, "gameinfo_buy_gametime_lab", "gamedetail_buygame_normal.png", "gamedetail_buygame_select.png",
         511, &GameDetailLayer::onBuyTimeBtn},
        {&multiPlayBtn, "gameinfo_mulit_game_lab", "gamedetail_mutil_play_normal.png",
         "gamedetail_mutil_play_select.png", 387, &GameDetailLayer::onMultiPlayBtn},
        {&favoritesBtn, "gameinfo_favorites_game_lab", "gamedetail_favorites_normal.png",
         "gamedetail_favorites_normal.png", 139, &GameDetailLayer::onFavoritesBtn},
        {&saveBtn, "gameinfo_current_save_lab", "gamedetail_save_normal.png", "gamedetail_save_slect.png", 263,
         &GameDetailLayer::onSaveBtn},
    };
    for (const Side& side : sides) {
        GameDetailSceneBtn* button =
            GameDetailSceneBtn::create(Utils::getString(side.titleKey), side.normalIcon, side.pressedIcon);
        button->setAnchorPoint(Vec2::ZERO);
        button->setPosition(Vec2(100, side.y));
        // Copied out of the table because `sides` is a local array that is gone by the time a
        // click arrives.
        const auto press = side.press;
        button->addClickEventListener([this, press](cocos2d::Ref* sender) { (this->*press)(sender); });
        addChild(button);
        *side.member = button;
    }
    // Favorites is the lowest button of the column, at 139, so no button of the column lies below
    // it.
    favoritesBtn->setDownFocusWidget(Widget::INVALIDP);
}

void GameDetailLayer::initTabs() {
    introTab = makeTab("gameinfo_intro_lab", 520);
    videoTab = makeTab("short_video_lab", 800);
    commentTab = makeTab("game_comment_with_player_title", 1080);
    introLine = makeTabBar(introTab);
    videoLine = makeTabBar(videoTab);
    commentLine = makeTabBar(commentTab);
    videoLine->setVisible(false);
    commentLine->setVisible(false);
    struct Tab {
        cocos2d::ui::Button* tab;
        bool comments;
        int page;
    };
    for (const Tab& entry : {Tab{introTab, false, 0}, Tab{videoTab, false, 1}, Tab{commentTab, true, 0}}) {
        // The comment page follows the video page when there is one.
        auto pageOf = [this, entry] { return entry.comments ? (videoGrid ? 2 : 1) : entry.page; };
        // The page number is worked out at the moment of the click, not here, because the video
        // grid may be created after the tabs. The comment tab leads to page 1 without a grid and
        // to page 2 with one.
        entry.tab->addClickEventListener([this, pageOf](cocos2d::Ref*) { showPage(pageOf()); });
        cocos2d::ui::Button* tab = entry.tab;
        tab->onFocusChanged = [this, tab, pageOf](Widget*, Widget* gained) {
            // The handler compares the widget that gained the focus, so a tab that loses it turns
            // no page.
            if (gained == tab) showPage(pageOf());
        };
        addChild(tab);
    }
}

void GameDetailLayer::showPage(int index) {
    // Pages are added later than the tabs, so a tab may be pressed before its page exists; such a
    // press does nothing.
    if (index < static_cast<int>(pageView->getItems().size())) pageView->scrollToPage(index);
}

void GameDetailLayer::initCustomEvents() {
    listenWhileAlive(kVideoRulesEvent, [this](cocos2d::EventCustom* event) {
        // The event carries the video kind as an int.
        const auto* kind = static_cast<const int*>(event->getUserData());
        // An event without user data counts as kind 0, which leads to the free-game offer.
        onEncourageVideoRules(kind ? *kind : 0);
    });
    listenWhileAlive(kVideoAwardEvent, [this](cocos2d::EventCustom*) {
        // The award concerns the free-game entry, so it is passed over while that entry has not
        // been made or is hidden.
        if (idleBtn && idleBtn->isVisible()) onVideoAdAward();
    });
    listenWhileAlive(kNoVideoAdEvent, [this](cocos2d::EventCustom*) { onNoVideoAd(); });
}

void GameDetailLayer::listenWhileAlive(const char* name, const std::function<void(cocos2d::EventCustom*)>& handler) {
    // Scene graph priority ties the listener to this node: it is dropped when the page is
    // destroyed and rests while the page is off the scene. Handlers may therefore capture `this`,
    // but they miss events sent while another scene covers the page.
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler),
                                                                    this);
}

// ----- the VIP hint ----------------------------------------------------------

void GameDetailLayer::initVipHint() {
    vipTips = TipsLayout::create(Utils::getString("game_vip_question_tips"));
    vipTips->setAnchorPoint(Vec2(0, 1));
    vipTips->setVisible(false);
    addChild(vipTips);

    questionBtn = cocos2d::ui::Button::create("question_tips_normal.png", "question_tips_select.png",
                                              "question_tips_normal.png", Widget::TextureResType::PLIST);
    questionBtn->setAnchorPoint(Vec2(0, 0.5f));
    questionBtn->setVisible(false);
    addChild(questionBtn);
    // Needs the title, the bubble and the button to exist already, since it reads the first and
    // moves the other two.
    placeVipHint();

    // A mouse user toggles the bubble by clicking; a keyboard user sees it
    // while the button holds the focus.
    questionBtn->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType type) {
        // Marks that a pointer press has begun, so that the focus handler below stays out of it.
        // If the press moved the focus here and both handlers acted, the focus would show the
        // bubble and the click would hide it at once.
        if (type == Widget::TouchEventType::BEGAN) tipsTouched = true;
    });
    questionBtn->addClickEventListener([this](cocos2d::Ref*) {
        const bool shown = !vipTips->isVisible();
        vipTips->setVisible(shown);
        questionBtn->setHighlighted(shown);
        // Hands the bubble back to the focus handler once the click has been dealt with.
        tipsTouched = false;
    });
    questionBtn->onFocusChanged = [this](Widget*, Widget* gained) {
        if (tipsTouched) return;
        const bool shown = gained == questionBtn;
        vipTips->setVisible(shown);
        questionBtn->setHighlighted(shown);
    };

    // Anywhere outside the bubble closes it. The touch goes on to whatever is
    // under it.
    auto* outside = cocos2d::EventListenerTouchOneByOne::create();
    outside->setSwallowTouches(false);
    auto closeOutside = [this](cocos2d::Touch* touch) {
        // The bubble is a child of this layer, so its bounding box is in the layer's coordinates
        // and the touch must be converted to them first.
        if (!vipTips->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
            vipTips->setVisible(false);
            FocusManager::clearFocus(questionBtn);
        }
    };
    outside->onTouchBegan = [closeOutside](cocos2d::Touch* touch, cocos2d::Event*) {
        closeOutside(touch);
        // A listener that returns false here would not receive the end of the touch, and
        // `onTouchEnded` would not run.
        return true;
    };
    outside->onTouchEnded = [closeOutside](cocos2d::Touch* touch, cocos2d::Event*) { closeOutside(touch); };
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(outside, this);
}

void GameDetailLayer::placeVipHint() {
    // The title is anchored at its left edge, so position plus width gives its end. A title 300
    // wide ends at 122 + 300 = 422, which puts the bubble at 420 and the button at 432. The result
    // holds for the present text, so a new title needs another call.
    const float titleEnd = titleText->getPositionX() + titleText->getContentSize().width;
    vipTips->setPosition(Vec2(titleEnd - 2, kTipsY));
    questionBtn->setPosition(Vec2(titleEnd + 10, kTitleY));
}

// ----- loading ---------------------------------------------------------------

void GameDetailLayer::loadGameInfo() {
    // The page is the waiting dialog's parent and the request's owner: a page
    // closed before the answer is not filled. A page that has no record yet
    // would stand empty after a failed transfer: it offers to try again.
    requestGameInfoWithPoint(
        gameId, this, [this](ptc::get_gameinfo::response* response) { onGameInfo(response); }, this,
        game.has_game_id() ? kRequestErrorToast : kRequestErrorRetryFailedTransfer);
}

void GameDetailLayer::onGameInfo(ptc::get_gameinfo::response* response) {
    // A refusal was shown by the request; the page keeps what it shows.
    if (response->ret() != 0) return;
    LOG(INFO) << "game info " << gameId << ": " << response->toJsonString();
    // The members are set before the page is filled, because the steps of filling and later event
    // handlers read them. The whole record is replaced, so nothing of the previous one remains in
    // `game`.
    game = response->game();
    chargepoints = game.chargepoints();
    updateGameInfo(game);
    requestRankList();
}

// ----- entering and leaving --------------------------------------------------

void GameDetailLayer::onEnter() {
    Layer::onEnter();
    // Unlike those of `listenWhileAlive`, these listeners are not tied to the node. The dispatcher
    // would keep calling them with a dangling `this` if `onExit` did not remove them, so each one
    // is kept in a member.
    focusShareListener =
        ui_thread::dispatcher()->addCustomEventListener(kFocusShareEvent, [this](cocos2d::EventCustom* event) {
            // The video and comment pages send the item that took the focus.
            rememberFocusWidget(static_cast<Widget*>(event->getUserData()));
        });
    purchaseListener = ui_thread::dispatcher()->addCustomEventListener(
        kPurchaseEvent, [this](cocos2d::EventCustom*) { loadGameInfo(); });
    // A purchase over the page whose answer was lost may have bought time
    // or the game: the page reads it again, as after one that succeeded.
    lostPurchaseListener = ui_thread::dispatcher()->addCustomEventListener(
        purchased_account::kOwnedMayHaveChangedEvent, [this](cocos2d::EventCustom*) { loadGameInfo(); });

    // The start button is the default; a remembered widget takes the focus from it further down if
    // it is still on the page.
    FocusManager::setFocus(startBtn);
    ReddotManager* redDots = ReddotManager::getInstance();
    if (redDots->getNewGameStatus(gameId) != 2) redDots->setNewGameStatus(gameId, true);

    // A pending start goes first and skips the load, even when `s_reloadOnEnter` is set. With -1
    // and the flag cleared, the page stays as it was.
    if (GameDetailScene::s_pendingSerialId != -1) {
        resumePendingStart();
    } else if (s_reloadOnEnter) {
        loadGameInfo();
    }
    // Only a widget still on this page: a recycled cell may have left it.
    if (restoreFocusWidget && NodeUtils::isDescendant(this, restoreFocusWidget)) {
        // The start button received the focus above, so it is cleared before the focus moves to
        // the remembered widget.
        FocusManager::clearFocus(startBtn);
        FocusManager::setFocus(restoreFocusWidget);
    }
    // Reset on every path, including the one that resumed a start, so one skipped reload does not
    // carry over to the next entry.
    s_reloadOnEnter = true;
}

void GameDetailLayer::onExit() {
    // Only the page's own: other pages and services listen to the same names.
    for (cocos2d::EventListenerCustom** listener :
         {&focusShareListener, &purchaseListener, &lostPurchaseListener}) {
        // Runs through the addresses of the members so that each can be set to null as well; the
        // next `onEnter` fills them with new listeners.
        if (*listener) ui_thread::dispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
    Layer::onExit();
}

void GameDetailLayer::rememberFocusWidget(Widget* widget) {
    // The same widget again needs no change in its reference count. A null widget is accepted and
    // clears the memory.
    if (widget == restoreFocusWidget) return;
    // The new widget is retained before the old one is released, so that letting go of the old one
    // cannot take the new one with it.
    if (widget) widget->retain();
    if (restoreFocusWidget) restoreFocusWidget->release();
    restoreFocusWidget = widget;
}

// ----- page changes ----------------------------------------------------------

void GameDetailLayer::setLeftColumnRightFocus(Widget* widget) {
    for (Widget* button : std::initializer_list<Widget*>{startBtn, buyTimeBtn, multiPlayBtn, favoritesBtn, saveBtn}) {
        // Passing null takes away the explicit neighbour on the right, which is what the video and
        // comment pages use.
        if (button) button->setRightFocusWidget(widget);
    }
}

void GameDetailLayer::pageViewEvent(cocos2d::Ref*, cocos2d::ui::PageView::EventType) {
    const ssize_t index = pageView->getCurrentPageIndex();
    // Page 1 has two meanings. For a game that can be recorded it is the video page and the
    // comments are page 2; for any other game page 1 holds the comments. Exactly one of the three
    // bars is visible after this.
    const bool videos = index == 1 && game.can_record() != 0;
    const bool comments = index != 0 && !videos;
    introLine->setVisible(index == 0);
    videoLine->setVisible(videos);
    commentLine->setVisible(comments);
    if (index == 0) {
        // The carousel lies on the intro page, so it is the right neighbour of the left column
        // just while that page shows. Before the carousel has been made the neighbour is null.
        setLeftColumnRightFocus(carousel ? carousel->getFrameButton() : nullptr);
        return;
    }
    setLeftColumnRightFocus(nullptr);
    // Videos are asked for at every turn to their page, provided the hook is installed.
    if (videos && videoGrid && detailHooks().loadVideos) detailHooks().loadVideos(videoGrid, gameId);
    // Comments are asked for while the list has no game id of 1 or more; a list that carries one
    // is not asked again by turning pages.
    if (comments && commentList && commentList->getGameId() < 1) commentList->requestComments(gameId);
}

// ----- keeping the focused widget in view ------------------------------------

void GameDetailLayer::scrollIntroPageToShow(cocos2d::Node* frameOf, float height, float limit, float margin) {
    const WorldFrame frame = NodeUtils::getWorldFrame(frameOf);
    const Vec2 position = introPage->getInnerContainerPosition();
    // The container's y runs from this value, where the top of the content shows, up to 0, where
    // the bottom shows. A page 734 high with 1200 of content gives -466.
    const float lowest = introPage->getContentSize().height - introPage->getInnerContainerSize().height;
    float y = position.y;
    // A widget at or below the limit moves the content up by its height plus the margin, but not
    // beyond 0. With a height of 100 and a margin of 12, y goes from -466 to -354. This test comes
    // first, so it wins for a frame that crosses both edges.
    if (frame.bottom <= limit) {
        y = std::min(position.y + height + margin, 0.0f);
    } else if (frame.top > kBandTop) {
        // The opposite case: the content moves down by the same amount, stopping at the top of the
        // content.
        y = std::max(position.y - height - margin, lowest);
    } else {
        // The frame lies inside the band, so the page keeps its position.
        return;
    }
    introPage->setInnerContainerPosition(Vec2(0, y));
}

void GameDetailLayer::keepInView(Widget* widget) {
    widget->onFocusChanged = [this, widget](Widget*, Widget* gained) {
        // The limit is 10 above the band's lower edge, so a widget whose bottom is at 121 or less
        // is already scrolled up. Assigning the handler replaces one the widget had before.
        if (gained == widget) scrollIntroPageToShow(widget, widget->getContentSize().height, kBandBottom + 10, 12);
    };
}

void GameDetailLayer::keepPanelInView(Widget* widget, Widget* panel) {
    widget->onFocusChanged = [this, widget, panel](Widget*, Widget* gained) {
        // Compared when the focus changes, not when the handler is installed, so it goes by the
        // carousel the page holds at that time.
        const bool onCarousel = panel == carousel;
        // Whoever moves the focus on the carousel has taken it over.
        if (onCarousel) carousel->stopAutoPlay();
        // The panel is measured and moved, not the focused widget, so that the whole panel comes
        // into view: one 300 high shifts the page by 308. The autoplay stop above stands outside
        // this test and so happens on losing the focus too.
        if (gained == widget) scrollIntroPageToShow(panel, panel->getContentSize().height, kBandBottom, 8);
    };
}
