// One row of the arena server choice: the region's name, its last measured
// bandwidth in Mbit/s coloured by level, a check box (ticked unless the user
// unticked the region last time) and a hot mark the lobby's region status
// turns on.
#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;
class GLSEventData;

class DialogArenaServerItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTagCheckBox = 9;
    static constexpr int kTagPress = 1;
    static constexpr int kHotStatus = 5;
    static constexpr float kWidth = 985;
    static constexpr float kHeight = 78;

    static DialogArenaServerItem* create(int regionId);
    ~DialogArenaServerItem() override;
    bool init() override;

    int getRegionId() const { return regionId; }
    bool isTicked() const;
    CheckBoxItem* getCheckBox() const;
    cocos2d::ui::Text* getBandwidthText() const { return bandwidthText; }
    cocos2d::Node* getHotMark() const { return hotMark; }

protected:
    friend struct CreateNodeAccess;
    explicit DialogArenaServerItem(int region) : regionId(region) {}
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void onLobbyEvent(GLSEventData* data);

    int regionId;
    cocos2d::ui::Text* bandwidthText = nullptr;
    cocos2d::Node* hotMark = nullptr;
};
