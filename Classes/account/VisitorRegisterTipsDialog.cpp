#include "account/VisitorRegisterTipsDialog.h"

#include <new>

#include "account/SecurityParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kTitleBottom = 683;
constexpr float kPictureBottom = 272;

}  // namespace

VisitorRegisterTipsDialog* VisitorRegisterTipsDialog::create(cocos2d::Node* parent) {
    return createNode<VisitorRegisterTipsDialog>(parent);
}

bool VisitorRegisterTipsDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    content = DialogPanel::makePanel(Size(kWidth, kHeight));
    setContent(content);
    setTitle(Utils::getString("register_btn_title"));
    auto* picture = cocos2d::ui::ImageView::create(kPicture);
    picture->setAnchorPoint(Vec2(0.5f, 0));
    picture->setPosition(Vec2(kWidth / 2, kPictureBottom));
    content->addChild(picture);
    setShowCallback([](Dialog* dialog) { return static_cast<VisitorRegisterTipsDialog*>(dialog)->onShow(); });
    return true;
}

void VisitorRegisterTipsDialog::onEnter() {
    Dialog::onEnter();
    // The button focused before the dialog was on screen shows its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

cocos2d::ui::Button* VisitorRegisterTipsDialog::addButton(const std::string& title,
                                                          std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    return DialogPanel::addButton(content, buttons, title, std::move(onClick), focus);
}

cocos2d::ui::Button* VisitorRegisterTipsDialog::addButton(const std::string& title, bool focus) {
    return addButton(title, [this](cocos2d::Ref*) { security_parts::closeLater(this); }, focus);
}

void VisitorRegisterTipsDialog::setTitle(const std::string& title) {
    if (!content->getChildByTag(DialogPanel::kTagTitle)) {
        auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(kWidth, DialogPanel::kTitleHeight));
        bar->setPosition(Vec2(0, kTitleBottom));
        content->addChild(bar);
    }
    DialogPanel::textOf(content, DialogPanel::kTagTitle, Size(kWidth, DialogPanel::kTitleHeight), Vec2(0, kTitleBottom))
        ->setString(title);
}

bool VisitorRegisterTipsDialog::onShow() {
    if (buttons.empty()) addButton(Utils::getString("common_sure"), true);
    layoutButtons();
    return true;
}

void VisitorRegisterTipsDialog::layoutButtons() { DialogPanel::spreadButtons(content, buttons, kButtonBottom); }
