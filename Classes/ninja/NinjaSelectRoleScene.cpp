#include "ninja/NinjaSelectRoleScene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "api/social/NinjaTeamWriter.h"
#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaParts.h"
#include "arena/ArenaServerChoice.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/NodeUtils.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaSelectSkinDialog.h"
#include "ninja/NinjaTeamDialog.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "purchase/DismissLater.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using TextureResType = cocos2d::ui::Widget::TextureResType;

NinjaSelectRoleScene* NinjaSelectRoleScene::currentInstance = nullptr;

namespace {

constexpr int kJoinResultEvent = 3;
constexpr const char* kPlaceholder = "image/ninja_placehold.png";
constexpr const char* kHelperPlaceholder = "image/ninja_placehold_200.png";
constexpr const char* kHelperLook = "image/ninja_helper_default_bk.png";
constexpr const char* kSpecialCell = "image/selectninja_to_specia_ninja_scene_btn_icon.png";
constexpr const char* kStepNormal = "ninja_select_step_normal_icon.png";
constexpr const char* kStepDone = "ninja_select_step_select_icon.png";
// The band of the screen a focused card is kept in.
constexpr float kBandBottom = 125;
constexpr float kBandTop = 922;
const Vec2 kStampPlace(1665, 778);
const Size kStampSize(466.667f, 466.667f);

bool isChosen(const ptc::ninja_entity& ninja) { return ninja.ninja_id() > 0; }

std::vector<ptc::ninja_skin_entity> usableSkins(const ptc::ninja_entity& ninja) {
    std::vector<ptc::ninja_skin_entity> usable;
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1 || skin.permanent() == 1 || skin.valid_time() > 0) usable.push_back(skin);
    }
    return usable;
}

// The last skin marked default, or an empty record.
ptc::ninja_skin_entity defaultSkin(const ptc::ninja_entity& ninja) {
    ptc::ninja_skin_entity found;
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1) found = skin;
    }
    return found;
}

// The first default skin, as the panel shows a ninja.
ptc::ninja_skin_entity firstDefaultSkin(const ptc::ninja_entity& ninja) {
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1) return skin;
    }
    return ptc::ninja_skin_entity();
}

const char* teamName(int team) { return team == 2 ? "b_team" : "a_team"; }

ImageView* image(const std::string& name, TextureResType type, const Vec2& anchor, const Vec2& at) {
    auto* view = ImageView::create(name, type);
    view->setAnchorPoint(anchor);
    view->setPosition(at);
    return view;
}

ImageView* sized(ImageView* view, const Size& size) {
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    return view;
}

cocos2d::ui::Text* text(const std::string& line, float fontSize, const Vec2& anchor, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(line, "", fontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

void sendStep(int step) { FirestEnterSelectNinjaDialog::sendStep(step); }

}  // namespace

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game) { return create(std::move(game), 0); }

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game, int teamMode) {
    return ninja_looks::made(new (std::nothrow) NinjaSelectRoleScene(std::move(game), teamMode));
}

NinjaSelectRoleScene::NinjaSelectRoleScene(ptc::game_entity record, int mode)
    : teamMode(mode),
      gameId(record.game_id()),
      fightGameId(record.fight_game_id()),
      game(std::move(record)),
      matchStart(this, &game, ArenaMatchStart::Options{game.room_type(), false}),
      purchase(this, &game, ArenaPlayTimePurchase::arenaHall()) {
    matchStart.setBuyPlayTime([this] { purchase.open(); });
    matchStart.setAfterJoin([this] { leave(); });
}

NinjaSelectRoleScene::~NinjaSelectRoleScene() {
    if (currentInstance == this) currentInstance = nullptr;
}

bool NinjaSelectRoleScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    buildLayout();
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    requestSelectNinjaList();
    Utils::reportAction(kOpenedAction, "");
    currentInstance = this;
    return true;
}

