/*
 * Fills one reusable row of an account list. init builds the widgets once; setData stores the
 * account first, because the status, the decorations and the click read it from the member, and
 * then rewrites the row. The status text comes from ChatStore and is refreshed by an event between
 * fills. The nickname's place depends on the VIP and faith icons, and a faith icon's size is known
 * either from a table or only when its picture arrives. Hence updateDecorations runs at once and
 * again after 0.1 s, and a texture callback may move the name later still.
 */
#include "profile/GameLanPlayListItem.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/LanPlayPopup.h"
#include "profile/ProfileRelations.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"
#include "ui/RoundClip.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr float kMiddle = 59;
constexpr float kNameX = 171;
constexpr float kHeadX = 119;
constexpr float kHeadSide = 80;
constexpr auto kSheet = Widget::TextureResType::PLIST;
const char* const kDecorationsKey = "lan_row_decorations";

ImageView* sheetNine(const char* frame, const Size& size, const Vec2& centre) {
    ImageView* picture = ImageView::create(frame, kSheet);
    picture->setScale9Enabled(true);
    // Must come before setContentSize: while a widget adapts to its texture, it ignores a size
    // given to it.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setPosition(centre);
    return picture;
}

Text* whiteText(const Vec2& anchor, const Vec2& position) {
    Text* label = Text::create("", "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

AnyImageView* pictureView() {
    AnyImageView* view = AnyImageView::create(false);
    // Touch and focus belong to the row, so a picture lying on it must not take them.
    view->setTouchEnabled(false);
    view->setFocusEnabled(false);
    return view;
}

}  // namespace

GameLanPlayListItem* GameLanPlayListItem::create() {
    return createNode<GameLanPlayListItem>();
}

GameLanPlayListItem::~GameLanPlayListItem() = default;

bool GameLanPlayListItem::init() {
    if (!Layout::init()) return false;
    detail_widgets::makeButtonLayout(this, Size(kWidth, kHeight));
    setSwallowTouches(false);

    // Taller than the row: 185 against 118 lets it stand out 33.5 above and below. The z-order of
    // -1 keeps it behind the row's other children.
    ui.selection = sheetNine("adv_set_item_bk.png", Size(kWidth, 185), Vec2(700.5f, kMiddle));
    ui.selection->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    ui.selection->setLocalZOrder(-1);
    ui.selection->setVisible(false);
    addChild(ui.selection);

    ui.headBackground =
        sheetNine("user_general_headimage_background.png", Size(kHeadSide, kHeadSide), Vec2(kHeadX, kMiddle));
    addChild(ui.headBackground);
    cocos2d::ClippingNode* clip = round_clip::create(kHeadSide);
    clip->setTag(kAvatarClipTag);
    clip->setPosition(Vec2(kHeadX, kMiddle));
    addChild(clip);
    ui.avatar = pictureView();
    ui.avatar->loadTexture("user_default_avatar.png", kSheet);
    ui.avatar->ignoreContentAdaptWithSize(false);
    ui.avatar->setContentSize(Size(kHeadSide, kHeadSide));
    clip->addChild(ui.avatar);

    ui.headFrame = pictureView();
    ui.headFrame->ignoreContentAdaptWithSize(false);
    ui.headFrame->setContentSize(Size(92, 92));
    ui.headFrame->setPosition(Vec2(kHeadX, kMiddle));
    addChild(ui.headFrame);

    ui.nickname = whiteText(Vec2(0, 0.5f), Vec2(kNameX, kMiddle));
    addChild(ui.nickname);

    ui.vipIcon = ImageView::create("svip_icon.png", kSheet);
    ui.vipIcon->setScale9Enabled(true);
    // The first texture's size stays when the icon turns from SVIP to VIP.
    ui.vipIcon->ignoreContentAdaptWithSize(false);
    ui.vipIcon->setAnchorPoint(Vec2(0, 0.5f));
    ui.vipIcon->setPosition(Vec2(kNameX, kMiddle));
    ui.vipIcon->setVisible(false);
    addChild(ui.vipIcon);

    ui.faithIcon = AnyImageView::create(false);
    ui.faithIcon->setAnchorPoint(Vec2(0, 0.5f));
    ui.faithIcon->setPosition(Vec2(kNameX, kMiddle));
    ui.faithIcon->setVisible(false);
    addChild(ui.faithIcon);
    // The digits are cut from the picture as cells of 12 by 16, beginning with '0'. create returns
    // null when the picture cannot be loaded, hence the checks around faithLevel.
    ui.faithLevel = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (ui.faithLevel) {
        ui.faithLevel->setAnchorPoint(Vec2(0.5f, 0.5f));
        ui.faithIcon->addChild(ui.faithLevel);
    }

    ui.region = whiteText(Vec2(0.5f, 0.5f), Vec2(827, kMiddle));
    addChild(ui.region);
    ui.status = whiteText(Vec2(0.5f, 0.5f), Vec2(1155, kMiddle));
    addChild(ui.status);

    ui.separator = sheetNine("gamedetail_rank_line.png", Size(1241, 2), Vec2(700.5f, 1));
    addChild(ui.separator);

    // Bound to the row, so the dispatcher drops the listener when the row goes. The id test skips
    // a row that has not been given an account yet.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(profile_relation::kOnlineStatusEvent,
                                             [this](cocos2d::EventCustom*) {
                                                 if (account.id() > 0) showStatus();
                                             }),
        this);
    return true;
}

