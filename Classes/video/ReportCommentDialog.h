#pragma once

#include <functional>
#include <vector>

#include "api/records/messages.h"
#include "ui/Dialog.h"

class ReportVideoItemLayout;
namespace cocos2d {
namespace ui {
class Button;
class Layout;
class ListView;
}  // namespace ui
}  // namespace cocos2d

// The reason for reporting a game comment, picked from the service's list
// with the video report's rows; the chosen id goes back to the opener, who
// sends the report, and the dialog closes.
class ReportCommentDialog : public Dialog {
public:
    // A null parent: the running scene. The callback gets the chosen reason's id.
    static ReportCommentDialog* create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                       std::function<void(int)> onReasonChosen);

    ~ReportCommentDialog() override;
    bool init() override;
    void onEnter() override;

    const std::vector<ptc::report_reason_entity>& getReasons() const { return reasons; }
    // The submit button: a reason with an id above 0 goes to the opener
    // (once) and the dialog closes; none or id -1 toasts; others do nothing.
    void submit();
    // What submit does with a reason (the detail page's tests call it).
    void submitReason(const ptc::report_reason_entity& reason);

    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }

private:
    ReportCommentDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list,
                        std::function<void(int)> chosen)
        : Dialog(parent), onReasonChosen(std::move(chosen)), reasons(std::move(list)) {}

    std::function<void(int)> onReasonChosen;
    ReportVideoItemLayout* selected = nullptr;
    std::vector<ptc::report_reason_entity> reasons;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    bool handedBack = false;
};
