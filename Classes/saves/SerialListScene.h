#pragma once

#include <string>
#include <vector>

#include "api/records/calls_shop.h"
#include "api/records/catalogue.h"
#include "extension/CCTableView.h"
#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class AnyImageView;

// The card of one serial a save can be copied into.
class SaveSerialListItemLayout : public cocos2d::ui::Layout {
public:
    static SaveSerialListItemLayout* create();
    bool init() override;
    void setSerial(ptc::serial_entity serial);

    bool isPressed() const { return pressed; }
    const ptc::serial_entity& getSerial() const { return serial; }
    cocos2d::ui::ImageView* getNewFlag() const { return newFlag; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    bool pressed = false;
    ptc::serial_entity serial;
    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::ImageView* newFlag = nullptr;
};

// Where one save is copied to: the user's other bought market serials of
// the game, one click each.
class SerialListScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr float kCardWidth = 440;
    static constexpr float kSpacerWidth = 80;
    static constexpr float kCellHeight = 290;

    static SerialListScene* create(int gameId, std::vector<ptc::serial_entity> serials, ptc::save_entity save);
    bool init() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    void onSerialClicked(ptc::serial_entity target);
    void onCopyResult(int code, const std::string& body, ptc::CooySave::response* response);
    void onItemFocusChanged(cocos2d::ui::Widget* card, cocos2d::ui::Widget* gained);

    const std::vector<ptc::serial_entity>& getTargets() const { return targetSerials; }
    cocos2d::extension::TableView* getTable() const { return serialTable; }

private:
    friend struct CreateNodeAccess;
    SerialListScene(int game, const std::vector<ptc::serial_entity>& serials, ptc::save_entity kept);

    cocos2d::Size visibleSize;
    ptc::save_entity save;
    int gameId;
    std::vector<ptc::serial_entity> targetSerials;
    cocos2d::extension::TableView* serialTable = nullptr;
    cocos2d::ui::Text* tipsText = nullptr;
};
