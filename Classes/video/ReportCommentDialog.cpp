/*
 * Hands the chosen complaint reason's id to the opener's callback at most once, then closes the
 * dialog.
 */
#include "video/ReportCommentDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/DismissLater.h"

ReportCommentDialog* ReportCommentDialog::create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                                 std::function<void(int)> onReasonChosen) {
    return createNode<ReportCommentDialog>(parent, std::move(reasons), std::move(onReasonChosen));
}

ReportCommentDialog::~ReportCommentDialog() = default;

void ReportCommentDialog::submit() {
    // Past this check selected is not null, so it can be read without another test.
    if (refuseWithoutReason()) return;
    submitReason(selected->getReason());
}

void ReportCommentDialog::submitReason(const ptc::report_reason_entity& reason) {
    // A second press before the dialog has gone hands nothing back again.
    if (reason.id() <= 0 || !onReasonChosen || handedBack) return;
    // Set before the callback runs, so a submit from inside it returns early.
    handedBack = true;
    onReasonChosen(reason.id());
    dismissLater(this);
}
