#include "account/SafetyChooseCheckInfoDialog.h"

#include <cstdint>
#include <new>
#include <string>

#include "account/SecurityParts.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

struct SafetyChooseCheckInfoDialog::Way {
    int checkType;
    bool available;
    const char* name;  // "phone", "email" or "question": the keys and the icons
};

namespace {
const Size kTileSize(260, 260);
constexpr const char* kTileFrame = "safety_safetychoosecheckinfodialog_btn_normal.png";
}  // namespace

SafetyChooseCheckInfoDialog* SafetyChooseCheckInfoDialog::create(cocos2d::Node* parent) {
    return createNode<SafetyChooseCheckInfoDialog>(parent);
}

SafetyChooseCheckInfoDialog::~SafetyChooseCheckInfoDialog() = default;

int SafetyChooseCheckInfoDialog::checkTypeOf(void* userData) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(userData));
}

bool SafetyChooseCheckInfoDialog::init() {
    if (!Dialog::init()) return false;
    auto* content =
        cocos2d::ui::ImageView::create("dialog_content_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    content->ignoreContentAdaptWithSize(false);
    content->setScale9Enabled(true);
    content->setContentSize(Size(1144, 784));
    setContent(content);
    const float w = 1144;
    const float h = 784;

    auto* titleBack =
        cocos2d::ui::ImageView::create("dialog_title_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    titleBack->ignoreContentAdaptWithSize(false);
    titleBack->setScale9Enabled(true);
    titleBack->setContentSize(Size(1100, 77));
    titleBack->setPosition(Vec2(w * 0.5f, h * 0.5f + 330));
    content->addChild(titleBack);
    auto* title = security_parts::addLabel(content, Utils::getString("safety_safetychoosecheckinfodialog_title"),
                                           Vec2(w * 0.5f, h * 0.5f + 330));
    title->setFontSize(36);
    security_parts::addLabel(content, Utils::getString("safety_safetychoosecheckinfodialog_tip"),
                             Vec2(w * 0.5f, h * 0.5f + 200));

    // Built in this order, each available way taking the focus: it ends on
    // the last one available.
    phone = addTile(content, Way{1, !MyUser::getBindPhone().empty(), "phone"}, w * 0.25f);
    email = addTile(content, Way{2, !MyUser::getBindEmail().empty(), "email"}, w * 0.5f);
    question = addTile(content, Way{5, !MyUser::getSafeQuestion().empty(), "question"}, w * 0.75f);

    cancelButton = security_parts::addButton(content, Utils::getString("common_cancel"), Vec2(w * 0.5f, h * 0.5f - 300));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { security_parts::closeLater(this); });
    return true;
}

SafetyChooseCheckInfoDialog::Tile SafetyChooseCheckInfoDialog::addTile(cocos2d::Node* content, const Way& way,
                                                                       float x) {
    Tile made;
    const float y = 784 * 0.5f;
    made.tile = cocos2d::ui::Button::create(kTileFrame, "general_empty.png", kTileFrame,
                                            cocos2d::ui::Widget::TextureResType::PLIST);
    made.tile->ignoreContentAdaptWithSize(false);
    made.tile->setScale9Enabled(true);
    made.tile->setCapInsetsNormalRenderer(cocos2d::Rect(3, 3, 9, 9));
    made.tile->setCapInsetsDisabledRenderer(cocos2d::Rect(3, 3, 9, 9));
    made.tile->setContentSize(kTileSize);
    made.tile->setEnabled(way.available);
    made.tile->setPosition(Vec2(x, y));
    content->addChild(made.tile, 2);
    // Before the frame and its focus callback exist: no frame shows until
    // the focus first moves.
    if (way.available) FocusManager::setFocus(made.tile);

    made.frame = cocos2d::ui::ImageView::create("safety_safetychoosecheckinfodialog_btn_press.png",
                                                cocos2d::ui::Widget::TextureResType::PLIST);
    made.frame->ignoreContentAdaptWithSize(false);
    made.frame->setScale9Enabled(true);
    made.frame->setCapInsets(cocos2d::Rect(36, 35, 28, 30));
    made.frame->setContentSize(Size(kTileSize.width + 72, kTileSize.height + 72));
    made.frame->setVisible(false);
    made.frame->setPosition(Vec2(x, y));
    content->addChild(made.frame, 0);

    made.tile->addClickEventListener([this, type = way.checkType](cocos2d::Ref*) {
        // Listeners run after the dialog began to close, on a later pass.
        security_parts::closeLater(this, [type] {
            ui_thread::dispatch(kChooseEvent, reinterpret_cast<void*>(static_cast<std::intptr_t>(type)));
        });
    });
    made.tile->onFocusChanged = [tile = made.tile, frame = made.frame](cocos2d::ui::Widget*,
                                                                       cocos2d::ui::Widget* gaining) {
        frame->setVisible(gaining == tile);
    };

    const std::string name = way.name;
    made.icon = cocos2d::ui::ImageView::create("image/" + name + (way.available ? "_enable.png" : "_disable.png"));
    made.icon->ignoreContentAdaptWithSize(false);
    made.icon->setContentSize(Size(130, 130));
    made.icon->setPosition(Vec2(kTileSize.width * 0.5f, 150));
    made.tile->addChild(made.icon);

    const std::string key =
        "safety_safetychoosecheckinfodialog_" + name + (way.available ? "check" : "unauth");
    made.label = cocos2d::ui::Text::create(Utils::getString(key), "", 26);
    made.label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    made.label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    made.label->setTextColor(way.available ? cocos2d::Color4B(255, 255, 255, 255) : cocos2d::Color4B(188, 188, 188, 188));
    made.label->setPosition(Vec2(kTileSize.width * 0.5f, 40));
    made.tile->addChild(made.label);
    return made;
}

const SafetyChooseCheckInfoDialog::Tile* SafetyChooseCheckInfoDialog::tileOf(cocos2d::ui::Button* tile) const {
    for (const Tile* each : {&phone, &email, &question}) {
        if (each->tile == tile) return each;
    }
    return nullptr;
}

cocos2d::ui::ImageView* SafetyChooseCheckInfoDialog::getFrameOf(cocos2d::ui::Button* tile) const {
    const Tile* found = tileOf(tile);
    return found ? found->frame : nullptr;
}

cocos2d::ui::Text* SafetyChooseCheckInfoDialog::getLabelOf(cocos2d::ui::Button* tile) const {
    const Tile* found = tileOf(tile);
    return found ? found->label : nullptr;
}

cocos2d::ui::ImageView* SafetyChooseCheckInfoDialog::getIconOf(cocos2d::ui::Button* tile) const {
    const Tile* found = tileOf(tile);
    return found ? found->icon : nullptr;
}
