/*
 * Builds and updates one tile of the played-games timeline. init creates the parts once; setData
 * and setDateVisible then fill them and can be called again when the tile is given another game,
 * so both branches of each choice set everything the other may have changed. The pressed state
 * stands for focus: it swaps the frame picture and reports through focusCallback, which lets the
 * owner scroll the row and update the dots.
 */
#include "catalogue/PlayListItemLayout.h"

#include <new>

#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const char* const kNormalPoint = "played_timeline_normal_point.png";
const char* const kCurrentPoint = "played_timeline_current_point.png";

// The zero anchor makes `at` the lower left corner of the stretched picture.
ImageView* nineSlice(const std::string& picture, Widget::TextureResType kind, const Size& size, const Vec2& at) {
    return TileParts::stretched(picture, kind, size, Vec2::ZERO, at);
}

}  // namespace

PlayListItemLayout* PlayListItemLayout::create() {
    return createNode<PlayListItemLayout>();
}

// Only the low 32 bits of the stored time are formatted. Games with the same local date get equal
// keys, and PlayedLayer relies on that to group tiles by day.
std::string PlayListItemLayout::dayKeyOf(const ptc::history_game_entity& game) {
    return Utils::formatDate(static_cast<int32_t>(game.last_end_time() & 0xffffffff));
}

bool PlayListItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    // The frame is 10 wider than the cover that is added over it, so a border of 5 stays visible
    // at the left and right.
    background = nineSlice(TileParts::kNormalFrame, Widget::TextureResType::LOCAL, Size(462, 315), Vec2(0, 121));
    addChild(background);
    cover = TileParts::cover(Size(452, 251), Vec2(5, 175));
    addChild(cover);
    newSaveFlag = ImageView::create(TileParts::kNewSaveMark, Widget::TextureResType::PLIST);
    newSaveFlag->setAnchorPoint(Vec2(1, 1));
    // This is the cover's upper right corner: 5 + 452 = 457 and 175 + 251 = 426.
    newSaveFlag->setPosition(Vec2(457, 426));
    newSaveFlag->setVisible(false);
    addChild(newSaveFlag);
    name = TileParts::whiteText("", 30, Vec2::ZERO, Vec2(10, 133));
    addChild(name);
    vipMark = TileParts::vipMark(Size(30, 30), Vec2(13, 133));
    vipMark->setVisible(false);
    addChild(vipMark);
    date = TileParts::whiteText("", 20, Vec2::ZERO, Vec2(19, 5));
    addChild(date);
    timelineLine = nineSlice("image/vr_slider.png", Widget::TextureResType::LOCAL, Size(463.5f, 3), Vec2(24, 54));
    addChild(timelineLine);
    timelineDot = nineSlice(kNormalPoint, Widget::TextureResType::PLIST, Size(25, 24), Vec2(0, 42));
    addChild(timelineDot);
    dayMarker =
        nineSlice("played_timeline_date_point.png", Widget::TextureResType::PLIST, Size(8, 32), Vec2(8, 10));
    addChild(dayMarker);

    setFocusEnabled(true);
    setTouchEnabled(true);
    // A drag that starts on a tile scrolls the timeline.
    setSwallowTouches(false);
    return true;
}

// gameId is -1 until setData has run with a record, and there is no new save to look up before
// that.
void PlayListItemLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // The detail page may have changed the red dots meanwhile.
    if (gameId != -1) refreshNewSaveFlag();
}

void PlayListItemLayout::refreshNewSaveFlag() { newSaveFlag->setVisible(TileParts::hasNewSave(gameId)); }

// A null record clears the stored pointer and leaves the parts and gameId as they were.
void PlayListItemLayout::setData(const ptc::history_game_entity* game) {
    record = game;
    if (!game) return;
    // A game without a screenshot shows its title picture.
    TileParts::loadCover(cover, game->screenshot().empty() ? game->title_pic() : game->screenshot());
    gameId = game->game_id();
    refreshNewSaveFlag();
    date->setString(dayKeyOf(*game));
    if (game->vip_level() > 0) {
        vipMark->loadTexture(TileParts::vipPicture(game->svip_level()), Widget::TextureResType::PLIST);
        vipMark->setVisible(true);
        // The name moves right to make room for the mark, and its area shrinks by the same 35, so
        // it ends at 469 either way: 45 + 424 or 10 + 459.
        name->setPosition(Vec2(45, 133));
        name->setTextAreaSize(Size(424, 30));
    } else {
        vipMark->setVisible(false);
        name->setPosition(Vec2(10, 133));
        name->setTextAreaSize(Size(459, 30));
    }
    name->setString(game->game_name());
}

// Also puts the line back to its normal length, which PlayedLayer may have stretched for a short
// list. Any stretching therefore has to come after this call.
void PlayListItemLayout::setDateVisible(bool show) {
    date->setVisible(show);
    timelineDot->setVisible(show);
    dayMarker->setVisible(show);
    if (show) {
        // The line starts at 24, just under the right edge of the 25 wide dot, and still reaches
        // the tile's right edge, where the next tile's line continues it.
        timelineLine->setPosition(Vec2(24, 54));
        timelineLine->setContentSize(Size(463.5f, 3));
    } else {
        timelineLine->setPosition(Vec2(0, 54));
        timelineLine->setContentSize(Size(kWidth, 3));
    }
}

void PlayListItemLayout::setCurrentPoint(bool current) {
    timelineDot->loadTexture(current ? kCurrentPoint : kNormalPoint, Widget::TextureResType::PLIST);
}

void PlayListItemLayout::onPressStateChangedToPressed() {
    if (!background) return;
    // A tile that is not its day's first has a hidden dot, so this shows on day heads alone; the
    // callback then brings the other heads in line.
    timelineDot->loadTexture(kCurrentPoint, Widget::TextureResType::PLIST);
    background->loadTexture(TileParts::kPressedFrame);
    if (focusCallback) focusCallback(true, this);
}

void PlayListItemLayout::onPressStateChangedToNormal() {
    // The widget's own init runs this before the tile has its parts.
    if (!background) return;
    // The dot keeps its picture, because focus may be moving to another game of the same day. The
    // next tile to gain focus has the owner update the heads.
    background->loadTexture(TileParts::kNormalFrame);
    if (focusCallback) focusCallback(false, this);
}

void PlayListItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
