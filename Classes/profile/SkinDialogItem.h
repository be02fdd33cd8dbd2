#pragma once

#include <string>

#include "api/records/all.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Sprite;
}  // namespace cocos2d

// One row of the skin dialog: a tick, the skin's name and, for an owned
// skin, until when he owns it. A click ticks the row and tells the others
// ("USER_PROFILE_CLICK_SKIN" with the row); the shop row instead opens the
// shop ("USER_PROFILE_GOTO_SKIN_SHOP"). Framed while pressed or focused.
class SkinDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr const char* kTickName = "tick";

    static SkinDialogItem* create(ptc::skin skin);

    bool init() override;
    ptc::skin getSkin() const { return skin; }
    bool isTicked() const;
    // The expiry label's text; empty for the default and the shop rows.
    std::string getExpiryText() const;
    bool isShopRow() const;
    // The expiry of a skin whose deadline reads `deadline` (Unix seconds).
    static std::string expiryText(const std::string& deadline);

    void setTicked(bool on);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    explicit SkinDialogItem(ptc::skin shown) : skin(std::move(shown)) {}
    void onClick();

    ptc::skin skin;
    cocos2d::ui::ImageView* selectFrame = nullptr;
    cocos2d::Sprite* tick = nullptr;
    cocos2d::ui::Text* expiry = nullptr;
};
