#include "api/social/NinjaTeamWriter.h"

#include "core/UrlCodec.h"
#include "api/social/CommonKeys.h"

namespace ptc {
namespace {

bool hasSkin(const ninja_entity& ninja) { return !ninja.skins().empty(); }

teammate_select_entity teammate(const ninja_entity& ninja) {
    teammate_select_entity mate;
    mate.set_RoleIndex(ninja.ninja_id());
    mate.set_x(ninja.x());
    mate.set_y(ninja.y());
    mate.set_Skin(ninja.skins().front().pos());
    mate.set_AttackType(ninja.AttackType());
    return mate;
}

}  // namespace

bool NinjaTeamWriter::build(const ninja_entity& lead, const ninja_entity& firstTeammate,
                            const ninja_entity& secondTeammate, const ninja_playground_entity& setting,
                            team_select_entity& out) {
    const bool withSecond = secondTeammate.ninja_id() > 0;
    if (!hasSkin(lead) || !hasSkin(firstTeammate) || (withSecond && !hasSkin(secondTeammate))) return false;

    team_select_entity team;
    lead_select_entity& head = team.mutable_lead();
    head.set_RoleIndex(lead.ninja_id());
    head.set_x(lead.x());
    head.set_y(lead.y());
    head.set_Skin(lead.skins().front().pos());
    head.set_Substitution(setting.sub_g_index());
    head.set_RoleLevel(lead.star_level());
    head.set_Map(setting.bg_g_index());
    team.mutable_teammate().push_back(teammate(firstTeammate));
    if (withSecond) team.mutable_teammate().push_back(teammate(secondTeammate));
    out = team;
    return true;
}

SaveNinjaTeam::request NinjaTeamWriter::saveRequest(Team team, const team_select_entity& content) {
    auto request = withCommonKeys<SaveNinjaTeam::request>(SaveNinjaTeam::kModule, SaveNinjaTeam::kAction);
    request.set_team(team == Team::B ? "b_team" : "a_team");
    request.set_content(UrlCodec::urlEncode(content.toJsonString()));
    return request;
}

}  // namespace ptc
