/*
 * Builds the dialog for opacity, stick modes and sensitivity, and passes the choices on as custom
 * events. Dragging the opacity thumb writes to the current settings and is announced at once, so
 * Cancel has to send the opening value again. The stick modes wait in pending fields and the
 * sensitivity in its bar until confirm sends them. Choice buttons of one group keep each other in
 * step through an event named after the group, which the dialog also hears to update its pending
 * fields. The settings edited belong to the menu if there is one, else to the dialog's own copy.
 */
#include "vgc/moreSettingDialog.h"

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/ProgressBar.h"
#include "vgc/CustomVGCGameDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/EditorDialogs.h"
#include "vgc/TouchModeTipDialog.h"
#include "vgc/VirtualGameController.h"

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cstdint>
#include <new>

USING_NS_CC;
using cocos2d::ui::VirtualGameController;

namespace {

constexpr auto kSheet = ui::Widget::TextureResType::PLIST;
const Color3B kGrey(188, 188, 188);
const Color3B kChosen(49, 237, 77);
constexpr float kTrackWidth = 825;
constexpr float kTrackHeight = 10;
const char* const kBall = "vgc/control_ball_normal.png";
const char* const kBallHeld = "vgc/game_controller_opacity_joystick.png";

ui::Text* text(const std::string& value, int size, const Vec2& anchor, const Vec2& at) {
    auto* label = ui::Text::create(value, "", static_cast<float>(size));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

void listen(Node* owner, const char* name, std::function<void(EventCustom*)> fn) {
    // Scene-graph priority ties the listener to the owner: the engine removes it when the node is
    // destroyed, which is what lets the callbacks capture this.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(name, std::move(fn)), owner);
}

} // namespace

moreSettingDialogItem* moreSettingDialogItem::create(std::string groupName, int value) {
    return createNode<moreSettingDialogItem>(std::move(groupName), value);
}

bool moreSettingDialogItem::init() {
    if (!Button::init("image/gamelist_item_normal.png", "image/gamelist_item_select.png", "")) return false;
    setScale9Enabled(true);
    // Without this the button would take the size of its texture, and the size set next would not
    // hold.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(491, 75));
    setTitleFontSize(36);
    auto* tick = ui::ImageView::create("game_menu_tick.png", kSheet);
    tick->setTag(kTagTick);
    tick->setVisible(false);
    tick->setPosition(Vec2(115, getContentSize().height / 2));
    addChild(tick);
    // The payload is the item that was tapped. Every other item of the group clears itself, so the
    // items need no list of one another.
    listen(this, groupName.c_str(), [this](EventCustom* event) {
        if (event->getUserData() != this) setSelected(false);
    });
    addClickEventListener([this](Ref*) {
        // Tapping an item that is already selected leaves it selected, so a tap never empties the
        // group.
        setSelected(true);
        vgc_editor::send(this->groupName.c_str(), this);
    });
    return true;
}

// Changes only the look and the flag and sends no event, so it can set the first state of a row
// without touching the dialog's pending values.
void moreSettingDialogItem::setSelected(bool value) {
    selected = value;
    if (Node* tick = getChildByTag(kTagTick)) tick->setVisible(value);
    setTitleColor(value ? kChosen : Color3B::WHITE);
}

moreSettingDialogListViewItem* moreSettingDialogListViewItem::create() {
    return createNode<moreSettingDialogListViewItem>();
}

bool moreSettingDialogListViewItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    return true;
}

moreSettingDialog::moreSettingDialog(PencilMenuDialog* menu, VirtualGameControllerSettings settings, int mode)
    : BigDialogMessage(nullptr, false), menu(menu), mode(mode), settings(settings) {}

moreSettingDialog::~moreSettingDialog() = default;

// Mode 0 leaves out the row for the current layout, and confirm then sends no save event.
moreSettingDialog* moreSettingDialog::create(PencilMenuDialog* menu) {
    if (!menu) return nullptr;
    return createNode<moreSettingDialog>(menu, menu->getSettings(), 0);
}

moreSettingDialog* moreSettingDialog::create(VirtualGameControllerSettings settings, int mode) {
    return createNode<moreSettingDialog>(nullptr, settings, mode);
}

