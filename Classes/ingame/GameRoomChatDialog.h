// The room chat of a room game: a line of the player's own (typed in the
// custom text dialog) or one of the quick phrases, his last custom lines
// first, then the game's phrases from the web API (kept for the life of the
// process). A chosen line goes to the room's chat through the lobby.
#pragma once

#include <string>

#include "ui/Dialog.h"

class GameSceneParam;

namespace cocos2d::ui {
class Button;
class ListView;
} // namespace cocos2d::ui

class GameRoomChatDialog : public Dialog {
public:
    static GameRoomChatDialog* create(cocos2d::Node* parent, GameSceneParam* param);
    ~GameRoomChatDialog() override;
    bool init() override;
    // The custom line button holds the focus first.
    void onEnter() override;

    GameSceneParam* getParam() const { return param; }
    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getCustomButton() const { return customButton; }

private:
    friend struct CreateNodeAccess;
    GameRoomChatDialog(cocos2d::Node* parent, GameSceneParam* param) : Dialog(parent), param(param) {}
    void fill(int code, const std::string& body);
    void typeCustomLine();

    GameSceneParam* param;
    // Kept so that the destructor withdraws a callback still waiting.
    std::string phraseUrl;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* customButton = nullptr;
};
