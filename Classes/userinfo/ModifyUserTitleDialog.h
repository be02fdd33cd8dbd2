#pragma once

#include <string>
#include <vector>

#include "api/records/all.h"
#include "extension/CCTableView.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The strip of the user's titles, each card his avatar with the title over
// it; the first card stands for no title. A card's click stores the choice
// on the server and, once it took it, as MyUser's title picture.
class ModifyUserTitleDialog : public Dialog,
                              public cocos2d::extension::TableViewDataSource,
                              public cocos2d::extension::TableViewDelegate {
public:
    static constexpr const char* kChangeEvent = "MODIFYUSERTIELEDIALOG_CHANGE";
    static constexpr int kTagCard = 1;

    static ModifyUserTitleDialog* create(cocos2d::Node* parent, std::vector<ptc::account_title_entity> titles);

    bool init() override;
    void onEnter() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void changeTitle(int titleId, std::string picture);

    cocos2d::extension::TableView* getTable() const { return table; }
    cocos2d::ui::ImageView* getLeftArrow() const { return leftArrow; }
    cocos2d::ui::ImageView* getRightArrow() const { return rightArrow; }

private:
    friend struct CreateNodeAccess;
    ModifyUserTitleDialog(cocos2d::Node* parent, std::vector<ptc::account_title_entity> list)
        : Dialog(parent), titles(std::move(list)) {}
    // Keeps a card the focus moved to inside the visible strip.
    void followFocus(cocos2d::Node* card);

    std::vector<ptc::account_title_entity> titles;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::ImageView* leftArrow = nullptr;
    cocos2d::ui::ImageView* rightArrow = nullptr;
};
