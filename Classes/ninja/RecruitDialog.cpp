/*
 * Plays a fixed chain of cocos2d actions around a ninja's card. init() builds all layers and, if
 * both picture files decode, covers the card with a grey composite of them; onEnter() starts the
 * first ring. From there each stage starts the next through a CallFunc: second ring, shatter,
 * flash, turning rays. The callbacks capture the dialog and run on images it holds, and the OK
 * button works at any point of the chain.
 */
#include "ninja/RecruitDialog.h"

#include <algorithm>
#include <climits>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "effects/CbreakSprite.h"
#include "effects/CfallOffAction.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

constexpr const char* kZoomFile = "image/recruit_zoom_alpha_image.png";
constexpr float kEffectsY = 566.5f;

// All effects share one height and are anchored at their middle, so scaling and turning keep them
// centred on the same point.
cocos2d::ui::ImageView* effectImage(const char* file, float x) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(x, kEffectsY));
    return image;
}

// One step of a ring: scale and fade together.
cocos2d::FiniteTimeAction* zoomStep(float scale, uint8_t opacity) {
    // Spawn runs both parts at once, so a step lasts kRingStep and not twice that.
    return cocos2d::Spawn::create(cocos2d::ScaleTo::create(RecruitDialog::kRingStep, scale),
                                  cocos2d::FadeTo::create(RecruitDialog::kRingStep, opacity), nullptr);
}

}  // namespace

RecruitDialog::GrayPicture RecruitDialog::composeGray(const unsigned char* base, int baseWidth, int baseHeight,
                                                      const unsigned char* overlay, int overlayWidth,
                                                      int overlayHeight) {
    GrayPicture gray;
    // Leaves the result empty, with zero size and no pixels; grayTexture() turns that into null.
    if (!base || !overlay || baseWidth <= 0 || baseHeight <= 0 || overlayWidth <= 0 || overlayHeight <= 0) return gray;
    // Pictures of different sizes are composed over the part both cover, so
    // neither is read past its end.
    gray.width = std::min(baseWidth, overlayWidth);
    gray.height = std::min(baseHeight, overlayHeight);
    gray.rgba.resize(static_cast<size_t>(gray.width) * gray.height * 4);
    for (int y = 0; y < gray.height; ++y) {
        for (int x = 0; x < gray.width; ++x) {
            // Each source row is found by that picture's own width. Using the common width would
            // shear the larger picture.
            const unsigned char* b = base + (static_cast<size_t>(y) * baseWidth + x) * 4;
            const unsigned char* o = overlay + (static_cast<size_t>(y) * overlayWidth + x) * 4;
            // Blends the overlay over the base by the overlay's alpha, then greys the result.
            // Overlay (200, 100, 50, 128) on base (40, 40, 40, 255): a is about 0.502 and rest
            // 0.498, giving colour (120, 70, 45), alpha (0.252 + 0.498) * 255 = 191 and luma 82. A
            // fully clear overlay pixel leaves the base pixel's grey and alpha.
            const float a = o[3] / 255.0f;
            const float rest = (255 - o[3]) / 255.0f;
            const int r = static_cast<int>(o[0] * a + b[0] * rest);
            const int g = static_cast<int>(o[1] * a + b[1] * rest);
            const int bl = static_cast<int>(o[2] * a + b[2] * rest);
            const int alpha = static_cast<int>((a * a + (b[3] / 255.0f) * rest) * 255);
            // The weights add up to 1, so the grey stays within a byte.
            const auto luma = static_cast<unsigned char>(static_cast<int>(0.299 * r + 0.587 * g + 0.114 * bl));
            unsigned char* out = gray.rgba.data() + (static_cast<size_t>(y) * gray.width + x) * 4;
            out[0] = out[1] = out[2] = luma;
            out[3] = static_cast<unsigned char>(std::min(255, std::max(0, alpha)));
        }
    }
    return gray;
}

