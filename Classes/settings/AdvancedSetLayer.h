#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "ui/HorizRollItem.h"

class AdvSetTypeLayer;
class CHorizRollLayer;
class UserProfile;
namespace cocos2d::ui {
class ListView;
} // namespace cocos2d::ui

// The advanced settings: three option groups (display, messages, other) in
// a vertical list. Every choice is stored at once; 720 lines need VIP and the
// high bitrate SVIP, refused choices roll back to 576 lines or the middle
// bitrate and offer the purchase. Leaving reports the options changed during
// the visit.
class AdvancedSetLayer : public cocos2d::Layer {
public:
    static AdvancedSetLayer* create();
    ~AdvancedSetLayer() override;

    bool init() override;

    AdvSetTypeLayer* getDisplayPanel() const { return displayPanel; }
    AdvSetTypeLayer* getMessagePanel() const { return messagePanel; }
    AdvSetTypeLayer* getOtherPanel() const { return otherPanel; }
    cocos2d::ui::ListView* getListView() const { return listView; }
    const std::map<std::string, std::string>& getInitialChoices() const { return initialChoices; }
    const std::map<std::string, std::string>& getCurrentChoices() const { return currentChoices; }
    // The text of the leaving report: "key=label" of each changed option in
    // key order, joined by "-"; empty when nothing changed.
    std::string leavingReport() const;

private:
    friend struct CreateNodeAccess;
    AdvancedSetLayer() = default;

    HorizRollItem* addRecord(const std::string& titleKey, const std::string& descKey,
                             const std::vector<std::string>& labels, int shown, int defaultIndex);
    HorizRollItem* addButtonRecord(const std::string& titleKey, const std::string& descKey,
                                   const std::string& labelKey, HorizRollItem::ClickCallback onClick);
    void buildDisplayRecords(std::vector<HorizRollItem*>& records);
    void buildMessageRecords(std::vector<HorizRollItem*>& records);
    void buildOtherRecords(std::vector<HorizRollItem*>& records);

    void onDisplaySize(int index, CHorizRollLayer* roller, const std::vector<std::string>& labels);
    void onBitrate(int index, CHorizRollLayer* roller, const std::vector<std::string>& labels);
    void showVipGate();
    void showSvipGate();
    void clearImageCache();
    void confirmReset();

    std::map<std::string, std::string> initialChoices;
    std::map<std::string, std::string> currentChoices;
    cocos2d::ui::ListView* listView = nullptr;
    AdvSetTypeLayer* displayPanel = nullptr;
    AdvSetTypeLayer* messagePanel = nullptr;
    AdvSetTypeLayer* otherPanel = nullptr;
    UserProfile* profile = nullptr;
    // The thirteen option records; the rows hold plain pointers to them, so
    // the destructor takes the rows away first.
    std::vector<std::unique_ptr<HorizRollItem>> records;
};
