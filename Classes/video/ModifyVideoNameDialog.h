// The dialog in which the user edits one of his selection videos: a new
// name, deleting it, or downloading it (nothing on the desktop). It sends
// nothing itself: the opener's callbacks do.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

class ModifyVideoNameDialog : public Dialog {
public:
    static ModifyVideoNameDialog* create(cocos2d::Node* parent, std::string name, std::string videoUrl);

    bool init() override;
    void onEnter() override;

    // Installed as the delete button's click listener.
    void setDeleteCallback(const std::function<void(cocos2d::Ref*)>& onDelete);
    // Gets the typed name without its spaces, never an empty one.
    void setSubmitCallback(std::function<void(std::string)> onSubmit);
    void setRenameCallback(std::function<void(std::string)> onRename) { setSubmitCallback(std::move(onRename)); }

    TextInput* getNameInput() const { return nameInput; }
    cocos2d::ui::Button* getDeleteButton() const { return deleteButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Button* getDownloadButton() const { return downloadButton; }

private:
    friend struct CreateNodeAccess;
    ModifyVideoNameDialog(cocos2d::Node* parent, std::string name, std::string url)
        : Dialog(parent), videoUrl(std::move(url)), videoName(std::move(name)) {}

    void onSubmitClicked();
    void onDownloadClicked();

    std::string videoUrl;
    std::function<void(cocos2d::Ref*)> deleteCallback;
    std::string videoName;
    std::function<void(std::string)> submitCallback;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* deleteButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    cocos2d::ui::Button* downloadButton = nullptr;
    TextInput* nameInput = nullptr;
};
