#include "video/ReportCommentDialog.h"

#include <new>

#include "ui/DismissLater.h"

ReportCommentDialog* ReportCommentDialog::create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                                 std::function<void(int)> onReasonChosen) {
    auto* dialog = new (std::nothrow) ReportCommentDialog(parent, std::move(reasons), std::move(onReasonChosen));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

ReportCommentDialog::~ReportCommentDialog() = default;

void ReportCommentDialog::submit() {
    if (refuseWithoutReason()) return;
    submitReason(selected->getReason());
}

void ReportCommentDialog::submitReason(const ptc::report_reason_entity& reason) {
    // A second press before the dialog has gone hands nothing back again.
    if (reason.id() <= 0 || !onReasonChosen || handedBack) return;
    handedBack = true;
    onReasonChosen(reason.id());
    dismissLater(this);
}
