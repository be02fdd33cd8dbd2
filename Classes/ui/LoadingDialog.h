#pragma once

#include "ui/Dialog.h"

// The busy indicator without a shade, centred in the screen or in a given
// area (a list that is loading); its creator closes it.
class LoadingDialog : public Dialog {
public:
    static LoadingDialog* create(cocos2d::Node* parent);
    static LoadingDialog* create(cocos2d::Node* parent, const cocos2d::Size& area);

    bool init() override;

protected:
    friend struct CreateNodeAccess;
    LoadingDialog(cocos2d::Node* parent, const cocos2d::Size& indicatorArea) : Dialog(parent), area(indicatorArea) {}

    cocos2d::Size area;
};
