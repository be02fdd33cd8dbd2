/*
 * Shows a ProcessWidget as the content of a Dialog that neither back nor a touch outside
 * dismisses. Both create overloads end in init, which hands the stored area to setContent; without
 * one the visible size serves.
 */
#include "ui/LoadingDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "ui/ProcessWidget.h"

LoadingDialog* LoadingDialog::create(cocos2d::Node* parent) {
    return create(parent, cocos2d::Director::getInstance()->getVisibleSize());
}

LoadingDialog* LoadingDialog::create(cocos2d::Node* parent, const cocos2d::Size& area) {
    return createNode<LoadingDialog>(parent, area);
}

bool LoadingDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadeNone);
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setContent(ProcessWidget::create(ProcessWidget::kShade), area);
    return true;
}
