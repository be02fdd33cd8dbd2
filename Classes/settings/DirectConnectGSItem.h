#pragma once

#include <string>

#include "ui/UILayout.h"

class TextInput;
class UserProfile;

// One value row of the direct game-server dialog: a caption and an input
// field (tag 12345) holding one preference, either as text or as an integer.
// Nothing is stored until save(). A text that is not a whole int (sign and
// digits only, no blanks, within range) stores 0.
class DirectConnectGSItem : public cocos2d::ui::Layout {
public:
    using StringSetter = void (UserProfile::*)(std::string);
    using StringGetter = std::string (UserProfile::*)();
    using IntSetter = void (UserProfile::*)(int);
    using IntGetter = int (UserProfile::*)();

    static constexpr int kInputTag = 12345;

    static DirectConnectGSItem* create(std::string label, StringSetter setter, StringGetter getter);
    static DirectConnectGSItem* create(std::string label, IntSetter setter, IntGetter getter);

    bool init() override;
    void save();

    // The whole text as an int, else 0.
    static int parseWholeInt(const std::string& text);
    // The value row's look, shared with the test value rows: 960 x 85 of
    // grey, the caption on the left and the input field holding `text` on
    // the right.
    static void buildRow(cocos2d::ui::Layout* row, const std::string& label, const std::string& text);

protected:
    friend struct CreateNodeAccess;
    DirectConnectGSItem(std::string label, StringSetter stringSetter, StringGetter stringGetter, IntSetter intSetter,
                        IntGetter intGetter)
        : label(std::move(label)),
          stringSetter(stringSetter),
          stringGetter(stringGetter),
          intSetter(intSetter),
          intGetter(intGetter) {}

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    std::string label;
    StringSetter stringSetter = nullptr;
    StringGetter stringGetter = nullptr;
    IntSetter intSetter = nullptr;
    IntGetter intGetter = nullptr;
};
