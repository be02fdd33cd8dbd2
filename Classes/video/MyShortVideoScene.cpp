/*
 * Runs the page that plays the user's short videos and keeps its two lists, preview, details and
 * buttons in step. Entering the page requests the list; the answer replaces both stored vectors,
 * rebuilds the cells and chooses a video, a cell and the buttons that fit. The selection is held
 * as an id and looked up in the vectors, because entries move whenever an answer arrives. Clicks
 * only ask the player to play, pause or stop; the idle and paused flags follow from the events the
 * player sends back. So the next click is judged by what the player has reported, not by what was
 * asked of it.
 */
#include "video/MyShortVideoScene.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "catalogue/GameListScene.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "net/NetVideoCache.h"
#include "purchase/BuyVipScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"
#include "userinfo/EditDialogFrame.h"
#include "video/BuyVideoSelectPostionDialog.h"
#include "video/GameVideoToSelectionDialog.h"
#include "video/ModifyVideoNameDialog.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"
#include "video/VideoHooks.h"
#include "video/VideoNamePanel.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

// Textures named with this type are sprite frames of a loaded sheet, not image files of their own.
constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr const char* kConvertEvent = "account_convert_video";
constexpr const char* kLoadingKey = "gamevideo_loading_tips";
constexpr const char* kConvertingKey = "gamevideo_join_selection_tips2";
constexpr const char* kSelectionTipsKey = "selection_video_bottom_tips";
// On this channel the share button stays hidden, and the edit button moves to the middle.
constexpr const char* kNoShareChannel = "saltero";
constexpr float kVideoWidth = MyShortVideoPreview::kVideoWidth;
constexpr float kButtonY = 100;
// Edit stands at 597 with share at 1024 beside it. Without share it takes the midpoint of the two:
// (597 + 1024) / 2 = 810.5.
constexpr float kEditBesideShareX = 597;
constexpr float kEditAloneX = 810.5f;

}  // namespace

MyShortVideoScene* MyShortVideoScene::create() {
    return createNode<MyShortVideoScene>();
}

// The cache is a shared instance that outlives the page, so it is cleared at both ends of the
// page's life: in init and here.
MyShortVideoScene::~MyShortVideoScene() { NetVideoCache::getInstance()->clear(); }

// The order of the steps matters twice. Children added later with the same z-order draw on top, so
// the background comes first; and the buttons take the preview's frame as their upward focus
// target, so preview.build must run before buildButtons.
bool MyShortVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackgroundVisible(false);
    NetVideoCache::getInstance()->clear();
    setBackEnabled(true);
    preview.buildBackground(this);
    details.buildRow(this);
    // The handlers capture this without owning it. The preview is a member of the scene, so the
    // handlers it holds go away together with the scene.
    preview.build(this, {[this] { togglePlay(); }, [this] { onCoverClicked(); }, [this] { onPlayIconClicked(); },
                         [this](VideoPlayer::EventType event) { onPlayerEvent(preview.getPlayer(), event); }});

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("my_shortvideo_lab")));

    quickList = ShortVideoListLayer::create(
        [this](ptc::MyShortGameVideo* video, ShortVideoListItem* item) { onQuickVideoClicked(video, item); },
        short_video::kQuickList);
    quickList->setPosition(Vec2(89, 121));
    addChild(quickList);
    selectionList = ShortVideoListLayer::create(
        [this](ptc::MyShortGameVideo* video, ShortVideoListItem* item) { onSelectionVideoClicked(video, item); },
        short_video::kSelectionList);
    selectionList->setPosition(Vec2(1480, 121));
    addChild(selectionList);

    if (JoystickTipsWidget* hints = JoystickTipsWidget::create()) {
        hints->addTip(1004);
        hints->addTip(1005);
        hints->addTip(1016);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(960, 90));
        addChild(hints);
    }

    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    details.buildName(this);
    // The label has the width of the video and a height of 0, which lets it grow with the number
    // of wrapped lines instead of cutting them off.
    bottomTips = cocos2d::Label::createWithSystemFont("", "", 26, Size(kVideoWidth, 0),
                                                      cocos2d::TextHAlignment::CENTER);
    bottomTips->setMaxLineWidth(kVideoWidth);
    bottomTips->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    bottomTips->setAnchorPoint(Vec2(0.5f, 0.5f));
    bottomTips->setPosition(Vec2(width / 2, 237));
    addChild(bottomTips);
    buildButtons();

    Utils::reportAction(2, "");
    return true;
}

