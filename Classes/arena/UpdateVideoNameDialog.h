#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

// Edits a saved battle video's name: at most 18 characters, every space
// taken out on submit, an empty result refused with a toast. The opener
// sends the rename and closes the dialog; the dialog never closes itself.
class UpdateVideoNameDialog : public Dialog {
public:
    static constexpr int kMaxLength = 18;

    static UpdateVideoNameDialog* create(cocos2d::Node* parent, const std::string& name);

    bool init() override;
    void onEnter() override;

    void setSubmitCallback(std::function<void(std::string)> callback);
    void setCancelCallback(std::function<void(cocos2d::Ref*)> callback);
    void onSubmit();

    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    // The text without any ASCII space.
    static std::string withoutSpaces(std::string text);

private:
    friend struct CreateNodeAccess;
    UpdateVideoNameDialog(cocos2d::Node* parent, std::string given) : Dialog(parent), name(std::move(given)) {}

    std::string name;
    std::function<void(std::string)> submitCallback;
    std::function<void(cocos2d::Ref*)> cancelCallback;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    TextInput* input = nullptr;
};