void GameLanPlayListItem::setData(int, bool isLast, ptc::lan_game_account_entity record, std::string shortGameName,
                                  int isOnline, ptc::chargepoint_entity pricePoint) {
    account = std::move(record);
    showStatus();
    // Replaces the listener of the previous fill. The name, online flag and price are copied in,
    // while openPopup reads the account from the row when the click comes.
    addClickEventListener([this, shortGameName, isOnline, pricePoint](cocos2d::Ref*) {
        openPopup(shortGameName, isOnline, pricePoint);
    });
    ui.region->setString(account.region().name());

    ui.avatar->loadTexture("user_default_avatar.png", kSheet);
    ui.avatar->loadImage(account.avatar(), nullptr, true);
    // The still picture's address decides whether there is a frame at all; if there is, the
    // animated one is preferred.
    if (account.account_title_image().empty()) {
        ui.headFrame->setVisible(false);
    } else {
        ui.headFrame->setVisible(true);
        ui.headFrame->loadImage(
            account.account_title_gif_image().empty() ? account.account_title_image() : account.account_title_gif_image(),
            nullptr, true);
    }

    updateDecorations();
    // Once more a moment later: a row filled during a table reload gets the
    // final sizes of its pictures and texts only then.
    unschedule(kDecorationsKey);
    // With one key for this timer, refills within 0.1 s leave a single pending run, counted from
    // the last of them. It works on the account the row holds when it fires.
    scheduleOnce(
        [this](float) {
            if (account.id() > 0) updateDecorations();
        },
        0.1f, kDecorationsKey);
    ui.separator->setVisible(!isLast);
}

void GameLanPlayListItem::showStatus() {
    const FriendOnlineStatus& status = ChatStore::get().onlineStates[account.id()];
    // A game status outranks plain online or offline, and the assistant's id 10000 outranks both.
    std::string line = status.gameStatus;
    if (line.empty()) line = Utils::getString(status.online == 1 ? "friend_is_online" : "friend_is_not_online");
    if (account.id() == kAssistantId) line = Utils::getString("chat_assistant_lab");
    ui.status->setString(line);
}