// The menu's settings come back by reference, so a write through this call changes them directly;
// without a menu it stays in this dialog's copy.
VirtualGameControllerSettings& moreSettingDialog::current() { return menu ? menu->getSettings() : settings; }

bool moreSettingDialog::init() {
    if (!BigDialogMessage::init()) return false;
    setTitle(Utils::getString("virtual_controller_more_setting"));
    // Dragging overwrites the current opacity, so the value for Cancel must be kept apart before
    // the slider exists.
    openingOpacity = current().opacityPercent;
    // Starting from the current modes means that confirming without a tap sends the same modes
    // again.
    pendingMovable = current().isMovable ? 1 : 0;
    pendingTouchMode = current().isTouchMode ? 1 : 0;

    list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(1015, 505));
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(Vec2(75, 160));
    list->setItemsMargin(5);
    contentLayout->addChild(list);

    if (mode == 1) addCurrentLayoutRow();
    addTitleRow("virtual_controller_opacity_title", "virtual_controller_opacity_tip", 0);
    addOpacityRow();
    addTitleRow("virtual_controller_left_rocker", "virtual_controller_opacity_tip", 10);
    addChoiceRow(kLeftGroup, "virtual_controller_fixed_rocker", "vritual_controller_movable_rocker",
                 current().isMovable);
    addTitleRow("virtual_controller_right_rocker", "virtual_controller_right_rocker_tip", 10);
    addChoiceRow(kRightGroup, "virtual_controller_rocker_mode", "virtual_controller_touch_mode",
                 current().isTouchMode);
    addTitleRow("virtual_controller_sensitivity", "virtual_controller_seneitivity_tip", 10);
    addSensitivityRow();

    // The items carry their value: a localized title is no key.
    listen(this, kLeftGroup, [this](EventCustom* event) {
        // The cast is unchecked, so whoever sends a group's event must pass a
        // moreSettingDialogItem or null; null leaves the pending value alone.
        if (auto* item = static_cast<moreSettingDialogItem*>(event->getUserData())) pendingMovable = item->getValue();
    });
    listen(this, kRightGroup, [this](EventCustom* event) {
        if (auto* item = static_cast<moreSettingDialogItem*>(event->getUserData())) pendingTouchMode = item->getValue();
    });

    addButton(Utils::getString("common_cancel"),
              [this](Ref*) {
                  // Only the opacity needs sending back, as the modes and the sensitivity have not
                  // left the dialog yet.
                  float opacity = openingOpacity;
                  vgc_editor::send(VirtualGameController::kEventOpacity, &opacity);
                  vgc_editor::close(this);
              },
              false);
    addButton(Utils::getString("common_sure"), [this](Ref*) { confirm(); }, false);
    return true;
}

void moreSettingDialog::layoutButtons() {
    BigDialogMessage::layoutButtons();
    // The base class places the buttons first and this then changes their height. The bound covers
    // a call made while fewer than two buttons exist.
    for (size_t i = 0; i < std::min<size_t>(2, buttons.size()); ++i) buttons[i]->setPositionY(30);
}

void moreSettingDialog::addCurrentLayoutRow() {
    currentLayoutRow = ui::Button::create("image/gamelist_item_normal.png", "image/gamelist_item_select.png", "");
    currentLayoutRow->setScale9Enabled(true);
    currentLayoutRow->ignoreContentAdaptWithSize(false);
    const Size size(moreSettingDialogListViewItem::kWidth, moreSettingDialogListViewItem::kHeight);
    currentLayoutRow->setContentSize(size);
    currentLayoutRow->setAnchorPoint(Vec2::ZERO);
    const std::string name = CustomVirtualGameControllerManagement::getInstance()->getCurrentConfigName();
    currentLayoutRow->addChild(text(Utils::formatLocalized("virtual_controller_current_controller", name.c_str()), 36,
                                    Vec2::ANCHOR_MIDDLE_LEFT, Vec2(15, size.height / 2)));
    auto* arrow = ui::ImageView::create("horizroll_arrow_right_icon.png", kSheet);
    arrow->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    arrow->setPosition(Vec2(size.width - 20, size.height / 2));
    currentLayoutRow->addChild(arrow);
    currentLayoutRow->addClickEventListener([this](Ref*) { chooseLayout(); });
    list->pushBackCustomItem(currentLayoutRow);
}

