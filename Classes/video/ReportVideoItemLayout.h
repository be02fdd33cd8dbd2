#pragma once

#include <string>
#include <vector>

#include "api/records/messages.h"
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace ui
}  // namespace cocos2d

// One complaint reason of the report dialogs, 615 x 76: a check image and
// the reason's text, green while pressed or focused.
class ReportVideoItemLayout : public cocos2d::ui::Layout {
public:
    static ReportVideoItemLayout* create(ptc::report_reason_entity reason);

    ~ReportVideoItemLayout() override;
    bool init() override;
    void setSelected(bool on);
    bool isSelected() const { return selected; }
    ptc::report_reason_entity getReason() const { return reason; }
    // The sprite frame the check image shows now.
    const std::string& getCheckFrame() const { return checkFrame; }
    cocos2d::ui::Text* getText() const { return text; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    explicit ReportVideoItemLayout(ptc::report_reason_entity entry) : reason(std::move(entry)) {}
    void showCheck(const char* frame);

    ptc::report_reason_entity reason;
    bool selected = false;
    cocos2d::ui::ImageView* checkImage = nullptr;
    cocos2d::ui::Text* text = nullptr;
    std::string checkFrame;
};

// The report dialogs' shared panel: 1149 x 786 with the title
// "gamevideo_report_lab", a prompt, the single-choice reason list (first
// row focused) and the submit button. The selection is kept here.
namespace report_reasons {

struct Panel {
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* submit = nullptr;
    ReportVideoItemLayout** selected = nullptr;
};

// `selected` is the dialog's field that the rows' clicks update.
Panel makePanel(const std::vector<ptc::report_reason_entity>& reasons, const std::string& prompt,
                ReportVideoItemLayout*& selected);
// The toast of a submit without a usable reason; true when it was shown.
bool refuseWithoutReason(const ReportVideoItemLayout* selected);

}  // namespace report_reasons
