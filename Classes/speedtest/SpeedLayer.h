#pragma once

#include <functional>
#include <memory>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "api/records/calls_media.h"
#include "api/records/catalogue.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"

// What the region page shows: the column heads, the one-key test button and
// the list of region rows. On entry it fetches a fresh region list and the
// service's red-dot list behind a waiting dialog, then lists the regions,
// red-dot regions first, then by falling bandwidth; every
// "SPEEDSCENE_UPDATE_LIST" lists them again from the region list. While it
// is shown it asks the lobby every second for the queues of all regions.
class SpeedLayer : public cocos2d::Layer {
public:
    static SpeedLayer* create();
    bool init() override;
    // Asks the lobby for the status of all regions.
    void update(float dt) override;

    // Whether region a is listed before region b, by the stored red-dot
    // answer: red dots first, then falling bandwidth, unmeasured regions by
    // name in descending byte order, unreachable ones last.
    bool listsBefore(const ptc::Region& a, const ptc::Region& b) const;

    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getOneKeyButton() const { return oneKeyButton; }

protected:
    friend struct CreateNodeAccess;
    SpeedLayer() = default;
    ~SpeedLayer() override;

private:
    void buildPage();
    void load();
    void onRegionList(int code, const ptc::region_list::response* answer, std::function<void()> done);
    void rebuildRows();

    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* oneKeyButton = nullptr;
    // Empty (no red_dot_list) until the first good answer; the rows read it.
    ptc::get_reddot_list::response reddots;
    // Cleared when the layer goes, so an answer that comes later leaves it be.
    LivenessToken alive;
};
