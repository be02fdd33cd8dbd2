#include "NinjaTeamTestSupport.h"

#include <cstdint>

#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaLineUp.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ui/GridView.h"

namespace ninja_test {

Json::Value roleJson(int id, int group, int support, int starLevel, Json::Value skins) {
    Json::Value ninja = ninjaJson(id, starLevel, 12, 30, 0, skins);
    if (group >= 0) ninja["self_group"] = group;
    ninja["is_support"] = support;
    ninja["x"] = id * 3;
    ninja["y"] = id * 5;
    return ninja;
}

Json::Value skinsOf(int id, int usable, int unusable) {
    Json::Value skins(Json::arrayValue);
    for (int i = 0; i < usable; ++i) skins.append(skinJson(id * 10 + i, i == 0 ? 1 : 0, i == 0 ? 0 : 1, 0));
    for (int i = 0; i < unusable; ++i) skins.append(skinJson(id * 10 + usable + i, 0, 0, 0));
    return skins;
}

Json::Value teamJson(int leadId, int leadLevel, std::vector<Json::Value> mates) {
    Json::Value team;
    if (leadId > 0) {
        team["lead"] = roleJson(leadId, leadId, 0, leadLevel, skinsOf(leadId, 1));
        team["lead"]["skin"] = skinJson(leadId * 10, 1, 0, 0);
    }
    team["teammate"] = Json::Value(Json::arrayValue);
    for (const Json::Value& mate : mates) team["teammate"].append(mate);
    return team;
}

void NinjaTeamFixture::SetUp() {
    NinjaFixture::SetUp();
    if (HasFatalFailure()) return;
    // The guide has its own cases; elsewhere it has been seen.
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
    UserProfile::getInstance()->setCustomIsSelectedNinaj(false);
    stepListener = cocos2d::EventListenerCustom::create(
        FirestEnterSelectNinjaDialog::kStepEvent, [this](cocos2d::EventCustom* event) {
            steps.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
        });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(stepListener, 5);
}

void NinjaTeamFixture::TearDown() {
    if (stepListener) director()->getEventDispatcher()->removeEventListener(stepListener);
    NinjaFixture::TearDown();
}

void NinjaTeamFixture::serveSelection(const Json::Value& ninjas, const Json::Value& setting, int ret) {
    Json::Value answer;
    answer["ret"] = ret;
    answer["msg"] = ret == 0 ? "ok" : "no";
    answer["info"]["ninjas"] = ninjas;
    answer["info"]["bg"] = Json::Value(Json::arrayValue);
    answer["info"]["sub"] = Json::Value(Json::arrayValue);
    answer["info"]["setting"] = setting;
    api.answer("G16", "select_ninjas", jsonText(answer));
}

void NinjaTeamFixture::serveSave(int ret) {
    if (ret == 0) {
        api.answer("G16", "save_team", webapitest::WebApiReply::ok());
    } else {
        api.answer("G16", "save_team", webapitest::WebApiReply::failure(ret, "no"));
    }
}

NinjaSelectRoleScene* NinjaTeamFixture::openSelection(int teamMode) {
    const size_t before = callsOf("G16", "select_ninjas").size();
    NinjaSelectRoleScene* scene = NinjaSelectRoleScene::create(ptc::game_entity(), teamMode);
    director()->pushScene(scene);
    EXPECT_TRUE(pumpUntil([&] { return callsOf("G16", "select_ninjas").size() > before; }));
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    return scene;
}

FirestEnterSelectNinjaDialog* NinjaTeamFixture::openGuidedSelection(const Json::Value& ninjas,
                                                                   NinjaSelectRoleScene** scene) {
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
    serveSelection(ninjas);
    NinjaSelectRoleScene* opened = openSelection();
    if (scene) *scene = opened;
    FirestEnterSelectNinjaDialog* guide = nullptr;
    EXPECT_TRUE(pumpUntil([&] { return (guide = standing<FirestEnterSelectNinjaDialog>()) != nullptr; }));
    return guide;
}

std::vector<int> NinjaTeamFixture::tableIds(NinjaSelectRoleScene* scene) const {
    std::vector<int> ids;
    for (const ptc::ninja_entity& ninja : scene->getTableNinjas()) ids.push_back(ninja.ninja_id());
    return ids;
}

void NinjaTeamFixture::clickNinja(NinjaSelectRoleScene* scene, int ninjaId) {
    const std::vector<int> ids = tableIds(scene);
    size_t index = ids.size();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == ninjaId) index = i;
    }
    if (ninjaId >= 0 && index == ids.size()) {
        ADD_FAILURE() << "no card of ninja " << ninjaId;
        return;
    }
    // The cases' tables fit the view: every cell stands in it.
    GridView* table = scene->getTable();
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(index));
    ASSERT_NE(nullptr, cell);
    click(cell->getChildByTag(NinjaSelectRoleScene::kCardTag));
}

void NinjaTeamFixture::pressCardAt(cocos2d::extension::TableView* table, int index) {
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(index);
    ASSERT_NE(nullptr, cell);
    click(cell->getChildByTag(NinjaLineUp::kCardTag));
}

void NinjaTeamFixture::confirmHelperType() {
    SelectNinjaHelperTypeDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = standing<SelectNinjaHelperTypeDialog>()) != nullptr; }));
    click(dialog->getNextButton());
    ASSERT_TRUE(pumpUntil([] { return standing<SelectNinjaHelperTypeDialog>() == nullptr; }));
}

}  // namespace ninja_test
