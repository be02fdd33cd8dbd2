#include "account/MyDeviceItem.h"

#include <climits>
#include <new>

#include "account/MyDevicePopup.h"
#include "2d/CCActionInterval.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kMiddle = MyDeviceItem::kHeight / 2;
constexpr int kPopupTag = 0x5EC;

cocos2d::ui::Text* columnText(const std::string& text, const Vec2& position, const Size& box) {
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    if (box.width > 0) {
        label->ignoreContentAdaptWithSize(false);
        label->setContentSize(box);
        label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    }
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(position);
    return label;
}

}  // namespace

MyDeviceItem* MyDeviceItem::create(const ptc::devices_entity& device, bool withSeparator) {
    return createNode<MyDeviceItem>(device, withSeparator);
}

MyDeviceItem::~MyDeviceItem() = default;

bool MyDeviceItem::isOwnDevice() const { return device.id() == Global::getCurrentDeviceId(); }

bool MyDeviceItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setClippingEnabled(false);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    const std::string alias = device.name().empty() ? Utils::getString("mydevice_my_device") : device.name();
    aliasText = columnText(alias, Vec2(145, kMiddle), Size(320, kHeight));
    addChild(aliasText);

    ownMark = cocos2d::ui::ImageView::create("speed_select_server.png", kSheet);
    ownMark->setPosition(Vec2(105, kMiddle));
    ownMark->setVisible(isOwnDevice());
    addChild(ownMark);

    operateSign = cocos2d::ui::ImageView::create("speed_operator.png", kSheet);
    operateSign->setPosition(Vec2(1510, kMiddle));
    addChild(operateSign);

    if (withSeparator) {
        auto* line = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", kSheet);
        line->setScale9Enabled(true);
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(Size(1505, 2));
        line->setPosition(Vec2(835, 1));
        addChild(line);
    }

    LabelFadeout* type = LabelFadeout::create();
    type->setFontSize(36);
    type->setContentSize(Size(320, kHeight));
    type->setString(device.client_type());
    type->setAnchorPoint(Vec2::ZERO);
    type->setPosition(Vec2(540, 0));
    addChild(type);

    timeText = columnText(Utils::formatDateTime(static_cast<int32_t>(device.last_login_time())), Vec2(970, kMiddle),
                          Size());
    addChild(timeText);

    highlight = cocos2d::ui::ImageView::create("adv_set_item_bk.png", kSheet);
    highlight->setScale9Enabled(true);
    highlight->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, 185));
    highlight->setPosition(Vec2(835, kMiddle));
    highlight->setVisible(false);
    addChild(highlight, -1);

    addClickEventListener([this](cocos2d::Ref*) { openPopup(); });
    return true;
}

MyDevice::Popup* MyDeviceItem::getPopup() const { return dynamic_cast<MyDevice::Popup*>(getChildByTag(kPopupTag)); }

void MyDeviceItem::openPopup() {
    onPressStateChangedToNormal();
    if (getPopup()) return;
    MyDevice::Popup* popup = MyDevice::Popup::create(&device);
    if (!popup) return;
    popup->setTag(kPopupTag);
    // The pop-up stands in the sign's place; the sign would show through its plate.
    operateSign->setVisible(false);
    popup->setCloseCallback([sign = operateSign] { sign->setVisible(true); });
    popup->setPosition(Vec2(kWidth, 0));
    popup->runAction(cocos2d::MoveBy::create(0.1f, Vec2(-popup->getContentSize().width - 35, 0)));
    addChild(popup, 1);
}

void MyDeviceItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    if (!highlight) return;  // the base init asks before the row is built
    highlight->setVisible(false);
    setLocalZOrder(0);
}

void MyDeviceItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    if (!highlight) return;
    highlight->setVisible(true);
    setLocalZOrder(INT_MAX);
}
