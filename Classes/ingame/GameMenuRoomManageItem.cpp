/*
 * Builds and serves two kinds of row from one class, chosen by the index: 0 is the room's header,
 * a higher index is a seat. A seat row works on its own copy of the player slot, which the room
 * listener reads again before refresh() redraws the row from it. The faith badge can change size
 * after refresh() has returned, so a callback then places the name anew. Activation opens a dialog
 * or asks about a move, depending on the user's own seat and on who sits in this one.
 */
#include "ingame/GameMenuRoomManageItem.h"

#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GameUserInfoDialog.h"
#include "lobby/GameSceneParam.h"
#include "platform/System.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

constexpr float kNameHeight = 40;
const cocos2d::Color3B kVipNameColour(255, 244, 66);

// Returns null and adds nothing when the sprite frame is not found, so a caller that keeps the
// result must check it.
cocos2d::Sprite* addCentredFrame(cocos2d::Node* parent, const char* frame, float x, float y) {
    auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(cocos2d::Vec2(x, y));
    parent->addChild(sprite);
    return sprite;
}

} // namespace

GameMenuRoomManageItem* GameMenuRoomManageItem::create(GameSceneParam* gameParam, int index) {
    return createNode<GameMenuRoomManageItem>(gameParam, index);
}

GameMenuRoomManageItem::GameMenuRoomManageItem(GameSceneParam* gameParam, int index)
    : gameParam(gameParam), index(index) {
    // Seats count from 0 while rows count from 1, so row 3 reads seat 2. The header row, and a row
    // without a record, keep a default slot.
    if (gameParam && index > 0) slot = gameParam->getPlayer(index - 1);
}

bool GameMenuRoomManageItem::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(kRoomRowWidth, kHeight));
    if (index == 0) {
        buildHeader();
    } else {
        buildSeat();
    }
    return true;
}

void GameMenuRoomManageItem::buildHeader() {
    addCentredFrame(this, "game_room_manage.png", 30, 38);
    addLabel("game_menu_room_manage_sub")->setPositionX(70);
    if (gameParam && gameParam->isRoomLocked()) addCentredFrame(this, "game_room_passwd.png", 260, 38);
    fullSign = addCentredFrame(this, "game_room_forbid.png", 315, 38);
    // Sets the sign's first state, since the listener acts only on later notifications.
    refreshHeader();
    listenRoomRefresh([this] { refreshHeader(); });
}

void GameMenuRoomManageItem::refreshHeader() {
    if (!fullSign) return;
    // The sign shows only when the seated count equals the limit, for example 4 of 4; without a
    // record it stays hidden.
    fullSign->setVisible(gameParam && gameParam->getMaxPlayer() == gameParam->countSeatedPlayers());
}

void GameMenuRoomManageItem::buildSeat() {
    seatIcon = cocos2d::ui::ImageView::create(Utils::format("game_room_p%d.png", index), TextureResType::PLIST);
    // With adaptation off the icon keeps the size set here, whatever the size of the picture that
    // refresh() loads later.
    seatIcon->ignoreContentAdaptWithSize(false);
    seatIcon->setContentSize(cocos2d::Size(60, 68));
    seatIcon->setPosition(cocos2d::Vec2(30, 35));
    addChild(seatIcon);

    // Starts without a picture and hidden; refresh() loads one once the slot shows a VIP or SVIP
    // level.
    vipIcon = cocos2d::ui::ImageView::create();
    vipIcon->ignoreContentAdaptWithSize(false);
    vipIcon->setContentSize(cocos2d::Size(32, 32));
    vipIcon->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    vipIcon->setPosition(cocos2d::Vec2(65, 36));
    vipIcon->setVisible(false);
    addChild(vipIcon);

    name = LabelFadeout::create();
    name->setFontSize(36);
    name->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    name->setPosition(cocos2d::Vec2(100, 38));
    addChild(name);

    faith = video_widgets::makeFaithBadge(this, cocos2d::Vec2(0, 0.5f));
    faith.icon->setPosition(cocos2d::Vec2(73, 36));

    // Needs the icons, the name and the badge made above, as it uses them without null checks.
    refresh();
    listenRoomRefresh([this] {
        // The slot is a copy, so it has to be fetched again before the redraw or the row would go
        // on showing the old player.
        if (gameParam) slot = gameParam->getPlayer(index - 1);
        refresh();
    });
}