void NinjaSelectRoleScene::onEnter() {
    ZervaScene::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

// ---------------------------------------------------------------- layout

void NinjaSelectRoleScene::buildLayout() {
    addChild(image("image/ninja_scene_bk.webp", TextureResType::LOCAL, Vec2::ZERO, Vec2::ZERO));
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("ninja_team_scene_title")));

    ImageView* tablePanel = sized(image("advset_item_bk.png", TextureResType::PLIST, Vec2::ZERO, Vec2(90, 125)),
                                  Size(1030, 797));
    tablePanel->setScale9Enabled(true);
    tablePanel->setContentSize(Size(1030, 797));
    addChild(tablePanel);

    table = GridView::create(this, Size(1030, 797));
    table->columns = 4;
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(105, 125));
    addChild(table);

    arena_parts::addKeyHints(this);
    buildPanel();
    buildSteps();
}

void NinjaSelectRoleScene::buildPanel() {
    portraitFrame = sized(image(kPlaceholder, TextureResType::LOCAL, Vec2::ZERO, Vec2(1175, 413)), Size(300, 440));
    portraitFrame->setFocusEnabled(false);
    addChild(portraitFrame);
    portrait = AnyImageView::create(false);
    portrait->setAnchorPoint(Vec2::ZERO);
    portrait->setPosition(Vec2(1175, 413));
    sized(portrait, Size(300, 440));
    addChild(portrait);

    namePlate = image("my_ninja_ninjanamebk.png", TextureResType::PLIST, Vec2::ZERO, Vec2(1488, 800));
    addChild(namePlate);
    skinName = text("", 30, Vec2::ZERO, Vec2(32, 8));
    namePlate->addChild(skinName);
    tipLine = text("", 36, Vec2(0.5f, 0), Vec2(1501, 877));
    addChild(tipLine);

    const Vec2 topLeft(0, 1);
    ultraSkillLabel = text(Utils::getString("my_ninja_ultra_skill_lab"), 26, topLeft, Vec2(1523, 781));
    ultraSkillLabel->setVisible(false);
    addChild(ultraSkillLabel);
    ultraSkillText = text("", 26, topLeft, Vec2(1523, 733));
    addChild(ultraSkillText);
    skillLabel = text(Utils::getString("my_ninja_skill_lab"), 26, topLeft, Vec2(1523, 658));
    skillLabel->setVisible(false);
    addChild(skillLabel);
    skillText = text("", 26, topLeft, Vec2(1523, 610));
    addChild(skillText);

    starRow = cocos2d::ui::Layout::create();
    starRow->setAnchorPoint(Vec2::ZERO);
    starRow->setPosition(Vec2(1170, 405));
    addChild(starRow);

    reselectButton = addButton("ninja_reselect_role_btn_title", Vec2(1172, 199));
    reselectButton->setUpFocusWidget(reselectButton);
    reselectButton->addClickEventListener([this](cocos2d::Ref*) { undoLastChoice(); });
    startButton = addButton("ninja_startgame_btn_title", Vec2(1529, 199));
    startButton->setUpFocusWidget(startButton);
    startButton->addClickEventListener([this](cocos2d::Ref*) { onStartClicked(); });
    substituteButton = addButton("ninja_changesubstitute_btn_title", Vec2(1172, 94));
    substituteButton->addClickEventListener([this](cocos2d::Ref*) {
        if (substituteButton->isMasked()) return;
        if (auto* dialog =
                NinjaArenaSelectPlaygroudSubstituteDialog::create(this, &backgrounds, &substitutes, &setting)) {
            dialog->show();
        }
    });
    setDefaultButton = addButton("ninja_setdefault_btn_title", Vec2(1529, 94));
    setDefaultButton->addClickEventListener([this](cocos2d::Ref*) { requestTeamDefault(); });
    for (GameDetailMaskBtn* masked : {reselectButton, startButton, setDefaultButton}) masked->setMasked(true);
}

GameDetailMaskBtn* NinjaSelectRoleScene::addButton(const char* titleKey, const Vec2& at) {
    GameDetailMaskBtn* button = GameDetailMaskBtn::create();
    button->setTitle(Utils::getString(titleKey));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    addChild(button);
    return button;
}

