#pragma once

#include <string>
#include <vector>

#include "ui/UILayout.h"

class CheckBoxItem;

// One check row of the friend privacy dialog: a group of accounts (friends,
// follows, fans, strangers) by its relation code, ticked when the stored
// setting names that code. A click flips the tick.
class FriendRelationshipItem : public cocos2d::ui::Layout {
public:
    static constexpr int kCheckTag = 9;
    static constexpr int kHighlightTag = 1;

    static FriendRelationshipItem* create(std::string label, std::vector<std::string> selectedCodes,
                                          int relationCode);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    int getRelationCode() const { return relationCode; }
    const std::string& getLabel() const { return label; }
    bool isTicked() const;
    CheckBoxItem* getCheckBox() const;

private:
    friend struct CreateNodeAccess;
    FriendRelationshipItem(std::string text, std::vector<std::string> codes, int code)
        : selectedCodes(std::move(codes)), label(std::move(text)), relationCode(code) {}

    std::vector<std::string> selectedCodes;
    std::string label;
    int relationCode;
};
