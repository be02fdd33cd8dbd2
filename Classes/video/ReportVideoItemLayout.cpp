/*
 * Builds the reason rows and the dialog frame that the report dialogs share. A click on a row
 * moves the single choice, held in the dialog's selected pointer and mirrored in each row's own
 * flag, which decides its check image. The submit button calls the subclass's submit, which is
 * expected to ask refuseWithoutReason first and read the choice afterwards.
 */
#include "video/ReportVideoItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/TitledPanel.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kNormal = "game_hackmagic_noconfim_normal.png";
constexpr const char* kFocus = "game_hackmagic_noconfim_focus.png";
constexpr const char* kSelect = "game_hackmagic_noconfim_select.png";
const cocos2d::Color4B kGrey(188, 188, 188, 255);
const cocos2d::Color4B kGreen(49, 237, 75, 255);
}  // namespace

ReportVideoItemLayout* ReportVideoItemLayout::create(ptc::report_reason_entity reason) {
    return createNode<ReportVideoItemLayout>(std::move(reason));
}

ReportVideoItemLayout::~ReportVideoItemLayout() = default;

bool ReportVideoItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(615, 76));
    checkImage = cocos2d::ui::ImageView::create(kNormal, TextureResType::PLIST);
    checkImage->setAnchorPoint(Vec2(0, 0.5f));
    checkImage->setPosition(Vec2(0, 38));
    addChild(checkImage);
    // Kept in step with the image just made, since showCheck compares against this name to skip
    // needless texture loads.
    checkFrame = kNormal;
    text = cocos2d::ui::Text::create(reason.content(), "", 36);
    text->setTextColor(kGrey);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(50, 38));
    addChild(text);
    setTouchEnabled(true);
    setFocusEnabled(true);
    return true;
}

void ReportVideoItemLayout::showCheck(const char* frame) {
    if (checkFrame == frame) return;
    checkFrame = frame;
    checkImage->loadTexture(frame, TextureResType::PLIST);
}

void ReportVideoItemLayout::setSelected(bool on) {
    selected = on;
    // A row that loses the choice while it holds the focus goes back to the focus frame, not the
    // normal one, so the focus stays visible.
    showCheck(on ? kSelect : (FocusManager::getFocusedWidget() == this ? kFocus : kNormal));
}

void ReportVideoItemLayout::onPressStateChangedToNormal() {
    // The widget base class sets its normal state during its own init, before the image and text
    // exist.
    if (!checkImage) return;
    showCheck(selected ? kSelect : kNormal);
    text->setTextColor(kGrey);
}

void ReportVideoItemLayout::onPressStateChangedToPressed() {
    if (!checkImage) return;
    // The choice outranks the press: a chosen row keeps its select frame and shows the press by
    // its green text alone.
    showCheck(selected ? kSelect : kFocus);
    text->setTextColor(kGreen);
}

void ReportVideoItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }

bool ReportReasonsDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    content = video_panel::makeTitled(Size(1149, 786), 683, Utils::getString("gamevideo_report_lab"));

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    // Lets the list keep the fixed size set next. Its 331 units show about four rows of 76 at once
    // (331 / 76 = 4.35); the rest are reached by scrolling.
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(640, 331));
    list->setScrollBarEnabled(false);
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(574.5f, 527));
    content->addChild(list);

    auto* prompt = cocos2d::ui::Text::create(Utils::getString(promptKey), "", 36);
    prompt->setTextColor(cocos2d::Color4B::WHITE);
    prompt->setAnchorPoint(Vec2(0.5f, 0));
    prompt->setPosition(Vec2(574.5f, 573));
    content->addChild(prompt);

    submitButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_disenable.png",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    submitButton->setTitleText(Utils::getString("common_submit"));
    submitButton->setTitleColor(cocos2d::Color3B::WHITE);
    submitButton->setTitleFontSize(36);
    submitButton->setAnchorPoint(Vec2(0.5f, 0));
    submitButton->setPosition(Vec2(574.5f, 63));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { submit(); });
    content->addChild(submitButton);

    // With an empty reason list no row takes the focus and selected stays null, so a submit ends
    // in the toast.
    for (size_t i = 0; i < reasons.size(); ++i) {
        ReportVideoItemLayout* row = ReportVideoItemLayout::create(reasons[i]);
        row->setAnchorPoint(Vec2(0.5f, 0));
        row->setPosition(Vec2(320, 0));
        // Single choice; the choice can move but not be cleared.
        row->addClickEventListener([this, row](cocos2d::Ref*) {
            // Clearing comes before setting, so a second click on the chosen row switches it off
            // and on again and leaves it chosen.
            if (selected) selected->setSelected(false);
            selected = row;
            row->setSelected(true);
        });
        list->pushBackCustomItem(row);
        if (i == 0) FocusManager::setFocus(row);
    }
    setContent(content);
    return true;
}

void ReportReasonsDialog::onEnter() {
    Dialog::onEnter();
    // Applies the focus again to the widget that already holds it, once the dialog has entered the
    // scene.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

bool ReportReasonsDialog::refuseWithoutReason() const {
    // Only -1 counts as no reason here. An id of 0 passes without a toast, and the subclasses then
    // drop it because they require an id above 0.
    if (selected && selected->getReason().id() != -1) return false;
    ToastManager::showKey("gamevideo_report_tips");
    return true;
}
