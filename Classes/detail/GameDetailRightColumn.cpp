// The information entries of the detail page's right column: the free
// game, the DLCs, the controller, the marks, the plug-in and who played last.
#include "detail/GameDetailLayer.h"

#include <cmath>
#include <utility>

#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "detail/GameDetailLastPlayDialog.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameMarkDialog.h"
#include "ui/UILayout.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

constexpr float kTagHeight = 42;
// The tag height of 42 plus a gap of 12. A list of n rows is therefore 54 * n - 12 high, as no gap
// follows the last row.
constexpr float kTagRowStep = 54;
constexpr float kTagAreaWidth = 389;
const Color3B kHighlightGreen(30, 171, 40);
const cocos2d::Color4B kTagGreen(28, 171, 32, 255);

// One text part of an entry's rich text, in the entries' 26-point size.
cocos2d::ui::RichElementText* richPart(int tag, const Color3B& colour, const std::string& content) {
    return cocos2d::ui::RichElementText::create(tag, colour, 255, content, "", 26);
}

cocos2d::ui::RichText* entryRichText(const std::string& first, const std::string& highlighted,
                                     const std::string& last) {
    auto* line = cocos2d::ui::RichText::create();
    // The parts appear in the order they are pushed: white, the highlighted one in green, white
    // again.
    line->pushBackElement(richPart(0, Color3B::WHITE, first));
    line->pushBackElement(richPart(1, kHighlightGreen, highlighted));
    line->pushBackElement(richPart(2, Color3B::WHITE, last));
    // Lays the parts out now instead of at the next visit, so that the line has its size from the
    // start.
    line->formatText();
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setPosition(Vec2(27, 36));
    return line;
}

cocos2d::ui::Text* entryText(const std::string& content) {
    return text(content, 26, cocos2d::Color4B::WHITE, Vec2(0, 0.5f), Vec2(27, 36));
}

// A green name tag of the DLC and mark lists, its top-left corner at the point.
cocos2d::ui::ImageView* nameTag(const std::string& name, const Vec2& topLeft) {
    cocos2d::ui::Text* label = text(name, 30, kTagGreen, Vec2(0.5f, 0.5f), Vec2::ZERO);
    // Leaves 9 on either side of the text, rounded down to whole units: a text 100.4 wide gives a
    // tag of 118. The label is then centred at half that width and at 21, half the tag height.
    const float width = std::floor(label->getContentSize().width + 18);
    cocos2d::ui::ImageView* tag =
        sheetPanel("gamedetail_right_info_tv_bk.png", Size(width, kTagHeight), Vec2(0, 1), topLeft);
    label->setPosition(Vec2(width / 2, 21));
    tag->addChild(label);
    return tag;
}

// Where each mark's tag goes: tags are packed into rows 389 wide, 10 apart,
// a row starting at x 9. Gives the left x and row of each, and the rows used.
std::vector<std::pair<float, int>> packTags(const std::vector<std::string>& marks, int* rows) {
    std::vector<std::pair<float, int>> places;  // left x, row
    float cursor = 9;
    int row = 0;
    int inRow = 0;
    for (const std::string& mark : marks) {
        const float width = Utils::getTextWidth(mark, 30);
        ++inRow;
        float next = std::floor(cursor + width) + 14;
        // A tag too wide for any row still gets a row of its own, never an
        // empty one before it.
        if (next >= 379 && inRow > 1) {
            ++row;
            inRow = 1;
            cursor = 9;
            next = std::floor(width + 9) + 14;
        }
        // The cursor advances by the text width plus 14, but a drawn tag with its gap takes the
        // text width plus 28, so 14 more is added for each tag already in the row. Three texts 100
        // wide have the cursor at 9, 123 and 237 and are placed at x 9, 137 and 265; each tag is
        // 118 wide, which leaves the gaps of 10. A fourth brings next to 465, past 379, and starts
        // row 1 at x 9 again.
        places.emplace_back(cursor - 14 + 14 * static_cast<float>(inRow), row);
        cursor = next;
    }
    *rows = row + 1;
    return places;
}

}  // namespace

// Makes an entry anchored at its upper right corner and adds it to introPage, without giving it a
// position. introPage retains the entry, so the plain pointer returned stays valid for as long as
// the entry is its child.
GameDetailNormalRightBtn* GameDetailLayer::makeRightBtn(const std::string& icon, const std::string& titleKey,
                                                        const std::string& normalArrow,
                                                        const std::string& pressedArrow) {
    GameDetailNormalRightBtn* entry =
        GameDetailNormalRightBtn::create(icon, Utils::getString(titleKey), normalArrow, pressedArrow);
    entry->setAnchorPoint(Vec2(1, 1));
    introPage->addChild(entry);
    return entry;
}

// Can be called again whenever the record changes: each entry is made only while its pointer is
// null. An entry whose condition is met later is added then, and one that exists is neither
// rebuilt nor removed here.
void GameDetailLayer::createRightColumn() {
    // The free game needs all of this at once: the game is free, the time interval is running and
    // the start button is not masked.
    if (!idleBtn && game.is_free() == 1 && game.is_in_time_interval() == 1 && !startBtn->isMasked()) addIdleEntry();
    if (!dlcBtn && !game.gamesave_shortnames().empty()) addDlcEntry();
    if (!controllerBtn) {
        controllerBtn = makeRightBtn("gamedetail_option_icon.png", "gameinfo_option_btn_title", "", "");
        // Reads the text once, when the entry is made; a later call does not renew it.
        controllerBtn->addChild(entryText(game.controller_str()));
    }
    if (!marksBtn) addMarksEntry();
    if (!pluginBtn && !game.xiaoge_url().empty()) addPluginEntry();
    if (!lastPlayBtn) addLastPlayEntry();
}

