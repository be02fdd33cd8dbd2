/*
 * Builds a seat card from a clickable background and, over it, a content box with the seat picture
 * and the device name. The background handles input, while the picture is a button only for its
 * two looks: highlighting it swaps the plain picture for the lit one. The page that owns the card
 * supplies seat, name and click handler, and changes the lit state through the getters.
 */
#include "gamepad/ControllerManagementItem.h"

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/SeatPictures.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"

#include <new>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kBackground = "rechargeitem_bk.png";
constexpr const char* kSelected = "buyvip_item_chargepoint_select.png";
constexpr int kNameFontSize = 41;
constexpr int kSeatFontSize = 34;
// One byte less than the longest name left whole, and counted without the three dots.
constexpr size_t kCutBytes = 15;

// UTF-8 marks every byte after a character's first with the top bits 10. 0xB8 masks to 0x80 and
// matches; a lead byte such as 0xE4 masks to 0xC0 and does not.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

ControllerManagementItem* ControllerManagementItem::create() {
    return createNode<ControllerManagementItem>();
}

// The loop looks at the first byte to be dropped and steps back until that byte starts a
// character. One ASCII letter followed by six 3-byte characters is 19 bytes: bytes 15 and 14 are
// continuations, 13 is a lead byte, so 13 bytes remain, the letter and four characters. A 17-byte
// ASCII name keeps 15.
std::string ControllerManagementItem::displayName(const std::string& name) {
    if (name.size() <= kMaxNameBytes) {
        return name;
    }
    // Never through the middle of a character: a cut Chinese name would be
    // invalid text.
    size_t cut = kCutBytes;
    while (cut > 0 && isContinuationByte(name[cut])) --cut;
    return name.substr(0, cut) + "...";
}

bool ControllerManagementItem::init() {
    if (!Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    background = cocos2d::ui::Button::create(kBackground, kSelected, "", TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setCapInsetsPressedRenderer(cocos2d::Rect(39, 39, 16, 16));
    background->setContentSize(getContentSize());
    // The selection frame reaches beyond the card (after the sizing, which
    // fits every renderer to the button).
    background->getRendererClicked()->setScaleX(1.2f);
    // On a 400 x 225 renderer the two factors give 480 x 315, 40 units more at each side and 45
    // more above and below.
    background->getRendererClicked()->setScaleY(1.4f);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    background->setFocusEnabled(true);
    addChild(background);

    content = cocos2d::ui::Layout::create();
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(Size(150, 120));
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setPosition(Vec2(kWidth / 2, kHeight / 2));
    addChild(content);

    nameLabel = cocos2d::Label::createWithSystemFont(Utils::getString("controller_management_null"), "", kNameFontSize);
    nameLabel->setAnchorPoint(Vec2(0.5f, 1));
    nameLabel->setPosition(Vec2(75, 40));
    content->addChild(nameLabel);

    playerButton = cocos2d::ui::Button::create();
    // Touch and focus are both off so that the background beneath stays the card's single target.
    playerButton->setTouchEnabled(false);
    playerButton->setFocusEnabled(false);
    playerButton->setAnchorPoint(Vec2(0.5f, 0));
    playerButton->setPosition(Vec2(75, 70));
    playerButton->setTitleFontSize(kSeatFontSize);
    content->addChild(playerButton);
    return true;
}

void ControllerManagementItem::setName(const std::string& name) { nameLabel->setString(displayName(name)); }

void ControllerManagementItem::setSeat(int seat) {
    const SeatPictures::Seat& pictures = SeatPictures::kSeats[seat];
    playerButton->loadTextures(pictures.normal, pictures.lit, "", TextureResType::PLIST);
    // The sheet's frames carry no lettering: the mark is the button's title.
    playerButton->setTitleText(pictures.mark);
}

// The button holds one click listener, so a second call replaces the first callback.
void ControllerManagementItem::setClickCallback(std::function<void(cocos2d::Ref*)> callback) {
    background->addClickEventListener(std::move(callback));
}
