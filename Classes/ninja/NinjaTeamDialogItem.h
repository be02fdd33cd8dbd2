// One of the user's ninja teams as a card of the team dialog: the lead's
// picture on the frame of its star level, up to two helpers beside it with
// their attack-type badges, the caption under it; three "add" slots for a
// team without a lead.
#pragma once

#include <string>

#include "api/records/ninja.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class NinjaTeamDialogItem : public cocos2d::ui::Layout {
public:
    static NinjaTeamDialogItem* create(ptc::ninja_team_entity team, std::string label);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    // The 200-pixel frame of the star level.
    static void setLevelBackground(cocos2d::ui::ImageView* image, int starLevel);
    // The badge of a helper type; other types keep the attack badge.
    static const char* badgeOf(int attackType);

    const ptc::ninja_team_entity& getTeam() const { return team; }
    cocos2d::ui::ImageView* getLeadFrame() const { return leadFrame; }
    AnyImageView* getLeadPicture() const { return leadPicture; }
    cocos2d::ui::ImageView* getHelperFrame(int helper) const { return helper == 1 ? helperFrame1 : helperFrame2; }
    AnyImageView* getHelperPicture(int helper) const { return helper == 1 ? helperPicture1 : helperPicture2; }
    cocos2d::ui::ImageView* getHelperBadge(int helper) const { return helper == 1 ? helperBadge1 : helperBadge2; }
    cocos2d::ui::Text* getLabelText() const { return labelText; }
    cocos2d::ui::ImageView* getNormalBackground() const { return normalBackground; }
    cocos2d::ui::ImageView* getPressedBackground() const { return pressedBackground; }

protected:
    friend struct CreateNodeAccess;
    NinjaTeamDialogItem(ptc::ninja_team_entity record, std::string caption)
        : label(std::move(caption)), team(std::move(record)) {}

private:
    void fill();

    std::string label;
    ptc::ninja_team_entity team;
    cocos2d::ui::ImageView* leadFrame = nullptr;
    AnyImageView* leadPicture = nullptr;
    cocos2d::ui::ImageView* helperFrame1 = nullptr;
    AnyImageView* helperPicture1 = nullptr;
    cocos2d::ui::ImageView* helperBadge1 = nullptr;
    cocos2d::ui::ImageView* helperFrame2 = nullptr;
    AnyImageView* helperPicture2 = nullptr;
    cocos2d::ui::ImageView* helperBadge2 = nullptr;
    cocos2d::ui::Text* labelText = nullptr;
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* pressedBackground = nullptr;
};