// Makes one hidden button of the bottom row and binds it to a member function. It reads
// preview.getFrame(), so the preview must already be built. Visibility is decided later, by the
// kind of video that is selected.
Button* MyShortVideoScene::addActionButton(const std::string& key, const Vec2& anchor, const Vec2& position,
                                           void (MyShortVideoScene::*onClick)()) {
    Button* button = video_widgets::makeButton(Utils::getString(key));
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setUpFocusWidget(preview.getFrame());
    button->setVisible(false);
    button->addClickEventListener([this, onClick](cocos2d::Ref*) { (this->*onClick)(); });
    addChild(button);
    return button;
}

void MyShortVideoScene::buildButtons() {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    // Delete and join serve quick-save videos, edit and share serve selection videos. The code
    // that shows one pair hides the other, which is why both pairs can use the same two places,
    // 597 and 1024.
    deleteButton = addActionButton("myvideo_del_video_lab", Vec2::ZERO, Vec2(597, kButtonY),
                                   &MyShortVideoScene::onDeleteClicked);
    editButton = addActionButton("gamevideo_edit_lab", Vec2::ZERO, Vec2(kEditBesideShareX, kButtonY),
                                 &MyShortVideoScene::onEditClicked);
    joinButton = addActionButton("myvideo_join_selection_lab", Vec2::ZERO, Vec2(1024, kButtonY),
                                 &MyShortVideoScene::onJoinClicked);
    shareButton = addActionButton("short_video_share_lab", Vec2::ZERO, Vec2(1024, kButtonY),
                                  &MyShortVideoScene::onShareClicked);
    toGameListButton = addActionButton("gamevideo_togamelist_lab", Vec2(0.5f, 0), Vec2(width / 2, kButtonY),
                                       &MyShortVideoScene::openGameList);
}

void MyShortVideoScene::onEnter() {
    ZervaScene::onEnter();
    // A custom listener added this way has a fixed priority and belongs to no node, so the scene's
    // destruction does not remove it. Its callback captures this; onExit has to take it out, or a
    // later event would reach a dead scene.
    convertListener = getEventDispatcher()->addCustomEventListener(
        kConvertEvent, [this](cocos2d::EventCustom* event) { onConvertFinished(event); });
    // A set arenaOpener makes this entry skip the request. It is cleared right after, so the entry
    // following that one asks for the list again.
    if (!arenaOpener) requestVideoList(true);
    arenaOpener = nullptr;
}

void MyShortVideoScene::onExit() {
    ZervaScene::onExit();
    if (convertListener) {
        getEventDispatcher()->removeEventListener(convertListener);
        // Cleared so that another exit does not remove the same listener twice.
        convertListener = nullptr;
    }
}

// ----- the list -----

void MyShortVideoScene::requestVideoList(bool reselect) {
    ptc::GetMyGameShortVideoList::request request;
    fillRequestIdentity(request, "video", "get_my_video");
    // The reselect flag travels through the callback: true makes the answer choose the first video
    // afresh, false lets the current choice stand where it can.
    requestWithWaiting(
        request,
        [this, reselect](int code, const std::string& body, ptc::GetMyGameShortVideoList::response* response) {
            onVideoList(code, body, response, reselect);
        },
        kRequestErrorToast, nullptr, this);
}

