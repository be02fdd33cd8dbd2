// One block of tiles on a home page tab: a layout 710 high and as wide as the
// index says, holding the tiles of its item records where they place
// themselves, and below each tile of the bottom row ("y" 0) its mirrored
// copy, shown while the user has no picture of his own behind the pages.
// It knows its first and last tile (top-most, then left-most and
// right-most), where the focus enters the page from either side.
#pragma once

#include <vector>

#include "api/records/calls_catalogue.h"
#include "ui/UILayout.h"

class HomepageTabItem;

class HomepageTabModule : public cocos2d::ui::Layout {
public:
    static constexpr float kHeight = 710;

    static HomepageTabModule* create(const ptc::homepage_module_entity& module);

    bool init() override;
    void onEnter() override;

    HomepageTabItem* getFirstItem() const { return firstItem; }
    HomepageTabItem* getLastItem() const { return lastItem; }
    const std::vector<HomepageTabItem*>& getReflections() const { return reflections; }

private:
    friend struct CreateNodeAccess;
    explicit HomepageTabModule(const ptc::homepage_module_entity& module) : module(&module) {}
    void showReflections();

    // Read only while init runs.
    const ptc::homepage_module_entity* module;
    HomepageTabItem* firstItem = nullptr;
    HomepageTabItem* lastItem = nullptr;
    std::vector<HomepageTabItem*> reflections;
};
