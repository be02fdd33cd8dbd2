// One device of the list: alias (or "my device"), type, last sign-in, the
// mark of the device the client runs on; pressing it slides in the pop-up.
#pragma once

#include "api/records/calls_pages.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace MyDevice {
class Popup;
}

class MyDeviceItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1670;
    static constexpr float kHeight = 118;

    static MyDeviceItem* create(const ptc::devices_entity& device, bool withSeparator);
    bool init() override;
    ~MyDeviceItem() override;

    const ptc::devices_entity& getDevice() const { return device; }
    bool isOwnDevice() const;
    bool hasSeparator() const { return withSeparator; }
    cocos2d::ui::Text* getAliasText() const { return aliasText; }
    cocos2d::ui::Text* getTimeText() const { return timeText; }
    cocos2d::ui::ImageView* getOwnMark() const { return ownMark; }
    cocos2d::ui::ImageView* getOperateSign() const { return operateSign; }
    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    // The row's pop-up while it is open, else null.
    MyDevice::Popup* getPopup() const;
    void openPopup();

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct ::CreateNodeAccess;
    MyDeviceItem(const ptc::devices_entity& device, bool withSeparator) : device(device), withSeparator(withSeparator) {}

    ptc::devices_entity device;
    bool withSeparator;
    cocos2d::ui::Text* aliasText = nullptr;
    cocos2d::ui::Text* timeText = nullptr;
    cocos2d::ui::ImageView* ownMark = nullptr;
    cocos2d::ui::ImageView* operateSign = nullptr;
    cocos2d::ui::ImageView* highlight = nullptr;
};
