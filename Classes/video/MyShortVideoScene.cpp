#include "video/MyShortVideoScene.h"

#include <algorithm>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "api/social/RequestWithWaiting.h"
#include "arena/MyArenaVideoScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "catalogue/GameListScene.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "net/NetVideoCache.h"
#include "purchase/BuyVipScene.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"
#include "userinfo/EditDialogFrame.h"
#include "video/BuyVideoSelectPostionDialog.h"
#include "video/GameVideoToSelectionDialog.h"
#include "video/ModifyVideoNameDialog.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"
#include "video/TvShareVideoQrDialog.h"
#include "video/VideoCellParts.h"
#include "video/VideoNamePanel.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr const char* kConvertEvent = "account_convert_video";
constexpr const char* kEmptyCover = "image/myvideo_selection_list_empty_tipsicon.webp";
constexpr const char* kLoadingKey = "gamevideo_loading_tips";
constexpr const char* kConvertingKey = "gamevideo_join_selection_tips2";
constexpr const char* kSelectionTipsKey = "selection_video_bottom_tips";
constexpr const char* kNoShareChannel = "saltero";
constexpr float kVideoWidth = 912;
constexpr float kVideoHeight = 513;
constexpr float kVideoY = 349;
constexpr float kDetailsY = 319.5f;
constexpr float kTopIconY = 891;
constexpr float kButtonY = 100;
constexpr float kEditBesideShareX = 597;
constexpr float kEditAloneX = 810.5f;
constexpr int kShareStatistic = 154;
constexpr int kWriteFailed = -4;

void toast(const std::string& key) { ToastManager::showText(Utils::getString(key)); }

ImageView* sheetImage(cocos2d::Node* parent, const std::string& frame, const Vec2& anchor, const Vec2& position) {
    auto* image = ImageView::create(frame, kSheet);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    parent->addChild(image);
    return image;
}

Text* whiteText(cocos2d::Node* parent, float size, const Vec2& anchor, const Vec2& position) {
    return video_widgets::makeText(parent, size, anchor, position);
}

int sum(int a, int b) { return a + b; }

// The cover shows the default picture first, then the video's own.
void showCoverOf(AnyImageView* cover, const ptc::MyShortGameVideo& video) {
    cover->setVisible(true);
    cover->loadTexture(AnyImageView::kDefaultImage, Widget::TextureResType::LOCAL);
    cover->loadImage(video.short_pic(), nullptr, true);
}

}  // namespace

MyShortVideoScene* MyShortVideoScene::create() {
    auto* scene = new (std::nothrow) MyShortVideoScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

MyShortVideoScene::~MyShortVideoScene() { NetVideoCache::getInstance()->clear(); }

bool MyShortVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackgroundVisible(false);
    NetVideoCache::getInstance()->clear();
    setBackEnabled(true);
    buildBackground();
    buildDetails();
    buildPlayer();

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
    gameNameText = cocos2d::ui::Text::create("", "", 36);
    gameNameText->setTextColor(cocos2d::Color4B(35, 170, 55, 255));
    gameNameText->setAnchorPoint(Vec2(0.5f, 0));
    gameNameText->setPosition(Vec2(width / 2 + 22, kTopIconY));
    addChild(gameNameText);
    topIcon = sheetImage(this, "video_top_icon.png", Vec2(1, 0), Vec2(0, kTopIconY));
    topIcon->setVisible(false);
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

void MyShortVideoScene::buildBackground() {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    auto* layer = cocos2d::ui::Layout::create();
    layer->setContentSize(visible);
    // The background has a hole where the player is.
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("videomask.png");
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(Vec2(504, kVideoY));
        if (mask->getContentSize().width > 0) mask->setScale(kVideoWidth / mask->getContentSize().width);
    }
    auto* clip = mask ? cocos2d::ClippingNode::create(mask) : cocos2d::ClippingNode::create();
    clip->setInverted(true);
    auto* picture = AnyImageView::create(false);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->ignoreContentAdaptWithSize(false);
    picture->loadTexture(ZervaScene::kDefaultBackground);
    picture->setContentSize(visible);
    const std::string custom = MyUser::getBackgroundImage();
    if (!custom.empty()) picture->loadImage(custom, nullptr, true);
    clip->addChild(picture);
    layer->addChild(clip);
    if (!custom.empty()) sheetImage(layer, "zerva_logo.png", Vec2(1, 0), Vec2(visible.width - 25, 25));
    addChild(layer);
}

