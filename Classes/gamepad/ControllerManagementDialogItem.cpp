/*
 * Draws one seat's row for the position dialog: two pictures stacked on one spot, a seat mark over
 * them and a name below. The waiting and seated calls each set picture, text and colour together,
 * so either may follow the other in any order. The seat index only selects pictures and mark, and
 * is set separately from the row's state.
 */
#include "gamepad/ControllerManagementDialogItem.h"

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerManagementItem.h"
#include "gamepad/SeatPictures.h"
#include "ui/DialogPanel.h"
#include "ui/UIImageView.h"

#include <new>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr float kWidth = 410;
constexpr float kHeight = 180;
// Above the row's background, which is added after the text.
constexpr int kTextOrder = 1;
} // namespace

ControllerManagementDialogItem* ControllerManagementDialogItem::create() {
    return createNode<ControllerManagementDialogItem>();
}

bool ControllerManagementDialogItem::init() {
    if (!Layout::init()) {
        return false;
    }
    // With content adaptation left on, the widget would take its own default size instead of the
    // one set next.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    nameLabel = cocos2d::Label::createWithSystemFont(Utils::getString("controller_management_null"), "", 41);
    nameLabel->setAnchorPoint(Vec2(0.5f, 0));
    nameLabel->setPosition(Vec2(kWidth / 2, 37));
    addChild(nameLabel, kTextOrder);

    // Added before the pictures at the same order 0, so it is drawn beneath them; moving it after
    // the loop would cover them.
    addChild(DialogPanel::ninePatch("rechargeitem_bk.png", getContentSize()));

    // Iterates over the addresses of the two fields, so each pass creates an image and stores it
    // in the member itself.
    for (cocos2d::ui::ImageView** image : {&playerImage, &playerImageSelected}) {
        *image = cocos2d::ui::ImageView::create();
        (*image)->setAnchorPoint(Vec2(0.5f, 0));
        (*image)->setPosition(Vec2(kWidth / 2, 96));
        addChild(*image);
    }
    playerImageSelected->setVisible(false);

    seatMark = cocos2d::Label::createWithSystemFont("", "", 34);
    seatMark->setPosition(Vec2(kWidth / 2, 131));
    addChild(seatMark, kTextOrder);
    return true;
}

// The index goes into the picture table unchecked, so the caller must pass an existing seat.
void ControllerManagementDialogItem::setSeat(int seat) {
    const SeatPictures::Seat& pictures = SeatPictures::kSeats[seat];
    playerImage->loadTexture(pictures.normal, TextureResType::PLIST);
    playerImageSelected->loadTexture(pictures.lit, TextureResType::PLIST);
    seatMark->setString(pictures.mark);
}

void ControllerManagementDialogItem::setName(const std::string& name) {
    nameLabel->setString(ControllerManagementItem::displayName(name));
}

void ControllerManagementDialogItem::showWaiting() {
    playerImage->setVisible(false);
    playerImageSelected->setVisible(true);
    // The prompt takes the same path as a device name, so the 16-byte limit applies to it too.
    setName(Utils::getString("controller_management_dialog_press_start"));
    nameLabel->setTextColor(cocos2d::Color4B(49, 237, 77, 255));
}

void ControllerManagementDialogItem::showSeated(const std::string& deviceName) {
    playerImage->setVisible(true);
    playerImageSelected->setVisible(false);
    setName(deviceName);
    nameLabel->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
}
