#pragma once

#include <string>
#include <vector>

#include "api/records/messages.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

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
    friend struct CreateNodeAccess;
    explicit ReportVideoItemLayout(ptc::report_reason_entity entry) : reason(std::move(entry)) {}
    void showCheck(const char* frame);

    ptc::report_reason_entity reason;
    bool selected = false;
    cocos2d::ui::ImageView* checkImage = nullptr;
    cocos2d::ui::Text* text = nullptr;
    std::string checkFrame;
};

// The report dialogs' common part: 1149 x 786 with the title
// "gamevideo_report_lab", a prompt, the single-choice reason list (the first
// row focused, none chosen) and the submit button, closed by B.
class ReportReasonsDialog : public Dialog {
public:
    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    ReportVideoItemLayout* getSelected() const { return selected; }
    const std::vector<ptc::report_reason_entity>& getReasons() const { return reasons; }

    bool init() override;
    void onEnter() override;
    // The submit button.
    virtual void submit() = 0;

protected:
    ReportReasonsDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list, const char* promptKey)
        : Dialog(parent), reasons(std::move(list)), promptKey(promptKey) {}
    // The toast of a submit without a usable reason; true when it was shown.
    bool refuseWithoutReason() const;

    ReportVideoItemLayout* selected = nullptr;
    std::vector<ptc::report_reason_entity> reasons;
    cocos2d::ui::Layout* content = nullptr;

private:
    const char* promptKey;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
};