void GameLanPlayListItem::updateDecorations() {
    // Set first, because placeNickname below asks whether this icon is visible.
    ui.faithIcon->setVisible(account.faith_level() > 0);
    ui.nickname->setString(account.nickname());
    ui.nickname->setAnchorPoint(Vec2(0, 0.5f));
    if (ui.faithLevel) {
        // Hidden until showFaithLevelAt knows the icon's size and can centre the number on it.
        ui.faithLevel->setVisible(false);
        ui.faithLevel->setString(Utils::format("%d", account.faith_level()));
    }

    if (account.vip_level() > 0) {
        ui.nickname->setTextColor(cocos2d::Color4B(255, 252, 66, 255));
        // With a VIP icon 60 wide the faith icon starts at 60 + 171 + 8 = 239. If it is 40 wide
        // itself, it ends at 279 and the name starts at 60 + 171 + 16 + 40 = 287.
        ui.faithIcon->setPosition(Vec2(ui.vipIcon->getContentSize().width + kNameX + 8, kMiddle));
        const bool svip = account.svip_level() > 0;
        ui.headBackground->loadTexture(svip ? "svip_headimage_background.png" : "vip_headimage_background.png", kSheet);
        ui.vipIcon->loadTexture(svip ? "svip_icon.png" : "vip_icon.png", kSheet);
        ui.vipIcon->setVisible(true);
        const auto placeNickname = [this] {
            const float vipWidth = ui.vipIcon->getContentSize().width;
            const float x = ui.faithIcon->isVisible() ? vipWidth + kNameX + 16 + ui.faithIcon->getContentSize().width
                                                      : vipWidth + 135 + 8;
            ui.nickname->setPositionX(x);
        };
        placeNickname();
        placeFaithIcon(ui.vipIcon->getContentSize().width + kNameX + 16);
        // placeFaithIcon moves the name past an icon of known size even when that icon is hidden;
        // this call places it again by what is visible.
        placeNickname();
        // Follows placeFaithIcon so that the callback for the new texture is in place before the
        // picture can arrive.
        ui.faithIcon->loadImage(account.faith_icon(), nullptr, true);
        return;
    }

    ui.faithIcon->setPosition(Vec2(kNameX, kMiddle));
    ui.headBackground->loadTexture("user_general_headimage_background.png", kSheet);
    ui.nickname->setTextColor(cocos2d::Color4B::WHITE);
    ui.nickname->setPosition(Vec2(kNameX, kMiddle));
    // With no VIP icon the base is 179: a faith icon 40 wide puts the name at 219, which is 8 past
    // the icon's edge at 211.
    placeFaithIcon(kNameX + 8);
    ui.faithIcon->loadImage(account.faith_icon(), nullptr, true);
    ui.vipIcon->setVisible(false);
}

void GameLanPlayListItem::placeFaithIcon(float nicknameXWithoutIcon) {
    const ptc::faith_icon_entity known = FaithIconTable::lookup(account.faith_icon());
    if (known.width() > 0) {
        // A reused row must not run the callback another account left.
        ui.faithIcon->setOnTextureChanged(nullptr);
        ui.faithIcon->ignoreContentAdaptWithSize(false);
        ui.faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        showFaithLevelAt(nicknameXWithoutIcon + static_cast<float>(known.width()));
        return;
    }
    ui.faithIcon->ignoreContentAdaptWithSize(true);
    // The icon now takes its picture's own size, so the name can be placed only when the texture
    // changes. The base is captured by value. Until the callback runs, the name stays where
    // updateDecorations put it and the level stays hidden.
    ui.faithIcon->setOnTextureChanged([this, nicknameXWithoutIcon] {
        showFaithLevelAt(nicknameXWithoutIcon + ui.faithIcon->getContentSize().width);
    });
}

void GameLanPlayListItem::showFaithLevelAt(float nicknameX) {
    ui.nickname->setPositionX(nicknameX);
    if (!ui.faithLevel) return;
    ui.faithLevel->setVisible(true);
    const Size icon = ui.faithIcon->getContentSize();
    ui.faithLevel->setPosition(Vec2(icon.width / 2, icon.height / 2));
}

void GameLanPlayListItem::openPopup(const std::string& shortGameName, int isOnline,
                                    const ptc::chargepoint_entity& pricePoint) {
    LanPlayPopup* popup = LanPlayPopup::create(account, shortGameName, isOnline, pricePoint);
    if (!popup) return;
    // Starts at the row's right edge and slides left from there: a pop-up 400 wide ends at x 1401
    // - 400 - 35 = 966.
    popup->setPosition(Vec2(getContentSize().width, 0));
    addChild(popup);
    popup->runAction(cocos2d::MoveBy::create(0.1f, Vec2(-popup->getContentSize().width - 35, 0)));
}

void GameLanPlayListItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The widget's own init asks for the normal look before the rows exist.
    if (ui.selection) ui.selection->setVisible(false);
}

void GameLanPlayListItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (ui.selection) ui.selection->setVisible(true);
}

void GameLanPlayListItem::onPressStateChangedToDisabled() {
    Layout::onPressStateChangedToDisabled();
    if (ui.selection) ui.selection->setVisible(false);
}
