#pragma once

#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class FriendRelationshipItem;

// Who may reach the user: friends, follows, fans and strangers, ticked in
// any combination, for one of two settings chosen by the title: who may
// send him messages ("adv_push_set_dialog_title") or who may see his
// profile page (any other title). The choice is stored only once the
// service has accepted it.
class SetFriendPermissionDialog : public Dialog {
public:
    static constexpr int kListTag = 1001;

    static SetFriendPermissionDialog* create(std::string title);

    bool init() override;

    const std::vector<FriendRelationshipItem*>& getRows() const { return rows; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    bool editsMessages() const;

private:
    friend struct CreateNodeAccess;
    explicit SetFriendPermissionDialog(std::string title) : Dialog(nullptr), dialogTitle(std::move(title)) {}

    void submit();

    std::string dialogTitle;
    std::vector<FriendRelationshipItem*> rows;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
};
