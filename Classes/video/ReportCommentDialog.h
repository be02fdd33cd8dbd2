#pragma once

#include <functional>
#include <vector>

#include "api/records/messages.h"
#include "video/ReportVideoItemLayout.h"

// The reason for reporting a game comment, picked from the service's list
// with the video report's rows; the chosen id goes back to the opener, who
// sends the report, and the dialog closes.
class ReportCommentDialog : public ReportReasonsDialog {
public:
    // A null parent: the running scene. The callback gets the chosen reason's id.
    static ReportCommentDialog* create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                       std::function<void(int)> onReasonChosen);

    ~ReportCommentDialog() override;

    // The submit button: a reason with an id above 0 goes to the opener
    // (once) and the dialog closes; none or id -1 toasts; others do nothing.
    void submit() override;
    // What submit does with a reason (the detail page's tests call it).
    void submitReason(const ptc::report_reason_entity& reason);

private:
    friend struct CreateNodeAccess;
    ReportCommentDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list,
                        std::function<void(int)> chosen)
        : ReportReasonsDialog(parent, std::move(list), "game_comment_report_dialog_title"),
          onReasonChosen(std::move(chosen)) {}

    std::function<void(int)> onReasonChosen;
    bool handedBack = false;
};
