/*
 * Builds the chat panel first and then asks the response cache for the game's phrases, whose
 * answer fill() turns into rows. The answer may come inside init() or much later, so the list has
 * to exist before the request, and the destructor withdraws the listener. A tapped row sends its
 * own phrase, while the button on top leads to a typing dialog that outlives this one.
 */
#include "ingame/GameRoomChatDialog.h"

#include <algorithm>
#include <new>

#include "api/account/RoomChatContent.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/GameChatInputDialog.h"
#include "ingame/GameRoomChatListItem.h"
#include "ingame/InGameWidgets.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "net/HttpResponseCache.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1150;
constexpr float kPanelHeight = 785;
constexpr float kRowWidth = 1055;

// The dialog's address serves as its id in the cache: unique while the dialog lives, and the same
// for the request and the withdrawal.
HttpResponseCache::ListenerId listenerOf(const GameRoomChatDialog* dialog) {
    return reinterpret_cast<HttpResponseCache::ListenerId>(dialog);
}
} // namespace

GameRoomChatDialog* GameRoomChatDialog::create(cocos2d::Node* parent, GameSceneParam* param) {
    return createNode<GameRoomChatDialog>(parent, param);
}

GameRoomChatDialog::~GameRoomChatDialog() {
    // The address is empty when init() stopped before the request, and then there is no listener
    // to remove. Without the removal a late answer would call into a destroyed dialog.
    if (!phraseUrl.empty()) HttpResponseCache::getInstance()->removeListener(phraseUrl, listenerOf(this));
}

bool GameRoomChatDialog::init() {
    // The later code reads the record without checking it, so a dialog without one is refused
    // here.
    if (!Dialog::init() || !param) return false;
    setBackKeys({kKeyB});
    cocos2d::ui::Layout* panel =
        ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight), Utils::getString("game_menu_room_chat"));
    setContent(panel);

    customButton = cocos2d::ui::Button::create("game_hackmagic_background.png", "game_inputext_focused.png", "", kSheet);
    customButton->setScale9Enabled(true);
    // Keeps the 5 units at each edge unstretched when the background is drawn at the button's full
    // width.
    customButton->setCapInsets(cocos2d::Rect(5, 5, 5, 5));
    customButton->setContentSize(Size(kRowWidth, 75));
    customButton->setTitleText(Utils::getString("game_keyboard_input_custom_content"));
    customButton->setTitleFontSize(36);
    customButton->setTitleAlignment(cocos2d::TextHAlignment::LEFT);
    customButton->setPosition(Vec2(kPanelWidth / 2, 650));
    customButton->addClickEventListener([this](cocos2d::Ref*) { typeCustomLine(); });
    panel->addChild(customButton);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(kRowWidth, 560));
    // Centres the list: (1150 - 1055) / 2 leaves 47.5 units on either side.
    list->setPosition(Vec2((kPanelWidth - kRowWidth) / 2, 40));
    panel->addChild(list);

    // Stored before the request because the destructor needs the same address to find the
    // listener.
    phraseUrl = ptc::RoomChatContent::url(param->getGameInfo().game().game_id());
    // A kept answer comes back before get() returns; otherwise when the one
    // shared transfer for the address ends.
    HttpResponseCache::getInstance()->get(phraseUrl, listenerOf(this),
                                          [this](int code, const std::string& body) { fill(code, body); });
    return true;
}

void GameRoomChatDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(customButton);
}

// Runs for failed answers too: the code is handed on to lines(), which decides what to show.
void GameRoomChatDialog::fill(int code, const std::string& body) {
    list->removeAllItems();
    const std::vector<std::string> own = UserProfile::getInstance()->getCustomGameRoomChatName();
    // Rows below this count are marked as the player's own. With 2 stored lines and a limit of 5,
    // rows 0 and 1 are his; with 8 stored, rows 0 to 4.
    const size_t ownShown = std::min(own.size(), ptc::RoomChatContent::kOwnPhrases);
    const std::vector<std::string> lines = ptc::RoomChatContent::lines(own, code, body);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto* item = GameRoomChatListItem::create(lines[i], i < ownShown, param)) list->pushBackCustomItem(item);
    }
    // Laid out now: a kept answer fills the list inside init, and the
    // items must stand where they are touched from the first frame on.
    list->forceDoLayout();
}

void GameRoomChatDialog::typeCustomLine() {
    GameChatInputDialog* input = GameChatInputDialog::create(nullptr);
    // If the typing dialog cannot be made, the chat stays open and nothing else happens.
    if (!input) return;
    // Read now and captured by value, because this dialog is dismissed below and may be gone by
    // the time the text is sent.
    const int roomId = param->getRoomInfoId();
    input->setCallback([roomId](const std::string& text) { GLS::getInstance()->chat(roomId, false, text); });
    input->show();
    dismissLater(this);
}
