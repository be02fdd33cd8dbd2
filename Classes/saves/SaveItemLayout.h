#pragma once

#include "api/records/catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The card of one cloud save in a row of saves: play time, total time, size,
// the upload date on a timeline under it, the remark in a banner above it and
// a corner icon for copied, initial and backup saves. A save whose id is -1
// is an empty slot. The card only shows; its owner sets the click. It follows
// "update_save_remark_action" for its own save.
class SaveItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr const char* kRemarkEvent = "update_save_remark_action";
    static constexpr float kWidth = 298;
    static constexpr float kHeight = 288;

    static SaveItemLayout* create();
    bool init() override;

    void setTimelineVisible(bool visible);
    void setNewSave(bool isNew);
    void setData(ptc::save_entity save);

    const ptc::save_entity& getSave() const { return save; }
    bool isNewSave() const { return newSave; }

    // What the card shows, for those who read it back (tests, the row).
    cocos2d::ui::ImageView* infoCard() const { return card; }
    cocos2d::ui::ImageView* remarkBanner() const { return banner; }
    cocos2d::ui::ImageView* cornerIcon() const { return corner; }
    cocos2d::ui::ImageView* timelinePoint() const { return point; }
    cocos2d::ui::Text* playTimeText() const { return playTime; }
    cocos2d::ui::Text* totalTimeText() const { return totalTime; }
    cocos2d::ui::Text* sizeLabel() const { return sizeText_; }
    cocos2d::ui::Text* dateLabel() const { return dateText; }
    cocos2d::ui::Text* remarkLabel() const { return remark; }
    const std::string& cardFrame() const { return cardFrameName; }
    const std::string& pointFrame() const { return pointFrameName; }

    // The size text of a number of bytes: whole KB below 1024 KB, else whole MB.
    static std::string sizeText(long long bytes);
    // The date text of an upload: month, day and time within 186 days, else the date.
    static std::string uploadDateText(long long uploadTime, long long now);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override { onPressStateChangedToNormal(); }

private:
    void applyLook(bool pressed);
    void setCardFrame(const std::string& frame);
    void setPointFrame(const std::string& frame);

    bool newSave = false;
    ptc::save_entity save;
    cocos2d::ui::ImageView* card = nullptr;
    cocos2d::ui::ImageView* banner = nullptr;
    cocos2d::ui::ImageView* corner = nullptr;
    cocos2d::ui::Text* playTime = nullptr;
    cocos2d::ui::Text* playLabel = nullptr;
    cocos2d::ui::Text* totalLabel = nullptr;
    cocos2d::ui::Text* sizeText_ = nullptr;
    cocos2d::ui::Text* totalTime = nullptr;
    cocos2d::ui::Text* remark = nullptr;
    cocos2d::ui::ImageView* line = nullptr;
    cocos2d::ui::ImageView* point = nullptr;
    cocos2d::ui::ImageView* marker = nullptr;
    cocos2d::ui::Text* dateText = nullptr;
    std::string cardFrameName;
    std::string pointFrameName;
};