void MyShortVideoScene::buildDetails() {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    auto* nameBar = video_cells::stretched(this, "myshoft_video_name_bk.png", true, Size(kVideoWidth, 59),
                                           Vec2(width / 2 - kVideoWidth / 2, 290));
    (void)nameBar;
    recordTimeText = whiteText(this, 26, Vec2(0, 0.5f), Vec2(521, kDetailsY));
    thumbIcon = sheetImage(this, "support_icon_normal.png", Vec2(1, 0.5f), Vec2(0, kDetailsY));
    thumbIcon->setVisible(false);
    playCountText = whiteText(this, 26, Vec2(1, 0.5f), Vec2(0, kDetailsY));
    playCountText->setVisible(false);
    watchIcon = sheetImage(this, "gamevideo_watch_num_icon.png", Vec2(1, 0.5f), Vec2(0, kDetailsY));
    watchIcon->setVisible(false);
    expireText = whiteText(this, 26, Vec2(1, 0.5f), Vec2(1386, kDetailsY));
}

void MyShortVideoScene::buildPlayer() {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    playerFrame = Button::create("", "image/gamelist_item_select.png", "");
    playerFrame->setScale9Enabled(true);
    playerFrame->ignoreContentAdaptWithSize(false);
    playerFrame->setContentSize(Size(922, 523));
    playerFrame->setAnchorPoint(Vec2::ZERO);
    playerFrame->setPosition(Vec2::ZERO);
    playerFrame->setFocusEnabled(true);
    playerFrame->setUpFocusWidget(playerFrame);
    playerFrame->addClickEventListener([this](cocos2d::Ref*) { togglePlay(); });
    // The frame's rounded corners.
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("videomask.png");
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(Vec2(5, 5));
        if (mask->getContentSize().width > 0) mask->setScale(kVideoWidth / mask->getContentSize().width);
    }
    auto* rounded = mask ? cocos2d::ClippingNode::create(mask) : cocos2d::ClippingNode::create();
    rounded->setInverted(true);
    rounded->setPosition(Vec2(499, 344));
    rounded->addChild(playerFrame);
    addChild(rounded);

    player = VideoPlayer::create();
    player->setAnchorPoint(Vec2(0.5f, 0));
    player->setPosition(Vec2(width / 2, kVideoY));
    player->setContentSize(Size(kVideoWidth, kVideoHeight));
    player->setKeepAspectRatioEnabled(true);
    player->setFocusEnabled(false);
    player->setTouchEnabled(false);
    player->addEventListener([this](cocos2d::Ref* sender, VideoPlayer::EventType event) { onPlayerEvent(sender, event); });
    addChild(player);

    cover = AnyImageView::create(false);
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(kVideoWidth, kVideoHeight));
    cover->setAnchorPoint(Vec2(0.5f, 0));
    cover->setPosition(Vec2(width / 2, kVideoY));
    cover->setTouchEnabled(true);
    cover->setVisible(false);
    cover->addClickEventListener([this](cocos2d::Ref*) { onCoverClicked(); });
    addChild(cover);

    playIcon = sheetImage(this, ShortVideoListItem::kPlayIcon, Vec2(0.5f, 0.5f), Vec2(width / 2, 605.5f));
    playIcon->ignoreContentAdaptWithSize(false);
    playIcon->setContentSize(Size(128, 128));
    playIcon->setTouchEnabled(true);
    playIcon->setVisible(false);
    playIcon->addClickEventListener([this](cocos2d::Ref*) { onPlayIconClicked(); });

    loadingPanel = video_cells::stretched(this, "myshoft_video_name_bk.png", true, Size(kVideoWidth, kVideoHeight),
                                          Vec2::ZERO);
    loadingPanel->setAnchorPoint(Vec2(0.5f, 0));
    loadingPanel->setPosition(Vec2(width / 2, kVideoY));
    loadingPanel->setVisible(false);
    loadingText = whiteText(loadingPanel, 36, Vec2(0.5f, 0.5f), Vec2(456, 256.5f));
    loadingText->setString(Utils::getString(kLoadingKey));
}

