#pragma once

#include <string>
#include <vector>

#include "api/records/all.h"
#include "ui/BigDialog.h"
#include "ui/WidgetsForward.h"

// The user's profile skins to pick one from: the built-in default skin,
// each skin he owns with its expiry, and a last row that leads to the shop.
// The dialog only records the pick; its creator titles it, adds its buttons
// (index 0 cancels, index 1 applies) and acts on getSelectedSkin(). Over
// the running scene.
class SkinDialog : public BigDialog {
public:
    static constexpr const char* kShopSkinId = "GoToShop";

    static SkinDialog* create(const ptc::GetUserSkin::response& skins, std::string currentSkinId);
    // A null list gives the default and shop rows only.
    static SkinDialog* create(const ptc::GetUserSkin::response* skins, std::string currentSkinId);

    bool init() override;

    // The skin of the row clicked last; a record without skin_id before
    // the first click.
    ptc::skin getSelectedSkin() const { return selected; }
    const std::string& getCurrentSkinId() const { return currentSkinId; }
    cocos2d::ui::ListView* getList() const { return list; }

private:
    friend struct CreateNodeAccess;
    SkinDialog(std::vector<ptc::skin> owned, std::string current)
        : BigDialog(nullptr), skins(std::move(owned)), currentSkinId(std::move(current)) {}

    std::vector<ptc::skin> skins;
    std::string currentSkinId;
    ptc::skin selected;
    cocos2d::ui::ListView* list = nullptr;
};
