/*
 * Shows one player's profile as a horizontal row of blocks and keeps it current from server
 * answers, lobby events and events sent by dialogs and tiles. The blocks are first built empty,
 * then the profile and the relation are requested separately. The profile's answer fills the
 * blocks or removes those with nothing to show, after which the row's width and positions are
 * worked out again. The relation sets the button titles, and the click handlers read those titles
 * back. Tiles are kept in lists beside the scene tree, so a block must be taken out through
 * removeBlock(), which clears both.
 */
#include "profile/UserProfileScene.h"
#include "base/CCScheduler.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>

#include "2d/CCActionInterval.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerFocus.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "base/CCRefPtr.h"
#include "core/LobbyLink.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "profile/AchievementItem.h"
#include "profile/CountInfoItem.h"
#include "profile/CountInfoLayout.h"
#include "profile/PicAndName.h"
#include "profile/ProfileHooks.h"
#include "profile/ProfileBasicCard.h"
#include "profile/ProfileBlocks.h"
#include "profile/MoreDialog.h"
#include "profile/ProfileRelations.h"
#include "profile/RemarkDialog.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileInGameDialog.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/PageRegistry.h"
#include "ui/Toast.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Layout;
using cocos2d::ui::Text;
using namespace profile_relation;

namespace {

// The page registry's achievements of an account.
constexpr int kActionAchievements = 63;

constexpr float kBlockGap = 27;
constexpr float kFirstBlockX = 88;
// Twice kFirstBlockX: the row starts 88 in, so the other 88 is left as a margin behind the last
// block.
constexpr float kRowTail = 176;
constexpr float kRowHeight = 805;
constexpr float kPollSeconds = 15.0f;
// Names the timer, so onEnter() can tell whether it is already running.
const char* const kPollKey = "onlinePoll";
constexpr int kAchievementCells = 6;
// Must match the number of heights listed in initVideosInfo(), since fillVideos() compares both
// the videos and the slots with it.
constexpr int kTiles = 3;
const char* const kAchievementBlock = "achievementInfoLayout";
const char* const kRecentBlock = "recentPlayLayout";
const char* const kVideosBlock = "videosInfoLayout";
const char* const kCountBlock = "CountInfoLayout";
const char* const kTitlePictureName = UserProfileScene::kTitlePictureName;

// Tiles of the recent-game and video blocks start empty.
PicAndName* tile(int owner, const Size& size, const Vec2& position, int emptyType) {
    auto* item = createNode<PicAndName>(owner);
    // Callers skip a null tile, so a tile list can be shorter than the places laid out for it.
    if (!item) return nullptr;
    item->setAnchorPoint(Vec2(0, 0));
    item->setContentSize(size);
    item->setPosition(position);
    item->setType(emptyType);
    return item;
}

}  // namespace

UserProfileScene* UserProfileScene::create(int accountId) {
    // Mode 0 is the plain view: no try-on, hence the empty skin and charge point.
    return create(accountId, 0, ptc::skin(), ptc::chargepoint_entity());
}

UserProfileScene* UserProfileScene::create(int accountId, int mode, ptc::skin skin,
                                           ptc::chargepoint_entity chargepoint) {
    return createNode<UserProfileScene>(accountId, mode, std::move(skin), std::move(chargepoint));
}

UserProfileScene::~UserProfileScene() = default;

bool UserProfileScene::isOwnPage() const { return accountId == MyUser::getAccountId(); }

