// The arena's two kinds of goods, playgrounds (battle backgrounds) and
// substitutes: the list entries and the choice dialogs behave alike and take
// from here only what differs between the two, the record, the sizes of
// their cells and lists, the event that hands them a reloaded list and the
// setting fields a pick writes.
#pragma once

#include <string>

#include "api/records/ninja.h"
#include "math/CCGeometry.h"

struct PlaygroudGoods {
    using Record = ptc::ninja_bg_entity;

    static cocos2d::Size rowSize() { return {1026, 225}; }
    static cocos2d::Size cellSize() { return {348, 225}; }
    static cocos2d::Size frameSize() { return {310, 160}; }
    static cocos2d::Size pictureSize() { return {300, 150}; }
    static cocos2d::Vec2 pictureCentre() { return {174, 128}; }
    static cocos2d::Vec2 namePlace() { return {174, 0}; }
    static cocos2d::Size listSize() { return {1026, 484}; }
    static cocos2d::Vec2 listPlace() { return {53, 173}; }

    static constexpr const char* kRefreshEvent = "refresh_playgroud_list";
    static constexpr const char* kBoughtFormat = "playgroud_id=%d";

    static const std::string& name(const Record& record) { return record.name(); }
    static int id(const Record& record) { return record.bg_id(); }
    static void pick(ptc::ninja_playground_entity& setting, const Record& record) {
        setting.set_bg_g_index(record.g_index());
        setting.set_bg_id(record.bg_id());
    }
};

struct SubstituteGoods {
    using Record = ptc::ninja_sub_entity;

    static cocos2d::Size rowSize() { return {1026, 384}; }
    static cocos2d::Size cellSize() { return {342, 384}; }
    static cocos2d::Size frameSize() { return {310, 310}; }
    static cocos2d::Size pictureSize() { return {300, 300}; }
    static cocos2d::Vec2 pictureCentre() { return {171, 204}; }
    static cocos2d::Vec2 namePlace() { return {171, 0}; }
    static cocos2d::Size listSize() { return {1028, 482}; }
    static cocos2d::Vec2 listPlace() { return {62, 173}; }

    static constexpr const char* kRefreshEvent = "refresh_sub_list";
    static constexpr const char* kBoughtFormat = "sub_id=%d";

    static const std::string& name(const Record& record) { return record.sub_name(); }
    static int id(const Record& record) { return record.sub_id(); }
    static void pick(ptc::ninja_playground_entity& setting, const Record& record) {
        setting.set_sub_id(record.sub_id());
        setting.set_sub_g_index(record.g_index());
    }
};

namespace playgroud_events {
// A pick was written into the caller's setting.
constexpr const char* kConfigChanged = "update_playgroud_config";
// Something was bought: the caller reloads its lists.
constexpr const char* kGoodsBought = "update_playgroud_sub_info";
}  // namespace playgroud_events
