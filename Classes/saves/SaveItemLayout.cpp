/*
 * Draws one save as a card with a timeline below it. init makes the children once, setData sets
 * their texts and pictures from the save, and applyLook swaps pictures and colours when the press
 * state changes. The two share the stored save, whose id of -1 means an empty slot, while newSave
 * selects the timeline point's pictures. A remark event that carries a changed save runs setData
 * again on a card with the same id.
 */
#include "saves/SaveItemLayout.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr int kUploadFailedType = 11;
constexpr long long kRecentSeconds = 16070400;  // 186 days
const cocos2d::Color3B kPressedText(35, 170, 55);
// The list-item frame keeps its rounded corners when stretched.
const cocos2d::Rect kFrameInsets(8, 8, 80, 80);

ImageView* sheetImage(const std::string& frame) {
    return ImageView::create(frame, Widget::TextureResType::PLIST);
}

ImageView* sliced(ImageView* image, const Size& size) {
    image->setScale9Enabled(true);
    // While the widget follows its picture's own size, a size set by hand does not hold, so that
    // is turned off first.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    return image;
}

Text* text26(const std::string& content, const Vec2& at, const Vec2& anchor) {
    auto* text = Text::create(content, "", 26);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    return text;
}

}  // namespace

SaveItemLayout* SaveItemLayout::create() {
    return createNode<SaveItemLayout>();
}

