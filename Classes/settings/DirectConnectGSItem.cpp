/*
 * Implements a row that edits one UserProfile preference through a pair of member pointers, either
 * for text or for an integer. init() reads the getter into the input field, and save() writes the
 * field back through the matching setter. The row keeps no pointer to the field; both find it by
 * its tag.
 */
#include "settings/DirectConnectGSItem.h"

#include <charconv>
#include <new>

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/TextInput.h"

using cocos2d::Size;
using cocos2d::Vec2;

// Leaves the integer pair null. init() and save() tell the kind of row by which pointers are set.
DirectConnectGSItem* DirectConnectGSItem::create(std::string label, StringSetter setter, StringGetter getter) {
    return createNode<DirectConnectGSItem>(std::move(label), setter, getter, nullptr, nullptr);
}

DirectConnectGSItem* DirectConnectGSItem::create(std::string label, IntSetter setter, IntGetter getter) {
    return createNode<DirectConnectGSItem>(std::move(label), nullptr, nullptr, setter, getter);
}

// Parsing stops at the first character that does not fit, so anything left over rejects the whole
// text: "8080" gives 8080 and "-5" gives -5, but "80a", "+5", " 5" and "3000000000", which
// overflows, give 0. A caller cannot tell these from a typed 0.
int DirectConnectGSItem::parseWholeInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return 0;
    return value;
}

void DirectConnectGSItem::buildRow(cocos2d::ui::Layout* row, const std::string& label, const std::string& text) {
    row->setContentSize(Size(960, 85));
    row->setBackGroundColorType(BackGroundColorType::SOLID);
    row->setBackGroundColor(cocos2d::Color3B(128, 128, 128));

    auto* caption = cocos2d::ui::Text::create(label, "", 36);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(Vec2(20, 42.5f));
    row->addChild(caption);

    auto* input = TextInput::create(true);
    input->setTag(kInputTag);
    input->setFontSize(32);
    input->setContentSize(Size(350, 60));
    // Anchored at its right edge, the field ends at 940 and so keeps the same margin of 20 as the
    // caption on the left.
    input->setAnchorPoint(Vec2(1, 0.5f));
    input->setPosition(Vec2(940, 42.5f));
    input->setString(text);
    row->addChild(input);
}

bool DirectConnectGSItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    UserProfile* profile = UserProfile::getInstance();
    std::string text;
    if (stringGetter) {
        text = (profile->*stringGetter)();
    } else if (intGetter) {
        text = Utils::format("%d", (profile->*intGetter)());
    }
    buildRow(this, label, text);
    // The op token is a secret: typed and shown as a password.
    if (stringGetter == &UserProfile::getOptionDirectGSOPToken) {
        // The row is known by its getter and not by its caption, so this holds in any language.
        if (auto* input = dynamic_cast<TextInput*>(getChildByTag(kInputTag))) input->setPasswordEnabled(true);
    }
    return true;
}

// Text is stored exactly as typed, blanks included; an integer goes through parseWholeInt().
// Without an input field the preference stays unchanged.
void DirectConnectGSItem::save() {
    auto* input = dynamic_cast<TextInput*>(getChildByTag(kInputTag));
    if (!input) return;
    const std::string text = input->getString();
    UserProfile* profile = UserProfile::getInstance();
    if (stringSetter) {
        (profile->*stringSetter)(text);
    } else if (intSetter) {
        (profile->*intSetter)(parseWholeInt(text));
    }
}

void DirectConnectGSItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    setBackGroundColorOpacity(150);
}

void DirectConnectGSItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    setBackGroundColorOpacity(255);
}
