// The profile page's skin look: putting a skin on the page and the page's
// own part of it (its blocks' items restyle themselves on the same event).
#include <string>

#include <glog/logging.h>

#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "profile/SkinDialog.h"
#include "profile/SkinManagement.h"
#include "profile/TestSkinShade.h"
#include "ui/DismissLater.h"
#include "recharge/PurchaseHelper.h"
#include "ui/DialogMessage.h"
#include "api/RecordModel.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

// Marks the built-in look. Each function below that takes a skin compares its id with this before
// using a sheet frame. An empty id does not match, so a skin record with no id is handled like one
// that has a sheet.
constexpr char kDefaultId[] = "default";
constexpr char kBackIcon[] = "scene_back_icon.png";
constexpr char kButtonNormal[] = "button_normal.png";
constexpr char kButtonSelect[] = "button_select.png";
constexpr char kPanelBackground[] = "image/gamelist_item_normal.png";
const cocos2d::Color4B kTitleGrey(200, 200, 200, 200);

// Looks only in the sprite frame cache, so the answer holds for the sheets loaded at this moment.
// A skin's sheet has to be in the cache before the page is restyled, or its pictures count as
// missing.
bool hasFrame(const char* name) { return cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }

cocos2d::Color4B colour(const std::string& hex) { return cocos2d::Color4B(Utils::parseColor3B(hex)); }

// The block's title picture when the skin's sheet has the frame, else its
// title text.
void restyleTitle(cocos2d::Node* block, const ptc::skin& skin, const char* frame) {
    // The title text is recognised by its place as the block's first child, so code that builds a
    // block must add it first; the picture is found by name. A null block is one that is not on
    // the page and is skipped.
    if (!block || block->getChildren().empty()) return;
    auto* title = dynamic_cast<Text*>(block->getChildren().front());
    auto* picture = dynamic_cast<ImageView*>(block->getChildByName(UserProfileScene::kTitlePictureName));
    const bool skinned = skin.skin_id() != kDefaultId && hasFrame(frame);
    if (picture) {
        if (skinned) picture->loadTexture(frame, Widget::TextureResType::PLIST);
        picture->setVisible(skinned);
    }
    if (title) title->setVisible(!skinned);
}

void restyleButton(TitleColorButton* button, const ptc::skin& skin) {
    if (!button) return;
    const bool builtIn = skin.skin_id() == kDefaultId;
    // Both pictures are needed: a sheet with only one of them leaves the button with the built-in
    // pair, so its normal and pressed states never come from different looks.
    const bool skinFrames = !builtIn && hasFrame("skin_normal.png") && hasFrame("skin_select.png");
    button->loadTextures(skinFrames ? "skin_normal.png" : kButtonNormal, skinFrames ? "skin_select.png" : kButtonSelect,
                         "", Widget::TextureResType::PLIST);
    // The title colours follow the skin's id alone, so a skin without button pictures still
    // colours the titles on the built-in ones.
    button->setPressedTitleColor(builtIn ? cocos2d::Color3B::WHITE
                                         : Utils::parseColor3B(skin.color().btn_seleted()));
    button->setTitleColor(builtIn ? cocos2d::Color3B::WHITE : Utils::parseColor3B(skin.color().btn_normal()));
}

}  // namespace

ptc::skin UserProfileScene::defaultSkin() {
    ptc::skin skin;
    skin.set_skin_id(kDefaultId);
    return skin;
}

// The built-in look is finished before this returns. For another skin, currentSkin and the page
// keep the previous look until the load calls back, so a caller must not expect getCurrentSkin()
// to have changed yet.
void UserProfileScene::applySkin(const ptc::skin& skin) {
    if (skin.skin_id() == kDefaultId) {
        currentSkin = skin;
        SkinManagement::getInstance()->unloadSkin();
        // The event carries a plain void pointer, hence the non-const copy. Dispatch runs the
        // listeners before it returns, so a local is enough, but a listener that needs the skin
        // later has to copy it rather than keep the pointer.
        ptc::skin copy = skin;
        getEventDispatcher()->dispatchCustomEvent(profile_relation::kUpdateSkinEvent, &copy);
        return;
    }
    // The sheet may arrive after the page has gone.
    SkinManagement::getInstance()->loadSkin(skin, [this, live = alive.share()](const ptc::skin& loaded) {
        // The flag is shared with the callback and outlives the page, so it is read before
        // anything reached through this. The other delayed callbacks here that carry the flag
        // follow the same order.
        if (*live) onSkinLoaded(loaded);
    });
}

