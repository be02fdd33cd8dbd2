/*
 * Gives the update dialogs their common layout, measured from the content's lower left corner, and
 * two helpers without layout: one strips markup from release notes, the other closes a dialog
 * while its button's handler is still running. Both button makers set the title first and then let
 * fitButton derive the width from it.
 */
#include "settings/UpdateDialogFrame.h"

#include <algorithm>

#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"
#include "ui/DialogPanel.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace UpdateDialogFrame {

namespace {

// The bar is narrower than the panel; its middle stands 330 above the
// panel's.
constexpr float kTitleBottom = kHeight / 2 + 330 - DialogPanel::kTitleHeight / 2;

} // namespace

cocos2d::ui::Layout* build(Dialog* dialog, const std::string& titleKey) {
    // kTitleBottom is 392 + 330 = 722 less half the bar's height, which puts the bar's middle at y
    // 722.
    auto* content =
        DialogPanel::makeFrame(Size(kWidth, kHeight), Utils::getString(titleKey), kTitleBottom, kTitleBarWidth);
    dialog->setContent(content);
    return content;
}

// Passes the same bottom and width as build, so the new title's bar keeps the old one's place.
void setTitle(cocos2d::ui::Layout* content, const std::string& titleKey) {
    DialogPanel::setTitle(content, Utils::getString(titleKey), kTitleBottom, kTitleBarWidth);
}

cocos2d::ui::Text* addText(cocos2d::Node* content, const Size& size, const Vec2& at, bool topLeft,
                           int fontSize) {
    auto* text = cocos2d::ui::Text::create("", "", static_cast<float>(fontSize));
    // Must be off for the fixed size to hold: otherwise the widget would follow the size of its
    // string, which is still empty here.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(size);
    text->setTextAreaSize(size);
    text->setTextHorizontalAlignment(topLeft ? cocos2d::TextHAlignment::LEFT : cocos2d::TextHAlignment::CENTER);
    text->setTextVerticalAlignment(topLeft ? cocos2d::TextVAlignment::TOP : cocos2d::TextVAlignment::CENTER);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(at);
    content->addChild(text);
    return text;
}

cocos2d::ui::Button* makeButton(const std::string& title) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setTitleFontSize(kButtonFontSize);
    button->setTitleText(title);
    fitButton(button);
    return button;
}

// Reads the title the button has now, so call it again after each change of title.
void fitButton(cocos2d::ui::Button* button) {
    // The painted face is small: stretched around its title.
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // 60 of margin on either side, with a floor: a title 200 wide gives 320, one of 150 would give
    // 270 and gets 303.
    const float width = std::max(Utils::getTextWidth(button->getTitleText(), kButtonFontSize) + 120.0f, 303.0f);
    button->setContentSize(Size(width, 128));
}

ZervaButton* makeGoOnButton(const std::string& title) {
    auto* button = ZervaButton::create("button_normal.png", "button_select.png", "",
                                       cocos2d::ui::Widget::TextureResType::PLIST, cocos2d::Color3B::GREEN,
                                       cocos2d::Color3B::WHITE);
    button->setTitleFontSize(kButtonFontSize);
    button->setTitleText(title);
    fitButton(button);
    return button;
}

// The buttons stand 182 to either side of the centre at 572, so their middles are 364 apart: two
// titles of 244 give faces that just touch. Both handlers are called unchecked, so neither may be
// empty.
ButtonPair addButtonPair(cocos2d::Node* content, const std::string& leftTitle, std::function<void()> onLeft,
                         const std::string& rightTitle, std::function<void()> onRight) {
    ButtonPair pair;
    pair.left = makeButton(leftTitle);
    pair.left->setPosition(Vec2(kLeaveButtonX, centre().y - 300));
    pair.left->addClickEventListener([onLeft](cocos2d::Ref*) { onLeft(); });
    content->addChild(pair.left);

    pair.right = makeGoOnButton(rightTitle);
    pair.right->setPosition(Vec2(kGoOnButtonX, centre().y - 300));
    pair.right->addClickEventListener([onRight](cocos2d::Ref*) { onRight(); });
    content->addChild(pair.right);
    return pair;
}

// Matches are exact and case-sensitive. For example, "<b<p>r>" loses "<p>" first, and the "<br>"
// this leaves goes in the next step; "<<p>p>" ends as "<p>", because that step is already over.
std::string cleanNotes(const std::string& html) {
    // In this order, each over the result of the one before: a mark that one
    // step's removals bring together is seen by the later steps only.
    static const std::pair<const char*, const char*> kSteps[] = {
        {"<p>", ""},    {"<br>", ""},   {"<br >", ""},   {"<br/>", ""},   {"<br />", ""},
        {"</p>", ""},   {"&nbsp;", ""}, {"&ldquo;", "\""}, {"&rdquo;", "\""},
    };
    std::string text = html;
    for (const auto& [find, replacement] : kSteps) {
        const std::string needle = find;
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        // The search resumes in the old text behind the match, so a replacement is never searched
        // again within its own step.
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, from)) {
            out.append(text, from, at - from);
            out += replacement;
            from = at + needle.size();
        }
        // The tail behind the last match, or the whole text when there was none.
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

void closeFromOwnButton(Dialog* dialog) {
    // The extra reference, given back when the autorelease pool drains, must be taken before
    // dismiss: if dismiss dropped the last one, the button and its running handler would be
    // destroyed midway.
    dialog->retain();
    dialog->autorelease();
    dialog->dismiss();
}

} // namespace UpdateDialogFrame
