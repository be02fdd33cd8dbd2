#pragma once

#include <string>

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;
class PopListDialog;
class TextInput;
class UserContactModifyDilaogItem;

// How other players can reach the user: a kind picked from the server's
// list (QQ and the like), the user's value for it and whether the profile
// hides it. A save goes to the server behind a waiting dialog; on success
// the contact-way state beside MyUser takes it and the page hears
// "userinfoscene_event_modify_contact".
class ModifyUserContactDialog : public Dialog {
public:
    static constexpr const char* kModifiedEvent = "userinfoscene_event_modify_contact";
    // The value travels in the request's URL.
    static constexpr size_t kMaxUnits = 50;

    static ModifyUserContactDialog* create();
    ~ModifyUserContactDialog() override;

    bool init() override;
    void onEnter() override;

    void showKindList();
    void selectContactWay(const ptc::contact_way_entity& way);
    void onSave();

    const ptc::contact_way_entity& getCurrentContactWay() const { return current; }
    UserContactModifyDilaogItem* getPicker() const { return picker; }
    TextInput* getInput() const { return input; }
    CheckBoxItem* getHideBox() const { return hideBox; }
    PopListDialog* getKindList() const { return kindList; }
    cocos2d::ui::ListView* getKindRows() const { return kindRows; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }

private:
    friend struct CreateNodeAccess;
    ModifyUserContactDialog() : Dialog(nullptr) {}
    void onSaveResult(int code, ptc::set_account_info::response* response, const std::string& text, bool hidden);
    bool buildKindList();
    void steerFocusFromBox();

    CheckBoxItem* hideBox = nullptr;
    PopListDialog* kindList = nullptr;
    cocos2d::ui::ListView* kindRows = nullptr;
    TextInput* input = nullptr;
    UserContactModifyDilaogItem* picker = nullptr;
    ptc::contact_way_entity current;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
};