// Applies a list answer. On an error code, a missing response or a non-zero ret it returns before
// touching anything, so the page keeps its previous lists and selection.
void MyShortVideoScene::onVideoList(int code, const std::string&, ptc::GetMyGameShortVideoList::response* response,
                                    bool reselect) {
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::my_video_list_entity& list = response->video_list();
    // Storing comes first: fillLists builds its cells from the stored vectors and the stored
    // charge point, and selected() searches these same vectors from here on.
    storeList(list);
    clearSelectionLook();
    fillLists(list);

    todayRemainedConvertNum = list.today_remained_convert_num();
    bottomTips->setString(tipsText());
    preview.setPlayIcon(ShortVideoListItem::kPlayIcon);

    const bool bothEmpty = quickVideos.empty() && selectionVideos.empty();
    if (bothEmpty) {
        preview.showEmptyCover();
        FocusManager::setFocus(toGameListButton);
        preview.getPlayIcon()->setVisible(false);
    } else if (selectionVideos.empty()) {
        preview.showEmptyCover();
    } else {
        preview.getCover()->setVisible(false);
    }

    // Runs after the empty cover has been set, because choosing a video puts that video's own
    // cover in its place.
    reselectAfterList(reselect);
    titleLists();
    if (bothEmpty) {
        // Replaces the tip set above: with no video at all, the number of conversions left is of
        // no use to the user.
        bottomTips->setString(Utils::getString("gamevideo_myvideo_selection_empty_tips"));
        toGameListButton->setVisible(true);
    }
    if (reselect) {
        // The tip goes with the list the video came from: conversions left or membership for a
        // quick-save video, a fixed text for a selection video.
        if (!quickVideos.empty()) {
            makeCurrent(quickList->getFirstVideoItem());
            bottomTips->setString(tipsText());
        } else if (!selectionVideos.empty()) {
            makeCurrent(selectionList->getFirstVideoItem());
            bottomTips->setString(Utils::getString(kSelectionTipsKey));
        }
    }
    // With both lists empty the focus stays on the game list button, which received it above.
    if (!bothEmpty && currentItem) FocusManager::setFocus(currentItem);
}

// Replaces both vectors whole. Any pointer or reference into the old entries is dead after this
// call, so callers keep the id and look the video up again.
void MyShortVideoScene::storeList(const ptc::my_video_list_entity& list) {
    quickVideos = list.my_video();
    selectionVideos = list.select_dedio();
    selectVideoNum = list.select_video_num();
    selectLimitNum = list.select_limit_num();
    positionChargepoint = list.chargepoint();
    svipSelectionLimit = list.svip();
    vipSelectionLimit = list.vip();
    normalSelectionLimit = list.normal();
}

void MyShortVideoScene::clearSelectionLook() {
    // The casts give the braced list a single element type; a mix of Button and ImageView pointers
    // would not compile here.
    for (Widget* widget : {static_cast<Widget*>(deleteButton), static_cast<Widget*>(editButton),
                           static_cast<Widget*>(joinButton), static_cast<Widget*>(shareButton),
                           static_cast<Widget*>(preview.getLoadingPanel()), static_cast<Widget*>(toGameListButton)}) {
        widget->setVisible(false);
    }
    details.clear();
}

void MyShortVideoScene::fillLists(const ptc::my_video_list_entity& list) {
    // The cells are rebuilt: the current one goes with them.
    if (currentItem) currentItem->getCellPlayIcon()->setVisible(false);
    currentItem = nullptr;
    // An id above 0 means a position can be bought. onSelectionVideoClicked applies the same limit
    // and shows a toast for ids below 1, so the two tests must change together.
    selectionList->setCanBuyPosition(positionChargepoint.chargepoint_id() > 0);
    // The arena entry goes into this copy only. With two selection videos and a vs_video_count
    // above 0 the list gets three cells, while selectionVideos still holds two. That keeps the
    // placeholder out of the emptiness checks and the id lookup. The test of the first entry
    // prevents a second marker.
    std::vector<ptc::MyShortGameVideo> selectionCells = selectionVideos;
    if (list.vs_video_count() > 0 &&
        (selectionCells.empty() || selectionCells.front().account_id() != short_video::kArenaMarker)) {
        selectionCells.insert(selectionCells.begin(), short_video::placeholder(short_video::kArenaMarker));
    }
    quickList->setVideos(quickVideos);
    selectionList->setVideos(std::move(selectionCells));
}