void NinjaSelectRoleScene::buildSteps() {
    ImageView* track =
        sized(image("select_ninja_progressnormal.png", TextureResType::PLIST, Vec2(0.5f, 0.5f), Vec2(1502.5f, 360)),
              Size(655, 8));
    track->setScale9Enabled(true);
    track->setContentSize(Size(655, 8));
    addChild(track);
    cocos2d::Sprite* bar = cocos2d::Sprite::createWithSpriteFrameName("select_ninja_controlslider_current_bk.png");
    bar->setAnchorPoint(Vec2(0.5f, 0));
    progressBar = cocos2d::ProgressTimer::create(bar);
    progressBar->setType(cocos2d::ProgressTimer::Type::BAR);
    progressBar->setMidpoint(Vec2::ZERO);
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(Vec2(1502.5f, 360));
    addChild(progressBar);
    const float stepX[3] = {1303, 1567, 1743};
    for (int i = 0; i < 3; ++i) {
        stepIcons[i] = image(kStepNormal, TextureResType::PLIST, Vec2(0, 0.5f), Vec2(stepX[i], 360));
        addChild(stepIcons[i]);
    }
    const float helperX[2] = {1588, 1765};
    for (int i = 0; i < 2; ++i) {
        helperFrames[i] = sized(image(kHelperPlaceholder, TextureResType::LOCAL, Vec2(0.5f, 0.5f), Vec2(helperX[i], 478)),
                                Size(130, 130));
        helperFrames[i]->setScale9Enabled(true);
        helperFrames[i]->setContentSize(Size(130, 130));
        addChild(helperFrames[i]);
        AnyImageView* picture = AnyImageView::create(false);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(Vec2(helperX[i], 478));
        sized(picture, Size(126, 126));
        picture->setVisible(false);
        picture->setOnTextureChanged([picture] {
            picture->setTextureRect(cocos2d::Rect(50, 14, 200, 200));
            picture->setScale(0.63f);
        });
        addChild(picture);
        helperPictures[i] = picture;
        helperBadges[i] = sized(image(NinjaTeamDialogItem::badgeOf(0), TextureResType::PLIST, Vec2(1, 1),
                                      Vec2(helperX[i] + 63, 541)),
                                Size(30, 30));
        helperBadges[i]->setVisible(false);
        addChild(helperBadges[i]);
    }
    doneStamp = sized(image("select_ninja_done_anim_icon.png", TextureResType::PLIST, Vec2(0.5f, 0.5f), kStampPlace),
                      kStampSize);
    doneStamp->setVisible(false);
    addChild(doneStamp);
}

// ---------------------------------------------------------------- statics

void NinjaSelectRoleScene::setLevelBackground200(ImageView* view, int starLevel) {
    if (!view) return;
    view->setVisible(true);
    view->loadTexture(ninja_looks::levelBackground200(starLevel), TextureResType::LOCAL);
}

bool NinjaSelectRoleScene::isArenaServerSpeedTestNeeded() { return ArenaServerChoice::isStale(); }

// ---------------------------------------------------------------- lists

void NinjaSelectRoleScene::requestSelectNinjaList() {
    ninja_looks::requestSelectNinjas(
        this, [this](int code, ptc::getSelectNinjaList::response* response) { onSelectNinjaList(code, response); });
}

void NinjaSelectRoleScene::onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::select_ninjas_entity& info = response->info();
    allNinjas = info.ninjas();
    backgrounds = info.bg();
    substitutes = info.sub();
    setting = info.setting();
    mainCandidates.clear();
    for (const ptc::ninja_entity& ninja : allNinjas) {
        if (ninja.is_support() == 0) mainCandidates.push_back(ninja);
    }
    tableNinjas = mainCandidates;
    table->reloadData();
    refreshMainDisplay();
    if (cocos2d::extension::TableViewCell* first = table->cellAtIndex(0)) {
        if (auto* card = dynamic_cast<cocos2d::ui::Widget*>(first->getChildByTag(kCardTag))) {
            FocusManager::setFocus(card);
        }
    }
    if (ninja_looks::guideGateOpen()) openGuide();
}

void NinjaSelectRoleScene::openGuide() {
    FirestEnterSelectNinjaDialog* guide = FirestEnterSelectNinjaDialog::create(this, table);
    if (!guide) return;
    guide->setDismissCallback([](Dialog*) {
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
        return true;
    });
    guide->show();
}

void NinjaSelectRoleScene::refreshTableList() {
    tableNinjas.clear();
    if (!isChosen(mainNinja)) {
        for (const ptc::ninja_entity& ninja : allNinjas) {
            if (ninja.is_support() == 0) tableNinjas.push_back(ninja);
        }
    } else {
        // A free helper slot holds group -1, so ninjas of no group stay out
        // as well.
        const int taken[3] = {mainNinja.self_group(), helperNinja1.self_group(), helperNinja2.self_group()};
        for (const ptc::ninja_entity& ninja : allNinjas) {
            if (std::find(std::begin(taken), std::end(taken), ninja.self_group()) == std::end(taken)) {
                tableNinjas.push_back(ninja);
            }
        }
    }
    table->reloadData();
}

