/*
 * Builds one achievement tile, a square with two layered pictures above a name strip, and the
 * dialog that a click on it opens. The setters for the pictures and the name act on the tile
 * itself, while the level title and the experience are only stored for the dialog. The press state
 * switches a green outline and the strip's colour. The dialog copies what the tile holds when it
 * opens, so later changes to the tile do not reach it.
 */
#include "tasks/PersonalAchievementItem.h"

#include <algorithm>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "ui/RoundClip.h"
#include "ui/UIScale9Sprite.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/BigDialog.h"
#include "ui/UIImageView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIText.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Color4B kStripNormal(117, 117, 117, 77);
const Color4B kGreen(35, 170, 55, 255);
// showOutline finds the lines by these names, so they must match the ones init gives to line().
const char* const kOutlines[] = {"topLine", "bottomLine", "leftLine", "rightLine"};
constexpr char kDefaultPicture[] = "user_default_avatar.png";

// Shows the default picture until a loaded one replaces it. Turning off the adaption to the
// content keeps the view side x side, whatever the size of the picture.
AnyImageView* picture(float side) {
    AnyImageView* view = AnyImageView::create(false);
    view->loadTexture(kDefaultPicture, Widget::TextureResType::PLIST);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(side, side));
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    return view;
}

cocos2d::LayerColor* line(const char* name, float width, float height, const Vec2& anchor, const Vec2& position) {
    cocos2d::LayerColor* layer = cocos2d::LayerColor::create(kGreen, width, height);
    layer->setName(name);
    // A layer ignores its anchor point unless told otherwise, and the outline is placed by
    // anchors.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(anchor);
    layer->setPosition(position);
    layer->setVisible(false);
    return layer;
}

// A copy of what a picture of the tile shows now, at another size: its file,
// or the picture itself once a download has replaced the file.
cocos2d::ui::ImageView* copyOf(AnyImageView* shown, float side) {
    cocos2d::ui::ImageView* copy = nullptr;
    cocos2d::Sprite* showing = shown->getImageRenderer() ? shown->getImageRenderer()->getSprite() : nullptr;
    if (shown->getFileName().empty() && showing && showing->getSpriteFrame()) {
        copy = cocos2d::ui::ImageView::create();
        copy->loadTexture(showing->getSpriteFrame());
    } else {
        // The name alone would not do: its resource type has to go with it, so that a frame of a
        // sheet is not looked for as a file.
        copy = cocos2d::ui::ImageView::create(shown->getFileName(), shown->getRenderFile());
    }
    copy->ignoreContentAdaptWithSize(false);
    copy->setContentSize(Size(side, side));
    copy->setAnchorPoint(Vec2(0.5f, 0.5f));
    return copy;
}

}  // namespace

PersonalAchievementItem* PersonalAchievementItem::create() {
    return createNode<PersonalAchievementItem>();
}

PersonalAchievementItem::~PersonalAchievementItem() = default;

bool PersonalAchievementItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setFocusEnabled(true);
    setTouchEnabled(true);
    addClickEventListener([this](cocos2d::Ref*) { showDetailDialog(); });

    cocos2d::LayerColor* back = cocos2d::LayerColor::create(Color4B(0, 0, 0, 77), 200, 200);
    back->setPosition(Vec2(0, 40));
    addChild(back);
    cocos2d::ClippingNode* clip = round_clip::create(177);
    clip->setPosition(Vec2(100, 100));
    back->addChild(clip);
    backPicture = picture(177);
    clip->addChild(backPicture);
    // The back picture sits on the clip's origin and is cut by it; the front one lies outside the
    // clip and, at 180 against 177, reaches 1.5 further on each side.
    forePicture = picture(180);
    forePicture->setPosition(Vec2(100, 100));
    back->addChild(forePicture);

    cocos2d::LayerColor* strip = cocos2d::LayerColor::create(kStripNormal, 200, 40);
    strip->setName("downside");
    strip->setPosition(Vec2(0, 0));
    addChild(strip);
    nameLabel = cocos2d::Label::createWithSystemFont("", "", 26);
    nameLabel->setTextColor(Color4B::WHITE);
    nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    nameLabel->setPosition(Vec2(100, 20));
    strip->addChild(nameLabel);

    // The lines lie just outside the 200 x 240 area: the top one covers y 240 to 242, the left one
    // x -2 to 0. The side lines are 242 high so that they also reach the upper edge of the top
    // line.
    addChild(line("topLine", 200, 2, Vec2(0, 0), Vec2(0, 240)));
    addChild(line("bottomLine", 200, 2, Vec2(0, 1), Vec2(0, 0)));
    addChild(line("leftLine", 2, 242, Vec2(1, 0), Vec2(0, 0)));
    addChild(line("rightLine", 2, 242, Vec2(0, 0), Vec2(200, 0)));
    return true;
}

void PersonalAchievementItem::setBackImage(std::string pathOrUrl) { backPicture->loadImage(pathOrUrl, nullptr, true); }

void PersonalAchievementItem::setForeImage(std::string pathOrUrl) { forePicture->loadImage(pathOrUrl, nullptr, true); }

