// The custom-amount dialog of an amount grid: the user types an amount of
// gold; the explanation of the method says which amounts it takes. The
// confirm button hands the typed text to its callback and leaves closing to
// it; cancel, the back key and a touch outside close the dialog.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

class CustomGoldDialog : public Dialog {
public:
    static constexpr float kWidth = 1147;
    static constexpr float kHeight = 784;

    // parent null: the running scene.
    static CustomGoldDialog* create(cocos2d::Node* parent, std::string explanation, int paymentUnit);

    bool init() override;
    // Only once the input and the confirm button exist.
    void setConfirmCallback(std::function<void(std::string)> callback);

    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    int getPaymentUnit() const { return paymentUnit; }

private:
    friend struct CreateNodeAccess;
    CustomGoldDialog(cocos2d::Node* parent, std::string explanation, int paymentUnit);

    std::string explanation;
    int paymentUnit = 0;
    std::function<void(std::string)> confirmCallback;
    cocos2d::ui::Layout* panel = nullptr;
    TextInput* input = nullptr;
    cocos2d::ui::RichText* explanationLine = nullptr;
    cocos2d::ui::ImageView* goldIcon = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
};