// Returns an autoreleased texture, so a caller that keeps it beyond the current frame must have it
// retained, as a sprite does with its texture.
cocos2d::Texture2D* RecruitDialog::grayTexture(const std::string& baseFile, const std::string& overlayFile) {
    cocos2d::Image base, overlay;
    if (baseFile.empty() || overlayFile.empty() || !base.initWithImageFile(baseFile) ||
        !overlay.initWithImageFile(overlayFile)) {
        return nullptr;
    }
    const GrayPicture gray = composeGray(base.getData(), base.getWidth(), base.getHeight(), overlay.getData(),
                                         overlay.getWidth(), overlay.getHeight());
    if (gray.rgba.empty()) return nullptr;
    auto* texture = new (std::nothrow) cocos2d::Texture2D();
    // The pixels are handed over to the texture here, so the local buffer and both decoded images
    // may go when the function returns.
    if (!texture || !texture->initWithData(gray.rgba.data(), static_cast<ssize_t>(gray.rgba.size()),
                                           cocos2d::Texture2D::PixelFormat::RGBA8888, gray.width, gray.height,
                                           cocos2d::Size(gray.width, gray.height))) {
        // The texture is not in the autorelease pool yet, so a failed one is deleted by hand;
        // deleting null does nothing.
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

RecruitDialog* RecruitDialog::create(cocos2d::Node* parent, ptc::ninja_entity ninja, std::string overlayImageFile,
                                     std::string baseImageFile) {
    return createNode<RecruitDialog>(parent, std::move(ninja), std::move(overlayImageFile), std::move(baseImageFile));
}

RecruitDialog::RecruitDialog(cocos2d::Node* parent, ptc::ninja_entity recruited, std::string overlay, std::string base)
    : Dialog(parent), baseImageFile(std::move(base)), overlayImageFile(std::move(overlay)), ninja(std::move(recruited)) {}

RecruitDialog::~RecruitDialog() = default;

bool RecruitDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const float w = visible.width / 2;
    content = cocos2d::ui::Layout::create();
    content->setContentSize(visible);
    setContent(content);

    zoomRing1 = effectImage(kZoomFile, w);
    // The ring starts large and faint, at scale 1.7 and opacity 25, from where onEnter() shrinks
    // and brightens it.
    zoomRing1->runAction(cocos2d::FadeTo::create(0.0001f, 25));
    zoomRing1->setScale(1.7f);
    content->addChild(zoomRing1);
    zoomRing2 = effectImage(kZoomFile, w);
    zoomRing2->setVisible(false);
    // The second ring is turned by 108 degrees while still hidden, so it does not look like a copy
    // of the first. The 0.1 s are over well before it appears at 0.42 s.
    zoomRing2->runAction(cocos2d::Sequence::create(cocos2d::FadeTo::create(0.0001f, 25),
                                                   cocos2d::RotateTo::create(0.1f, 108), nullptr));
    zoomRing2->setScale(1.7f);
    content->addChild(zoomRing2);
    flashImage = effectImage("image/recruit_flash_image.png", w);
    flashImage->setVisible(false);
    content->addChild(flashImage);
    raysImage = effectImage("image/recruit_roate_image.png", w);
    raysImage->setVisible(false);
    content->addChild(raysImage);

    // Card and grey cover share this box, so their positions are relative to the same corner. The
    // box is added after the rings, flash and rays and therefore draws over them.
    cardBox = cocos2d::ui::Layout::create();
    cardBox->setContentSize(cocos2d::Size(250, 353));
    cardBox->setAnchorPoint(Vec2(0.5f, 0));
    cardBox->setPosition(Vec2(w, 390));
    content->addChild(cardBox);

    // The card shows the ninja as it is now: one star, the default skin.
    ninja.set_star_level(1);
    card = NinjaListItemLayout::create();
    card->setAnchorPoint(Vec2::ZERO);
    card->setPosition(Vec2::ZERO);
    card->setNinja(ninja, -1);
    cardBox->addChild(card);

    // If either file is missing or does not decode there is no cover: the card shows in colour
    // from the start and the other effects still run.
    if (cocos2d::Texture2D* gray = grayTexture(baseImageFile, overlayImageFile)) {
        breakSprite = ens::CbreakSprite::create();
        if (breakSprite && breakSprite->initWithTexture(gray)) {
            breakSprite->setAnchorPoint(Vec2::ZERO);
            breakSprite->setPosition(Vec2(15, 5));
            breakSprite->setScale(11.0f / 15.0f);
            cardBox->addChild(breakSprite);
        } else {
            // This sprite was never added to the box; clearing the pointer makes shatter() skip
            // it.
            breakSprite = nullptr;
        }
    }

    okButton = ninja_looks::button("common_sure");
    okButton->setAnchorPoint(Vec2(0.5f, 0));
    okButton->setPosition(Vec2(w, 143));
    // Keeps the button above its siblings, whatever is added to the content later.
    okButton->setLocalZOrder(INT_MAX);
    // Pointing up at itself keeps the focus from leaving the button that way.
    okButton->setUpFocusWidget(okButton);
    okButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    content->addChild(okButton);
    FocusManager::setFocus(okButton);
    return true;
}

void RecruitDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    // With steps of 0.21 s the ring reaches 1.3 at 0.21 s and 0.77 at 0.42 s. There the second
    // ring starts, while this one goes on shrinking to 0.04 until 0.63 s.
    zoomRing1->runAction(cocos2d::Sequence::create(zoomStep(1.3f, 96), zoomStep(0.77f, 255),
                                                   cocos2d::CallFunc::create([this] { startSecondRing(); }),
                                                   zoomStep(0.04f, 255), nullptr));
}

void RecruitDialog::startSecondRing() {
    zoomRing2->setVisible(true);
    // Starting at 0.42 s, three more steps bring the break to 0.42 + 0.63 = 1.05 s after entering.
    zoomRing2->runAction(cocos2d::Sequence::create(zoomStep(1.3f, 96), zoomStep(0.77f, 255), zoomStep(0.04f, 255),
                                                   cocos2d::CallFunc::create([this] { shatter(); }), nullptr));
}

void RecruitDialog::shatter() {
    shattered = true;
    zoomRing1->setVisible(false);
    flashImage->setVisible(true);
    // The flash starts small and grows to 3.3 while fading out within 0.2 s; the rays take over
    // when it is gone.
    flashImage->setScale(0.1f);
    if (breakSprite) {
        breakSprite->reset();
        breakSprite->doCrack(Vec2::ZERO);
        breakSprite->setFallDelays(0, 1.0f);
        breakSprite->runAction(ens::breakEffect::CfallOffAction::create(50, 10));
    }
    flashImage->runAction(cocos2d::Sequence::create(
        cocos2d::Spawn::create(cocos2d::ScaleTo::create(0.2f, 3.3f), cocos2d::FadeTo::create(0.2f, 0), nullptr),
        cocos2d::CallFunc::create([this] { turnRays(); }), nullptr));
}

void RecruitDialog::turnRays() {
    flashImage->setVisible(false);
    raysImage->setVisible(true);
    // RotateBy adds to the current angle, so the repeats join into one steady turn: 15 degrees in
    // 0.3 s is 50 a second, a full circle in 7.2 s. RotateTo would stand still after its first
    // run.
    raysImage->runAction(cocos2d::RepeatForever::create(cocos2d::RotateBy::create(0.3f, 15)));
}