bool UserProfileScene::init() {
    if (!ZervaScene::init()) return false;
    setName(kName);
    setBackEnabled(true);

    backIcon = page_header::backIcon();
    addChild(backIcon);
    // The title stays empty until fillUserInfo() knows the player's name.
    pageTitle = page_header::title("");
    addChild(pageTitle);

    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setAnchorPoint(Vec2(0, 0));
    scrollView->setContentSize(Size(1920, 905));
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceEnabled(true);
    scrollView->setScrollBarEnabled(false);
    // Without clipping, blocks that reach past the view's edges are still drawn.
    scrollView->setClippingEnabled(false);
    scrollView->setPosition(Vec2(0, 121));
    addChild(scrollView);

    // The card goes in first because layoutBlocks() places the children in the order they were
    // added.
    Layout* basic = card.build(isOwnPage(), {[this] { onSkinButton(); }, [this] { onPrimaryButton(); },
                                             [this] { onMoreButton(); }});
    blocks.push_back(basic);
    scrollView->addChild(basic);
    initAchievementInfo();
    initRecentPlayInfo();
    initVideosInfo();
    initCountInfo();
    updateScrollSize();
    layoutBlocks();
    // Comes after the blocks are built, since the answers look them up and fill them.
    loadProfile();
    Utils::reportAction(9, "");

    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
        onFocusChanged(lost, gained);
    };
    // Tied to this node, the listener goes when the page does, so its captured pointer does not
    // outlive the page.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);

    // Shows the record last loaded, which is still empty before the first profile answer.
    listenOn(this, kInfoInGameEvent, [this](cocos2d::EventCustom*) {
        if (auto* card = UserProfileInGameDialog::create(user)) card->show();
    });
    // The event names its own account, which need not be this page's; onRelationChanged() tells
    // the two apart.
    listenOn(this, kChangeRelationEvent, [this](cocos2d::EventCustom* event) {
        onChangeEvent(event, [this](int action, int account) { changeRelation(action, account); });
    });
    listenOn(this, kRemarkDialogEvent, [this](cocos2d::EventCustom* event) { openRemarkDialog(event); });
    listenOn(this, kChatEvent, [this](cocos2d::EventCustom*) {
        if (profileHooks().showChat) profileHooks().showChat(user);
    });
    listenOn(this, kSendMessageEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* text = static_cast<const std::string*>(event->getUserData())) sendTextMessage(*text);
    });
    listenOn(this, ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* event) { onSendStatus(event); });
    profile_relation::listenForSkin(this, [this](const ptc::skin& skin) { restyle(skin); });
    listenOn(this, kClickCountInfoEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* action = static_cast<const int*>(event->getUserData())) onCountItemClicked(*action);
    });
    // The lobby sends its different messages under this one event name; onLobbyEvent() sorts them
    // by code.
    listenOn(this, GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    if (mode == 1 && isOwnPage()) startTryOn();
    return true;
}

// Runs again whenever a page that covered this one closes, so what is started here must stand
// being started twice.
void UserProfileScene::onEnter() {
    ZervaScene::onEnter();
    scheduleUpdate();
    // Only a faith picture still to place needs the frames; the picture's
    // arrival is a posted task, which wakes a resting loop.
    getScheduler()->setUpdateIdleTest(this, [this] { return !card.faithPictureReady(); });
    // Kept through a page that covered this one, as its count was.
    if (!isScheduled(kPollKey)) schedule([this](float) { askOnlineState(); }, kPollSeconds, kPollKey);
    // A purchase the lobby announced while another page covered this one.
    if (previewShade && !purchasedSkin.skin_id().empty()) showPurchaseSuccess(true);
}

void UserProfileScene::update(float dt) {
    ZervaScene::update(dt);
    // The idle test in onEnter() is the exact opposite of this condition. Change both together, or
    // frames with work to do may be skipped.
    if (card.faithPictureReady()) relayoutNameRow();
}

// Asks two sources: the friend service for the online state shown as text, and the lobby for the
// account status that joining and watching read.
void UserProfileScene::askOnlineState() {
    Utils::requestFriendOnlineStatus(Utils::format("%d", accountId));
    LobbyLink::queryAccountStatus({accountId});
}

// Registers the block twice, in the page's own list and in the scroll view, where getBlock() later
// finds it by name. removeBlock() undoes both.
cocos2d::ui::Layout* UserProfileScene::addBlock(const std::string& name, const Size& size,
                                               const std::string& titleKey) {
    Layout* block = profile_blocks::titledBlock(name, size, titleKey);
    blocks.push_back(block);
    scrollView->addChild(block);
    return block;
}

void UserProfileScene::initAchievementInfo() {
    Layout* block = addBlock(kAchievementBlock, Size(420, 808), "userprofile_achievement_info");
    for (int i = 0; i < kAchievementCells; ++i) {
        AchievementItem* item = AchievementItem::create();
        item->setAnchorPoint(Vec2(0, 0));
        // Two columns, filled row by row from the top. Integer division gives (i + 2) / 2 = 1, 2,
        // 3 for the rows, so y is 530, 310 and 90; cell 3 lands at x 220, y 310.
        item->setPosition(Vec2(static_cast<float>(i % 2) * 220, 750 - static_cast<float>((i + 2) / 2) * 220));
        // Hidden until fillAchievements() knows how many cells have a picture.
        item->setVisible(false);
        block->addChild(item);
        achievementItems.push_back(item);
    }
    checkAllButton = profile_blocks::pageButton(Utils::getString("userprofile_check_all_achievement"), Vec2(210, 32));
    checkAllButton->setContentSize(Size(450, 80));
    checkAllButton->setVisible(false);
    checkAllButton->addClickEventListener([this](cocos2d::Ref*) {
        ptc::action_params_entity params;
        params.set_account_id(accountId);
        openPage(kActionAchievements, PageParams::fromRecord(params));
    });
    block->addChild(checkAllButton);
}

