/*
 * Builds one title card and fills it from a record. init creates the parts once, the focus frame
 * first so that the others are drawn over it. setData may run many times on the same card, so it
 * sets every part that depends on the title instead of trusting what the last one left. The
 * press-state callbacks switch the focus frame and do not touch the data.
 */
#include "userinfo/ModifyUserTieleDialogItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
// Shared by the background, the avatar and the title picture, so the three stay concentric. 160 is
// half the card's width of 320.
const Vec2 kHeadCentre(160, 226);
}  // namespace

ModifyUserTieleDialogItem* ModifyUserTieleDialogItem::create() {
    return createNode<ModifyUserTieleDialogItem>();
}

bool ModifyUserTieleDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(320, 229));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches also go on to the table underneath, so a drag that starts on a card can still scroll
    // the strip.
    setSwallowTouches(false);

    // The focus: a frame around the whole card, under its parts (the 当前
    // flag marks the worn title, not the focus).
    focusFrame = cocos2d::ui::ImageView::create("buyvip_item_chargepoint_select.png", kSheet);
    // Only the 16 by 16 patch that starts 39 in from the corner is stretched, so the frame's
    // corners keep their shape at this size.
    focusFrame->setScale9Enabled(true);
    focusFrame->setCapInsets(cocos2d::Rect(39, 39, 16, 16));
    // From the card's foot up round the title picture, inside the strip's
    // 330 and the card's width.
    focusFrame->setContentSize(Size(312, 330));
    focusFrame->setAnchorPoint(Vec2(0.5f, 0));
    focusFrame->setPosition(Vec2(160, 0));
    focusFrame->setVisible(false);
    addChild(focusFrame);

    headBackground = cocos2d::ui::ImageView::create("user_general_headimage_background.png", kSheet);
    headBackground->setScale9Enabled(true);
    headBackground->setContentSize(Size(180, 180));
    headBackground->setPosition(kHeadCentre);
    addChild(headBackground);
    avatar = edit_dialog::addRoundAvatar(this, 180, kHeadCentre);
    titlePicture = edit_dialog::addTitlePicture(this, 206, kHeadCentre);
    name = edit_dialog::addLabel(this, "", 30, Vec2(0.5f, 0), Vec2(160, 76));
    validity = edit_dialog::addLabel(this, "", 30, Vec2(0.5f, 0), Vec2(160, 36), edit_dialog::kGrey);
    currentFlag = cocos2d::ui::ImageView::create("modify_usertitle_current_flag.png", kSheet);
    currentFlag->setAnchorPoint(Vec2(0.5f, 0));
    currentFlag->setPosition(Vec2(160, 2));
    currentFlag->setVisible(false);
    addChild(currentFlag);
    return true;
}

// Compares calendar years, not distance: in December a deadline two weeks off in January gets the
// full date, while in January one eleven months off gets month and day.
std::string ModifyUserTieleDialogItem::validityText(int64_t deadline) {
    if (deadline <= 0) return Utils::getString("userinfo_usertitle_forver_lab");
    const auto when = static_cast<int32_t>(deadline);
    const std::string pattern = Utils::getString("userinfo_usertitle_deadtime_lab");
    const bool thisYear = Utils::formatYear(when) == Utils::formatYear(Utils::getTime());
    const std::string date = thisYear ? Utils::formatMonthDay(when) : Utils::formatDate(when);
    return Utils::format(pattern.c_str(), date.c_str());
}

void ModifyUserTieleDialogItem::setData(int index, ptc::account_title_entity record) {
    title = std::move(record);
    avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    // VIP is tested first, so the SVIP picture needs both checks to hold.
    const char* background = !MyUser::isVip()   ? "user_general_headimage_background.png"
                             : MyUser::isSvip() ? "svip_headimage_background.png"
                                                : "vip_headimage_background.png";
    headBackground->loadTexture(background, kSheet);
    // The sign-in keeps the moving picture first, a choice here the still one:
    // the worn title is either of its two.
    const std::string worn = MyUser::getAccountTitleImage();
    // Card 0 is flagged when no picture is worn. The other cards need a non-empty one, or a title
    // with a blank picture field would match a user who wears none.
    currentFlag->setVisible(index == 0 ? worn.empty()
                                     : !worn.empty() && (worn == title.account_title_image() ||
                                                         worn == title.account_title_gif_image()));
    // Card 0 is told by its index, not by its record, and its texts do not come from the record.
    if (index == 0) {
        titlePicture->setVisible(false);
        name->setString(Utils::getString("to_default_lab"));
        validity->setString("");
        return;
    }
    // Shown again explicitly, since a recycled card may have been card 0 before.
    titlePicture->setVisible(true);
    titlePicture->loadImage(Utils::chooseNotEmpty(title.account_title_image(), title.account_title_gif_image()),
                            nullptr, true);
    name->setString(title.account_title_name());
    validity->setString(validityText(title.deadline()));
}

// The pressed state drives the focus frame: on with pressed, off with normal. The null check
// covers a state change that comes before init has made the frame.
void ModifyUserTieleDialogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (focusFrame) focusFrame->setVisible(false);
}

void ModifyUserTieleDialogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (focusFrame) focusFrame->setVisible(true);
}
