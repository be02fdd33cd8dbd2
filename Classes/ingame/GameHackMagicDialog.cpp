/*
 * Lays out the cheat item menu and moves data between the server's answers, the game record and
 * the two lists. Entry sends a query; the answer arrives as a custom event, is decoded into a
 * status and rebuilds the group rows, and selecting the first of them raises a further event that
 * fills the item rows. The rows do not call the dialog: they dispatch events by name, and
 * listeners tied to the dialog's node pick them up. The game record is a borrowed pointer, so the
 * answer handler asks a liveness token before it reads the record.
 */
#include "ingame/GameHackMagicDialog.h"

#include <new>
#include <string>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "ingame/GameHackMagicRows.h"
#include "lobby/GameSceneParam.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::ListView;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr int kKeyB = 1005;
constexpr int kBusinessStatus = 23;
constexpr float kWidth = 1150;
constexpr float kHeight = 785;
const char* const kProcessSecond = "GAME_HACK_MAGIC_MENU_PROCESS_SECOND";
const char* const kUpdateSecond = "GAME_HACK_MAGIC_MENU_UPDATE_SECOND";

// A 10 by 10 gap placed before the first and after the last item row. With content adaptation left
// on, the image would take its texture's size instead of the one set here.
ImageView* spacer() {
    auto* space = ImageView::create("general_empty.png", kSheet);
    space->ignoreContentAdaptWithSize(false);
    space->setContentSize(Size(10, 10));
    return space;
}

} // namespace

// The token is taken here, while the pointer is valid; asking a record that is already gone for
// its token would be the very access the token prevents. A null record gives a null token, which
// onStatus treats like a dead record.
GameHackMagicDialog::GameHackMagicDialog(GameSceneParam* param)
    : Dialog(nullptr), param(param), paramAlive(param ? param->liveness() : nullptr) {}

GameHackMagicDialog* GameHackMagicDialog::create(GameSceneParam* param) {
    return createNode<GameHackMagicDialog>(param);
}

GameHackMagicDialog::~GameHackMagicDialog() = default;

bool GameHackMagicDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kKeyB});

    auto* panel = ImageView::create("dialog_content_background.png", kSheet);
    panel->setScale9Enabled(true);
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(kWidth, kHeight));
    auto* bar = ImageView::create("dialog_title_background.png", kSheet);
    bar->setScale9Enabled(true);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(kWidth, 77));
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setPosition(Vec2(kWidth / 2, kHeight));
    panel->addChild(bar);
    auto* title = cocos2d::ui::Text::create(Utils::getString("game_hack_magic"), "", 36);
    title->setPosition(Vec2(kWidth / 2, kHeight - 77.0f / 2));
    panel->addChild(title);

    lastItem = GameHackMagicLast::create();
    lastItem->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The row's centre lies at 785 - 77 - 80 = 628. The row is 135 high, so it ends at 560.5, just
    // above the lists, whose top is at 548.
    lastItem->setPosition(Vec2(kWidth / 2, kHeight - 77 - 80));
    panel->addChild(lastItem);

    addLists(panel);
    addBottomLine(panel);
    setContent(panel);

    // Comes last, so that lastItem and both lists exist before an event can reach onStatus or
    // fillItems.
    listenForItems();
    return true;
}

// The groups at the left, the chosen group's items at the right.
void GameHackMagicDialog::addLists(cocos2d::ui::ImageView* panel) {
    const float listTop = kHeight - 77 - 160;
    groupList = ListView::create();
    groupList->setScrollBarEnabled(false);
    groupList->setContentSize(Size(410, 415));
    groupList->setAnchorPoint(Vec2(0, 1));
    groupList->setPosition(Vec2(55, listTop));
    panel->addChild(groupList);
    itemList = ListView::create();
    itemList->setScrollBarEnabled(false);
    itemList->setBackGroundImage("game_hackmagic_second_menu_background.png", kSheet);
    itemList->setBackGroundImageScale9Enabled(true);
    itemList->setContentSize(Size(580, 415));
    itemList->setAnchorPoint(Vec2(0, 1));
    // 55 + 410 + 50 = 515 is the left edge. With a width of 580 the list ends at 1095, which
    // leaves the same margin of 55 at the right as the groups have at the left.
    itemList->setPosition(Vec2(55 + 410 + 50, listTop));
    panel->addChild(itemList);
}

// The no-confirmation choice at the left, the gold balance at the right.
void GameHackMagicDialog::addBottomLine(cocos2d::ui::ImageView* panel) {
    const float bottomY = 55;
    auto* noConfirm = GameHackMagicNoConfim::create(param);
    noConfirm->setAnchorPoint(Vec2(0, 0.5f));
    noConfirm->setPosition(Vec2(55, bottomY));
    panel->addChild(noConfirm);
    auto* coin = ImageView::create("zerva_gcoin.png", kSheet);
    coin->setAnchorPoint(Vec2(1, 0.5f));
    coin->setPosition(Vec2(kWidth - 55, bottomY));
    panel->addChild(coin);
    auto* balance = cocos2d::ui::Text::create(Utils::format("%d", MyUser::getGold()), "", 36);
    balance->setName("balance");
    balance->setTextColor(cocos2d::Color4B(227, 207, 45, 255));
    balance->setAnchorPoint(Vec2(1, 0.5f));
    // The line is laid out from right to left: coin, balance, then title, each anchored at its
    // right edge and placed 10 beyond the measured width of the piece before it. A longer balance
    // therefore pushes its title further left, and the order of creation matters.
    balance->setPosition(Vec2(coin->getPosition().x - coin->getContentSize().width - 10, bottomY));
    panel->addChild(balance);
    auto* balanceTitle = cocos2d::ui::Text::create(Utils::getString("game_business_now_yue"), "", 36);
    balanceTitle->setAnchorPoint(Vec2(1, 0.5f));
    balanceTitle->setPosition(Vec2(balance->getPosition().x - balance->getContentSize().width - 10, bottomY));
    panel->addChild(balanceTitle);
}

