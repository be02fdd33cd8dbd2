/*
 * Builds the start hint on a shared panel, with texts and buttons filled in after creation. init()
 * makes the panel and the check box; setTitle, setMessage and addButton then add to that panel, so
 * they need a dialog that came through init(). The row of buttons is placed only when the dialog
 * is shown, because its number isn't known earlier.
 */
#include "detail/StartGameTipsDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kPadB = 1005;
constexpr float kTitleBottom = 684;
constexpr float kTitleHeight = 77;
const Size kMessageSize(987, 396);
const Vec2 kMessageAt(81, 239);

}  // namespace

StartGameTipsDialog* StartGameTipsDialog::create(cocos2d::Node* parent) {
    return createNode<StartGameTipsDialog>(parent);
}

bool StartGameTipsDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    contentLayout = DialogPanel::makePanel(Size(kWidth, kHeight));
    setContent(contentLayout);
    // Runs at show time, after the opener had its chance to add buttons. An empty row would leave
    // nothing to press, so a closing button is put in first and then takes part in the layout.
    setShowCallback([](Dialog* dialog) {
        auto* self = static_cast<StartGameTipsDialog*>(dialog);
        if (self->buttons.empty()) {
            self->addButton(Utils::getString("common_sure"), [self](cocos2d::Ref*) { self->dismiss(); }, true);
        }
        self->layoutButtons();
        return true;
    });

    checkBox = CheckBoxItem::create(Utils::getString("gameinfo_startgame_tips_notips_lab"));
    if (!checkBox) return false;
    // With the anchor at the left middle, 134 is the height of the box's centre line and 81 lines
    // it up with the message's x.
    checkBox->setAnchorPoint(Vec2(0, 0.5f));
    checkBox->setPosition(Vec2(81, 134));
    contentLayout->addChild(checkBox);
    return true;
}

void StartGameTipsDialog::onEnter() {
    Dialog::onEnter();
    // A button focused before the dialog entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void StartGameTipsDialog::setTitle(const std::string& title) {
    // The bar goes in only while no child carries the title tag, and ahead of the text lookup, so
    // a title text created there is drawn over it.
    if (!contentLayout->getChildByTag(DialogPanel::kTagTitle)) {
        contentLayout->setContentSize(Size(kWidth, kHeight));
        if (cocos2d::Node* background = contentLayout->getChildByTag(DialogPanel::kTagBackground)) {
            background->setContentSize(Size(kWidth, kHeight));
        }
        auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(kWidth, kTitleHeight));
        bar->setPosition(Vec2(0, kTitleBottom));
        contentLayout->addChild(bar);
    }
    DialogPanel::textOf(contentLayout, DialogPanel::kTagTitle, Size(kWidth, kTitleHeight), Vec2(0, kTitleBottom))
        ->setString(title);
}

void StartGameTipsDialog::setMessage(const std::string& message) {
    // A missing child also comes out of the cast as null, so the first call creates the text and
    // later ones just replace its string.
    auto* text = dynamic_cast<cocos2d::ui::Text*>(contentLayout->getChildByTag(DialogPanel::kTagMessage));
    if (!text) {
        text = DialogPanel::makeText(DialogPanel::kTagMessage, kMessageSize, kMessageAt);
        text->setFontSize(30);
        text->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
        contentLayout->addChild(text);
    }
    text->setString(message);
}

cocos2d::ui::Button* StartGameTipsDialog::addButton(const std::string& title,
                                                    std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    return DialogPanel::addButton(contentLayout, buttons, title, std::move(onClick), focus);
}

void StartGameTipsDialog::layoutButtons() { DialogPanel::spreadButtons(contentLayout, buttons, kButtonBottom); }
