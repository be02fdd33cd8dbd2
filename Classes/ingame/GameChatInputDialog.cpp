/*
 * Builds the framed input dialog and keeps the short history of typed lines. A click on the
 * confirm button reads the input and refuses an empty line with a toast; otherwise it stores the
 * line in the user profile, runs the result callback and asks for the dismissal, in that order.
 * The stored history is read, rebuilt and written back as a whole.
 */
#include "ingame/GameChatInputDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/InGameWidgets.h"
#include "ui/DismissLater.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1100;
constexpr float kPanelHeight = 735;
} // namespace

GameChatInputDialog* GameChatInputDialog::create(cocos2d::Node* parent) {
    return createNode<GameChatInputDialog>(parent);
}

GameChatInputDialog::~GameChatInputDialog() = default;

std::vector<std::string> GameChatInputDialog::withLineFirst(const std::vector<std::string>& history,
                                                            const std::string& line) {
    std::vector<std::string> updated{line};
    // The cap is tested before each append and the new line already counts: [a, b, c] with d typed
    // becomes [d, a, b]. With b typed it becomes [b, a, c], since the equal entry is skipped
    // instead of repeated.
    for (const std::string& kept : history) {
        if (updated.size() >= kHistoryLength) break;
        if (kept != line) updated.push_back(kept);
    }
    return updated;
}

void GameChatInputDialog::rememberLine(const std::string& line) {
    UserProfile* profile = UserProfile::getInstance();
    profile->setCustomGameRoomChatName(withLineFirst(profile->getCustomGameRoomChatName(), line));
}

bool GameChatInputDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kKeyB});
    cocos2d::ui::Layout* panel = ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight),
                                                             Utils::getString("game_menu_room_chat_custom"));
    setContent(panel);

    input = TextInput::create(true);
    input->setContentSize(Size(705, 70));
    input->setFontSize(36);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxLength);
    input->setAnchorPoint(Vec2(0.5f, 0.5f));
    input->setPosition(Vec2(kPanelWidth / 2, 450));
    panel->addChild(input);

    auto* hint = cocos2d::ui::Text::create(Utils::getString("game_menu_room_chat_custom_input_tips"), "", 26);
    hint->setPosition(Vec2(kPanelWidth / 2, 370));
    panel->addChild(hint);

    cocos2d::ui::Button* cancel = ingame_widgets::rowButton(Utils::getString("common_cancel"));
    cancel->setPosition(Vec2(kPanelWidth / 2 - 200, 90));
    cancel->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(cancel);
    cocos2d::ui::Button* sure = ingame_widgets::rowButton(Utils::getString("common_sure"));
    sure->setPosition(Vec2(kPanelWidth / 2 + 200, 90));
    sure->addClickEventListener([this](cocos2d::Ref*) {
        const std::string line = input->getString();
        if (line.empty()) {
            ToastManager::showKey("game_menu_room_chat_custom_input_empty_tips");
            // Returning before dismissLater keeps the dialog open, so the player can go on typing.
            return;
        }
        rememberLine(line);
        // The callback is optional. It gets a local copy of the text, which stays valid whatever
        // the callback does to the input.
        if (onResult) onResult(line);
        dismissLater(this);
    });
    panel->addChild(sure);
    return true;
}