ssize_t NinjaSelectRoleScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    return static_cast<ssize_t>(tableNinjas.size()) + 1;
}

Size NinjaSelectRoleScene::cellSizeForTable(cocos2d::extension::TableView*) { return Size(250, 355); }

cocos2d::extension::TableViewCell* NinjaSelectRoleScene::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                          ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = view->dequeueCell();
    if (!cell) cell = cocos2d::extension::TableViewCell::create();
    // A recycled card may show another ninja's stars and marks: each cell
    // gets a fresh one.
    cell->removeAllChildren();
    NinjaListItemLayout* card = NinjaListItemLayout::create();
    card->setTag(kCardTag);
    card->setSwallowTouches(false);
    card->setAnchorPoint(Vec2::ZERO);
    card->setPosition(Vec2::ZERO);
    cell->addChild(card);
    if (idx >= 0 && static_cast<size_t>(idx) < tableNinjas.size()) {
        const ptc::ninja_entity ninja = tableNinjas[static_cast<size_t>(idx)];
        card->setNinja(ninja, false);
        if (isChosen(mainNinja)) card->setPortraitBackground(kHelperLook);
        card->addClickEventListener([this, ninja](cocos2d::Ref*) { onNinjaItemClicked(ninja); });
    } else {
        card->setPortrait(kSpecialCell, TextureResType::LOCAL);
        card->addClickEventListener([this](cocos2d::Ref*) {
            if (auto* special = SelectSpecialNinjaScene::create(game, setting)) {
                cocos2d::Director::getInstance()->pushScene(special);
            }
        });
    }
    card->onFocusChanged = [this, card](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
        if (gaining == card) keepCardInView(card);
    };
    return cell;
}

void NinjaSelectRoleScene::keepCardInView(cocos2d::ui::Widget* card) {
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const Vec2 offset = table->getContentOffset();
    float y = 0;
    if (frame.bottom <= kBandBottom) {
        y = std::min(static_cast<float>(static_cast<int>(offset.y - frame.bottom + kBandBottom)),
                     table->maxContainerOffset().y);
    } else if (frame.top >= kBandTop) {
        y = std::max(static_cast<float>(static_cast<int>(kBandTop - frame.top + offset.y - 20)),
                     table->minContainerOffset().y);
    } else {
        return;
    }
    table->setContentOffset(Vec2(0, y), true);
}

// ---------------------------------------------------------------- panel

void NinjaSelectRoleScene::refreshMainDisplay() {
    starRow->removeAllChildren();
    if (!isChosen(shownNinja)) {
        namePlate->setVisible(false);
        tipLine->setString(Utils::getString("ninja_selectmainrole_tips"));
        ultraSkillText->setString("");
        skillText->setString("");
        ultraSkillLabel->setVisible(false);
        skillLabel->setVisible(false);
        portrait->setVisible(false);
        return;
    }
    portrait->setVisible(true);
    portraitFrame->setVisible(true);
    showSkin(firstDefaultSkin(shownNinja));
    portraitFrame->loadTexture(ninja_looks::levelBackground(shownNinja.star_level()), TextureResType::LOCAL);
    // A level outside 1 to 5 is no level: no person, no stars.
    const int stars = shownNinja.star_level() >= 1 && shownNinja.star_level() <= 5 ? shownNinja.star_level() : 0;
    for (int i = 0; i < stars; ++i) {
        starRow->addChild(image("ninja_star_icon.png", TextureResType::PLIST, Vec2::ZERO, Vec2(37.0f * i, 0)));
    }
}

void NinjaSelectRoleScene::showSkin(ptc::ninja_skin_entity skin) {
    ultraSkillLabel->setVisible(true);
    skillLabel->setVisible(true);
    ultraSkillText->setString(skin.ultra_skill());
    skillText->setString(skin.skill());
    portrait->loadImage(skin.pic(), nullptr, true);
    skinName->setString(skin.name());
    namePlate->setVisible(true);
    tipLine->setString(Utils::getString("ninaj_selenctninja_selecthelper_tips"));
}