void UserProfileScene::initRecentPlayInfo() {
    Layout* block = addBlock(kRecentBlock, Size(850, 805), "userprofile_recent_game_info");
    const Size small(403, 228);
    // One large tile above two small ones. The order matters: fillRecentGames() puts the first
    // game of the history into the first place.
    const std::vector<std::pair<Size, Vec2>> places = {
        {Size(850, 479), Vec2(0, 253)}, {small, Vec2(0, 0)}, {small, Vec2(446, 0)}};
    for (const auto& place : places) {
        if (PicAndName* item = tile(-1, place.first, place.second, PicAndName::kNoRecentGame)) {
            block->addChild(item);
            recentGameItems.push_back(item);
        }
    }
}

void UserProfileScene::initVideosInfo() {
    Layout* block = addBlock(kVideosBlock, Size(403, 805), "userprofile_video");
    // Relies on the title being the block's first child. If that child is not a text, the cast
    // gives null and the title keeps its usual place.
    if (auto* title = dynamic_cast<Text*>(block->getChildren().front())) {
        title->setAnchorPoint(Vec2(0, 0));
        title->setPosition(Vec2(0, 767));
        // The title's picture, if there is one, takes the same anchor and spot, so it moves along
        // with the title.
        if (auto* picture = dynamic_cast<cocos2d::ui::ImageView*>(block->getChildByName(kTitlePictureName))) {
            picture->setAnchorPoint(title->getAnchorPoint());
            picture->setPosition(title->getPosition());
        }
    }
    // From top to bottom, so the first video is the uppermost and the last tile, which may turn
    // into the link to all videos, is the lowest.
    for (float y : {503.0f, 252.0f, 0.0f}) {
        if (PicAndName* item = tile(accountId, Size(403, 228), Vec2(0, y), PicAndName::kNoVideo)) {
            block->addChild(item);
            videoItems.push_back(item);
        }
    }
}

void UserProfileScene::initCountInfo() {
    CountInfoLayout* count = CountInfoLayout::create();
    // This block is not made by addBlock(), so it needs its name set here for getBlock() to find
    // it.
    count->setName(kCountBlock);
    count->setAnchorPoint(Vec2(0, 0));
    blocks.push_back(count);
    scrollView->addChild(count);
}

// Gives null once a block has been removed, so callers must check before using the result.
cocos2d::ui::Layout* UserProfileScene::getBlock(const std::string& name) const {
    return dynamic_cast<Layout*>(scrollView->getChildByName(name));
}

void UserProfileScene::removeBlock(const std::string& name) {
    Layout* block = getBlock(name);
    if (!block) return;
    // The pointer leaves the list before the block leaves its parent, which may destroy it.
    blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
    // The block's widgets go with it, for the rest of the page's life: a
    // later refresh must not reach them.
    if (name == kAchievementBlock) {
        achievementItems.clear();
        checkAllButton = nullptr;
    } else if (name == kRecentBlock) {
        recentGameItems.clear();
    } else if (name == kVideosBlock) {
        videoItems.clear();
    }
    block->removeFromParent();
}

// Adds up the children's widths, the gaps between them and the tail. Children of 420, 850 and 403
// give 1673 + 54 + 176 = 1903. Call it after any change to the blocks or their widths.
void UserProfileScene::updateScrollSize() {
    float width = 0;
    const auto& children = scrollView->getChildren();
    for (cocos2d::Node* child : children) width += child->getContentSize().width;
    // The size is unsigned, so taking 1 from an empty list would wrap round to a huge number.
    if (!children.empty()) width += kBlockGap * static_cast<float>(children.size() - 1);
    scrollView->setInnerContainerSize(Size(width + kRowTail, kRowHeight));
}