void moreSettingDialog::addTitleRow(const char* titleKey, const char* tipKey, float y) {
    auto* row = moreSettingDialogListViewItem::create();
    auto* title = text(Utils::getString(titleKey), 36, Vec2::ZERO, Vec2(0, y));
    row->addChild(title);
    // The tip starts where the title ends, so it follows the length of the translated title.
    auto* tip = text(Utils::getString(tipKey), 26, Vec2::ZERO, Vec2(title->getContentSize().width, y));
    tip->setColor(kGrey);
    row->addChild(tip);
    list->pushBackCustomItem(row);
}

void moreSettingDialog::addOpacityRow() {
    auto* row = moreSettingDialogListViewItem::create();
    const Size rowSize = row->getContentSize();
    const float percent = current().opacityPercent;
    track = ui::Layout::create();
    track->setBackGroundImage("vgc/game_controller_opacity_false.png");
    track->setBackGroundImageScale9Enabled(true);
    track->setContentSize(Size(kTrackWidth, kTrackHeight));
    track->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    track->setPosition(Vec2(rowSize.width / 2 - 50, rowSize.height / 2 - 10));
    row->addChild(track);
    fill = ui::ImageView::create("vgc/game_controller_opacity_true.png");
    fill->setScale9Enabled(true);
    fill->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    fill->setPosition(Vec2(0, kTrackHeight / 2));
    // At 70 percent the fill is 577.5 of 825 wide. The thumb gets the same x within the track, so
    // its centre sits on the end of the fill.
    fill->setContentSize(Size(kTrackWidth * percent / 100, kTrackHeight));
    track->addChild(fill);
    opacityLabel = text(vgc_editor::percentText(percent), 36, Vec2::ANCHOR_MIDDLE_LEFT,
                        Vec2(track->getPositionX() + kTrackWidth / 2 + 35, track->getPositionY()));
    row->addChild(opacityLabel);
    thumb = ui::ImageView::create();
    // The thumb has no image of its own; the fixed 70 by 70 size is its touch area, much taller
    // than the 10 of the track, with the ball drawn at its middle.
    thumb->ignoreContentAdaptWithSize(false);
    thumb->setContentSize(Size(70, 70));
    thumb->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    thumb->setTouchEnabled(true);
    thumb->setPosition(Vec2(percent / 100 * kTrackWidth, kTrackHeight / 2));
    track->addChild(thumb);
    ball = Sprite::create(kBall);
    // Sprite::create gives null when the image cannot be loaded; the slider still works then, as
    // moveThumb checks for it too.
    if (ball) {
        ball->setPosition(Vec2(35, 35));
        thumb->addChild(ball);
    }
    thumb->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) { moveThumb(type); });
    list->pushBackCustomItem(row);
}

// Runs for every touch phase, so a plain tap on the thumb also updates and announces the opacity.
void moreSettingDialog::moveThumb(ui::Widget::TouchEventType type) {
    using Type = ui::Widget::TouchEventType;
    if (ball && type != Type::MOVED) ball->setTexture(type == Type::BEGAN ? kBallHeld : kBall);
    const Vec2 moved = thumb->getTouchMovePosition();
    // An x of 0 is taken to mean that no move has come yet, and the touch-down point is used
    // instead.
    const Vec2 touch = moved.x == 0 ? thumb->getTouchBeganPosition() : moved;
    // Clamping keeps the thumb on the track and the opacity within 0 to 100: x 412.5 gives 50, and
    // a finger left of the track gives 0.
    const float x = std::clamp(track->convertToNodeSpace(touch).x, 0.0f, kTrackWidth);
    thumb->setPositionX(x);
    fill->setContentSize(Size(x, fill->getContentSize().height));
    float& opacity = current().opacityPercent;
    opacity = x / kTrackWidth * 100;
    opacityLabel->setString(vgc_editor::percentText(opacity));
    // Receivers get the address of a copy, so they cannot change the settings through it.
    float sent = opacity;
    vgc_editor::send(VirtualGameController::kEventOpacity, &sent);
}

