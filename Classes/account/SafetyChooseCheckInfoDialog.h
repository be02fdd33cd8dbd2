// Asks how the user proves that the account is his before a security
// setting changes: a code to the bound phone, a code to the bound e-mail
// address, or the security question. A way the account lacks is greyed and
// cannot be chosen. The choice is announced as kChooseEvent with the check
// type (1, 2 or 5) as the user-data value, after the dialog closed.
#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class SafetyChooseCheckInfoDialog : public Dialog {
public:
    static constexpr const char* kChooseEvent = "safetychoosecheckinfo_event_chooseinfo";

    static SafetyChooseCheckInfoDialog* create(cocos2d::Node* parent);
    ~SafetyChooseCheckInfoDialog() override;

    bool init() override;

    // The check type a choice carries in the event's user data.
    static int checkTypeOf(void* userData);

    cocos2d::ui::Button* getPhoneTile() const { return phone.tile; }
    cocos2d::ui::Button* getEmailTile() const { return email.tile; }
    cocos2d::ui::Button* getQuestionTile() const { return question.tile; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::ImageView* getFrameOf(cocos2d::ui::Button* tile) const;
    cocos2d::ui::Text* getLabelOf(cocos2d::ui::Button* tile) const;
    cocos2d::ui::ImageView* getIconOf(cocos2d::ui::Button* tile) const;

private:
    friend struct CreateNodeAccess;
    explicit SafetyChooseCheckInfoDialog(cocos2d::Node* parent) : Dialog(parent) {}

    struct Tile {
        cocos2d::ui::Button* tile = nullptr;
        cocos2d::ui::ImageView* icon = nullptr;
        cocos2d::ui::Text* label = nullptr;
        cocos2d::ui::ImageView* frame = nullptr;
    };
    struct Way;
    Tile addTile(cocos2d::Node* content, const Way& way, float x);
    const Tile* tileOf(cocos2d::ui::Button* tile) const;

    Tile phone;
    Tile email;
    Tile question;
    cocos2d::ui::Button* cancelButton = nullptr;
};
