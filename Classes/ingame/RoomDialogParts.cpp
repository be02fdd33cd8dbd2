/*
 * Lays out the parts shared by the room dialogs by computing positions from the panel's current
 * width, so the panel needs its final size before these functions run. The widgets are added to
 * the panel, which then owns them, and nothing here moves them again if the panel is resized
 * later.
 */
#include "ingame/RoomDialogParts.h"

#include "core/Utils.h"
#include "ingame/GameUserHeaderImage.h"
#include "ingame/GameUserInfoDialog.h"
#include "lobby/GameSceneParam.h"
#include "platform/System.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace room_dialog {

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kPitch = 140;
constexpr int kRowFontSize = 32;

cocos2d::ui::ImageView* icon(cocos2d::ui::Layout* panel, const char* frame, float x, float y) {
    auto* image = cocos2d::ui::ImageView::create(frame, kSheet);
    image->setAnchorPoint(Vec2(0, 0.5f));
    image->setPosition(Vec2(x, y));
    panel->addChild(image);
    return image;
}

cocos2d::ui::Text* rowText(cocos2d::ui::Layout* panel, const std::string& text, float x, float y) {
    auto* label = cocos2d::ui::Text::create(text, "", kRowFontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, y));
    panel->addChild(label);
    return label;
}
} // namespace

void addHeads(cocos2d::ui::Layout* panel, const GameSceneParam& param, float y,
              const std::function<void(const GamePlayerSlot&)>& onClick) {
    // A negative player count is treated as zero, which adds no heads.
    const int count = std::max(0, param.getMaxPlayer());
    const float half = GameUserHeaderImage::kSide / 2;
    for (int position = 0; position < count; ++position) {
        const GamePlayerSlot slot = param.getPlayer(position);
        GameUserHeaderImage* head = GameUserHeaderImage::create(slot);
        if (!head) continue;
        // The 70 is half of kPitch, and the two must change together to keep the row centred. With
        // a width of 1000 and three seats the centres are 360, 500 and 640.
        const float centre = panel->getContentSize().width / 2 - 70 * static_cast<float>(count - 1) +
                             kPitch * static_cast<float>(position);
        head->setPosition(Vec2(centre - half, y - half));
        // The callback and the seat are captured by copy, so a later click needs neither the
        // caller's arguments nor the loop's variables, and it reports the seat as it was when the
        // head was made.
        head->addClickEventListener([onClick, slot](cocos2d::Ref*) { onClick(slot); });
        panel->addChild(head);
    }
}

std::string playTimeText(const GameSceneParam& param) {
    // Negative times count as zero. For 3900 seconds the result is 1 hour and 300 / 60 = 5
    // minutes.
    const int seconds = std::max(0, param.getRoomTime());
    const std::string format = Utils::getString("hour_lab") + Utils::getString("minute_lab");
    return Utils::format(format.c_str(), seconds / 3600, seconds % 3600 / 60);
}

cocos2d::ui::Text* addServerRow(cocos2d::ui::Layout* panel, const GameSceneParam& param, float y) {
    const std::string server = param.getRegionName();
    const float width = Utils::getTextWidth(server, kRowFontSize);
    // The 347 is the fixed part of the row: 46 + 70 + 46 for icons and gap, leaving 185 for the
    // time text, which is not measured. With a panel of 1000 and a name 153 wide, the row starts
    // at 250, the clock at 519 and the time at 565.
    float x = panel->getContentSize().width / 2 - (width + 347) / 2;
    icon(panel, "gamequeue_server_icon.png", x, y);
    rowText(panel, server, x + 46, y);
    x += 46 + width + 70;
    icon(panel, "gamequeue_time.png", x, y);
    return rowText(panel, playTimeText(param), x + 46, y);
}

void openPlayerCard(GameSceneParam* param, int accountId, bool masterView) {
    System::sendAnalyticsEvent("MuiltGameSeeUserInfo");
    if (auto* card = GameUserInfoDialog::create(param, accountId, masterView)) card->show();
}

} // namespace room_dialog