// Second half of applySkin for a skin with a sheet. currentSkin is set before the event so that a
// listener asking the page for its skin gets the new one.
void UserProfileScene::onSkinLoaded(const ptc::skin& skin) {
    currentSkin = skin;
    ptc::skin copy = skin;
    getEventDispatcher()->dispatchCustomEvent(profile_relation::kUpdateSkinEvent, &copy);
}

// Needs the page title and the basic card with its panel picture to exist already, since they are
// used without a check. The background, back icon, text lines and buttons may be null.
void UserProfileScene::restyle(const ptc::skin& skin) {
    const bool builtIn = skin.skin_id() == kDefaultId;
    const auto& colours = skin.color();
    pageTitle->setTextColor(builtIn ? kTitleGrey : colour(colours.scene_title()));

    // Three outcomes: the built-in picture, the skin's own picture, or no background at all when
    // the skin brings none. Each branch sets the visibility, because the skin before may have
    // hidden it.
    if (AnyImageView* background = getBackground()) {
        if (builtIn) {
            background->loadTexture(kDefaultBackground);
            setBackgroundVisible(true);
        } else if (hasFrame("skin_homepage_background.jpg")) {
            background->loadTexture("skin_homepage_background.jpg", Widget::TextureResType::PLIST);
            setBackgroundVisible(true);
        } else {
            setBackgroundVisible(false);
        }
    }
    if (backIcon) {
        const bool skinIcon = !builtIn && hasFrame("skin_scene_back_icon.png");
        backIcon->loadTexture(skinIcon ? "skin_scene_back_icon.png" : kBackIcon, Widget::TextureResType::PLIST);
    }

    restyleTitle(getBlock("basicInfoLayout"), skin, "skin_base_info_title.png");
    restyleTitle(getBlock("achievementInfoLayout"), skin, "skin_achievement_info_title.png");
    restyleTitle(getBlock("recentPlayLayout"), skin, "skin_recent_play_title.png");
    restyleTitle(getBlock("videosInfoLayout"), skin, "skin_video_info_title.png");

    // A skin that names no colour for these lines leaves them in the colour they have; the
    // built-in look sets them back to white.
    for (Text* line : {card.getMottoText(), card.getContactText(), card.getLevelText()}) {
        if (!line) continue;
        if (builtIn) {
            line->setTextColor(cocos2d::Color4B::WHITE);
        } else if (!colours.base_info().empty()) {
            line->setTextColor(colour(colours.base_info()));
        }
    }
    // The panel is drawn either by the picture widget or by the card's own background image, never
    // both. Each branch therefore switches the other one off as well as its own on.
    if (!builtIn && hasFrame("skin_base_info.png")) {
        card.getPanelPicture()->loadTexture("skin_base_info.png", Widget::TextureResType::PLIST);
        card.getPanelPicture()->setVisible(true);
        card.getCard()->removeBackGroundImage();
    } else {
        card.getPanelPicture()->setVisible(false);
        card.getCard()->setBackGroundImageScale9Enabled(true);
        card.getCard()->setBackGroundImage(kPanelBackground);
    }

    // These two getters return plain widgets. The cast gives null for a missing button or one of
    // another type, and restyleButton ignores null.
    for (Widget* button : {card.getEditButton(), card.getSkinButton()}) {
        restyleButton(dynamic_cast<TitleColorButton*>(button), skin);
    }
    restyleButton(card.getPrimaryButton(), skin);
    restyleButton(card.getMoreButton(), skin);
    // The raw button pointer is used only while the achievement block is on the page.
    if (getBlock("achievementInfoLayout")) restyleButton(checkAllButton, skin);
}

void UserProfileScene::onSkinButton() {
    SkinManagement::getInstance()->getUserSkinList(
        [this, live = alive.share()](ptc::GetUserSkin::response* response) {
            if (*live && response) openSkinDialog(response);
        });
}

void UserProfileScene::openSkinDialog(ptc::GetUserSkin::response* response) {
    SkinDialog* dialog = SkinDialog::create(response, currentSkin.skin_id());
    if (!dialog) return;
    dialog->setTitle(Utils::getString("userprofile_revise_skin"));
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    dialog->addButton(Utils::getString("userprofile_save"), [this, dialog](cocos2d::Ref*) { saveSelectedSkin(dialog); },
                      false);
    dialog->show();
}

