/*
 * Draws one row of the quick phrase list and acts on a click. Press changes only toggle a
 * highlight picture found by its tag. A click either opens the dialog for writing a phrase or
 * dispatches the row's text to the chat, and in both cases closes the list dialog the row sits in,
 * which it finds by climbing its parents.
 */
#include "chat/CommonLanguageItem.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/CommonLanguageDialog.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/DismissLater.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

CommonLanguageItem* CommonLanguageItem::create(std::string text) {
    return createNode<CommonLanguageItem>(std::move(text));
}

bool CommonLanguageItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setBackGroundImage("image/gamelist_item_normal.png");
    setBackGroundImageScale9Enabled(true);
    setFocusEnabled(true);
    setTouchEnabled(true);

    auto* label = cocos2d::Label::createWithSystemFont(text, "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, 38));
    addChild(label);

    auto* highlight = cocos2d::ui::ImageView::create("general_input_selected.png", Widget::TextureResType::PLIST);
    // The press handlers find the picture by this tag, as the row keeps no pointer to it.
    highlight->setTag(kHighlightTag);
    highlight->setScale9Enabled(true);
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, 75));
    highlight->setAnchorPoint(Vec2::ZERO);
    highlight->setPosition(Vec2(0, 2));
    highlight->setVisible(false);
    addChild(highlight);

    auto* separator = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", Widget::TextureResType::PLIST);
    separator->ignoreContentAdaptWithSize(false);
    separator->setContentSize(Size(944, 2));
    separator->setAnchorPoint(Vec2(0.5f, 0));
    separator->setPosition(Vec2(503, 0));
    addChild(separator);

    // A missing sprite frame gives null here; the row then simply has no arrow.
    if (auto* arrow = cocos2d::Sprite::createWithSpriteFrameName("horizroll_arrow_right_icon.png")) {
        arrow->setAnchorPoint(Vec2(1, 0.5f));
        arrow->setPosition(Vec2(956, 38));
        addChild(arrow);
    }
    addClickEventListener([this](cocos2d::Ref*) { onClicked(); });
    return true;
}

void CommonLanguageItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // A row without the picture is tolerated, so a press change does no harm before init has added
    // it.
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void CommonLanguageItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}

void CommonLanguageItem::onClicked() {
    // The row's kind is decided by its text alone, compared with the localized title that
    // CommonLanguageDialog gives its first row.
    if (text == Utils::getString("chat_custom_common_sentence")) {
        // If the input dialog cannot be created, the list below is closed all the same.
        if (CustomCommonSentenceDialog* dialog = CustomCommonSentenceDialog::create()) dialog->show();
    } else {
        // The listeners copy the text while the row still lives.
        ui_thread::dispatch("COMMON_LANGUAGE_SEND_MSG", &text);
    }
    // The row sits several levels deep inside the list view, so the dialog is not its direct
    // parent. The climb ends at the first node with the right name, or at the root without closing
    // anything when the row is used elsewhere.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (node->getName() == CommonLanguageDialog::kName) {
            // Not inside the row's own click: at the end of the frame.
            if (auto* dialog = dynamic_cast<Dialog*>(node)) dismissLater(dialog);
            break;
        }
    }
}