void MyShortVideoScene::reselectAfterList(bool reselect) {
    // The lookup already runs over the new vectors, so this is null when the previously selected
    // video is not in the answer. The id is then reset to 0 below.
    const ptc::MyShortGameVideo* before = selected();
    bool another = false;
    for (const auto* videos : {&quickVideos, &selectionVideos}) {
        for (const ptc::MyShortGameVideo& video : *videos) another = another || (before && video.id() != before->id());
    }
    if (!before) selectedVideoId = 0;
    if (!reselect && !another && selected()) {
        // The same video stays selected: its details come back as they were.
        const ptc::MyShortGameVideo& kept = *selected();
        // Tells which list holds the kept video by its address. This works because selected()
        // returns a pointer into one of the two vectors and never to a copy; an address outside
        // the quick vector's storage therefore means the selection vector.
        if (&kept >= quickVideos.data() && &kept < quickVideos.data() + quickVideos.size()) {
            details.showQuick(kept);
        } else {
            showSelectionDetails(kept);
            applySelectionButtons();
        }
    }
    if (reselect || another) {
        // Quick-save videos take precedence; the selection list supplies the first video only when
        // there are none. The player is given the address here but no play call: playback waits
        // for a click.
        if (!quickVideos.empty()) {
            select(&quickVideos.front());
            details.showQuick(quickVideos.front());
            preview.getCover()->setVisible(true);
            preview.showCoverOf(quickVideos.front());
            preview.getPlayer()->setURL(quickVideos.front().video_url());
        } else if (!selectionVideos.empty()) {
            const ptc::MyShortGameVideo& first = selectionVideos.front();
            select(&first);
            preview.showCoverOf(first);
            preview.getPlayer()->setURL(first.video_url());
            showSelectionDetails(first);
            applySelectionButtons();
        }
    }
    // With nothing selected the buttons stay as clearSelectionLook left them, all hidden.
    if (!selected()) return;
    if (!quickVideos.empty()) {
        details.showSelectionCounts(false);
        shareButton->setVisible(false);
        editButton->setVisible(false);
        joinButton->setVisible(true);
        deleteButton->setVisible(true);
        makeCurrent(quickList->getFirstVideoItem());
    } else if (!selectionVideos.empty()) {
        details.showSelectionCounts(true);
        preview.getCover()->setVisible(true);
        applySelectionButtons();
        makeCurrent(selectionList->getFirstVideoItem());
    }
}

void MyShortVideoScene::titleLists() {
    quickList->getTitleIcon()->loadTexture("myvideo_list_top_icon.png", kSheet);
    // The quick title counts the stored entries, while the selection title shows the two numbers
    // sent with the answer, used and allowed, rather than the size of the vector.
    quickList->getTitleText()->setString(
        Utils::formatLocalized("my_shortvideo_quick_save_lab", static_cast<int>(quickVideos.size())));
    selectionList->getTitleIcon()->loadTexture("my_select_videolist_icon.png", kSheet);
    selectionList->getTitleText()->setString(
        Utils::formatLocalized("my_shortvideo_omnibus_lab", selectVideoNum, selectLimitNum));
}

// Picks the first case that applies: conversions left today, then SVIP, then VIP, then everyone
// else. SVIP is asked before VIP, so an account for which both hold gets the SVIP text. With no
// conversions left and limits of 5 and 10, a VIP is told 10 and a normal user both 5 and 10.
std::string MyShortVideoScene::tipsText() const {
    if (todayRemainedConvertNum > 0) return Utils::formatLocalized("myvideo_bottom_tips", todayRemainedConvertNum);
    if (MyUser::isSvip()) return Utils::getString("gamevideo_svip_user_joinselection_tips");
    if (MyUser::isVip()) return Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", svipSelectionLimit);
    return Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", vipSelectionLimit, svipSelectionLimit);
}

// ----- selection helpers -----

