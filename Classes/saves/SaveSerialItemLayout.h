#pragma once

#include "api/records/catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// The header card of a save serial: cover, short name with the default mark
// behind it, the cleaned description and a corner mark for a bought or a new
// serial. Display only on the save pages.
class SaveSerialItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 805;
    static constexpr float kHeight = 235;
    static constexpr float kNameLimit = 240;

    static SaveSerialItemLayout* create();
    bool init() override;

    void setSerial(ptc::serial_entity serial, bool isDefault);

    // The description without its markup: paragraph and line-break tags gone,
    // no-break spaces and typographic quotes made plain.
    static std::string plainDescription(std::string text);

    cocos2d::ui::ImageView* getDefaultIcon() const { return defaultIcon; }
    cocos2d::ui::ImageView* getPurchaseMark() const { return purchaseMark; }
    cocos2d::ui::ImageView* getNewSerialFlag() const { return newSerialFlag; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Text* getDescText() const { return descText; }
    AnyImageView* getCover() const { return cover; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override { onPressStateChangedToNormal(); }

private:
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* defaultIcon = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::ImageView* purchaseMark = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Text* descText = nullptr;
    cocos2d::ui::ImageView* newSerialFlag = nullptr;
};
