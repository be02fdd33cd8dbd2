// The small dialog in which a player of a room game types a chat line of
// his own (at most 30 characters). A confirmed line goes to the front of
// his custom line history and to the result callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"

class TextInput;

class GameChatInputDialog : public Dialog {
public:
    static constexpr int kMaxLength = 30;
    static constexpr size_t kHistoryLength = 3;

    // A null parent places the dialog over the running scene.
    static GameChatInputDialog* create(cocos2d::Node* parent);
    ~GameChatInputDialog() override;
    bool init() override;

    void setCallback(std::function<void(const std::string&)> callback) { onResult = std::move(callback); }
    TextInput* getInput() const { return input; }

    // The history with the line first, then the stored lines unequal to it,
    // at most three in all.
    static std::vector<std::string> withLineFirst(const std::vector<std::string>& history, const std::string& line);
    // Stores the history with the line in front.
    static void rememberLine(const std::string& line);

private:
    friend struct CreateNodeAccess;
    explicit GameChatInputDialog(cocos2d::Node* parent) : Dialog(parent) {}

    std::function<void(const std::string&)> onResult;
    TextInput* input = nullptr;
};
