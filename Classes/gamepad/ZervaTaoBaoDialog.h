#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The fixed QR code of the phone app's download page, with how to use it.
class ZervaTaoBaoDialog : public Dialog {
public:
    static constexpr const char* kPicture = "image/tvhelper_qrcode_icon.png";

    static ZervaTaoBaoDialog* create(cocos2d::Node* parent);

    bool init() override;

    cocos2d::ui::ImageView* getPicture() const { return picture; }
    cocos2d::ui::Button* getConfirmButton() const { return confirm; }

private:
    friend struct CreateNodeAccess;
    explicit ZervaTaoBaoDialog(cocos2d::Node* parent) : Dialog(parent) {}
    ~ZervaTaoBaoDialog() override = default;

    cocos2d::ui::ImageView* picture = nullptr;
    cocos2d::ui::Button* confirm = nullptr;
};