// Redraws the whole seat from the slot. The row is reused when players change, so each branch also
// sets back what the other one changed: colour, position and width of the name.
void GameMenuRoomManageItem::refresh() {
    // The slot must name this very seat: row 3 counts as taken only when the position is 2. A
    // negative position means nobody sits here.
    const bool seated = slot.position >= 0 && slot.position == index - 1;
    name->setString(seated ? slot.nickname : "--");

    // Leaves 40 units for the badge, putting a marked name at 140 instead of 100, until the
    // badge's own width decides the place below.
    const float faithGap = slot.faithLevel > 0 ? 40 : 0;
    const bool marked = slot.svipLevel >= 1 || slot.vipLevel >= 1;
    vipIcon->setVisible(marked);
    if (marked) {
        // SVIP wins when both levels are set.
        vipIcon->loadTexture(slot.svipLevel >= 1 ? "svip_icon.png" : "vip_icon.png", TextureResType::PLIST);
        name->setTextColor(kVipNameColour);
        name->setPosition(cocos2d::Vec2(100 + faithGap, 38));
        name->setContentSize(cocos2d::Size(265, kNameHeight));
    } else {
        name->setTextColor(cocos2d::Color3B::WHITE);
        name->setPosition(cocos2d::Vec2(65, 38));
        name->setContentSize(cocos2d::Size(300, kNameHeight));
    }

    // The check for a negative id keeps an empty slot from passing as the user's own seat.
    const bool mine = slot.accountId >= 0 && slot.accountId == MyUser::getAccountId();
    seatIcon->loadTexture(mine ? std::string("game_room_my.png") : Utils::format("game_room_p%d.png", index),
                          TextureResType::PLIST);

    // A picture of the seat's previous faith badge that is still on its way
    // must not move this player's name.
    faith.icon->setOnTextureChanged(nullptr);
    const bool hasFaith = slot.faithLevel > 0;
    faith.icon->setVisible(hasFaith);
    faith.digits->setVisible(false);
    if (!hasFaith) return;
    faith.digits->setString(Utils::format("%d", slot.faithLevel));
    const float iconWidth = faith.icon->getContentSize().width;
    if (marked) {
        // The mark is 32 wide, so the badge goes to 65 + 32 + 8 = 105; with a badge 40 wide the
        // name then starts at 153.
        faith.icon->setPosition(cocos2d::Vec2(65 + vipIcon->getContentSize().width + 8, 36));
        name->setPosition(cocos2d::Vec2(faith.icon->getPositionX() + iconWidth + 8, 38));
        name->setContentSize(cocos2d::Size(218, kNameHeight));
    } else {
        faith.icon->setPosition(cocos2d::Vec2(65, 36));
        name->setPosition(cocos2d::Vec2(65 + iconWidth, 36));
        name->setContentSize(cocos2d::Size(260, kNameHeight));
    }
    // The positions above rest on the badge's present width. The callback repeats the placing with
    // the new one, using the mark state captured by this refresh.
    video_widgets::sizeFaithBadge(faith, slot.faithIcon, [this, marked] {
        placeNameAfterFaith(marked ? 38 : 36, marked ? 220 : 265);
    });
}

void GameMenuRoomManageItem::placeNameAfterFaith(float y, float width) {
    // Only a row with a visible mark has the 8 units between badge and name, as in refresh().
    const float gap = vipIcon->isVisible() ? 8 : 0;
    name->setPosition(cocos2d::Vec2(faith.icon->getPositionX() + faith.icon->getContentSize().width + gap, y));
    name->setContentSize(cocos2d::Size(width, kNameHeight));
}

bool GameMenuRoomManageItem::activate() {
    if (!gameParam) return true;
    const int mine = gameParam->getPlayerByAccount(MyUser::getAccountId()).position;
    // Unseated users and spectators get no reaction.
    if (mine < 0 || mine > 3) return true;
    // Whoever sits at position 0 is treated as the room's master.
    const bool master = mine == 0;
    if (index == 0) {
        // Any seated player gets this dialog, but its second argument is true only for a master
        // who is also SVIP.
        if (auto* dialog = GameRoomManageDialog::create(gameParam, master && MyUser::isSvip(), nullptr)) {
            dialog->show();
        }
        return true;
    }
    const bool seated = slot.position >= 0 && slot.position == index - 1;
    if (seated) {
        System::sendAnalyticsEvent("MuiltGameSeeUserInfo");
        const bool other = slot.accountId != MyUser::getAccountId();
        // The last argument is true only when the master looks at somebody else, never at his own
        // seat.
        if (auto* dialog = GameUserInfoDialog::create(gameParam, slot.accountId, master && other)) dialog->show();
        return true;
    }
    // Only an empty seat gets this far. The master is asked a different question, and his question
    // closes before the command goes out.
    askToMove(master ? "game_menu_room_manage_sureto_swap_pos_by_master" : "game_menu_room_manage_sureto_swap_pos",
              master);
    return true;
}

void GameMenuRoomManageItem::askToMove(const char* questionKey, bool closeFirst) {
    auto* question = DialogMessage::create(nullptr);
    if (!question) return;
    // The question shows the row number, counted from 1, while the command below carries the seat,
    // counted from 0: row 3 sends seat 2.
    question->setMessage(Utils::formatLocalized(questionKey, index));
    question->addButton(Utils::getString("common_cancel"), false);
    const int seat = index - 1;
    question->addButton(
        Utils::getString("common_sure"),
        [question, seat, closeFirst](cocos2d::Ref*) {
            // Exactly one of the two calls runs, either before or after the command, as closeFirst
            // says.
            if (closeFirst) dismissLater(question);
            sendGameCommand(GameEvents::kSwapPos, seat);
            if (!closeFirst) dismissLater(question);
        },
        true);
    question->show();
}
