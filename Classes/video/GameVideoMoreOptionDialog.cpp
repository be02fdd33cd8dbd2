/*
 * Shows a list of actions for a video and reports the chosen one as an option id. rowKeys()
 * decides which rows a kind of video has, init() builds them in that order, and chooseRow() turns
 * a row's position into an id through optionOf(). The three agree on one rule: the last row is the
 * bullet comment switch, which changes a stored preference and leaves the dialog open. Any other
 * row calls onOption once and closes the dialog.
 */
#include "video/GameVideoMoreOptionDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kFight = 2;
constexpr int kCompete = 1;
constexpr const char* kSwitchKey = "gamevideo_moreoption_dialog_switchdanmu_lab_win";

}  // namespace

GameVideoMoreOptionDialog* GameVideoMoreOptionDialog::create(std::function<void(int)> onOption, int kind) {
    return createNode<GameVideoMoreOptionDialog>(std::move(onOption), kind);
}

std::vector<std::string> GameVideoMoreOptionDialog::rowKeys(int kind) {
    if (kind == kFight) {
        return {"gamevideo_moreoption_dialog_1P_info_lab", "gamevideo_moreoption_dialog_2P_info_lab",
                "gamevideo_moreoption_dialog_gameinfo_lab", "gamevideo_moreoption_dialog_comment_lab", kSwitchKey};
    }
    std::vector<std::string> keys = {"gamevideo_moreoption_dialog_playerinfo_lab",
                                     "gamevideo_moreoption_dialog_gameinfo_lab",
                                     "gamevideo_moreoption_dialog_comment_lab"};
    // A compete video has four rows, the other kinds five. A new row must go before the switch and
    // needs a matching id in optionOf(), which works from positions alone.
    if (kind != kCompete) keys.push_back("gamevideo_moreoption_dialog_reportvideo_lab");
    keys.push_back(kSwitchKey);
    return keys;
}

int GameVideoMoreOptionDialog::optionOf(int kind, int row, int rows) {
    if (row < 0 || row >= rows - 1) return -1;
    if (kind != kFight) return row;
    // A fight video has two player rows where other kinds have one. Rows 0 and 1 become 8 and 9,
    // while rows 2 and 3 become 1 and 2, the ids that the game and comment rows have in the other
    // kinds.
    return row < 2 ? row + 8 : row - 1;
}

bool GameVideoMoreOptionDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    auto* content = DialogPanel::makePanel(Size(1154, 792));
    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(1154, 77));
    bar->setPosition(Vec2(0, 690));
    content->addChild(bar);
    auto* title = cocos2d::ui::Text::create(Utils::getString("short_video_moreoption_lab"), "", 36);
    title->setPosition(Vec2(550, 728.5f));
    content->addChild(title);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBackGroundImageScale9Enabled(true);
    list->setBackGroundImage("rechargeitem_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);
    list->ignoreContentAdaptWithSize(false);
    // One row fewer for a compete video, so the list is 77 lower: 405 instead of 482.
    list->setContentSize(Size(1016, videoKind == kCompete ? 482 - 77 : 482));
    list->setScrollBarEnabled(false);
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(577, 162));
    content->addChild(list, 0, kTagList);

    const std::vector<std::string> keys = rowKeys(videoKind);
    // Set before any row can be pressed, since chooseRow() compares with it to recognise the
    // switch.
    rowCount = static_cast<int>(keys.size());
    for (int i = 0; i < rowCount; ++i) {
        GameVieoMoreOptionDilaogItem* row = GameVieoMoreOptionDilaogItem::create(Utils::getString(keys[i]));
        row->addClickEventListener([this, i](cocos2d::Ref*) { chooseRow(i); });
        if (i == rowCount - 1) {
            row->setChoices({Utils::getString("advset_on_lab"), Utils::getString("advset_off_lab")},
                            UserProfile::getInstance()->getDanmuSwitch());
            // Stores the new page as soon as it changes. Closing the dialog by any means therefore
            // neither saves nor undoes the choice.
            row->setChoiceHandler([](int page) { UserProfile::getInstance()->setDanmuSwitch(page); });
        }
        list->pushBackCustomItem(row);
        if (i == 0) FocusManager::setFocus(row);
    }

    sureButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                             cocos2d::ui::Widget::TextureResType::PLIST);
    sureButton->setScale9Enabled(true);
    sureButton->setContentSize(Size(340, 128));
    sureButton->setAnchorPoint(Vec2(0.5f, 0));
    sureButton->setPosition(Vec2(577, 28));
    sureButton->setTitleText(Utils::getString("common_sure"));
    sureButton->setTitleFontSize(36);
    // Closes without calling onOption: the actions are started by their own rows.
    sureButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    content->addChild(sureButton);

    setContent(content);
    // The switch has been stored by the time this runs, so a listener to the event can read the
    // current preference from UserProfile.
    setDismissCallback([](Dialog*) {
        ui_thread::dispatch(kShowHideEvent);
        return true;
    });
    return true;
}

void GameVideoMoreOptionDialog::onEnter() {
    Dialog::onEnter();
    // init() picked the first row before the dialog was on stage; the same widget is set again now
    // that it has entered.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

GameVieoMoreOptionDilaogItem* GameVideoMoreOptionDialog::getRow(int row) const {
    // An index outside the list gives null, which the cast passes on.
    return dynamic_cast<GameVieoMoreOptionDilaogItem*>(list->getItem(row));
}

void GameVideoMoreOptionDialog::chooseRow(int row) {
    if (row == rowCount - 1) {
        // Returns before chosen is looked at, so the switch can be toggled as often as wanted.
        if (GameVieoMoreOptionDilaogItem* item = getRow(row)) item->toggleChoice();
        return;
    }
    // One choice a dialog: a second press while it closes does nothing.
    if (chosen) return;
    // Set before the callback runs, so a press that arrives from within it is ignored too.
    chosen = true;
    const int option = optionOf(videoKind, row, rowCount);
    if (onOption) onOption(option);
    dismissLater(this);
}