Button* MyShortVideoScene::addActionButton(const std::string& key, const Vec2& anchor, const Vec2& position,
                                           void (MyShortVideoScene::*onClick)()) {
    Button* button = video_widgets::makeButton(Utils::getString(key));
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setUpFocusWidget(playerFrame);
    button->setVisible(false);
    button->addClickEventListener([this, onClick](cocos2d::Ref*) { (this->*onClick)(); });
    addChild(button);
    return button;
}

void MyShortVideoScene::buildButtons() {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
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
    convertListener = getEventDispatcher()->addCustomEventListener(
        kConvertEvent, [this](cocos2d::EventCustom* event) { onConvertFinished(event); });
    if (!arenaOpener) requestVideoList(true);
    arenaOpener = nullptr;
}

void MyShortVideoScene::onExit() {
    ZervaScene::onExit();
    if (convertListener) {
        getEventDispatcher()->removeEventListener(convertListener);
        convertListener = nullptr;
    }
}

// ----- the list -----

void MyShortVideoScene::requestVideoList(bool reselect) {
    ptc::GetMyGameShortVideoList::request request;
    fillRequestIdentity(request, "video", "get_my_video");
    requestWithWaiting(
        request,
        [this, reselect](int code, const std::string& body, ptc::GetMyGameShortVideoList::response* response) {
            onVideoList(code, body, response, reselect);
        },
        kRequestErrorToast, nullptr, this);
}

void MyShortVideoScene::onVideoList(int code, const std::string&, ptc::GetMyGameShortVideoList::response* response,
                                    bool reselect) {
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::my_video_list_entity& list = response->video_list();
    quickVideos = list.my_video();
    selectionVideos = list.select_dedio();
    selectVideoNum = list.select_video_num();
    selectLimitNum = list.select_limit_num();
    positionChargepoint = list.chargepoint();
    svipSelectionLimit = list.svip();
    vipSelectionLimit = list.vip();
    normalSelectionLimit = list.normal();

    for (Widget* widget : {static_cast<Widget*>(deleteButton), static_cast<Widget*>(editButton),
                           static_cast<Widget*>(joinButton), static_cast<Widget*>(shareButton),
                           static_cast<Widget*>(loadingPanel), static_cast<Widget*>(topIcon),
                           static_cast<Widget*>(thumbIcon), static_cast<Widget*>(watchIcon),
                           static_cast<Widget*>(playCountText), static_cast<Widget*>(toGameListButton)}) {
        widget->setVisible(false);
    }
    gameNameText->setString("");
    recordTimeText->setString("");
    expireText->setString("");

    // The cells are rebuilt: the current one goes with them.
    if (currentItem) currentItem->getCellPlayIcon()->setVisible(false);
    currentItem = nullptr;
    selectionList->setCanBuyPosition(positionChargepoint.chargepoint_id() > 0);
    std::vector<ptc::MyShortGameVideo> selectionCells = selectionVideos;
    if (list.vs_video_count() > 0 &&
        (selectionCells.empty() || selectionCells.front().account_id() != short_video::kArenaMarker)) {
        selectionCells.insert(selectionCells.begin(), short_video::placeholder(short_video::kArenaMarker));
    }
    quickList->setVideos(quickVideos);
    selectionList->setVideos(std::move(selectionCells));

    todayRemainedConvertNum = list.today_remained_convert_num();
    bottomTips->setString(tipsText());
    setPlayIcon(ShortVideoListItem::kPlayIcon);

    const bool bothEmpty = quickVideos.empty() && selectionVideos.empty();
    if (bothEmpty) {
        showEmptyCover();
        FocusManager::setFocus(toGameListButton);
        playIcon->setVisible(false);
    } else if (selectionVideos.empty()) {
        showEmptyCover();
    } else {
        cover->setVisible(false);
    }

    const ptc::MyShortGameVideo* before = selected();
    bool another = false;
    for (const auto* videos : {&quickVideos, &selectionVideos}) {
        for (const ptc::MyShortGameVideo& video : *videos) another = another || (before && video.id() != before->id());
    }
    if (!before) selectedVideoId = 0;
    if (!reselect && !another && selected()) {
        // The same video stays selected: its details come back as they were.
        const ptc::MyShortGameVideo& kept = *selected();
        if (&kept >= quickVideos.data() && &kept < quickVideos.data() + quickVideos.size()) {
            showQuickDetails(kept);
        } else {
            showSelectionDetails(kept);
            applySelectionButtons();
        }
    }
    if (reselect || another) {
        if (!quickVideos.empty()) {
            select(&quickVideos.front());
            showQuickDetails(quickVideos.front());
            cover->setVisible(true);
            showCoverOf(cover, quickVideos.front());
            player->setURL(quickVideos.front().video_url());
        } else if (!selectionVideos.empty()) {
            const ptc::MyShortGameVideo& first = selectionVideos.front();
            select(&first);
            showCoverOf(cover, first);
            player->setURL(first.video_url());
            showSelectionDetails(first);
            applySelectionButtons();
        }
    }

    if (selected()) {
        if (!quickVideos.empty()) {
            for (Widget* widget : {static_cast<Widget*>(watchIcon), static_cast<Widget*>(thumbIcon),
                                   static_cast<Widget*>(playCountText), static_cast<Widget*>(shareButton),
                                   static_cast<Widget*>(editButton)}) {
                widget->setVisible(false);
            }
            joinButton->setVisible(true);
            deleteButton->setVisible(true);
            makeCurrent(quickList->getFirstVideoItem());
        } else if (!selectionVideos.empty()) {
            thumbIcon->setVisible(true);
            cover->setVisible(true);
            watchIcon->setVisible(true);
            playCountText->setVisible(true);
            applySelectionButtons();
            makeCurrent(selectionList->getFirstVideoItem());
        }
    }

    quickList->getTitleIcon()->loadTexture("myvideo_list_top_icon.png", kSheet);
    quickList->getTitleText()->setString(
        Utils::formatLocalized("my_shortvideo_quick_save_lab", static_cast<int>(quickVideos.size())));
    selectionList->getTitleIcon()->loadTexture("my_select_videolist_icon.png", kSheet);
    selectionList->getTitleText()->setString(
        Utils::formatLocalized("my_shortvideo_omnibus_lab", selectVideoNum, selectLimitNum));

    if (bothEmpty) {
        bottomTips->setString(Utils::getString("gamevideo_myvideo_selection_empty_tips"));
        toGameListButton->setVisible(true);
    }
    if (reselect) {
        if (!quickVideos.empty()) {
            makeCurrent(quickList->getFirstVideoItem());
            bottomTips->setString(tipsText());
        } else if (!selectionVideos.empty()) {
            makeCurrent(selectionList->getFirstVideoItem());
            bottomTips->setString(Utils::getString(kSelectionTipsKey));
        }
    }
    if (!bothEmpty && currentItem) FocusManager::setFocus(currentItem);
}