// Places each block behind the one before it. A first block of width 420 at x 88 puts the next at
// 88 + 420 + 27 = 535. A removed block leaves a hole until this runs again.
void UserProfileScene::layoutBlocks() {
    cocos2d::Node* previous = nullptr;
    for (cocos2d::Node* child : scrollView->getChildren()) {
        const float x = previous ? previous->getBoundingBox().getMinX() + previous->getContentSize().width + kBlockGap
                                 : kFirstBlockX;
        child->setPositionX(x);
        previous = child;
    }
}

void UserProfileScene::loadProfile() {
    // The flag lets the profile be loaded again without adding a second listener, which would
    // handle each status twice.
    if (!statusListenerAdded) {
        statusListenerAdded = true;
        listenOn(this, kOnlineStatusEvent, [this](cocos2d::EventCustom* event) { onOnlineStatus(event); });
    }
    // The relation and the profile are separate requests, and their answers can come in either
    // order.
    requestRelation();
    auto request = ptc::withCommonKeys<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids(Utils::format("%d", accountId));
    request.set_extra("evhs");
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetUserInfo::response* answer) {
            fillUserInfo(code, body, answer);
        },
        kRequestErrorToast, this, this);
}

void UserProfileScene::requestRelation() {
    auto request = ptc::withCommonKeys<ptc::GetUserRelation::request>("Friend", "relation");
    request.set_account_id(Utils::format("%d", accountId));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserRelation::response* answer) {
            // A failed or refused answer leaves the relation as it was.
            if (code == 0 && answer && answer->ret() == 0) onRelation(*answer);
        },
        kRequestErrorToast, this, this);
}

void UserProfileScene::onRelation(const ptc::GetUserRelation::response& answer) {
    relation = answer.content().rel();
    // On the user's own page the relation is only stored; the button titles and the chat store are
    // left alone.
    if (isOwnPage()) return;
    setRelationTitles();
    ChatStore::get().onlineStates[accountId].relation = relation;
}

// These titles are more than labels: onPrimaryButton() and onMoreButton() choose what to do by
// reading them.
void UserProfileScene::setRelationTitles() {
    titleButtons(card.getPrimaryButton(), card.getMoreButton(), relation);
}

void UserProfileScene::fillUserInfo(int code, const std::string&, ptc::GetUserInfo::response* response) {
    // A failure was shown by the request itself; the page stays as it was.
    if (code != 0 || !response || response->ret() != 0) return;
    if (response->users_info().empty()) {
        // The service knows no such player: the page says so, with nothing
        // else to show or to do for him.
        card.showMissing(Utils::getString("userprofile_player_not_found"));
        for (const char* block : {kAchievementBlock, kRecentBlock, kVideosBlock, kCountBlock}) removeBlock(block);
        updateScrollSize();
        layoutBlocks();
        return;
    }
    user = response->users_info().front();
    ChatStore::cacheUserInfo(user);
    // A try-on keeps the skin being tried.
    if (mode != 1) applySkin(user.skin().skin_id().empty() ? defaultSkin() : user.skin());

    // A remark goes before the nickname: remark "Boss" and nickname "Fox" give "Boss(Fox)".
    pageTitle->setString(user.remark_name().empty()
                             ? user.nickname()
                             : Utils::format("%s(%s)", user.remark_name().c_str(), user.nickname().c_str()));
    card.fill(user);

    fillAchievements();
    if (user.history_games().empty()) {
        // A player who never played has nothing to show beyond his card and
        // his achievements.
        removeBlock(kRecentBlock);
        removeBlock(kVideosBlock);
        removeBlock(kCountBlock);
    } else {
        fillRecentGames();
        fillVideos();
        fillStatus();
    }
    // Has to follow the filling, which may have removed blocks or narrowed the achievements.
    updateScrollSize();
    layoutBlocks();
}

void UserProfileScene::relayoutNameRow() { card.relayoutNameRow(); }

// Shows as many cells as there are achievements, up to six, and offers the full list only beyond
// that: six give no button, eight give six cells and the button. On a refresh after the block was
// removed, the empty list and the null button leave nothing to do.
void UserProfileScene::fillAchievements() {
    const auto& achievements = user.achievement_info();
    const size_t shown = std::min<size_t>(achievements.size(), achievementItems.size());
    for (size_t i = 0; i < achievementItems.size(); ++i) {
        achievementItems[i]->setVisible(i < shown);
        if (i < shown) achievementItems[i]->setImages(achievements[i].back_image(), achievements[i].fore_image());
    }
    if (checkAllButton) checkAllButton->setVisible(achievements.size() > achievementItems.size());
    if (achievements.empty()) {
        // Kept until last, since it clears the cells and the button used above.
        removeBlock(kAchievementBlock);
    } else if (achievements.size() == 1) {
        if (Layout* block = getBlock(kAchievementBlock)) {
            // A single achievement needs one column, so the block shrinks to one cell's width. The
            // front cell exists here because removeBlock() clears the cells together with the
            // block.
            block->setContentSize(Size(achievementItems.front()->getContentSize().width, block->getContentSize().height));
        }
    }
}

