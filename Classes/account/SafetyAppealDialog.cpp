#include "account/SafetyAppealDialog.h"

#include <new>

#include "account/SecurityParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

SafetyAppealDialog* SafetyAppealDialog::create(cocos2d::Node* parent) {
    return createNode<SafetyAppealDialog>(parent);
}

SafetyAppealDialog::~SafetyAppealDialog() = default;

bool SafetyAppealDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(Utils::getString("safety_safetyappealdialog_content"));
    setShadeType(2);
    setDismissOnBack(true);
    setBackKeys({1005});
    setDismissOnTouchOutside(true);
    addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { security_parts::closeLater(this); }, true);
    return true;
}