void NinjaSelectRoleScene::showHelper(int helper, const ptc::ninja_entity& ninja, const ptc::ninja_skin_entity& skin) {
    AnyImageView* picture = helperPictures[helper - 1];
    picture->setVisible(true);
    picture->loadImage(skin.pic(), nullptr, true);
    setLevelBackground200(helperFrames[helper - 1], mainNinja.star_level());
    const int type = ninja.AttackType();
    ImageView* badge = helperBadges[helper - 1];
    badge->setVisible(true);
    if (type >= 0 && type <= 2) badge->loadTexture(NinjaTeamDialogItem::badgeOf(type), TextureResType::PLIST);
}

void NinjaSelectRoleScene::clearHelper(int helper) {
    helperPictures[helper - 1]->setVisible(false);
    helperFrames[helper - 1]->loadTexture(kHelperPlaceholder, TextureResType::LOCAL);
    helperBadges[helper - 1]->setVisible(false);
}

void NinjaSelectRoleScene::updateSteps(float percent) {
    progressBar->setPercentage(percent);
    startButton->setMasked(true);
    setDefaultButton->setMasked(true);
    reselectButton->setMasked(false);
    const auto markSteps = [this](int done) {
        for (int i = 0; i < 3; ++i) stepIcons[i]->loadTexture(i < done ? kStepDone : kStepNormal, TextureResType::PLIST);
    };
    if (percent > 90) {
        startButton->setMasked(false);
        setDefaultButton->setMasked(false);
        progressBar->setPercentage(100);
        markSteps(3);
        tipLine->setString(Utils::getString("ninja_cutom_team_lab"));
        int helper = 1;
        for (const ptc::ninja_entity* slot : {&helperNinja1, &helperNinja2}) {
            if (!slot->skins().empty()) showHelper(helper, *slot, slot->skin());
            ++helper;
        }
        doneStamp->stopAllActions();
        doneStamp->setVisible(true);
        doneStamp->setScale(1);
        doneStamp->setContentSize(kStampSize);
        doneStamp->setPosition(kStampPlace);
        doneStamp->runAction(cocos2d::Spawn::create(cocos2d::MoveTo::create(0.35f, Vec2(1745, 628)),
                                                    cocos2d::ScaleTo::create(0.35f, 0.3f), nullptr));
    } else if (percent > 60) {
        markSteps(2);
        startButton->setMasked(false);
        setDefaultButton->setMasked(false);
        tipLine->setString(Utils::getString("ninja_cutom_team_lab"));
        if (!helperNinja1.skins().empty()) showHelper(1, helperNinja1, helperNinja1.skins().front());
        clearHelper(2);
        doneStamp->setVisible(false);
    } else if (percent > 30) {
        markSteps(1);
        if (!mainNinja.skins().empty()) showSkin(mainNinja.skins().front());
        clearHelper(1);
        clearHelper(2);
        doneStamp->setVisible(false);
    } else {
        markSteps(0);
        portraitFrame->loadTexture(kPlaceholder, TextureResType::LOCAL);
        clearHelper(1);
        clearHelper(2);
        tipLine->setString(Utils::getString("ninja_selectmainrole_tips"));
        doneStamp->setVisible(false);
        reselectButton->setMasked(true);
    }
}

// ---------------------------------------------------------------- role choice

void NinjaSelectRoleScene::onNinjaItemClicked(ptc::ninja_entity ninja) {
    CCLOG("get_ninja_id...%d get_self_group...%d get_is_support...%d", ninja.ninja_id(), ninja.self_group(),
          ninja.is_support());
    if (isChosen(mainNinja) && isChosen(helperNinja1) && isChosen(helperNinja2)) {
        if (DialogMessage* done = DialogMessage::create(this)) {
            done->setMessage(Utils::getString("ninja_selectrole_done_tips"));
            done->addButton(Utils::getString("common_sure"), false);
            done->show();
        }
        return;
    }
    std::vector<ptc::ninja_skin_entity> usable = usableSkins(ninja);
    if (usable.size() == 1) {
        chooseDirectly(ninja);
    } else {
        chooseWithSkinDialog(ninja, std::move(usable));
    }
}

