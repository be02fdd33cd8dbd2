#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One reason of the report dialog: a check box and the reason's text; green
// while pressed or focused.
class ReportUserItemLayout : public cocos2d::ui::Layout {
public:
    static ReportUserItemLayout* create(std::string title);

    ~ReportUserItemLayout() override;
    bool init() override;
    void setSelected(bool on);
    bool isSelected() const { return selected; }
    std::string getTitle() const { return title; }
    // The sprite frame the box shows now.
    const std::string& getCheckFrame() const { return checkFrame; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    explicit ReportUserItemLayout(std::string text) : title(std::move(text)) {}
    void showFrame(const char* frame);

    std::string title;
    bool selected = false;
    cocos2d::ui::ImageView* checkImage = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    std::string checkFrame;
};