void moreSettingDialog::addChoiceRow(const char* group, const char* firstKey, const char* secondKey,
                                     bool secondSelected) {
    auto* row = moreSettingDialogListViewItem::create();
    const struct {
        const char* key;
        int value;
        Vec2 anchor;
        // The values 0 and 1 end up in the pending fields and then in the mode event, so their
        // order must match what the receivers take as off and on.
        Vec2 at;
    } choices[] = {{firstKey, 0, Vec2::ZERO, Vec2::ZERO},
                   {secondKey, 1, Vec2::ANCHOR_BOTTOM_RIGHT, Vec2(row->getContentSize().width, 0)}};
    for (const auto& choice : choices) {
        auto* item = moreSettingDialogItem::create(group, choice.value);
        item->setTitleText(Utils::getString(choice.key));
        item->setAnchorPoint(choice.anchor);
        item->setPosition(choice.at);
        // Exactly one of the two is selected: with secondSelected false, value 0 compares false
        // with false and is chosen, while value 1 is not.
        item->setSelected((choice.value == 1) == secondSelected);
        row->addChild(item);
    }
    list->pushBackCustomItem(row);
}

void moreSettingDialog::addSensitivityRow() {
    auto* row = moreSettingDialogListViewItem::create();
    const Size rowSize = row->getContentSize();
    sensitivityBar = ProgressBar::create();
    sensitivityBar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sensitivityBar->setPosition(Vec2(rowSize.width / 2 - 50, rowSize.height / 2 - 10));
    sensitivityBar->setContentSize(Size(kTrackWidth, kTrackHeight));
    // The factor runs from 1 to 2 and the bar from 0 to 100, so 1.5 stands at 50.
    sensitivityBar->setPercent((current().sensitivity - 1) * 100);
    row->addChild(sensitivityBar);
    sensitivityLabel = text(vgc_editor::percentText(sensitivityBar->getPercent()), 30, Vec2::ANCHOR_MIDDLE_LEFT,
                            Vec2(sensitivityBar->getPositionX() + kTrackWidth / 2 + 35, rowSize.height / 2 - 10));
    row->addChild(sensitivityLabel);
    // Moving the bar changes only the label; confirm reads the bar itself.
    sensitivityBar->setOnPercentChanged(
        [this](float percent) { sensitivityLabel->setString(vgc_editor::percentText(percent)); });
    list->pushBackCustomItem(row);
}

void moreSettingDialog::chooseLayout() {
    // Both answers hold a reference of their own, so the dialog still exists when one of them
    // closes it, however late that is.
    RefPtr<moreSettingDialog> dialog(this);
    vgc_editor::ask(Utils::getString("virtual_controller_management_title"),
                    {"virtual_controller_edit", false, [dialog] {
                         vgc_editor::send(VirtualGameController::kEventWaitingEdit);
                         vgc_editor::close(dialog.get());
                     }},
                    {"virtual_controller_manage", false, [dialog] {
                         if (auto* layouts = CustomVGCGameDialog::create()) layouts->show();
                         vgc_editor::close(dialog.get());
                     }});
}

void moreSettingDialog::confirm() {
    // The right stick comes first, in the order listenForStickModes reads them: a movable left
    // stick with a normal right one is {0, 1}. Both sides are sent even if just one was changed.
    std::int32_t modes[2] = {pendingTouchMode, pendingMovable};
    vgc_editor::send(VirtualGameController::kEventJoystickMode, modes);
    // The tip appears on each confirm with touch mode chosen for as long as the profile's flag is
    // unset.
    if (pendingTouchMode == 1 && !UserProfile::getInstance()->getCustomRightJoystickTip()) {
        if (auto* tip = TouchModeTipDialog::create()) tip->show();
    }
    // This is the bar's percentage, not the factor kept in the settings: a receiver gets 50 where
    // the settings hold 1.5.
    float sensitivity = sensitivityBar->getPercent();
    vgc_editor::send(VirtualGameController::kEventSensitivity, &sensitivity);
    // The save must come after the modes and the sensitivity, or it would be requested before they
    // were announced.
    if (mode == 1) vgc_editor::send(VirtualGameController::kEventSave);
    vgc_editor::close(this);
}