void NinjaSelectRoleScene::chooseDirectly(const ptc::ninja_entity& ninja) {
    if (!isChosen(mainNinja)) {
        mainNinja = ninja;
        mainNinja.set_skin(defaultSkin(ninja));
        shownNinja = ninja;
        refreshMainDisplay();
        updateSteps(33);
        refreshTableList();
        sendStep(3);
        return;
    }
    pendingHelper = ninja;
    openHelperTypeDialog(isChosen(helperNinja1) ? 2 : 1, false);
}

void NinjaSelectRoleScene::openHelperTypeDialog(int helper, bool skinRoad) {
    sendStep(helper == 1 ? 5 : 8);
    SelectNinjaHelperTypeDialog* dialog = SelectNinjaHelperTypeDialog::create(this, pendingHelper);
    if (!dialog) return;
    dialog->setCallback([this, dialog, helper, skinRoad](cocos2d::Ref*) {
        ptc::ninja_entity chosen = dialog->getNinja();
        if (!skinRoad) chosen.set_skin(defaultSkin(chosen));
        (helper == 1 ? helperNinja1 : helperNinja2) = chosen;
        updateSteps(helper == 1 ? 76 : 100);
        refreshTableList();
        dismissLater(dialog);
        if (!skinRoad) sendStep(helper == 1 ? 6 : 9);
    });
    if (skinRoad) {
        // On the skin road the guide moves on however the dialog closes.
        dialog->setDismissCallback([helper](Dialog*) {
            sendStep(helper == 1 ? 6 : 9);
            return true;
        });
    }
    dialog->show();
}

void NinjaSelectRoleScene::chooseWithSkinDialog(const ptc::ninja_entity& ninja,
                                                std::vector<ptc::ninja_skin_entity> usable) {
    sendStep(!isChosen(mainNinja) ? 2 : !isChosen(helperNinja1) ? 4 : 7);
    ptc::ninja_entity offered = ninja;
    offered.set_skins(std::move(usable));
    const bool forHelper = isChosen(mainNinja) && !isChosen(helperNinja2);
    NinjaSelectSkinDialog* dialog = NinjaSelectSkinDialog::create(this, offered, forHelper);
    if (!dialog) return;
    // Set once Next has handed a helper on to its type dialog: the guide is
    // past step 3 then, and the closing must not send it back there.
    auto handedOn = std::make_shared<bool>(false);
    dialog->setNextCallback([this, dialog, ninja, handedOn](cocos2d::Ref*) {
        NinjaListItemLayout* card = dialog->getSelectedCard();
        if (!card) {
            ToastManager::showText(Utils::getString("ninja_not_select_skin"));
            return;
        }
        if (!isChosen(mainNinja)) {
            mainNinja = card->getNinjaWithSelectedSkin();
            updateSteps(33);
            shownNinja = ninja;
            refreshMainDisplay();
            showSkin(card->getNinja().skin());
            refreshTableList();
        } else if (!isChosen(helperNinja1) || !isChosen(helperNinja2)) {
            pendingHelper = card->getNinjaWithSelectedSkin();
            *handedOn = true;
            openHelperTypeDialog(isChosen(helperNinja1) ? 2 : 1, true);
        }
        dismissLater(dialog);
    });
    dialog->setDismissCallback([this, handedOn](Dialog*) {
        if (isChosen(mainNinja) && !isChosen(helperNinja1) && !*handedOn) sendStep(3);
        return true;
    });
    dialog->show();
}

void NinjaSelectRoleScene::undoLastChoice() {
    if (isChosen(helperNinja2)) {
        helperNinja2 = ptc::ninja_entity();
        updateSteps(76);
    } else if (isChosen(helperNinja1)) {
        helperNinja1 = ptc::ninja_entity();
        updateSteps(33);
    } else if (isChosen(mainNinja)) {
        mainNinja = ptc::ninja_entity();
        shownNinja = ptc::ninja_entity();
        refreshMainDisplay();
        updateSteps(0);
    }
    refreshTableList();
}

// ---------------------------------------------------------------- teams

std::string NinjaSelectRoleScene::buildTeamJson() const {
    ptc::team_select_entity team;
    if (!ptc::NinjaTeamWriter::build(mainNinja, helperNinja1, helperNinja2, setting, team)) return "";
    return team.toJsonString();
}