std::string MyShortVideoScene::tipsText() const {
    if (todayRemainedConvertNum > 0) return Utils::formatLocalized("myvideo_bottom_tips", todayRemainedConvertNum);
    if (MyUser::isSvip()) return Utils::getString("gamevideo_svip_user_joinselection_tips");
    if (MyUser::isVip()) return Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", svipSelectionLimit);
    return Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", vipSelectionLimit, svipSelectionLimit);
}

// ----- selection helpers -----

ptc::MyShortGameVideo* MyShortVideoScene::findVideo(int id) {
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
    return const_cast<MyShortVideoScene*>(this)->findVideo(selectedVideoId);
}

void MyShortVideoScene::select(const ptc::MyShortGameVideo* video) { selectedVideoId = video ? video->id() : 0; }

void MyShortVideoScene::placeTopIcon() {
    topIcon->setVisible(true);
    const WorldFrame frame = NodeUtils::getWorldFrame(gameNameText);
    // The page stands at the origin: world and page coordinates agree.
    topIcon->setPosition(Vec2(frame.left - 20, kTopIconY));
}

void MyShortVideoScene::showQuickDetails(const ptc::MyShortGameVideo& video) {
    gameNameText->setString(video.game_name());
    placeTopIcon();
    expireText->setString(Utils::formatLocalized("gamevideo_expire_time_lab",
                                                 Utils::formatMonthDayTime(static_cast<int32_t>(video.expire_time()))
                                                     .c_str()));
    recordTimeText->setString(Utils::formatDateTime(static_cast<int32_t>(video.record_start_time())));
}

