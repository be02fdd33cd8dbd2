#include "video/ReportVideoItemLayout.h"

#include <new>

#include "core/Utils.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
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
    auto* row = new (std::nothrow) ReportVideoItemLayout(std::move(reason));
    if (row && row->init()) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

ReportVideoItemLayout::~ReportVideoItemLayout() = default;

bool ReportVideoItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(615, 76));
    checkImage = cocos2d::ui::ImageView::create(kNormal, TextureResType::PLIST);
    checkImage->setAnchorPoint(Vec2(0, 0.5f));
    checkImage->setPosition(Vec2(0, 38));
    addChild(checkImage);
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
    showCheck(on ? kSelect : (FocusManager::getFocusedWidget() == this ? kFocus : kNormal));
}

void ReportVideoItemLayout::onPressStateChangedToNormal() {
    if (!checkImage) return;
    showCheck(selected ? kSelect : kNormal);
    text->setTextColor(kGrey);
}

void ReportVideoItemLayout::onPressStateChangedToPressed() {
    if (!checkImage) return;
    showCheck(selected ? kSelect : kFocus);
    text->setTextColor(kGreen);
}

void ReportVideoItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }

namespace report_reasons {

Panel makePanel(const std::vector<ptc::report_reason_entity>& reasons, const std::string& prompt,
                ReportVideoItemLayout*& selected) {
    Panel panel;
    panel.content = DialogPanel::makePanel(Size(1149, 786));
    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(1149, 77));
    bar->setPosition(Vec2(0, 683));
    panel.content->addChild(bar);
    cocos2d::ui::Text* title = DialogPanel::makeText(DialogPanel::kTagTitle, Size(1149, 77), Vec2(0, 683));
    title->setString(Utils::getString("gamevideo_report_lab"));
    panel.content->addChild(title);

    panel.list = cocos2d::ui::ListView::create();
    panel.list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    panel.list->ignoreContentAdaptWithSize(false);
    panel.list->setContentSize(Size(640, 331));
    panel.list->setScrollBarEnabled(false);
    panel.list->setAnchorPoint(Vec2(0.5f, 1));
    panel.list->setPosition(Vec2(574.5f, 527));
    panel.content->addChild(panel.list);

    auto* promptText = cocos2d::ui::Text::create(prompt, "", 36);
    promptText->setTextColor(cocos2d::Color4B::WHITE);
    promptText->setAnchorPoint(Vec2(0.5f, 0));
    promptText->setPosition(Vec2(574.5f, 573));
    panel.content->addChild(promptText);

    panel.submit = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_disenable.png",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    panel.submit->setTitleText(Utils::getString("common_submit"));
    panel.submit->setTitleColor(cocos2d::Color3B::WHITE);
    panel.submit->setTitleFontSize(36);
    panel.submit->setAnchorPoint(Vec2(0.5f, 0));
    panel.submit->setPosition(Vec2(574.5f, 63));
    panel.content->addChild(panel.submit);

    ReportVideoItemLayout** chosen = &selected;
    for (size_t i = 0; i < reasons.size(); ++i) {
        ReportVideoItemLayout* row = ReportVideoItemLayout::create(reasons[i]);
        row->setAnchorPoint(Vec2(0.5f, 0));
        row->setPosition(Vec2(320, 0));
        // The dialog owns the list and so outlives its rows' clicks.
        row->addClickEventListener([chosen, row](cocos2d::Ref*) {
            if (*chosen) (*chosen)->setSelected(false);
            *chosen = row;
            row->setSelected(true);
        });
        panel.list->pushBackCustomItem(row);
        if (i == 0) FocusManager::setFocus(row);
    }
    panel.selected = chosen;
    return panel;
}

bool refuseWithoutReason(const ReportVideoItemLayout* selected) {
    if (selected && selected->getReason().id() != -1) return false;
    if (Toast* toast = Toast::create()) toast->setText(Utils::getString("gamevideo_report_tips"))->show();
    return true;
}

}  // namespace report_reasons
