// The role selection and its dialogs on a pumped director against the test
// web API: the account's ninjas with their groups, support flags and skins,
// the playground setting with teams A, B and last as "select_ninjas"
// answers them, "save_team" answering 0 or a refusal, and the step events
// the role choice sends to the first-enter guide.
#pragma once

#include <json/value.h>

#include <vector>

#include "NinjaTestSupport.h"

class NinjaSelectRoleScene;
namespace cocos2d {
class EventListenerCustom;
namespace extension {
class TableView;
}
}  // namespace cocos2d

class FirestEnterSelectNinjaDialog;

namespace ninja_test {

// A ninja of the role selection: its group (-1 leaves the field out),
// whether it is a support, its level and skins.
Json::Value roleJson(int id, int group, int support, int starLevel, Json::Value skins);
// Skins: `usable` usable ones (the first default, the others permanent),
// then `unusable` for sale; ids from id * 10 on.
Json::Value skinsOf(int id, int usable, int unusable = 0);
// A team of the setting: a lead (0: none) and its teammates.
Json::Value teamJson(int leadId, int leadLevel, std::vector<Json::Value> mates = {});

class NinjaTeamFixture : public NinjaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // "select_ninjas" answers with these ninjas (ret 0) or the refusal.
    void serveSelection(const Json::Value& ninjas, const Json::Value& setting = Json::Value(Json::objectValue),
                        int ret = 0);
    // "save_team" answers with ret (0 or a refusal with msg "no").
    void serveSave(int ret);
    // Pushes the role selection and waits until its list is on it.
    NinjaSelectRoleScene* openSelection(int teamMode = 0);
    // The role selection of these ninjas on a first visit, once its guide
    // stands over it (null when it never comes).
    FirestEnterSelectNinjaDialog* openGuidedSelection(const Json::Value& ninjas, NinjaSelectRoleScene** scene = nullptr);
    // A touch on the table card of that ninja (or of the special cell, -1).
    void clickNinja(NinjaSelectRoleScene* scene, int ninjaId);
    std::vector<int> tableIds(NinjaSelectRoleScene* scene) const;
    // A touch on the card of a line-up table's cell (either scene's).
    void pressCardAt(cocos2d::extension::TableView* table, int index);
    // Waits for the helper-type dialog and confirms the type it offers.
    void confirmHelperType();
    std::vector<webapitest::WebApiRequest> saves() const { return callsOf("G16", "save_team"); }

    // The step events sent since the fixture began (or the last clear).
    std::vector<int> steps;
    cocos2d::EventListenerCustom* stepListener = nullptr;
};

}  // namespace ninja_test
