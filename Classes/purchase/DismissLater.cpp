#include "purchase/DismissLater.h"

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "ui/Dialog.h"

void dismissLater(Dialog* dialog) {
    if (!dialog) return;
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [self = cocos2d::RefPtr<Dialog>(dialog)] {
            if (self->isShowing()) self->dismiss();
        });
}