void UserProfileScene::saveSelectedSkin(SkinDialog* dialog) {
    const ptc::skin picked = dialog->getSelectedSkin();
    // A dialog that reports no id leaves the earlier choice in place. For example, after skin A
    // was saved once, saving again without a pick applies and reports A again.
    if (picked.has_skin_id()) selectedSkin = picked;
    // The second test is needed because a protobuf string field can be set and still be empty.
    if (selectedSkin.has_skin_id() && !selectedSkin.skin_id().empty()) {
        applySkin(selectedSkin);
        SkinManagement::getInstance()->reportSelectedSkin(selectedSkin.skin_id(), nullptr);
    }
    dismissLater(dialog);
}

// Without a shade the try-on stops here and the skin is not put on either. The skin is applied in
// a posted task, after the current call has returned, and only if the page still exists by then.
void UserProfileScene::startTryOn() {
    previewShade = TestSkinShade::create(this, tryOnSkin, tryOnChargepoint);
    if (!previewShade) return;
    previewShade->setPurchaseCallback(
        [this, live = alive.share()](int code, bool flag, std::string message, ptc::purchase_chargepoint::response answer) {
            if (*live) onPurchaseResult(code, flag, std::move(message), std::move(answer));
        });
    previewShade->show();
    if (!tryOnSkin.skin_id().empty()) {
        ui_thread::post([this, live = alive.share()] {
            if (*live) applySkin(tryOnSkin);
        });
    }
}

// Only a failed purchase with code -108 leads to anything here. Success is handled in
// onSkinPurchased, when the lobby's push arrives.
void UserProfileScene::onPurchaseResult(int code, bool flag, std::string, ptc::purchase_chargepoint::response) {
    if (!flag && code == -108) PurchaseHelper::showBalanceTooLow(tryOnChargepoint);
}

void UserProfileScene::onSkinPurchased(const std::string& content) {
    ptc::skin_purchase_entity purchase;
    if (!ptc::record::parseGuarded(purchase, content)) {
        LOG(WARNING) << "a skin purchase push that does not read as one (" << content.size() << " bytes)";
        return;
    }
    if (purchase.ret() != 0 || purchase.charge_point().type() != 23) return;
    // Stored before the checks below, so a purchase announced while another scene is running is
    // kept. A push with a nonzero ret or another charge point type has already returned and leaves
    // the stored skin alone.
    purchasedSkin = purchase.user_skin();
    if (!previewShade || purchasedSkin.skin_id().empty()) return;
    if (cocos2d::Director::getInstance()->getRunningVirtualScene() != this) return;  // shown on return
    showPurchaseSuccess(false);
}

// The caller must make sure that previewShade is not null. onReturn changes only the first
// button's label; that button leaves the page in both cases.
void UserProfileScene::showPurchaseSuccess(bool onReturn) {
    if (previewShade->isDressAfterBuy()) {
        SkinManagement::getInstance()->reportSelectedSkin(purchasedSkin.skin_id(), nullptr);
        applySkin(purchasedSkin);
    }
    // Once per purchase, dressed or not.
    purchasedSkin.set_skin_id("");
    DialogMessage* success = DialogMessage::create(nullptr);
    if (!success) return;
    success->setMessage(Utils::getString("test_skin_buy_success_title"));
    success->addButton(
        Utils::getString(onReturn ? "common_cancel" : "test_skin_return_shop"),
        [success](cocos2d::Ref*) {
            dismissLater(success);
            // Posted so that the scene is not popped from inside the click handler of a button it
            // is showing.
            ui_thread::post([] { cocos2d::Director::getInstance()->popScene(); });
        },
        false);
    success->addButton(
        Utils::getString("test_skin_buy_success_go"),
        [this, live = alive.share(), success](cocos2d::Ref*) {
            // The dialog is closed before the flag is tested, because it has to go even when the
            // page no longer exists.
            dismissLater(success);
            if (!*live) return;
            if (previewShade) previewShade->dismiss();
            // With the pointer cleared, later purchase pushes stop at the shade check in
            // onSkinPurchased. The mode is reset before refresh so that the reload already runs as
            // an ordinary page.
            previewShade = nullptr;
            mode = 0;
            refresh();
        },
        true);
    success->show();
}
