/*
 * Builds the dialog that edits the direct game-server preferences held in UserProfile. The switch
 * row writes its preference on each click, while the value rows load theirs when created and write
 * them only when the sure button calls save() on each. Cancel therefore drops the typed values but
 * does not take back a click on the switch. Both buttons close the dialog through dismissLater().
 */
#include "settings/DirectConnectGSDialog.h"

#include <new>

#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "settings/DirectConnectGSItem.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

DirectConnectGSEnableItem* DirectConnectGSEnableItem::create() {
    return createNode<DirectConnectGSEnableItem>();
}

// Builds the row with both tick icons on the same spot, so that a change of state only swaps which
// one is visible. It fails when either sprite frame is missing, because the click handler uses
// both icons without a check.
bool DirectConnectGSEnableItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(960, 85));
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(cocos2d::Color3B(128, 128, 128));
    setFocusEnabled(true);
    setTouchEnabled(true);

    auto* caption = cocos2d::ui::Text::create(Utils::getString("hidemenu_direct_connect_gs_enable"), "", 36);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(Vec2(20, 42.5f));
    addChild(caption);

    checked = cocos2d::Sprite::createWithSpriteFrameName("checked.png");
    unchecked = cocos2d::Sprite::createWithSpriteFrameName("unchecked.png");
    if (!checked || !unchecked) return false;
    for (auto* icon : {checked, unchecked}) {
        icon->setPosition(Vec2(900, 42.5f));
        addChild(icon);
    }
    const bool valid = UserProfile::getInstance()->isOptionDirectGSValid();
    checked->setVisible(valid);
    unchecked->setVisible(!valid);

    addClickEventListener([this](cocos2d::Ref*) {
        UserProfile* profile = UserProfile::getInstance();
        // The state is read from the profile at the click and not kept in the row, so a change
        // made elsewhere in the meantime is taken into account.
        const bool on = !profile->isOptionDirectGSValid();
        profile->setOptionDirectGSEnable(on);
        checked->setVisible(on);
        unchecked->setVisible(!on);
    });
    return true;
}

// An idle row is drawn at opacity 150 and a pressed one at the full 255, so a press makes it stand
// out from the dark panel.
void DirectConnectGSEnableItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    setBackGroundColorOpacity(150);
}

void DirectConnectGSEnableItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    setBackGroundColorOpacity(255);
}

DirectConnectGSDialog* DirectConnectGSDialog::create() {
    return createNode<DirectConnectGSDialog>();
}

// Lays out a panel of 960 x 540: the list takes the upper 440 and leaves a strip of 100 below it,
// in which the buttons are centred at height 50.
bool DirectConnectGSDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(2);
    setBackKeys({1005});

    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(960, 540));
    panel->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(cocos2d::Color3B::BLACK);
    panel->setBackGroundColorOpacity(200);
    setContent(panel);

    auto* rows = cocos2d::ui::ListView::create();
    // The switch and eight values make nine rows of 85 with eight gaps of 5, 805 in all. That is
    // more than the list's height of 440, so the rows scroll.
    rows->setItemsMargin(5);
    rows->ignoreContentAdaptWithSize(false);
    rows->setContentSize(Size(960, 440));
    list = rows;

    auto* toggle = DirectConnectGSEnableItem::create();
    // Without the switch the dialog is not built at all, whereas a value row that cannot be
    // created is merely left out of the list below.
    if (!toggle) return false;
    toggle->setFocused(true);
    rows->pushBackCustomItem(toggle);

    using P = UserProfile;
    // The types of the setter and getter choose between the integer and the text form of create().
    // Both must belong to the same preference, or a row would show one value and store its text
    // into another.
    const auto addInt = [rows](const char* key, DirectConnectGSItem::IntSetter set, DirectConnectGSItem::IntGetter get) {
        if (auto* row = DirectConnectGSItem::create(Utils::getString(key), set, get)) rows->pushBackCustomItem(row);
    };
    const auto addText = [rows](const char* key, DirectConnectGSItem::StringSetter set,
                                DirectConnectGSItem::StringGetter get) {
        if (auto* row = DirectConnectGSItem::create(Utils::getString(key), set, get)) rows->pushBackCustomItem(row);
    };
    addInt("hidemenu_gs_game_id", &P::setOptionDirectGSGameID, &P::getOptionDirectGSGameID);
    addText("hidemenu_gs_ip", &P::setOptionDirectGSIP, &P::getOptionDirectGSIP);
    addInt("hidemenu_gs_tcp_port", &P::setOptionDirectGSTCPPort, &P::getOptionDirectGSTCPPort);
    addInt("hidemenu_gs_udp_port", &P::setOptionDirectGSUDPPort, &P::getOptionDirectGSUDPPort);
    addInt("hidemenu_gs_bitrate", &P::setOptionDirectGSBitrate, &P::getOptionDirectGSBitrate);
    addInt("hidemenu_gs_width", &P::setOptionDirectGSWidth, &P::getOptionDirectGSWidth);
    addInt("hidemenu_gs_height", &P::setOptionDirectGSHeight, &P::getOptionDirectGSHeight);
    addText("hidemenu_op_token", &P::setOptionDirectGSOPToken, &P::getOptionDirectGSOPToken);

    rows->setAnchorPoint(Vec2(0.5f, 1));
    rows->setPosition(Vec2(480, 540));
    panel->addChild(rows);

    // The buttons are centred at a quarter and three quarters of the panel's width, 240 and 720 of
    // 960.
    const auto button = [panel](const char* titleKey, float x) {
        auto* b = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
        b->setTitleFontSize(36);
        b->setTitleText(Utils::getString(titleKey));
        b->setPosition(Vec2(x, 50));
        panel->addChild(b);
        return b;
    };
    button("common_cancel", 240)->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    // Stores the rows from top to bottom before the dismissal, while they still exist. The list
    // also holds the switch row, which the cast skips, as its state was stored at the click.
    button("common_sure", 720)->addClickEventListener([this, rows](cocos2d::Ref*) {
        for (auto* item : rows->getItems()) {
            if (auto* row = dynamic_cast<DirectConnectGSItem*>(item)) row->save();
        }
        dismissLater(this);
    });
    return true;
}
