#include "ui/LoadingDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "ui/ProcessWidget.h"

LoadingDialog* LoadingDialog::create(cocos2d::Node* parent) {
    return create(parent, cocos2d::Director::getInstance()->getVisibleSize());
}

LoadingDialog* LoadingDialog::create(cocos2d::Node* parent, const cocos2d::Size& area) {
    auto* dialog = new (std::nothrow) LoadingDialog(parent, area);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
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
