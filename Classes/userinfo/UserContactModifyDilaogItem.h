#pragma once

#include <string>

#include "ui/UILayout.h"

// The contact-way dialog's kind picker (a box with the kind's name and a
// drop-down triangle) and one row of its pop-up list of kinds. Both show
// their highlight (tag 1) while pressed or focused; a row hides its divider
// (tag 2) meanwhile.
class UserContactModifyDilaogItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTagHighlight = 1;
    static constexpr int kTagDivider = 2;
    static constexpr int kTagLabel = 99;

    static UserContactModifyDilaogItem* create(std::string text);
    bool init() override;

    void setText(const std::string& value);
    const std::string& getText() const { return text; }

protected:
    friend struct CreateNodeAccess;
    explicit UserContactModifyDilaogItem(std::string label) : text(std::move(label)) {}
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    std::string text;
};

class UserContactModifyDilaogListItem : public UserContactModifyDilaogItem {
public:
    static UserContactModifyDilaogListItem* create(std::string text);
    bool init() override;

private:
    friend struct CreateNodeAccess;
    explicit UserContactModifyDilaogListItem(std::string label) : UserContactModifyDilaogItem(std::move(label)) {}
};