std::string NinjaSelectRoleScene::buildStartTeamJson() const {
    ptc::ninja_team_entity team;
    team.set_lead(mainNinja);
    team.mutable_teammate().push_back(helperNinja1);
    if (isChosen(helperNinja2)) team.mutable_teammate().push_back(helperNinja2);
    team.set_use_token(0);
    return ptc::NinjaTeamWriter::fightTeam(team, setting, ptc::NinjaTeamWriter::Token::Keep).toJsonString();
}

void NinjaSelectRoleScene::saveTeam(std::string teamJson, std::string name, Dialog* dialog, bool leaveOnSuccess) {
    if (teamJson.empty()) {
        ToastManager::showText(Utils::getString("ninja_not_select_skin"));
        return;
    }
    using Writer = ptc::NinjaTeamWriter;
    ptc::SaveNinjaTeam::request request = Writer::saveRequest(name == "b_team" ? Writer::Team::B : Writer::Team::A,
                                                               ptc::team_select_entity());
    request.set_content(UrlCodec::urlEncode(teamJson));
    teamDialog = cocos2d::RefPtr<Dialog>(dialog);
    requestWithWaiting(
        request,
        [this, leaveOnSuccess](int code, const std::string&, ptc::SaveNinjaTeam::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            cocos2d::RefPtr<Dialog> shown = std::move(teamDialog);
            ToastManager::showText(Utils::getString("ninja_save_config_success_tips"));
            Utils::reportAction(kSavedAction, "");
            if (shown) shown->dismiss();
            if (leaveOnSuccess) leave();
        },
        kRequestErrorToast, nullptr, this);
}

void NinjaSelectRoleScene::requestTeamDefault() {
    ninja_looks::requestSelectNinjas(this, [this](int code, ptc::getSelectNinjaList::response* response) {
        if (code != 0 || !response || response->ret() != 0) return;
        setting = response->info().setting();
        if (setDefaultButton->isMasked()) return;
        NinjaTeamDialog* dialog = NinjaTeamDialog::create(this, &setting, game, true);
        if (!dialog) return;
        teamDialog = cocos2d::RefPtr<Dialog>(dialog);
        dialog->setCallback([this](int team) { onTeamChosen(team); });
        dialog->show();
    });
}

void NinjaSelectRoleScene::onTeamChosen(int team) {
    const std::string name = teamName(team);
    Utils::reportAction(kTeamAction, name);
    saveTeam(buildTeamJson(), name, teamDialog.get(), true);
}

void NinjaSelectRoleScene::saveTeamBeforeStart(Dialog* tips) {
    saveTeam(buildTeamJson(), teamName(teamMode), nullptr, false);
    startArenaGame();
    if (tips) dismissLater(tips);
}

// ---------------------------------------------------------------- start

void NinjaSelectRoleScene::onStartClicked() {
    if (startButton->isMasked()) return;
    if (teamMode == 0) {
        startArenaGame();
        return;
    }
    DialogMessage* tips = DialogMessage::create(this);
    if (!tips) return;
    tips->setMessage(Utils::formatLocalized("ninja_startgame_set_team_tips", std::string(teamMode == 1 ? "A" : "B")));
    tips->addButton(
        Utils::getString("common_cancel"),
        [this, tips](cocos2d::Ref*) {
            startArenaGame();
            dismissLater(tips);
        },
        false);
    tips->addButton(Utils::getString("common_sure"), [this, tips](cocos2d::Ref*) { saveTeamBeforeStart(tips); }, true);
    // However it closes, the scene asks no more.
    tips->setDismissCallback([this](Dialog*) {
        teamMode = 0;
        return true;
    });
    tips->show();
}

void NinjaSelectRoleScene::startArenaGame() {
    matchStart.setFightTeam(buildStartTeamJson());
    matchStart.checkAndStart(nullptr);
}

void NinjaSelectRoleScene::onLobbyEvent(GLSEventData* data) {
    if (!data || !data->data || data->code != kJoinResultEvent) return;
    matchStart.onJoinResult(static_cast<const Tarnix::GlsReply*>(data->data)->code);
}

void NinjaSelectRoleScene::leave() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (director->getRunningVirtualScene() == this) {
        director->popScene();
    } else {
        director->removeScene(this);
    }
}
