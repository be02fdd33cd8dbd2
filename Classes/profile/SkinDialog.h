// Placeholder: the profile skin dialog, listing the user's skins with the current one marked; a bare big dialog until the player profile pages are built.
#pragma once

#include <string>

#include "api/records/all.h"
#include "ui/BigDialog.h"

// Over the running scene. getSelectedSkin() is the skin the user picked; a
// record without skin_id while he picked none.
class SkinDialog : public BigDialog {
public:
    static SkinDialog* create(const ptc::GetUserSkin::response& skins, std::string currentSkinId);

    ptc::skin getSelectedSkin() const { return selected; }
    const std::string& getCurrentSkinId() const { return currentSkinId; }

private:
    explicit SkinDialog(std::string current) : BigDialog(nullptr), currentSkinId(std::move(current)) {}

    std::string currentSkinId;
    ptc::skin selected;
};