void MyShortVideoScene::showSelectionDetails(const ptc::MyShortGameVideo& video) {
    for (Widget* widget : {static_cast<Widget*>(cover), static_cast<Widget*>(watchIcon),
                           static_cast<Widget*>(playCountText), static_cast<Widget*>(thumbIcon)}) {
        widget->setVisible(true);
    }
    bottomTips->setString(Utils::getString(kSelectionTipsKey));
    recordTimeText->setString(Utils::formatDateTime(static_cast<int32_t>(video.convert_time())));
    gameNameText->setString(video.video_name());
    placeTopIcon();
    expireText->setString(Utils::format("%d", sum(video.inner_thumb_up(), video.outer_thumb_up())));
    const float expireLeft = NodeUtils::getWorldFrame(expireText).left;
    thumbIcon->setPosition(Vec2(expireLeft - 10, kDetailsY));
    playCountText->setString(Utils::format("%d", sum(video.inner_played_time(), video.outer_played_time())));
    playCountText->setPosition(Vec2(expireLeft - 53, kDetailsY));
    watchIcon->setPosition(Vec2(expireLeft - 63 - playCountText->getContentSize().width, kDetailsY));
}

void MyShortVideoScene::applySelectionButtons() {
    shareButton->setVisible(Global::getChannelName() != kNoShareChannel);
    joinButton->setVisible(false);
    deleteButton->setVisible(false);
    editButton->setVisible(true);
    editButton->setPosition(Vec2(shareButton->isVisible() ? kEditBesideShareX : kEditAloneX, kButtonY));
}

void MyShortVideoScene::makeCurrent(ShortVideoListItem* item) {
    if (currentItem) currentItem->getCellPlayIcon()->setVisible(false);
    currentItem = item;
    if (!item) return;
    item->getCellPlayIcon()->loadTexture(ShortVideoListItem::kPlayIcon, kSheet);
    item->getCellPlayIcon()->setVisible(true);
}

void MyShortVideoScene::showLoading(const std::string& key) {
    loadingPanel->setVisible(true);
    loadingText->setString(Utils::getString(key));
}

void MyShortVideoScene::setPlayIcon(const char* frame) {
    playIcon->loadTexture(frame, kSheet);
    playIcon->setContentSize(Size(128, 128));
}

void MyShortVideoScene::showEmptyCover() {
    cover->setVisible(true);
    cover->loadTexture(kEmptyCover, Widget::TextureResType::LOCAL);
    player->setURL("");
}

void MyShortVideoScene::stopPlayer() { player->stop(); }

// A quick-save video plays from its file, which takes the address's place.
bool MyShortVideoScene::playerHasVideo() const { return !player->getURL().empty() || !player->getFileName().empty(); }

// ----- playing -----

void MyShortVideoScene::togglePlay() {
    ptc::MyShortGameVideo* video = selected();
    const bool playable = video && playerHasVideo() && video->job_id().empty();
    if (!playerIdle) {
        playIcon->setVisible(!playerPaused);
        setPlayIcon(ShortVideoListItem::kPauseIcon);
        if (playerPaused && playable) {
            playIcon->setVisible(false);
            showLoading(kLoadingKey);
            player->play();
        } else {
            player->pause();
        }
        return;
    }
    if (!playable) return;
    playIcon->setVisible(false);
    showLoading(kLoadingKey);
    if (!video->has_inner_thumb_up()) {
        stopPlayer();
        thumbIcon->setVisible(false);
        playVideoUrl(video->video_url(), currentItem);
    } else {
        player->continuePlay();
    }
}

void MyShortVideoScene::playVideoUrl(const std::string& url, ShortVideoListItem*) {
    std::weak_ptr<bool> living = alive;
    NetVideoCache::getInstance()->load(
        url, 0,
        [this, living](int code, const std::string& path) {
            if (!living.expired()) onVideoFileReady(code, path);
        },
        nullptr, true);
}

void MyShortVideoScene::onVideoFileReady(int code, const std::string& path) {
    if (code != 0) {
        toast(code == kWriteFailed ? "gamevide_download_fail_1" : "gamevide_download_fail");
        loadingText->setString(Utils::getString("gamevide_download_fail"));
        return;
    }
    loadingPanel->setVisible(false);
    if (std::find(localVideoFiles.begin(), localVideoFiles.end(), path) == localVideoFiles.end()) {
        if (static_cast<int>(localVideoFiles.size()) >= maxLocalVideoFiles) {
            NetVideoCache::getInstance()->removeFile(localVideoFiles.front());
            localVideoFiles.erase(localVideoFiles.begin());
        }
        localVideoFiles.push_back(path);
    }
    player->setFileName(path);
    player->play();
}

