// Placeholder: the reasons for reporting a game comment; an empty dialog until the video pages build it.
#pragma once

#include <functional>
#include <vector>

#include "api/records/messages.h"
#include "ui/Dialog.h"

class ReportCommentDialog : public Dialog {
public:
    // A null parent: the running scene. The callback gets the chosen reason's id.
    static ReportCommentDialog* create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                       std::function<void(int)> onReasonChosen);

    bool init() override;

    const std::vector<ptc::report_reason_entity>& getReasons() const { return reasons; }
    // What the dialog's submit does with a chosen reason: a reason with an id
    // above 0 goes to the opener and the dialog closes.
    void submitReason(const ptc::report_reason_entity& reason);

private:
    ReportCommentDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list,
                        std::function<void(int)> chosen)
        : Dialog(parent), onReasonChosen(std::move(chosen)), reasons(std::move(list)) {}

    std::function<void(int)> onReasonChosen;
    std::vector<ptc::report_reason_entity> reasons;
};
