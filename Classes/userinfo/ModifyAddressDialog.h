#pragma once

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The shipping address the server holds (consignee, phone, address) with one
// edit button, which hands the same answer on to the change dialog.
class ModifyAddressDialog : public Dialog {
public:
    static ModifyAddressDialog* create(cocos2d::Node* parent, ptc::getAddressConfig::response response);

    bool init() override;
    void onEnter() override;
    void onEdit();

    // The region names and the detail, one space between each.
    static std::string addressLine(const ptc::user_address_entity& user);

    cocos2d::ui::Button* getEditButton() const { return editButton; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Text* getPhoneText() const { return phoneText; }
    cocos2d::ui::Text* getAddressText() const { return addressText; }

private:
    friend struct CreateNodeAccess;
    ModifyAddressDialog(cocos2d::Node* parent, ptc::getAddressConfig::response response)
        : Dialog(parent), address(std::move(response)) {}

    cocos2d::ui::Button* editButton = nullptr;
    ptc::getAddressConfig::response address;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Text* phoneText = nullptr;
    cocos2d::ui::Text* addressText = nullptr;
};