void MyShortVideoScene::onQuickVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item) {
    if (item == currentItem) {
        togglePlay();
        return;
    }
    makeCurrent(item);
    joinButton->setVisible(true);
    deleteButton->setVisible(true);
    for (Widget* widget : {static_cast<Widget*>(cover), static_cast<Widget*>(shareButton),
                           static_cast<Widget*>(playCountText), static_cast<Widget*>(watchIcon),
                           static_cast<Widget*>(thumbIcon), static_cast<Widget*>(editButton),
                           static_cast<Widget*>(toGameListButton)}) {
        widget->setVisible(false);
    }
    if (!video) return;
    const bool same = video->id() == selectedVideoId;
    select(video);
    showQuickDetails(*video);
    bottomTips->setString(tipsText());
    playIcon->setVisible(false);
    if (!same) loadingPanel->setVisible(true);
    loadingText->setString(Utils::getString(kLoadingKey));
    if (!video->job_id().empty()) {
        // Being converted into a selection video: it cannot be played.
        loadingText->setString(Utils::getString(kConvertingKey));
        toast("gamevideo_join_selection_tips3");
        return;
    }
    if (same) {
        player->continuePlay();
        return;
    }
    stopPlayer();
    playIcon->setVisible(false);
    playVideoUrl(video->video_url(), currentItem);
}

void MyShortVideoScene::onSelectionVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item) {
    if (video && short_video::isRealVideo(*video)) {
        if (item == currentItem) {
            togglePlay();
            return;
        }
        joinButton->setVisible(false);
        cover->setVisible(false);
        shareButton->setVisible(Global::getChannelName() != kNoShareChannel);
        playCountText->setVisible(true);
        watchIcon->setVisible(true);
        thumbIcon->setVisible(true);
        deleteButton->setVisible(false);
        editButton->setVisible(true);
        editButton->setPosition(Vec2(shareButton->isVisible() ? kEditBesideShareX : kEditAloneX, kButtonY));
        toGameListButton->setVisible(false);
        NetVideoCache::getInstance()->cancel();
        const bool same = video->id() == selectedVideoId;
        select(video);
        makeCurrent(item);
        showSelectionDetails(*video);
        cover->setVisible(false);
        playIcon->setVisible(false);
        if (!same) loadingPanel->setVisible(true);
        loadingText->setString(Utils::getString(kLoadingKey));
        if (same) {
            player->continuePlay();
        } else {
            player->setURL(video->video_url());
            player->play();
        }
        return;
    }
    if (video && short_video::isArenaPlaceholder(*video)) {
        stopPlayer();
        arenaOpener = item;
        if (auto* arena = MyArenaVideoScene::create(-1, true)) cocos2d::Director::getInstance()->replaceScene(arena);
        return;
    }
    if (positionChargepoint.chargepoint_id() < 1) {
        toast("gamyvideo_disenable_buy_postion_tips");
        return;
    }
    buyPosition();
}

void MyShortVideoScene::onCoverClicked() {
    ptc::MyShortGameVideo* video = selected();
    if (!video || !player || !playerHasVideo() || !video->job_id().empty()) return;
    cover->setVisible(false);
    showLoading(kLoadingKey);
    if (!video->has_inner_thumb_up()) {
        playVideoUrl(video->video_url(), currentItem);
    } else {
        player->play();
    }
}

void MyShortVideoScene::onPlayIconClicked() {
    if (!playerIdle) {
        playIcon->setVisible(!playerPaused);
        setPlayIcon(ShortVideoListItem::kPauseIcon);
        if (!playerPaused) {
            player->pause();
        } else {
            playIcon->setVisible(false);
            showLoading(kLoadingKey);
            player->play();
        }
        return;
    }
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    playIcon->setVisible(false);
    showLoading(kLoadingKey);
    if (!video->has_inner_thumb_up()) {
        playVideoUrl(video->video_url(), currentItem);
    } else {
        player->continuePlay();
    }
}