bool SaveItemLayout::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(Size(kWidth, kHeight));

    // The banner is 200 high and the card drawn over it is 160 high from the same base, so a strip
    // of 40 stays in sight above the card. The remark, a child of the banner, sits at y 180 in the
    // middle of that strip and hides with the banner.
    banner = sliced(ImageView::create("image/gamelist_item_normal.png"), Size(275, 200));
    banner->setCapInsets(kFrameInsets);
    banner->setAnchorPoint(Vec2::ZERO);
    banner->setPosition(Vec2(0, 88));
    banner->setVisible(false);
    addChild(banner);

    card = sliced(sheetImage("save_info_normal_bk.png"), Size(275, 160));
    cardFrameName = "save_info_normal_bk.png";
    card->setAnchorPoint(Vec2::ZERO);
    card->setPosition(Vec2(0, 88));
    addChild(card);

    playLabel = text26(Utils::getString("save_play_time_lab"), Vec2(23, 158), Vec2::ZERO);
    addChild(playLabel);
    // Values are anchored at their right edge, so longer ones grow left from x 254 towards the
    // labels that start at 23.
    playTime = text26("", Vec2(254, 158), Vec2(1, 0));
    addChild(playTime);
    remark = text26("", Vec2(137.5f, 180), Vec2(0.5f, 0.5f));
    banner->addChild(remark);
    totalLabel = text26(Utils::getString("save_play_total_time_lab"), Vec2(23, 119), Vec2::ZERO);
    addChild(totalLabel);
    totalTime = text26("", Vec2(254, 119), Vec2(1, 0));
    addChild(totalTime);
    sizeText_ = text26("", Vec2(254, 212), Vec2(1, 0));
    addChild(sizeText_);
    dateText = text26("", Vec2(20, 0), Vec2::ZERO);
    addChild(dateText);

    line = sliced(ImageView::create("image/vr_slider.png"), Size(275, 3));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(Vec2(23, 50));
    line->setSwallowTouches(false);
    addChild(line);

    point = sheetImage("played_timeline_normal_point.png");
    pointFrameName = "played_timeline_normal_point.png";
    point->setAnchorPoint(Vec2(0, 0.5f));
    point->setPosition(Vec2(0, 54));
    point->setSwallowTouches(false);
    addChild(point);

    marker = sliced(sheetImage("played_timeline_date_point.png"), Size(8, 32));
    marker->setAnchorPoint(Vec2::ZERO);
    marker->setPosition(Vec2(8, 10));
    marker->setSwallowTouches(false);
    addChild(marker);

    // Has no picture until setData picks one, so it starts hidden.
    corner = ImageView::create();
    corner->setAnchorPoint(Vec2(0, 1));
    corner->setPosition(Vec2(5, 243));
    corner->setVisible(false);
    addChild(corner);

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);

    // The sender must pass a pointer to a save_entity as user data, since the cast cannot check
    // it. setData takes the save by value, so the pointer need only be valid during the dispatch.
    auto* listener = cocos2d::EventListenerCustom::create(kRemarkEvent, [this](cocos2d::EventCustom* event) {
        const auto* changed = static_cast<const ptc::save_entity*>(event->getUserData());
        if (changed && changed->id() == save.id()) setData(*changed);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The line itself is not switched; only the date, the point and the marker are.
void SaveItemLayout::setTimelineVisible(bool visible) {
    dateText->setVisible(visible);
    point->setVisible(visible);
    marker->setVisible(visible);
}

// Both forms of the line end at the same x: 85 + 213 and 23 + 275 are 298. The point's picture is
// not changed here; applyLook chooses it from newSave when the press state next changes.
void SaveItemLayout::setNewSave(bool isNew) {
    newSave = isNew;
    line->setPosition(isNew ? Vec2(85, 50) : Vec2(23, 50));
    line->setContentSize(isNew ? Size(213, 3) : Size(275, 3));
    dateText->setPosition(isNew ? Vec2(50.5f, 0) : Vec2(20, 0));
    marker->setPosition(isNew ? Vec2(42.5f, 10) : Vec2(8, 10));
}

// Rounds down to whole units: 1536 bytes give 1KB, and 1572864 bytes are 1536 kilobytes and give
// 1MB. Less than 1024 bytes reads 0KB, and there is no unit above MB.
std::string SaveItemLayout::sizeText(long long bytes) {
    const int kilobytes = static_cast<int>(static_cast<float>(bytes) * (1.0f / 1024));
    if (kilobytes < 1024) return Utils::format("%d%s", kilobytes, "KB");
    return Utils::format("%d%s", kilobytes / 1024, "MB");
}

// The limit itself still counts as recent: an upload exactly 186 days old gets the month, day and
// time, and one second more gives the date. An upload time ahead of now has a negative age and
// counts as recent too.
std::string SaveItemLayout::uploadDateText(long long uploadTime, long long now) {
    return now - uploadTime > kRecentSeconds ? Utils::formatDate(uploadTime) : Utils::formatMonthDayTime(uploadTime);
}

void SaveItemLayout::setData(ptc::save_entity data) {
    save = std::move(data);
    // A card can be given data more than once, so this undoes the centred placing that the
    // uploading branch gives playTime.
    playTime->setAnchorPoint(Vec2(1, 0));
    playTime->setPosition(Vec2(254, 158));

    auto clearTexts = [this] {
        for (Text* text : {dateText, sizeText_, totalTime, playTime, totalLabel, playLabel}) text->setString("");
    };
    // An empty slot loses its banner, corner and texts, labels included, which is why the path for
    // a real save sets both labels again.
    if (save.id() == -1) {
        banner->setVisible(false);
        corner->setVisible(false);
        clearTexts();
        setCardFrame("save_empty_normal.png");
        return;
    }
    banner->setVisible(!save.desc().empty());
    remark->setString(save.desc());
    setCardFrame("save_info_normal_bk.png");
    playLabel->setString(Utils::getString("save_play_time_lab"));
    totalLabel->setString(Utils::getString("save_play_total_time_lab"));

    // The first match wins: a save that is both compatible and an automatic backup shows the copy
    // icon.
    const char* icon = save.compatible() == 1   ? "save_item_copy_icon.png"
                       : save.is_init() == 1    ? "save_item_initial_icon.png"
                       : save.isautobkup() == 1 ? "temp_autobackup_icon.png"
                                                : nullptr;
    corner->setVisible(icon != nullptr);
    if (icon) corner->loadTexture(icon, Widget::TextureResType::PLIST);

    if (save.upload_time() > 0) {
        // The play time is the span from creation to upload: created at 1000 and uploaded at 4600
        // gives 3600 seconds.
        playTime->setString(Utils::formatDuration(static_cast<int>(save.upload_time() - save.create_time())));
        sizeText_->setString(sizeText(save.compressed_size()));
        totalTime->setString(Utils::formatDuration(static_cast<int>(save.total_play_time())));
        dateText->setString(uploadDateText(save.upload_time(), Utils::getTime()));
    } else {
        // Without an upload time the save counts as still uploading, and playTime carries that
        // message, centred on its own point instead of right-aligned.
        playTime->setAnchorPoint(Vec2(0.5f, 0.5f));
        playTime->setPosition(Vec2(149, 166));
        playTime->setString(Utils::getString("save_uploading_tips"));
        totalTime->setString("");
        playLabel->setString("");
        totalLabel->setString("");
    }
    // Comes last so that it overrides either branch above. All six texts are cleared before the
    // failure message goes into playTime, which stays where that branch left it.
    if (save.save_type() == kUploadFailedType) {
        clearTexts();
        playTime->setString(Utils::getString("save_upload_faile_tips"));
    }
}

void SaveItemLayout::setCardFrame(const std::string& frame) {
    cardFrameName = frame;
    card->loadTexture(frame, Widget::TextureResType::PLIST);
}

void SaveItemLayout::setPointFrame(const std::string& frame) {
    pointFrameName = frame;
    point->loadTexture(frame, Widget::TextureResType::PLIST);
}

// Works out every picture afresh from the save's id, newSave and the press state, so repeated
// calls do no harm. An empty slot in a row of ordinary cards gets the empty frame but the ordinary
// timeline point.
void SaveItemLayout::applyLook(bool pressed) {
    // The engine runs the hooks while the layout is made, before the children.
    if (!card || !point) return;
    const bool empty = save.id() == -1;
    if (newSave) {
        setPointFrame(pressed ? "new_save_select_icon.png" : "new_save_normal_icon.png");
    } else {
        setPointFrame(pressed ? "played_timeline_current_point.png" : "played_timeline_normal_point.png");
    }
    if (empty) {
        setCardFrame(pressed ? "save_empty_select.png" : "save_empty_normal.png");
    } else {
        setCardFrame(pressed ? "save_info_select_bk.png" : "save_info_normal_bk.png");
    }
    banner->loadTexture(pressed ? "image/gamelist_item_select.png" : "image/gamelist_item_normal.png");
    const cocos2d::Color3B colour = pressed ? kPressedText : cocos2d::Color3B::WHITE;
    // The date text is left out: it lies on the timeline below the card and keeps its colour.
    for (Text* text : {playTime, playLabel, totalTime, totalLabel, sizeText_}) text->setTextColor(cocos2d::Color4B(colour));
}

// Brings back the same card frame that setData chose, as both go by the id of -1.
void SaveItemLayout::onPressStateChangedToNormal() { applyLook(false); }

void SaveItemLayout::onPressStateChangedToPressed() { applyLook(true); }
