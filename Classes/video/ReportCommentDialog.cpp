// Placeholder: the reasons for reporting a game comment.
#include "video/ReportCommentDialog.h"

#include <new>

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

bool ReportCommentDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(1005, 0);
    return true;
}

void ReportCommentDialog::submitReason(const ptc::report_reason_entity& reason) {
    if (reason.id() <= 0 || !onReasonChosen) return;
    onReasonChosen(reason.id());
    dismiss();
}