void MyShortVideoScene::onPlayerEvent(cocos2d::Ref*, VideoPlayer::EventType event) {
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
            loadingPanel->setVisible(false);
            playIcon->setVisible(false);
            cover->setVisible(false);
            cellIcon(ShortVideoListItem::kPauseIcon);
            break;
        case VideoPlayer::EventType::PAUSED:
            playerIdle = false;
            playerPaused = true;
            if (!currentItem) return;
            cellIcon(ShortVideoListItem::kPlayIcon);
            currentItem->getCellPlayIcon()->setVisible(currentItem->getVideo() &&
                                                       short_video::isRealVideo(*currentItem->getVideo()));
            setPlayIcon(ShortVideoListItem::kPlayIcon);
            playIcon->setVisible(true);
            break;
        case VideoPlayer::EventType::STOPPED:
            playerIdle = false;
            playerPaused = true;
            if (!loadingPanel->isVisible()) {
                setPlayIcon(ShortVideoListItem::kPauseIcon);
                playIcon->setVisible(true);
            }
            cellIcon(ShortVideoListItem::kPlayIcon);
            break;
        case VideoPlayer::EventType::COMPLETED:
            playerIdle = true;
            playerPaused = false;
            setPlayIcon(ShortVideoListItem::kPlayIcon);
            playIcon->setVisible(true);
            cellIcon(ShortVideoListItem::kPlayIcon);
            break;
    }
}

// ----- joining the selection, positions -----

void MyShortVideoScene::onJoinClicked() {
    if (todayRemainedConvertNum < 1) {
        if (MyUser::isSvip()) {
            toast("gamevideo_join_selection_tips");
            return;
        }
        DialogMessage* box = DialogMessage::create(this);
        if (!box) return;
        const bool member = MyUser::getVipLevel() != 0;
        box->setMessage(member ? Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", svipSelectionLimit)
                               : Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", vipSelectionLimit,
                                                        svipSelectionLimit));
        box->addButton(Utils::getString("common_cancel"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); },
                       false);
        box->addButton(
            Utils::getString(member ? "update_svip_now_tips" : "buy_svip_now_tips"),
            [box](cocos2d::Ref*) {
                edit_dialog::closeSoon(box);
                if (auto* vip = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(vip);
            },
            true);
        box->show();
        return;
    }
    if (selectVideoNum < selectLimitNum) {
        ptc::MyShortGameVideo* video = selected();
        if (!video) return;
        if (!video->job_id().empty()) {
            toast("gamevideo_iscovering_tips");
            return;
        }
        auto holder = std::make_shared<Dialog*>(nullptr);
        auto* dialog = GameVideoToSelectionDialog::create(
            this, Utils::formatLocalized("gamevideo_videoname_lab", video->game_name().c_str()),
            [this, holder](std::string name) { checkJoinName(name, *holder); });
        if (!dialog) return;
        *holder = dialog;
        dialog->show();
        return;
    }
    if (positionChargepoint.chargepoint_id() < 1) {
        toast("gamevideo_postion_full_tips");
        return;
    }
    DialogMessage* box = DialogMessage::create(this);
    if (!box) return;
    box->setMessage(Utils::getString("gamevideo_selection_full_tips"));
    box->addButton(Utils::getString("gamevideo_selection_full_dialog_del_lab"),
                   [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, false);
    box->addButton(
        Utils::getString("buy_svip_now_tips"),
        [this, box](cocos2d::Ref*) {
            buyPosition();
            edit_dialog::closeSoon(box);
        },
        true);
    box->show();
}

void MyShortVideoScene::checkJoinName(const std::string& name, Dialog* dialog) {
    if (video_name_panel::acceptName(name)) joinSelection(name, dialog);
}

void MyShortVideoScene::joinSelection(const std::string& name, Dialog* dialog) {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    stopPlayer();
    ptc::ConvertVideo::request request;
    fillRequestIdentity(request, "video", "account_convert_video");
    request.set_video_id(video->id());
    request.set_video_name(UrlCodec::urlEncode(name));
    cocos2d::RefPtr<Dialog> naming(dialog);
    requestWithWaiting(
        request,
        [this, naming](int code, const std::string&, ptc::ConvertVideo::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            if (naming && naming->isShowing()) edit_dialog::closeSoon(naming.get());
            if (!currentItem) return;
            --todayRemainedConvertNum;
            bottomTips->setString(tipsText());
            playIcon->setVisible(false);
            showLoading(kConvertingKey);
            if (ptc::MyShortGameVideo* shown = currentItem->getVideo()) {
                shown->set_job_id("1");
                currentItem->setVideo(shown, short_video::kQuickList);
            }
            currentItem->getCellPlayIcon()->setVisible(false);
            if (ptc::MyShortGameVideo* chosen = selected()) chosen->set_job_id("1");
        },
        kRequestErrorToast, nullptr, this);
}