void UserProfileScene::fillRecentGames() {
    const auto& games = user.history_games();
    // Stops at the shorter of the two lists; tiles without a game keep their empty look.
    for (size_t i = 0; i < recentGameItems.size() && i < games.size(); ++i) {
        PicAndName* item = recentGameItems[i];
        const ptc::history_game_entity& game = games[i];
        item->setType(PicAndName::kGame);
        // Without a screenshot the game's title picture stands in.
        item->setPicture(game.screenshot().empty() ? game.title_pic() : game.screenshot());
        item->setNameText(game.game_name());
        item->setGameId(game.game_id());
    }
}

void UserProfileScene::fillVideos() {
    // Both lists are copied into the page because the tiles are handed pointers to them. They must
    // stay members, not become locals.
    shortVideos = user.selected_video();
    arenaVideos = user.arena_video();
    if (shortVideos.empty() && arenaVideos.empty()) {
        removeBlock(kVideosBlock);
        return;
    }
    // Arena videos come first, then the short ones; with more than the
    // slots hold, the last slot leads to all of them.
    const size_t candidates = arenaVideos.size() + shortVideos.size();
    // Three videos fill all three slots. With five, only two are shown and the third slot is kept
    // for the link to the rest.
    const size_t shown = candidates > static_cast<size_t>(kTiles) ? kTiles - 1 : candidates;
    for (size_t i = 0; i < shown && i < videoItems.size(); ++i) {
        PicAndName* item = videoItems[i];
        if (i < arenaVideos.size()) {
            item->setType(PicAndName::kArenaVideo);
            item->setPicture(arenaVideos[i].short_pic());
            item->setNameText(arenaVideos[i].video_name());
            item->setArenaVideoList(&arenaVideos, static_cast<int>(i));
        } else {
            // The short videos' own index starts after the arena ones: with one arena video, slot
            // 1 shows short video 0.
            const size_t at = i - arenaVideos.size();
            item->setType(PicAndName::kShortVideo);
            item->setPicture(shortVideos[at].short_pic());
            item->setNameText(shortVideos[at].video_name());
            item->setVideoList(&shortVideos, static_cast<int>(at));
        }
    }
    // The slot count is checked as well: if a tile could not be created, the last one in the list
    // may already show a video.
    if (candidates > static_cast<size_t>(kTiles) && videoItems.size() == static_cast<size_t>(kTiles)) {
        PicAndName* more = videoItems.back();
        more->setType(PicAndName::kMoreVideos);
        // Here -1 takes the place of a video's index, as this tile stands for whole lists. It may
        // be given both.
        if (!arenaVideos.empty()) more->setArenaVideoList(&arenaVideos, -1);
        if (!shortVideos.empty()) more->setVideoList(&shortVideos, -1);
        more->setOwnerName(user.nickname());
        more->setOwnerAccountId(user.id());
    }
}

void UserProfileScene::fillStatus() {
    infoList = user.info();
    // Without count items no question is sent from here; the page's timer still asks.
    if (infoList.empty()) return;
    auto* count = dynamic_cast<CountInfoLayout*>(getBlock(kCountBlock));
    if (count) count->setItems(infoList);
    askOnlineState();
    // Picks up a text that onOnlineStatus() had to put aside because the status item did not exist
    // yet.
    if (count && count->getStatusItem() && !pendingStatusText->empty()) {
        count->getStatusItem()->setContent(*pendingStatusText);
    }
}

// The event serves only as a signal; the state is read from the chat store. A game status wins
// over the plain online or offline text, and any online value other than 1 reads as offline.
void UserProfileScene::onOnlineStatus(cocos2d::EventCustom*) {
    const FriendOnlineStatus& status = ChatStore::get().onlineStates[accountId];
    const std::string text = !status.gameStatus.empty()
                                 ? status.gameStatus
                                 : Utils::getString(status.online == 1 ? "friend_is_online" : "friend_is_not_online");
    auto* count = dynamic_cast<CountInfoLayout*>(getBlock(kCountBlock));
    // The timer goes on after the count block has been removed, so a status can arrive with no
    // place to show it.
    if (!count) {
        LOG(ERROR) << "tCountInfoLayout is nullptr....";
        return;
    }
    if (count->getStatusItem()) {
        count->getStatusItem()->setContent(text);
    } else {
        *pendingStatusText = text;
    }
}