ptc::MyShortGameVideo* MyShortVideoScene::findVideo(int id) {
    // Id 0 stands for no selection and is never searched for. The quick list is searched first, so
    // it wins if an id is in both. The pointer returned is good only until storeList next replaces
    // the vectors.
    if (id == 0) return nullptr;
    for (auto* videos : {&quickVideos, &selectionVideos}) {
        for (ptc::MyShortGameVideo& video : *videos) {
            if (video.id() == id) return &video;
        }
    }
    return nullptr;
}

ptc::MyShortGameVideo* MyShortVideoScene::selected() { return findVideo(selectedVideoId); }

const ptc::MyShortGameVideo* MyShortVideoScene::getSelectedVideo() const {
    // The cast only lets the const getter share the lookup; findVideo changes nothing.
    return const_cast<MyShortVideoScene*>(this)->findVideo(selectedVideoId);
}

// Only the id is kept, so the argument may point to any copy of the video, not just to an entry of
// the stored vectors.
void MyShortVideoScene::select(const ptc::MyShortGameVideo* video) { selectedVideoId = video ? video->id() : 0; }

// Leaves the cover showing. A caller that starts playback right away has to hide it again, as
// onSelectionVideoClicked does.
void MyShortVideoScene::showSelectionDetails(const ptc::MyShortGameVideo& video) {
    preview.getCover()->setVisible(true);
    details.showSelectionCounts(true);
    bottomTips->setString(Utils::getString(kSelectionTipsKey));
    details.showSelection(video);
}

void MyShortVideoScene::applySelectionButtons() {
    // Share is set first because the place of the edit button below is read from its visibility.
    shareButton->setVisible(Global::getChannelName() != kNoShareChannel);
    joinButton->setVisible(false);
    deleteButton->setVisible(false);
    editButton->setVisible(true);
    editButton->setPosition(Vec2(shareButton->isVisible() ? kEditBesideShareX : kEditAloneX, kButtonY));
}

// Moves the small play icon from the old cell to the new one, so at most one cell is marked
// through this path. Null just clears the mark. The old cell must still exist, which is why
// fillLists drops currentItem before it rebuilds the cells.
void MyShortVideoScene::makeCurrent(ShortVideoListItem* item) {
    if (currentItem) currentItem->getCellPlayIcon()->setVisible(false);
    currentItem = item;
    if (!item) return;
    item->getCellPlayIcon()->loadTexture(ShortVideoListItem::kPlayIcon, kSheet);
    item->getCellPlayIcon()->setVisible(true);
}

// ----- playing -----

void MyShortVideoScene::togglePlay() {
    ptc::MyShortGameVideo* video = selected();
    // A non-empty job_id means the video is being converted, and it is not played even when the
    // preview has an address for it.
    const bool playable = video && preview.hasVideo() && video->job_id().empty();
    if (!playerIdle) {
        // Started playback is either resumed or paused. No flag changes here: playerPaused follows
        // when the player reports the result, and the PAUSED event then swaps the big icon for the
        // play frame.
        preview.getPlayIcon()->setVisible(!playerPaused);
        preview.setPlayIcon(ShortVideoListItem::kPauseIcon);
        if (playerPaused && playable) {
            preview.getPlayIcon()->setVisible(false);
            preview.showLoading(kLoadingKey);
            preview.getPlayer()->play();
        } else {
            preview.getPlayer()->pause();
        }
        return;
    }
    if (!playable) return;
    preview.getPlayIcon()->setVisible(false);
    preview.showLoading(kLoadingKey);
    // An entry without inner_thumb_up is downloaded and played from its file; one with it goes on
    // in the player with the address already set.
    if (!video->has_inner_thumb_up()) {
        preview.getPlayer()->stop();
        details.hideThumbIcon();
        playVideoUrl(video->video_url(), currentItem);
    } else {
        preview.getPlayer()->continuePlay();
    }
}

void MyShortVideoScene::playVideoUrl(const std::string& url, ShortVideoListItem*) { preview.playVideoUrl(url); }

