#pragma once

#include <string>

#include "api/records/calls_media.h"
#include "api/records/catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One row of the region page: the region's name and quality picture, the
// bandwidth and ping of its last test, the users queued in it, a mark on the
// user's chosen region, its condition (under maintenance, unreachable or
// open for actions) and a red dot where the service asks the user to look.
// The shown values follow a finished test of the region, the lobby's region
// statuses and a change of the chosen region; the stored region never
// changes. A click opens the pop-up with "test" and "choose".
class SpeedRegionItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1815;
    static constexpr float kHeight = 118;
    static constexpr int kTagChosenMark = 11;
    static constexpr int kTagName = 12;
    static constexpr int kTagQuality = 13;
    static constexpr int kTagBandwidth = 14;
    static constexpr int kTagPing = 15;
    static constexpr int kTagQueue = 16;
    static constexpr int kTagActions = 17;
    static constexpr int kTagUnreachable = 18;
    static constexpr int kTagMaintenance = 19;
    static constexpr int kTagRedDot = 20;
    static constexpr int kTagSeparator = 21;

    // The action pop-up that slides in over the row's right end; a child of
    // the row that opened it, holding a pointer to the row's region.
    class Popup : public cocos2d::ui::Layout {
    public:
        static constexpr float kWidth = 849;
        static constexpr float kHeight = 118;
        static constexpr int kTagTest = 1;

        static Popup* create(ptc::Region* region);
        bool init() override;
        void onEnter() override;

        // Gives the focus back to the row and goes.
        void close();

    protected:
        friend struct CreateNodeAccess;
        explicit Popup(ptc::Region* owner) : region(owner) {}

    private:
        void choose();
        void test();
        // Strictly inside its frame on the screen.
        bool contains(const cocos2d::Vec2& point);

        ptc::Region* region;
    };

    // `reddots` belongs to the region page and outlives its rows.
    static SpeedRegionItem* create(const ptc::get_reddot_list::response* reddots, ptc::Region region,
                                   bool showSeparator);
    bool init() override;

    // True when the service names the region in its red-dot answer, the
    // user has not opened its row yet and it has no measured bandwidth.
    static bool hasRedDot(const ptc::get_reddot_list::response* answer, const ptc::Region& region);
    // The quality picture of a bandwidth's speed level.
    static std::string getQualityImage(int kbps);
    // "-" below 0, else Mbit/s with two decimals.
    static std::string bandwidthText(int kbps);
    // "-" below 0, else the milliseconds.
    static std::string pingText(int ms);

    const ptc::Region& getRegion() const { return region; }
    // The open pop-up, or null.
    Popup* getPopup() const;

protected:
    friend struct CreateNodeAccess;
    SpeedRegionItem(const ptc::get_reddot_list::response* answer, ptc::Region shown, bool separator)
        : reddots(answer), region(std::move(shown)), showSeparator(separator) {}

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void buildRow();
    void listen();
    void onClick();
    // The condition slot for the bandwidth being shown.
    void showCondition(int kbps);
    void showMeasured(int ping, int kbps);

    const ptc::get_reddot_list::response* reddots;
    ptc::Region region;
    bool showSeparator;
    cocos2d::ui::ImageView* highlight = nullptr;
};
