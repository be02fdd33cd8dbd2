// The device page's content: header, column heads, the framed list, and the
// reload on "MYDEVICESCENE_UPDATE_DEVICELIST" (and once as it opens).
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_pages.h"
#include "ui/WidgetsForward.h"

class MyDeviceItem;

class MyDeviceLayer : public cocos2d::Layer {
public:
    static constexpr char kUpdateEvent[] = "MYDEVICESCENE_UPDATE_DEVICELIST";
    static constexpr size_t kMostShown = 10;

    static MyDeviceLayer* create();
    bool init() override;
    ~MyDeviceLayer() override;

    // Asks for the list behind a waiting dialog; rows change only with an
    // answer whose ret is 0.
    void refresh();
    cocos2d::ui::ListView* getList() const { return list; }
    std::vector<MyDeviceItem*> getItems() const;

    // The ten used last, newest first.
    static std::vector<ptc::devices_entity> newestFirst(const std::vector<ptc::devices_entity>& devices);

private:
    void onList(int code, ptc::device_list::response* response);

    cocos2d::ui::ListView* list = nullptr;
};
