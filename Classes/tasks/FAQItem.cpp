/*
 * Builds one question card, sizes it to its text and reports a click as a custom event. init
 * creates the parts with provisional sizes and empty texts; setData has to follow, since it
 * measures the texts and stores the event name and the question a click needs. Focus changes on
 * the card drive setSelected, which takes the frame's size from the one setData gave the item.
 */
#include "tasks/FAQItem.h"

#include <climits>
#include <cstdint>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kItemWidth = 1370;
constexpr float kCardWidth = 1300;
constexpr float kDescriptionWidth = 910;
const cocos2d::Color4B kDescriptionNormal(188, 188, 188, 255);
const cocos2d::Color4B kDescriptionSelected(255, 255, 255, 154);

}  // namespace

FAQItem* FAQItem::create() {
    return createNode<FAQItem>();
}

FAQItem::~FAQItem() = default;

// Digits stop being added once value has passed INT_MAX, so a text of any length cannot overflow
// the long long; the clamp then settles the result. "-12abc" gives -12, "99999999999" stops at
// 9999999999 and gives 2147483647, and a lone minus sign gives 0.
int FAQItem::parseId(const std::string& text) {
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    long long value = 0;
    bool any = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        any = true;
        if (value <= INT_MAX) value = value * 10 + (text[at] - '0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool FAQItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    card = cocos2d::ui::Button::create("faqscene_faqitem_normal.png", "faqscene_faqitem_press.png", "",
                                       Widget::TextureResType::PLIST);
    card->setScale9Enabled(true);
    card->setCapInsetsNormalRenderer(Rect(4, 4, 12, 12));
    card->setCapInsetsPressedRenderer(Rect(64, 32, 175, 64));
    card->setTitleText("");
    card->ignoreContentAdaptWithSize(false);
    card->setContentSize(Size(kCardWidth, 100));
    card->addClickEventListener([this](cocos2d::Ref*) { onClicked(); });
    card->onFocusChanged = [this](Widget*, Widget* gained) { setSelected(gained == card); };
    addChild(card);

    title = cocos2d::ui::Text::create("", "", 36);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setVisible(false);
    card->addChild(title);

    description = cocos2d::ui::Text::create("", "", 26);
    description->setTextColor(kDescriptionNormal);
    description->setAnchorPoint(Vec2(0, 0.5f));
    description->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    description->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    // Height 0 lets the text grow with its wrapped lines; setData relies on that when it reads the
    // height.
    description->setTextAreaSize(Size(kDescriptionWidth, 0));
    description->setVisible(false);
    card->addChild(description);

    focusFrame = cocos2d::ui::ImageView::create("faqscene_faqitem_frame.png", Widget::TextureResType::PLIST);
    focusFrame->setScale9Enabled(true);
    focusFrame->setCapInsets(Rect(35, 35, 28, 28));
    focusFrame->ignoreContentAdaptWithSize(false);
    focusFrame->setVisible(false);
    addChild(focusFrame);
    return true;
}

void FAQItem::setData(const ptc::question_detail_entity& entry, const std::string& event) {
    eventName = event;
    question = entry;
    title->setString(question.title());
    description->setString(question.desc());
    // The heights are right only after the strings are set. With a title 40 high and a description
    // 60 high the item is 246 high and the card 176, centred with 35 free on each side. Inside the
    // card the description spans 28 to 88 and the title 108 to 148, which leaves 28 above and
    // below and 20 between.
    const float tH = title->getContentSize().height;
    const float dH = description->getContentSize().height;
    setContentSize(Size(kItemWidth, tH + dH + 146));
    card->setContentSize(Size(kCardWidth, tH + dH + 76));
    card->setPosition(Vec2(kItemWidth / 2, (tH + dH + 146) / 2));
    title->setPosition(Vec2(32, dH + 48 + tH / 2));
    title->setVisible(true);
    description->setPosition(Vec2(32, dH / 2 + 28));
    description->setVisible(true);
}

void FAQItem::setSelected(bool selected) {
    const Size size = getContentSize();
    description->setTextColor(selected ? kDescriptionSelected : kDescriptionNormal);
    card->setHighlighted(selected);
    if (selected) {
        focusFrame->setContentSize(Size(size.width - 3, size.height - 4));
        focusFrame->setPosition(Vec2(size.width / 2 + 1, size.height / 2 + 1));
    }
    focusFrame->setVisible(selected);
    // FAQList lets neighbouring items overlap by 54, so the selected one is raised to keep its
    // frame above them.
    setLocalZOrder(selected ? 2 : 1);
}

void FAQItem::onClicked() {
    // The id travels in the pointer itself; nothing is allocated for it.
    const intptr_t id = parseId(question.id());
    // FAQScene casts the pointer back to a number and does not read through it. An id of 0 arrives
    // as null, which is therefore a value and not a missing one.
    getEventDispatcher()->dispatchCustomEvent(eventName, reinterpret_cast<void*>(id));
}
