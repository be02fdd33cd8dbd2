#pragma once

#include <vector>

#include "api/records/all.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The modify-profile menu of the user information page: one row per thing
// the user can change (avatar, nickname, title, skin, background, motto,
// contact way, gender and birthday, and in the partner and English editions
// the shipping address). A row opens the dialog of its change, after asking
// the server first where the change depends on it (the nickname quota, the
// titles, the stored address).
class ModifyUserProfileDialog : public Dialog {
public:
    enum Entry {
        kHead = 0,
        kNickname,
        kTitle,
        kSkin,
        kBackground,
        kMotto,
        kContact,
        kGenderBirthday,
        kAddress,
    };
    static constexpr int kTagList = 1001;

    static ModifyUserProfileDialog* create();

    bool init() override;
    void onEnter() override;

    void onItemClicked(int index);
    void requestTitleList();
    void requestAddress();

    cocos2d::ui::ListView* getList() const { return list; }

private:
    friend struct ::CreateNodeAccess;
    ModifyUserProfileDialog() : Dialog(nullptr) {}

    void checkNicknameQuota();
    void chooseSkin();
    void onTitleList(int code, ptc::GetUserTitleList::response* response);
    void onAddress(int code, ptc::getAddressConfig::response* response);

    std::vector<ptc::account_title_entity> titles;
    ptc::getAddressConfig::response address;
    cocos2d::ui::ListView* list = nullptr;
};