void GameDetailLayer::addIdleEntry() {
    idleBtn = makeRightBtn("gamedetail_idel_icon.png", "gameinfo_idel_btn_title", "gamedetail_idle_click_normal.png",
                           "gamedetail_idle_click_select.png");
    idleBtn->addChild(entryRichText(Utils::getString("gameinfo_idel_desc_1"), Utils::getString("gameinfo_idel_desc_2"),
                                    Utils::getString("gameinfo_idel_desc_3")));
    // A touch reports BEGAN before its click, so idleTouched is already true when onIdleBtn runs
    // for that touch.
    idleBtn->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) idleTouched = true;
    });
    idleBtn->addClickEventListener([this](cocos2d::Ref* sender) { onIdleBtn(sender); });
}

void GameDetailLayer::addDlcEntry() {
    dlcBtn = makeRightBtn("gamedetail_dlc_icon.png", "gameinfo_dlc_btn_title", "gamedetail_look_normal.png",
                          "gamedetail_look_select.png");
    const std::vector<std::string>& names = game.gamesave_shortnames();
    // One name to a row. Three names give a height of 150 with the tags' tops at 150, 96 and 42,
    // so the last tag ends at 0. There must be at least one name, which createRightColumn checks
    // before calling; none would make the height negative.
    const float height = kTagRowStep * static_cast<float>(names.size()) - 12;
    auto* list = cocos2d::ui::Layout::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(kTagAreaWidth, height));
    list->setPosition(Vec2(2, 15));
    for (size_t i = 0; i < names.size(); ++i) {
        list->addChild(nameTag(names[i], Vec2(7, height - kTagRowStep * static_cast<float>(i))));
    }
    dlcBtn->addChild(list);
    // The entry has to grow with its list: three names make it 150 + 96 = 246 high.
    dlcBtn->setHeight(static_cast<int>(height + 96));
    dlcBtn->addClickEventListener([this](cocos2d::Ref* sender) { onDlcBtn(sender); });
}

void GameDetailLayer::addMarksEntry() {
    marksBtn = makeRightBtn("gamedetail_flag_icon.png", "gameinfo_mark_btn_title", "gamedetail_look_normal.png",
                            "gamedetail_look_select.png");
    std::vector<std::string> marks;
    Utils::split(game.game_style(), " ", marks);
    int rows = 0;
    // Holds one place for each mark in the same order, which is what lets the loop below use one
    // index for both.
    const std::vector<std::pair<float, int>> places = packTags(marks, &rows);
    // packTags reports at least one row, so this is 42 or more even without marks.
    const float height = kTagRowStep * static_cast<float>(rows) - 12;
    auto* list = cocos2d::ui::Layout::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(kTagAreaWidth, height));
    list->setPosition(Vec2(2, 2));
    for (size_t i = 0; i < marks.size(); ++i) {
        // The list sits at y 2, not at 15 as in the DLC entry, and the extra 12 raises the tags to
        // nearly the same level. Two rows give a height of 96 and tops at 108 and 54.
        const float top = height - kTagRowStep * static_cast<float>(places[i].second) + 12;
        list->addChild(nameTag(marks[i], Vec2(places[i].first, top)));
    }
    marksBtn->addChild(list);
    marksBtn->setHeight(static_cast<int>(height + 96));
    // Splits the marks again at the click, so the dialog gets those of the record as it stands
    // then, not those the tags were built from.
    marksBtn->addClickEventListener([this](cocos2d::Ref*) {
        std::vector<std::string> current;
        Utils::split(game.game_style(), " ", current);
        if (GameMarkDialog* dialog = GameMarkDialog::create(current)) dialog->show();
    });
}

void GameDetailLayer::addPluginEntry() {
    pluginBtn = makeRightBtn("gamedetail_waigua_icon.png", "gameinfo_waigua_btn_title", "gamedetail_detail_normal.png",
                             "gamedetail_detail_select.png");
    // The text is the same for every game; the record's address only decides, in
    // createRightColumn, whether the entry is made.
    pluginBtn->addChild(entryText(Utils::getString("gameinfo_plusin_desc_lab")));
    pluginBtn->addClickEventListener([this](cocos2d::Ref* sender) { onPluginBtn(sender); });
}

void GameDetailLayer::addLastPlayEntry() {
    lastPlayBtn = makeRightBtn("gamedetail_lastplay_icon.png", "gameinfo_lastplay_btn_title",
                               "gamedetail_detail_normal.png", "gamedetail_detail_select.png");
    // The number of players is formatted into the green middle part when the entry is made.
    lastPlayBtn->addChild(entryRichText(Utils::getString("gameinfo_lastplay_desc_1"),
                                        Utils::formatLocalized("gameinfo_lastplay_desc_2", game.all_played_user_num()),
                                        Utils::getString("gameinfo_lastplay_desc_3")));
    lastPlayBtn->addClickEventListener([this](cocos2d::Ref*) {
        // The dialog is given only the game's id, not a list of players.
        if (GameDetailLastPlayDialog* dialog = GameDetailLastPlayDialog::create(gameId)) dialog->show();
    });
}

std::vector<GameDetailNormalRightBtn*> GameDetailLayer::rightColumn() const {
    std::vector<GameDetailNormalRightBtn*> column;
    // The order is fixed here and does not depend on when an entry was made: a DLC entry added
    // late still comes before the controller, and the rank panel, which waits for its answer, is
    // last. Entries not made are left out, so callers get no null pointers.
    for (GameDetailNormalRightBtn* entry : {idleBtn, dlcBtn, controllerBtn, marksBtn, pluginBtn, lastPlayBtn, rankBtn}) {
        if (entry) column.push_back(entry);
    }
    return column;
}
