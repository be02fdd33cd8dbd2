/*
 * Lists marks as clickable rows in a dialog and acts on the chosen one. Each row's click leads to
 * onMarkPressed, which hands the mark to the callback if one is set and otherwise opens the search
 * page with the mark as keyword. The callback is looked up at the time of the click, so it can be
 * set after create.
 */
#include "detail/GameMarkDialog.h"

#include <algorithm>
#include <new>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIListView.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {

const Size kContentSize(1154, 792);
constexpr float kListWidth = 1016;
constexpr int kPadB = 1005;
// The search page, started from the parameter text.
constexpr int kActionSearch = 28;

}  // namespace

GameMarkDialog* GameMarkDialog::create(std::vector<std::string> marks) {
    return createNode<GameMarkDialog>(std::move(marks));
}

bool GameMarkDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);

    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kContentSize);
    panel->addChild(sheetPanel("dialog_content_background.png", kContentSize, Vec2::ZERO, Vec2::ZERO));
    panel->addChild(sheetPanel("dialog_title_background.png", Size(kContentSize.width, 77), Vec2::ZERO, Vec2(0, 690)));
    panel->addChild(text(Utils::getString("gameinfo_mark_btn_title"), 36, Color4B::WHITE, Vec2(0.5f, 0.5f),
                         Vec2(550, 728.5f)));

    markList = cocos2d::ui::ListView::create();
    markList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    markList->setBackGroundImage("rechargeitem_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);
    markList->setBackGroundImageScale9Enabled(true);
    markList->setTag(kListTag);
    markList->ignoreContentAdaptWithSize(false);
    // The list is as high as its rows up to the limit: 3 marks give 300, while 9 marks give 600
    // and the rest is reached by scrolling. Its centred anchor keeps a short list in the middle of
    // the panel.
    const int shown = std::min(static_cast<int>(marks.size()), kVisibleRows);
    markList->setContentSize(Size(kListWidth, kRowHeight * static_cast<float>(shown)));
    markList->setAnchorPoint(Vec2(0.5f, 0.5f));
    markList->setPosition(Vec2(577, 357));
    markList->setScrollBarEnabled(false);
    for (const std::string& mark : marks) {
        GameVieoMoreOptionDilaogItem* row = GameVieoMoreOptionDilaogItem::create(mark);
        // A row that could not be made is left out, so the list may hold fewer items than there
        // are marks.
        if (!row) continue;
        row->addChild(text(Utils::getString("gameinfo_more_game_lab"), 36, Color4B::WHITE, Vec2(1, 0.5f),
                           Vec2(910, 50)));
        // The dialog outlives its rows' clicks: the list goes with it.
        row->addClickEventListener([this, mark](cocos2d::Ref*) { onMarkPressed(mark); });
        markList->pushBackCustomItem(row);
    }
    panel->addChild(markList);
    setContent(panel);
    return true;
}

void GameMarkDialog::onEnter() {
    Dialog::onEnter();
    // The items are tested rather than the marks, since rows can have been skipped and an empty
    // list has nothing to focus.
    if (!markList->getItems().empty()) FocusManager::setFocus(markList->getItem(0));
}

void GameMarkDialog::onMarkPressed(const std::string& mark) {
    if (onMarkSelected) {
        // The callback may close the dialog and so destroy the member while it is running; the
        // local copy stays valid until the call returns.
        const std::function<void(std::string)> callback = onMarkSelected;
        callback(mark);
        return;
    }
    ptc::action_params_v2_entity params;
    params.set_keyword(mark);
    // If the page does not open, the dialog stays up and the user can choose again.
    if (!openPage(kActionSearch, PageParams::fromJson(params.toJsonString()))) return;
    dismiss();
}
