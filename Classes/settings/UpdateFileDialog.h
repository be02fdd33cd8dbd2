// Where the verified update file lies, told when the desktop could not show
// its folder: the path, and 确定 (Escape and B too) that closes the notice
// and with it the client, which has nothing left to do for the update once
// the player knows where the new version is. The notice comes by itself, so
// none of them takes a press begun before it came or in its first half
// second, nor 确定 a click then.
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class UpdateFileDialog : public Dialog {
public:
    static UpdateFileDialog* create(cocos2d::Node* parent);
    // The notice for the file at `path`, shown over the running scene.
    static void tell(const std::string& path);
    ~UpdateFileDialog() override;
    bool init() override;
    void onEnter() override;

    void setPath(const std::string& path);
    cocos2d::ui::Text* getTipText() const { return tipText; }
    cocos2d::ui::Text* getPathText() const { return pathText; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }

private:
    friend struct CreateNodeAccess;
    explicit UpdateFileDialog(cocos2d::Node* parent) : Dialog(parent) {}

    void listenForOwnBackKeys();

    cocos2d::ui::Text* tipText = nullptr;
    cocos2d::ui::Text* pathText = nullptr;
    cocos2d::ui::Text* closeText = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    // Escape and B went down while the notice stood and are still held.
    bool escapeDown = false;
    bool padBackDown = false;
};