// Slides the row so that the block holding the newly focused widget comes into view. It does
// nothing when either widget is missing or the focus goes outside the row.
void UserProfileScene::onFocusChanged(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
    if (!lost || !gained || !gained->getParent()) return;
    // Only widgets of the row's blocks move it.
    cocos2d::Node* section = gained->getParent();
    // The card's widgets sit one level deeper than those of other blocks, so one more step up is
    // needed to reach the block itself.
    if (section == card.getCard()) section = card.getCard()->getParent();
    if (section->getParent() != scrollView->getInnerContainer()) return;
    const float x = section->convertToWorldSpace(Vec2::ZERO).x;
    const float width = section->getContentSize().width;
    Layout* inner = scrollView->getInnerContainer();
    // A slide still running would add its movement to the new one and overshoot.
    inner->stopAllActions();
    if (x < 0) {
        // These two buttons belong to the first block, so the row goes right back to its start.
        if (gained == card.getSkinButton() || gained == card.getMoreButton()) {
            scrollView->scrollToLeft(0.3f, true);
        } else {
            // Brings the block's left edge to 300: at x = -200 the row moves right by 500.
            inner->runAction(cocos2d::MoveBy::create(0.3f, Vec2(300 - x, 0)));
        }
    } else if (x + width > 1920) {
        // Leaves 40 free on the right: a block at 1600 with width 420 ends at 2020, so the row
        // moves left by 140 and the block ends at 1880.
        inner->runAction(cocos2d::MoveBy::create(0.3f, Vec2(-(x + width - 1920 + 40), 0)));
    }
}

void UserProfileScene::onPrimaryButton() {
    // The button's current title selects the action; the callback lifts the blacklist for this
    // page's player.
    runPrimaryAction(card.getPrimaryButton()->getTitleText(), user, [this] { changeRelation(kUnblacklist, accountId); });
}

void UserProfileScene::onMoreButton() {
    // The button can carry another title, depending on the relation; a click then does nothing
    // here.
    if (card.getMoreButton()->getTitleText() != Utils::getString("userprofile_more")) return;
    const std::vector<std::string> entries = moreEntryKeys(relation);
    if (auto* more = MoreDialog::create(&entries, user.id(), user.nickname())) {
        more->setTitle(user.nickname());
        more->show();
    }
}

void UserProfileScene::changeRelation(int action, int account) {
    // The answer's toast shows even when the page has been left; the page
    // stays alive until the answer.
    sendChange(action, account,
               [page = cocos2d::RefPtr<UserProfileScene>(this), account, action](
                   int code, const ptc::ReportRelationChange::response* answer) {
                   page->onRelationChanged(code, answer, account, action);
               });
}

void UserProfileScene::onRelationChanged(int code, const ptc::ReportRelationChange::response* answer, int account,
                                         int action) {
    int changed = 0;
    // A change that is not accepted leaves the relation and the titles untouched, and no update is
    // announced.
    if (!acceptChange(code, answer, action, account, &changed)) return;
    if (account == accountId) relation = changed;
    // Listeners run before this call returns, so a pointer to a local is enough; they must copy
    // the number if they want to keep it. The event goes out for other accounts too.
    getEventDispatcher()->dispatchCustomEvent(kRelationUpdatedEvent, &changed);
    if (!isOwnPage() && account == accountId) setRelationTitles();
}

// The text is sent through sentTexts, which later gets the delivery reports from onSendStatus().
void UserProfileScene::sendTextMessage(const std::string& text) { sentTexts.send(accountId, text, user); }

void UserProfileScene::onSendStatus(cocos2d::EventCustom* event) {
    if (const auto* status = static_cast<const ImSendStatus*>(event->getUserData())) sentTexts.onStatus(*status);
}

void UserProfileScene::openRemarkDialog(cocos2d::EventCustom* event) {
    const auto* request = static_cast<const RemarkRequest*>(event->getUserData());
    // An event without a request opens nothing.
    if (!request) return;
    if (auto* dialog = RemarkDialog::create(request->name, request->accountId)) dialog->show();
}