void PersonalAchievementItem::setAchievementName(std::string name) { nameLabel->setString(name); }

void PersonalAchievementItem::setLevelTitle(std::string title) { levelTitle = std::move(title); }

// currentPoints counts from the start of the present level, and levelSpan is the distance to the
// next one. A negative span hides the bar in the dialog; zero or less also selects the top-level
// caption.
void PersonalAchievementItem::setExperience(int currentPoints, int levelSpan, std::string nextTitle) {
    current = currentPoints;
    span = levelSpan;
    nextLevelTitle = std::move(nextTitle);
}

float PersonalAchievementItem::barPercent(int points, int levelSpan) {
    // Dividing by a span of 0 would give infinity, or NaN with 0 points.
    if (levelSpan == 0) return points < 0 ? 0.0f : 100.0f;
    // 50 of 200 points give 25; 250 of 200 give 125, cut to 100; -10 of 200 give -5, raised to 0.
    const float percent = static_cast<float>(points) / static_cast<float>(levelSpan) * 100.0f;
    return std::clamp(percent, 0.0f, 100.0f);
}

// The base init can report a press state before the children exist, so each child is looked up and
// a missing one is skipped.
void PersonalAchievementItem::showOutline(bool shown) {
    for (const char* name : kOutlines) {
        if (cocos2d::Node* outline = getChildByName(name)) outline->setVisible(shown);
    }
    if (auto* strip = dynamic_cast<cocos2d::LayerColor*>(getChildByName("downside"))) {
        const Color4B colour = shown ? kGreen : kStripNormal;
        // setColor carries no alpha, so the opacity is set on its own: 77 at rest, 255 while
        // outlined.
        strip->setColor(cocos2d::Color3B(colour.r, colour.g, colour.b));
        strip->setOpacity(colour.a);
        strip->setContentSize(Size(200, 40));
    }
}

void PersonalAchievementItem::onPressStateChangedToNormal() { showOutline(false); }

void PersonalAchievementItem::onPressStateChangedToPressed() { showOutline(true); }

// Returns the dialog already shown, or null when it could not be created.
BigDialog* PersonalAchievementItem::showDetailDialog() {
    BigDialog* dialog = BigDialog::create(nullptr);
    if (!dialog) return nullptr;
    dialog->setTitle(nameLabel->getString() + levelTitle);
    cocos2d::ui::Layout* content = dialog->getContentLayout();
    const float middle = content->getContentSize().width / 2;

    auto* pictures = cocos2d::ui::Layout::create();
    pictures->ignoreContentAdaptWithSize(false);
    pictures->setContentSize(Size(350, 350));
    pictures->setAnchorPoint(Vec2(0.5f, 0));
    pictures->setPosition(Vec2(middle, 300));
    pictures->setName("pictures");
    content->addChild(pictures);
    cocos2d::ClippingNode* clip = round_clip::create(340);
    clip->setPosition(Vec2(175, 175));
    pictures->addChild(clip);
    clip->addChild(copyOf(backPicture, 340));
    cocos2d::ui::ImageView* fore = copyOf(forePicture, 350);
    fore->setPosition(Vec2(175, 175));
    pictures->addChild(fore);

    auto* barBack = cocos2d::ui::ImageView::create("user_exp_background.png", Widget::TextureResType::PLIST);
    barBack->setScale9Enabled(true);
    barBack->setCapInsets(cocos2d::Rect(11, 0, 13, 30));
    barBack->ignoreContentAdaptWithSize(false);
    barBack->setContentSize(Size(294, 32));
    barBack->setAnchorPoint(Vec2(0.5f, 0));
    barBack->setPosition(Vec2(middle, 250));
    barBack->setName("experience");
    content->addChild(barBack);
    auto* bar = cocos2d::ui::LoadingBar::create("user_exp_process.png", Widget::TextureResType::PLIST);
    bar->setScale9Enabled(true);
    bar->setCapInsets(cocos2d::Rect(10, 0, 15, 29));
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(294, 32));
    bar->setPosition(Vec2(147, 16));
    bar->setPercent(barPercent(current, span));
    bar->setName("bar");
    barBack->addChild(bar);
    // The text keeps the true numbers where the bar is clamped, such as 250/200 over a full bar.
    auto* points = cocos2d::ui::Text::create(Utils::format("%d/%d", current, span), "", 26);
    points->setTextColor(Color4B(224, 126, 16, 255));
    points->setPosition(Vec2(147, 16));
    points->setName("points");
    barBack->addChild(points);
    // The bar and the points are children of this background and vanish with it.
    barBack->setVisible(span >= 0);

    const std::string caption = span > 0 ? Utils::formatLocalized("game_achievement_next_level", nextLevelTitle)
                                         : Utils::formatLocalized("game_achievement_top_level", levelTitle);
    cocos2d::Label* captionLabel = cocos2d::Label::createWithSystemFont(caption, "", 30);
    captionLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    captionLabel->setPosition(Vec2(middle, 210));
    captionLabel->setName("caption");
    content->addChild(captionLabel);
    dialog->show();
    return dialog;
}
