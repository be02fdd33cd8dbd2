#pragma once
// The change-server dialog of the queue page: the regions fast enough to
// play on, fastest first, the current one marked, each with the number of
// users queued there at the user's own level, asked of the lobby every
// second. A row of another region asks for a confirmation, which hands the
// region to the callback; the current region only says so. A button leads
// to the full speed test instead.

#include <functional>
#include <map>
#include <string>

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class GameQueueServerDialog : public Dialog {
public:
    static constexpr int kListTag = 1001;
    static constexpr int kPadB = 1005;

    // Region id -> whether it is the region of the current queue.
    static GameQueueServerDialog* create(std::map<int, bool> regions);
    bool init() override;
    void update(float dt) override;
    // Every row present takes a copy.
    void setCallback(std::function<void(int regionId)> callback);
    const std::map<int, bool>& getRegions() const { return regions; }
    // The ids in the order the rows show them: last measured bandwidth,
    // highest first, unknown regions as -1, ascending ids on ties.
    static std::vector<int> rowOrder(const std::map<int, bool>& regions);

protected:
    friend struct ::CreateNodeAccess;
    GameQueueServerDialog(cocos2d::Node* parent, std::map<int, bool> shown)
        : Dialog(parent), regions(std::move(shown)) {}

    std::map<int, bool> regions;
};

class DialogGameQueueServerItem : public cocos2d::ui::Layout {
public:
    static constexpr int kPressTag = 1;

    // `regions` is the owning dialog's map, which outlives the row.
    static DialogGameQueueServerItem* create(std::map<int, bool>* regions, int regionId);
    bool init() override;
    void setCallback(std::function<void(int)> callback) { chosen = std::move(callback); }
    int getRegionId() const { return regionId; }
    const std::string& getUsersText() const;
    // "%.2f" Mbit/s of a bandwidth in kbit/s, failures as 0.
    static std::string speedText(int kbps);
    // The users of a region's status a user of this level sees.
    static int usersShown(int counter3, int counter4, int counter5);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct ::CreateNodeAccess;
    DialogGameQueueServerItem(std::map<int, bool>* shown, int id) : regions(shown), regionId(id) {}
    void onClick();

    std::map<int, bool>* regions;
    int regionId;
    std::string name;
    int kbps = 0;
    cocos2d::ui::Text* users = nullptr;
    std::function<void(int)> chosen;
};