void MyShortVideoScene::onConvertFinished(cocos2d::EventCustom*) {
    toast("gamevideo_joinselection_success_tips");
    requestVideoList(false);
}

void MyShortVideoScene::buyPosition() {
    if (auto* dialog = BuyVideoSelectPostionDialog::create(this, positionChargepoint, [this] { requestVideoList(false); })) {
        dialog->show();
    }
}

// ----- renaming, deleting -----

void MyShortVideoScene::onEditClicked() {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    ModifyVideoNameDialog* dialog = ModifyVideoNameDialog::create(this, video->video_name(), video->video_url());
    if (!dialog) return;
    dialog->setDeleteCallback([this, dialog](cocos2d::Ref*) {
        confirmDelete();
        edit_dialog::closeSoon(dialog);
    });
    dialog->setSubmitCallback([this, dialog](std::string name) { checkRenameName(name, dialog); });
    dialog->show();
}

void MyShortVideoScene::checkRenameName(const std::string& name, Dialog* dialog) {
    if (video_name_panel::acceptName(name)) renameVideo(name, dialog);
}

void MyShortVideoScene::renameVideo(const std::string& name, Dialog* dialog) {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    stopPlayer();
    ptc::ConvertVideo::request request;
    fillRequestIdentity(request, "video", "modify_video_name");
    request.set_video_id(video->id());
    request.set_video_name(UrlCodec::urlEncode(name));
    cocos2d::RefPtr<Dialog> editing(dialog);
    requestWithWaiting(
        request,
        [this, editing, name](int code, const std::string&, ptc::ConvertVideo::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            if (editing && editing->isShowing()) edit_dialog::closeSoon(editing.get());
            toast("modify_success_tips");
            if (currentItem && currentItem->getVideo()) {
                ptc::MyShortGameVideo* shown = currentItem->getVideo();
                shown->set_video_name(name);
                if (ptc::MyShortGameVideo* own = findVideo(shown->id())) own->set_video_name(name);
                select(shown);
                currentItem->setVideo(shown, short_video::kSelectionList);
            }
            if (const ptc::MyShortGameVideo* video = selected()) gameNameText->setString(video->video_name());
            placeTopIcon();
        },
        kRequestErrorToast, nullptr, this);
}

void MyShortVideoScene::onDeleteClicked() {
    if (selected()) confirmDelete();
}

void MyShortVideoScene::openGameList() {
    if (auto* list = GameListScene::create()) cocos2d::Director::getInstance()->pushScene(list);
}

void MyShortVideoScene::confirmDelete() {
    DialogMessage* box = DialogMessage::create(this);
    if (!box) return;
    box->setMessage(Utils::getString("gamevideo_del_video_tips"));
    box->addButton(Utils::getString("common_cancel"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, true);
    box->addButton(
        Utils::getString("common_sure"),
        [this, box](cocos2d::Ref*) {
            const ptc::MyShortGameVideo* video = selected();
            if (video && currentItem) deleteVideo(video->id(), currentItem->getListType());
            edit_dialog::closeSoon(box);
        },
        false);
    box->show();
}

void MyShortVideoScene::deleteVideo(int videoId, int listType) {
    if (!selected()) return;
    ptc::DelVideo::request request;
    fillRequestIdentity(request, "video", "del_video");
    request.set_video_id(videoId);
    request.set_type(listType);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::DelVideo::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            stopPlayer();
            toast("gamevideo_del_success_tips");
            requestVideoList(true);
        },
        kRequestErrorToast, nullptr, this);
}

// ----- sharing -----

std::string MyShortVideoScene::shareLinkOf(const ptc::MyShortGameVideo& video) {
    if (video.share_url().empty()) return CoreSettings::getSiteAddress();
    return video.share_url() + "/type/" + "qrcode";
}

void MyShortVideoScene::onShareClicked() {
    const ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    ptc::ShareVideoHttp::request request;
    fillRequestIdentity(request, "video", "share_video");
    request.set_video_id(video->id());
    request.send([](int, const std::string&, ptc::ShareVideoHttp::response*) {}, HTTP_REQUEST_TIMEOUT);
    Utils::reportAction(kShareStatistic, "");
    if (auto* dialog = TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(),
                                                    shareLinkOf(*video))) {
        dialog->show();
    }
}
