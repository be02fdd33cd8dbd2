/*
 * Builds the dialog from the ninja and mode given to create() and remembers which card was
 * clicked. init() lays out the sheet from top to bottom and gives each card a click handler that
 * leads to onCardClicked(), which moves the selection mark and refills the two skill lines. The
 * opener puts its own function on Next and asks getChosenNinja() for the result, so `selectedCard`
 * links the clicks to the answer.
 */
#include "ninja/NinjaSelectSkinDialog.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The anchor is the lower left corner, so two lines placed at the same x share their left edge
// whatever their lengths.
cocos2d::ui::Text* whiteText(const std::string& text, const Vec2& at, bool shown) {
    auto* line = cocos2d::ui::Text::create(text, "", 36);
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(at);
    line->setVisible(shown);
    return line;
}

}  // namespace

NinjaSelectSkinDialog* NinjaSelectSkinDialog::create(cocos2d::Node* parent, ptc::ninja_entity ninja, bool helperMode) {
    return createNode<NinjaSelectSkinDialog>(parent, std::move(ninja), helperMode);
}

NinjaSelectSkinDialog::~NinjaSelectSkinDialog() = default;

bool NinjaSelectSkinDialog::init() {
    if (!Dialog::init()) return false;
    // A ninja without a usable skin has no card to pick: while the guide
    // runs the dialog would lock the user in, so it stays closable.
    ninja_looks::applyGuideGate(this, ninja.skins().empty() ? ninja_looks::Lock::Never
                                                            : ninja_looks::Lock::WhileGuideRuns);

    cocos2d::ui::Layout* sheet = ninja_looks::teamSheet(
        Utils::getString(helperMode ? "ninja_select_skin_dialog_title2" : "ninja_select_skin_dialog_title"));
    setContent(sheet);

    const auto& skins = ninja.skins();
    listView = cocos2d::ui::ListView::create();
    listView->setAnchorPoint(Vec2(0.5f, 1));
    listView->setPosition(Vec2(574.5f, helperMode ? 594 : 634));
    listView->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    listView->setScrollBarEnabled(false);
    // The list is as wide as its cards up to the cap, and its middle anchor keeps a short row
    // centred. 3 skins give 744; 5 would need 1240, so the list stays at 1080 and the rest is
    // reached by scrolling. No skins give width 0.
    listView->setContentSize(Size(std::min(kCardWidth * static_cast<float>(skins.size()), kListCap), 310));
    sheet->addChild(listView);
    for (size_t i = 0; i < skins.size(); ++i) {
        NinjaListItemLayout* card = NinjaListItemLayout::create(true, false);
        if (!card) return false;
        card->setAnchorPoint(Vec2(0.5f, 0));
        card->setPosition(Vec2(124, 0));
        // The handler keeps its own copy of the skin, so a click does not depend on the local
        // `skins` reference. The card is held as a plain pointer and relies on the list to keep it
        // alive.
        const ptc::ninja_skin_entity skin = skins[i];
        card->addClickEventListener([this, card, skin](cocos2d::Ref*) { onCardClicked(card, skin); });
        card->setNinja(ninja, static_cast<int>(i));
        if (helperMode) card->setPortraitBackground("image/ninja_helper_default_bk.png");
        listView->pushBackCustomItem(card);
        if (i == 0) FocusManager::setFocus(card);
    }

    infoPanel = cocos2d::ui::Layout::create();
    infoPanel->setAnchorPoint(Vec2(0.5f, 0));
    infoPanel->setPosition(Vec2(574.5f, 194));
    sheet->addChild(infoPanel);
    skillText = whiteText(Utils::getString("ninja_select_skin_tips"), Vec2(0, 60), !helperMode);
    infoPanel->addChild(skillText);
    // The tip's width lets the panel's middle anchor centre the text. onCardClicked() measures
    // again when skill lines replace the tip.
    infoPanel->setContentSize(Size(skillText->getContentSize().width, 100));
    ultraSkillText = whiteText("", Vec2::ZERO, !helperMode);
    infoPanel->addChild(ultraSkillText);

    nextButton = ninja_looks::button("common_next", ninja_looks::Disabled::Picture);
    nextButton->setAnchorPoint(Vec2(0.5f, 0));
    nextButton->setPosition(Vec2(574.5f, 49));
    sheet->addChild(nextButton);
    // This runs last because it ties the cards to a button that did not exist while they were
    // being built.
    for (cocos2d::ui::Widget* card : listView->getItems()) ninja_looks::passStepOnConfirm(card, nextButton);
    return true;
}

void NinjaSelectSkinDialog::setNextCallback(std::function<void(cocos2d::Ref*)> callback) {
    nextCallback = std::move(callback);
    // A widget holds one click listener, so a later call replaces the earlier function.
    if (nextButton) nextButton->addClickEventListener(nextCallback);
}

ptc::ninja_entity NinjaSelectSkinDialog::getChosenNinja() const {
    return selectedCard ? selectedCard->getNinjaWithSelectedSkin() : ptc::ninja_entity();
}

// The old card is unmarked before the new one is marked, so a second click on the same card leaves
// it selected. In helper mode the texts are still filled, though they stay hidden.
void NinjaSelectSkinDialog::onCardClicked(NinjaListItemLayout* card, const ptc::ninja_skin_entity& skin) {
    if (selectedCard) selectedCard->setSelected(false);
    selectedCard = card;
    selectedCard->setSelected(true);
    ultraSkillText->setString(Utils::formatLocalized("ninja_select_skin_dialog_ultra_skill_lab", skin.ultra_skill()));
    skillText->setString(Utils::formatLocalized("ninja_select_skin_dialog_skill_lab", skin.skill()));
    // Both texts must be set before they are measured. The wider one gives the panel's width, cut
    // to a whole number: 310.6 and 275 give 310.
    const float widest = std::max(skillText->getContentSize().width, ultraSkillText->getContentSize().width);
    infoPanel->setContentSize(Size(static_cast<float>(static_cast<int>(widest)), 100));
}
