#include "video/ReportCommentDialog.h"

#include <new>

#include "core/Utils.h"
#include "purchase/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "video/ReportVideoItemLayout.h"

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

bool ReportCommentDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    report_reasons::Panel panel =
        report_reasons::makePanel(reasons, Utils::getString("game_comment_report_dialog_title"), selected);
    content = panel.content;
    list = panel.list;
    submitButton = panel.submit;
    submitButton->addClickEventListener([this](cocos2d::Ref*) { submit(); });
    setContent(content);
    return true;
}

void ReportCommentDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void ReportCommentDialog::submit() {
    if (report_reasons::refuseWithoutReason(selected)) return;
    submitReason(selected->getReason());
}

void ReportCommentDialog::submitReason(const ptc::report_reason_entity& reason) {
    // A second press before the dialog has gone hands nothing back again.
    if (reason.id() <= 0 || !onReasonChosen || handedBack) return;
    handedBack = true;
    onReasonChosen(reason.id());
    dismissLater(this);
}