// A chosen item goes to the game scene; the game server's status answers fill the lists.
void GameHackMagicDialog::listenForItems() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* use = cocos2d::EventListenerCustom::create(kProcessSecond, [this](cocos2d::EventCustom* event) {
        const auto* item = static_cast<const ptc::cheat_item_entity*>(event->getUserData());
        // The closing flag lets only the first choice through. The dismissal is deferred, so a
        // second event could still arrive before the dialog is gone and would use another item.
        if (!item || closing) return;
        closing = true;
        // The entity behind the pointer is a local of the sending function, so only its id, copied
        // here, may leave this handler.
        int id = item->id();
        ui_thread::dispatch(
            "GAMESCENE_EVENTCUSCOMNAME", ZervaEventData::createWithPayload("GAME_STANDARD_USE_GAMEBUSINESS", id));
        // The click or key that chose the item is still being handled.
        dismissLater(this);
    });
    // Scene graph priority ties the listener to this node; cocos2d removes it together with the
    // dialog, so the captured pointer is not used after that.
    dispatcher->addEventListenerWithSceneGraphPriority(use, this);
    auto* status = cocos2d::EventListenerCustom::create(GameEvents::kNotifyEvent, [this](cocos2d::EventCustom* event) {
        const auto* data = static_cast<GSEventData*>(event->getUserData());
        if (!data || data->code != kBusinessStatus) return;
        if (const auto* list = data->as<Tarnix::GsIntList>()) onStatus(GameBusinessStatus::fromList(*list));
    });
    dispatcher->addEventListenerWithSceneGraphPriority(status, this);
    // One handler for every status answer: each answer rebuilds both lists.
    auto* update = cocos2d::EventListenerCustom::create(kUpdateSecond, [this](cocos2d::EventCustom* event) {
        auto* group = static_cast<GameHackMagicFirstMenu*>(event->getUserData());
        // A group row that a rebuild has taken out of the list must not fill the items any more;
        // getIndex gives -1 for a widget the list does not hold.
        if (group && group->getParent() && groupList->getIndex(group) >= 0) fillItems(group);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(update, this);
}

void GameHackMagicDialog::onEnter() {
    // The base call comes first because cocos2d keeps a node's scene graph listeners paused until
    // the node enters; an answer to an earlier query could be missed.
    Dialog::onEnter();
    ui_thread::dispatch("GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::create(GameEvents::kQueryBusiness, 0));
}

void GameHackMagicDialog::onStatus(const GameBusinessStatus& status) {
    if (status.status != 0) {
        ToastManager::showKey("game_business_query_failure");
        return;
    }
    // The answer can arrive after the game record is gone. Each use of param below depends on this
    // check.
    if (!paramAlive || !*paramAlive) return;
    const int inUse = param->getLastCheatItemId();
    const ptc::cheat_item_entity* item = param->findCheatItem(inUse);
    const ptc::cheat_menu_entity* itemGroup = param->findCheatMenuOfItem(inUse);
    // If the record does not know the id or its group, the row on top keeps what it showed before.
    if (item && itemGroup) lastItem->setItem(itemGroup->game_cate_id(), *item, status);

    groupList->removeAllItems();
    itemList->removeAllItems();
    for (int i = 0; i < param->getCheatMenuCount(); ++i) {
        const ptc::cheat_menu_entity* group = param->getCheatMenu(i);
        if (!group) continue;
        auto* row = GameHackMagicFirstMenu::create(*group);
        // Must come before the row is selected, because fillItems hands the group row's status on
        // to the item rows.
        row->setStatus(status);
        groupList->pushBackCustomItem(row);
    }
    if (groupList->getItems().empty()) return;
    // Selecting the first group fills the right list with its items.
    auto* first = static_cast<GameHackMagicFirstMenu*>(groupList->getItems().at(0));
    first->setState(GameHackMagicFirstMenu::kSelected);
    // setState asks for the items only on the step from kNormal to kSelected, so a focus change
    // that selects this row again does not fill the list twice.
    FocusManager::setFocus(first);
}

void GameHackMagicDialog::fillItems(GameHackMagicFirstMenu* group) {
    itemList->removeAllItems();
    itemList->pushBackCustomItem(spacer());
    bool firstItem = true;
    for (const ptc::cheat_item_entity& item : group->getGroup().items()) {
        auto* row = GameHackMagicSecondMenu::create(group->getGroup().game_cate_id(), item);
        row->setStatus(group->getStatus());
        // Left leads from each item back to its group, while right leads from the group to the
        // first item only. The links are made anew with the rows, since the earlier item rows have
        // just been removed.
        row->setLeftFocusWidget(group);
        itemList->pushBackCustomItem(row);
        if (firstItem) group->setRightFocusWidget(row);
        firstItem = false;
    }
    itemList->pushBackCustomItem(spacer());
}