void MyShortVideoScene::onVideoFileReady(int code, const std::string& path) { preview.onVideoFileReady(code, path); }

void MyShortVideoScene::onQuickVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item) {
    // A second click on the current cell is play or pause, not a new selection.
    if (item == currentItem) {
        togglePlay();
        return;
    }
    makeCurrent(item);
    joinButton->setVisible(true);
    deleteButton->setVisible(true);
    for (Widget* widget : {static_cast<Widget*>(preview.getCover()), static_cast<Widget*>(shareButton),
                           static_cast<Widget*>(editButton), static_cast<Widget*>(toGameListButton)}) {
        widget->setVisible(false);
    }
    details.showSelectionCounts(false);
    if (!video) return;
    // Must be read before select() overwrites the id, or it would always be true.
    const bool same = video->id() == selectedVideoId;
    select(video);
    details.showQuick(*video);
    bottomTips->setString(tipsText());
    preview.getPlayIcon()->setVisible(false);
    // The panel appears only when another video is about to load. It has to be visible before the
    // stop() below: the STOPPED event leaves the big icon hidden while the panel shows.
    if (!same) preview.getLoadingPanel()->setVisible(true);
    preview.getLoadingText()->setString(Utils::getString(kLoadingKey));
    if (!video->job_id().empty()) {
        // Being converted into a selection video: it cannot be played.
        preview.getLoadingText()->setString(Utils::getString(kConvertingKey));
        ToastManager::showKey("gamevideo_join_selection_tips3");
        return;
    }
    if (same) {
        preview.getPlayer()->continuePlay();
        return;
    }
    preview.getPlayer()->stop();
    preview.getPlayIcon()->setVisible(false);
    playVideoUrl(video->video_url(), currentItem);
}

void MyShortVideoScene::onSelectionVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item) {
    // The right list has three kinds of cell. A real video is selected and played, the arena
    // placeholder opens the arena page, and whatever remains, including a null video, is treated
    // as the entry that buys a position.
    if (video && short_video::isRealVideo(*video)) {
        if (item == currentItem) {
            togglePlay();
            return;
        }
        joinButton->setVisible(false);
        preview.getCover()->setVisible(false);
        shareButton->setVisible(Global::getChannelName() != kNoShareChannel);
        details.showSelectionCounts(true);
        deleteButton->setVisible(false);
        editButton->setVisible(true);
        editButton->setPosition(Vec2(shareButton->isVisible() ? kEditBesideShareX : kEditAloneX, kButtonY));
        toGameListButton->setVisible(false);
        // A selection video plays straight from its address, so the cache is told to cancel before
        // the player is given that address.
        NetVideoCache::getInstance()->cancel();
        const bool same = video->id() == selectedVideoId;
        select(video);
        makeCurrent(item);
        showSelectionDetails(*video);
        // showSelectionDetails has just turned the cover on; it would lie over the video that
        // starts below.
        preview.getCover()->setVisible(false);
        preview.getPlayIcon()->setVisible(false);
        if (!same) preview.getLoadingPanel()->setVisible(true);
        preview.getLoadingText()->setString(Utils::getString(kLoadingKey));
        if (same) {
            preview.getPlayer()->continuePlay();
        } else {
            preview.getPlayer()->setURL(video->video_url());
            preview.getPlayer()->play();
        }
        return;
    }
    if (video && short_video::isArenaPlaceholder(*video)) {
        preview.getPlayer()->stop();
        // Set before the scenes change: while it is set, a PLAYING event that comes late is
        // ignored, and onEnter uses it to skip the list request.
        arenaOpener = item;
        if (auto* arena = madeBy(videoHooks().makeMyArenaVideoScene, -1, true)) {
            cocos2d::Director::getInstance()->replaceScene(arena);
        }
        return;
    }
    if (positionChargepoint.chargepoint_id() < 1) {
        ToastManager::showKey("gamyvideo_disenable_buy_postion_tips");
        return;
    }
    buyPosition();
}

