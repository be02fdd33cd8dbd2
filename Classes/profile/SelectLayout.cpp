/*
 * Runs a self-contained check option: it flips its own tick on a click and redraws the box. Two
 * things choose the picture, the tick and the focus, and a tick outranks the focus. The box and
 * the label sit in an inner layout, which is moved as one piece whenever the option's size
 * changes.
 */
#include "profile/SelectLayout.h"

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr char kNormal[] = "game_hackmagic_noconfim_normal.png";
constexpr char kFocus[] = "game_hackmagic_noconfim_focus.png";
constexpr char kSelected[] = "game_hackmagic_noconfim_select.png";
const cocos2d::Color4B kFocusColor(35, 170, 55, 255);
}  // namespace

SelectLayout* SelectLayout::create() {
    return createNode<SelectLayout>();
}

bool SelectLayout::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    inner = cocos2d::ui::Layout::create();
    inner->setName("tLayout");
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    checkImage = cocos2d::ui::ImageView::create(kNormal, TextureResType::PLIST);
    checkFrame = kNormal;
    checkImage->setAnchorPoint(Vec2(0, 0));
    inner->addChild(checkImage);
    label = cocos2d::Label::createWithSystemFont(Utils::getString("userprofile_follow_selection"), "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0));
    // The box and the label can be measured only once the picture and the text are set, so the
    // placing and sizing come after both.
    const Size box = checkImage->getContentSize();
    const Size text = label->getContentSize();
    label->setPosition(Vec2(box.width + 5, 0));
    inner->addChild(label);
    inner->setContentSize(Size(box.width + 5 + text.width, text.height));
    addChild(inner);
    // Set after inner exists, so the resulting onSizeChanged can centre it for the first time.
    setContentSize(Size(box.width + text.width, std::max(box.height, text.height)));
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    return true;
}

void SelectLayout::showFrame(const char* frame) {
    checkFrame = frame;
    if (checkImage) checkImage->loadTexture(frame, TextureResType::PLIST);
}

void SelectLayout::onClick() {
    selected = !selected;
    showFrame(selected ? kSelected : kFocus);
}

void SelectLayout::onSizeChanged() {
    Layout::onSizeChanged();
    // Size changes can arrive before init has made inner, hence the check. An option of 300 x 80
    // puts inner's centre at 150, 40.
    if (inner) inner->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

void SelectLayout::onFocusStateChanged(bool focused) {
    if (label) label->setTextColor(focused ? kFocusColor : cocos2d::Color4B::WHITE);
    // A ticked box keeps its picture whether focus comes or goes; only the label's colour changes.
    if (!selected) showFrame(focused ? kFocus : kNormal);
}
