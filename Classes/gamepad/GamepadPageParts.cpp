/*
 * Builds the nodes that several gamepad pages have in common and keeps no state of its own. The
 * two add functions attach their nodes to the given parent, whereas makeButton returns a button
 * that the caller still has to place and add. makePicturePanel combines such a button with a title
 * bar and a picture and installs the result in the dialog.
 */
#include "gamepad/GamepadPageParts.h"

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/Dialog.h"
#include "ui/DialogPanel.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

#include <algorithm>

using cocos2d::Size;
using cocos2d::Vec2;

namespace GamepadPageParts {

namespace {
constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;
constexpr float kButtonMinWidth = 360;
constexpr float kButtonPadding = 120;

bool isRemote(const std::string& path) { return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0; }
} // namespace

AnyImageView* addBackground(cocos2d::Node* parent, const std::string& picture, cocos2d::ui::ImageView** logo) {
    auto* background = AnyImageView::create(false);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kScreenWidth, kScreenHeight));
    // Loaded first in any case, so the page has its picture when the user has set none.
    background->loadTexture(picture);
    parent->addChild(background);
    const std::string custom = MyUser::getBackgroundImage();
    if (custom.empty()) {
        return background;
    }
    if (isRemote(custom)) {
        background->loadImage(custom, nullptr, true);
    } else {
        background->loadTexture(custom);
    }
    // `logo` may be null when no logo is wanted. Otherwise the pointer behind it must be
    // initialised: null asks for a logo, and a set one is kept, so repeated calls do not stack
    // logos.
    if (logo && !*logo) {
        *logo = cocos2d::ui::ImageView::create(ZervaScene::kLogoFrame, cocos2d::ui::Widget::TextureResType::PLIST);
        (*logo)->setAnchorPoint(Vec2(1, 0));
        (*logo)->setPosition(Vec2(cocos2d::Director::getInstance()->getVisibleSize().width - 25, 25));
        parent->addChild(*logo);
    }
    return background;
}

cocos2d::Label* addBackAndTitle(cocos2d::Node* parent, const std::string& title, float y, float fontSize,
                                const cocos2d::Color4B& colour) {
    auto* back = cocos2d::ui::ImageView::create(kBackIcon, cocos2d::ui::Widget::TextureResType::PLIST);
    back->setPosition(Vec2(kBackIconX, y));
    parent->addChild(back);
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(title, "", fontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setAlignment(cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::CENTER);
    label->setTextColor(colour);
    label->setPosition(Vec2(kTitleX, y));
    parent->addChild(label);
    return label;
}

cocos2d::ui::Button* makeButton(const std::string& title, float height) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // The title's width plus padding, but never under the minimum: a title 200 wide would need 320
    // and gets 360, one 300 wide gets 420.
    const float width = std::max(Utils::getTextWidth(title, kButtonFontSize) + kButtonPadding, kButtonMinWidth);
    button->setContentSize(Size(width, height));
    button->setTitleFontSize(kButtonFontSize);
    button->setTitleText(title);
    return button;
}

} // namespace GamepadPageParts

namespace GamepadPageParts {

// Offsets count from the panel's centre (572, 392) with y upwards, which puts the bar at y 722,
// the picture at 352 and the button at 92.
PicturePanel makePicturePanel(Dialog* dialog, const std::string& title) {
    const Size size(1144, 784);
    const Vec2 centre(size.width / 2, size.height / 2);
    PicturePanel parts;
    parts.panel = DialogPanel::makePanel(size);

    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(1100, 77));
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPosition(centre + Vec2(0, 330));
    parts.panel->addChild(bar);
    auto* heading = cocos2d::ui::Text::create(title, "", kButtonFontSize);
    heading->setPosition(centre + Vec2(0, 330));
    parts.panel->addChild(heading);

    // Starts without a texture; the caller loads one through the returned struct, and the fixed
    // size scales it to fit.
    parts.picture = cocos2d::ui::ImageView::create();
    parts.picture->ignoreContentAdaptWithSize(false);
    parts.picture->setContentSize(Size(370, 370));
    parts.picture->setPosition(centre - Vec2(0, 40));
    parts.panel->addChild(parts.picture);

    parts.confirm = makeButton(Utils::getString("common_sure"));
    parts.confirm->setPosition(centre - Vec2(0, 300));
    // Holds a bare pointer, which relies on the button living inside this same dialog's content.
    parts.confirm->addClickEventListener([dialog](cocos2d::Ref*) { dialog->dismiss(); });
    parts.panel->addChild(parts.confirm);
    dialog->setContent(parts.panel);
    return parts;
}

} // namespace GamepadPageParts