// The cover starts the selected video without looking at the idle flag. It stays in place when
// nothing is selected, when the preview has no address or when the video is being converted.
void MyShortVideoScene::onCoverClicked() {
    ptc::MyShortGameVideo* video = selected();
    if (!video || !preview.getPlayer() || !preview.hasVideo() || !video->job_id().empty()) return;
    preview.getCover()->setVisible(false);
    preview.showLoading(kLoadingKey);
    if (!video->has_inner_thumb_up()) {
        playVideoUrl(video->video_url(), currentItem);
    } else {
        preview.getPlayer()->play();
    }
}

void MyShortVideoScene::onPlayIconClicked() {
    // Once playback has started, the icon acts on the paused flag alone and does not look up the
    // selected video; the lookup below serves only a fresh start.
    if (!playerIdle) {
        preview.getPlayIcon()->setVisible(!playerPaused);
        preview.setPlayIcon(ShortVideoListItem::kPauseIcon);
        if (!playerPaused) {
            preview.getPlayer()->pause();
        } else {
            preview.getPlayIcon()->setVisible(false);
            preview.showLoading(kLoadingKey);
            preview.getPlayer()->play();
        }
        return;
    }
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    preview.getPlayIcon()->setVisible(false);
    preview.showLoading(kLoadingKey);
    if (!video->has_inner_thumb_up()) {
        playVideoUrl(video->video_url(), currentItem);
    } else {
        preview.getPlayer()->continuePlay();
    }
}

// Turns player events into the two flags the click handlers branch on. PLAYING gives idle false,
// paused false; PAUSED and STOPPED give idle false, paused true; COMPLETED gives idle true, paused
// false. So a click after a stop resumes with play(), while a click after the end goes through the
// full start path.
void MyShortVideoScene::onPlayerEvent(cocos2d::Ref*, VideoPlayer::EventType event) {
    // Does nothing without a current cell, as between the rebuilding of the lists and the next
    // makeCurrent.
    auto cellIcon = [this](const char* frame) {
        if (!currentItem) return;
        currentItem->getCellPlayIcon()->loadTexture(frame, kSheet);
        currentItem->getCellPlayIcon()->setVisible(true);
    };
    switch (event) {
        case VideoPlayer::EventType::PLAYING:
            if (arenaOpener) return;
            playerIdle = false;
            playerPaused = false;
            preview.getLoadingPanel()->setVisible(false);
            preview.getPlayIcon()->setVisible(false);
            preview.getCover()->setVisible(false);
            // The cell shows what a click would do next: the pause frame while playing, the play
            // frame otherwise.
            cellIcon(ShortVideoListItem::kPauseIcon);
            break;
        case VideoPlayer::EventType::PAUSED:
            playerIdle = false;
            playerPaused = true;
            if (!currentItem) return;
            cellIcon(ShortVideoListItem::kPlayIcon);
            // cellIcon has just made the icon visible; this hides it again for a cell that has no
            // video or only a placeholder.
            currentItem->getCellPlayIcon()->setVisible(currentItem->getVideo() &&
                                                       short_video::isRealVideo(*currentItem->getVideo()));
            preview.setPlayIcon(ShortVideoListItem::kPlayIcon);
            preview.getPlayIcon()->setVisible(true);
            break;
        case VideoPlayer::EventType::STOPPED:
            playerIdle = false;
            playerPaused = true;
            // A visible loading panel means the stop was made to switch videos, so the big icon
            // must not appear over it.
            if (!preview.getLoadingPanel()->isVisible()) {
                preview.setPlayIcon(ShortVideoListItem::kPauseIcon);
                preview.getPlayIcon()->setVisible(true);
            }
            cellIcon(ShortVideoListItem::kPlayIcon);
            break;
        case VideoPlayer::EventType::COMPLETED:
            playerIdle = true;
            playerPaused = false;
            preview.setPlayIcon(ShortVideoListItem::kPlayIcon);
            preview.getPlayIcon()->setVisible(true);
            cellIcon(ShortVideoListItem::kPlayIcon);
            break;
    }
}
