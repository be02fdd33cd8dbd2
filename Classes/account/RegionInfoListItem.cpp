#include "account/RegionInfoListItem.h"

#include <new>
#include <utility>

#include "account/RegisterParts.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kEmailIcon = "register_email_icon.png";
}

RegionInfoListItem* RegionInfoListItem::create() {
    return createNode<RegionInfoListItem>();
}

bool RegionInfoListItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    highlight = addSelectedFrame();
    if (!highlight) return false;

    iconView = AnyImageView::create(false);
    iconView->ignoreContentAdaptWithSize(false);
    iconView->setContentSize(Size(60, 40));
    register_parts::place(iconView, this, Vec2(0, 0.5f), Vec2(35, kHeight / 2));

    name = cocos2d::ui::Text::create("", "", 36);
    name->setTextColor(cocos2d::Color4B::WHITE);
    register_parts::place(name, this, Vec2(0, 0.5f), Vec2(135, kHeight / 2));

    code = cocos2d::ui::Text::create("", "", 36);
    code->setTextColor(cocos2d::Color4B::WHITE);
    register_parts::place(code, this, Vec2(1, 0.5f), Vec2(843, kHeight / 2));

    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void RegionInfoListItem::setCountryCode(ptc::country_code_entity record) {
    entry = std::move(record);
    if (!iconView) return;
    name->setString(entry.country_name());
    if (entry.id() < 1) {
        iconView->loadTexture(kEmailIcon, TextureResType::PLIST);
        iconView->setVisible(true);
        code->setString("");
        return;
    }
    if (!entry.country_pic().empty()) iconView->loadImage(entry.country_pic(), nullptr, true);
    iconView->setVisible(!entry.country_pic().empty());
    code->setString(entry.country_code());
}

std::string RegionInfoListItem::getNameText() const { return name ? name->getString() : std::string(); }
std::string RegionInfoListItem::getCodeText() const { return code ? code->getString() : std::string(); }

cocos2d::ui::Layout* RegionInfoListItem::createSeparator(const std::string& text) {
    const cocos2d::Color3B grey(register_parts::kGrey.r, register_parts::kGrey.g, register_parts::kGrey.b);
    auto* separator = cocos2d::ui::Layout::create();
    separator->setContentSize(Size(kWidth, 60));
    auto* label = cocos2d::ui::Text::create(text, "", 30);
    label->setTextColor(register_parts::kGrey);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(kWidth / 2, 40));
    separator->addChild(label);
    // Each rule stops 32 short of the label.
    const float ruleWidth = (kWidth - 64 - label->getContentSize().width) / 2;
    for (const auto& [anchor, x] : {std::pair<Vec2, float>{Vec2(0, 0.5f), 2}, {Vec2(1, 0.5f), 895}}) {
        auto* rule = cocos2d::ui::Layout::create();
        rule->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
        rule->setBackGroundColor(grey);
        rule->setContentSize(Size(ruleWidth, 2));
        rule->setAnchorPoint(anchor);
        rule->setPosition(Vec2(x, 40));
        separator->addChild(rule);
    }
    return separator;
}
