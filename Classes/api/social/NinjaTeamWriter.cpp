/*
 * Turns ninja records into the team selection used for fights and for saving. fightTeam() converts
 * an existing team, while build() assembles one from separate ninjas and can refuse; both fill
 * their entries through setLead() and teammate(). saveRequest() wraps a finished selection for the
 * service.
 */
#include "api/social/NinjaTeamWriter.h"

#include "core/UrlCodec.h"
#include "api/social/CommonKeys.h"

namespace ptc {
namespace {

bool hasSkin(const ninja_entity& ninja) { return !ninja.skins().empty(); }

// The skin is a parameter because the callers choose it differently: fightTeam() passes the
// current skin, build() the first in the skin list.
teammate_select_entity teammate(const ninja_entity& ninja, int skin) {
    teammate_select_entity mate;
    mate.set_RoleIndex(ninja.ninja_id());
    mate.set_x(ninja.x());
    mate.set_y(ninja.y());
    mate.set_Skin(skin);
    mate.set_AttackType(ninja.AttackType());
    return mate;
}

void setLead(lead_select_entity& head, const ninja_entity& lead, int skin, const ninja_playground_entity& setting) {
    head.set_RoleIndex(lead.ninja_id());
    head.set_x(lead.x());
    head.set_y(lead.y());
    head.set_Skin(skin);
    head.set_Substitution(setting.sub_g_index());
    head.set_RoleLevel(lead.star_level());
    head.set_Map(setting.bg_g_index());
}

}  // namespace

team_select_entity NinjaTeamWriter::fightTeam(const ninja_team_entity& team, const ninja_playground_entity& setting,
                                              Token token) {
    team_select_entity out;
    setLead(out.mutable_lead(), team.lead(), team.lead().skin().pos(), setting);
    // A reference into out, so pushing here fills the returned team directly.
    std::vector<teammate_select_entity>& mates = out.mutable_teammate();
    for (const ninja_entity& mate : team.teammate()) {
        // With four teammates the loop stops at the third and keeps the first two in their order;
        // fewer are taken as they are.
        if (mates.size() == 2) break;
        mates.push_back(teammate(mate, mate.skin().pos()));
    }
    if (token == Token::Keep) out.set_use_token(team.use_token());
    return out;
}

bool NinjaTeamWriter::build(const ninja_entity& lead, const ninja_entity& firstTeammate,
                            const ninja_entity& secondTeammate, const ninja_playground_entity& setting,
                            team_select_entity& out) {
    const bool withSecond = secondTeammate.ninja_id() > 0;
    // Has to come before the front() calls below, since front() on an empty vector is undefined.
    // The second teammate's skins matter only when that ninja takes part.
    if (!hasSkin(lead) || !hasSkin(firstTeammate) || (withSecond && !hasSkin(secondTeammate))) return false;

    // Starting from an empty team means teammates already in out are replaced, not added to.
    team_select_entity team;
    setLead(team.mutable_lead(), lead, lead.skins().front().pos(), setting);
    team.mutable_teammate().push_back(teammate(firstTeammate, firstTeammate.skins().front().pos()));
    if (withSecond) team.mutable_teammate().push_back(teammate(secondTeammate, secondTeammate.skins().front().pos()));
    out = team;
    return true;
}

SaveNinjaTeam::request NinjaTeamWriter::saveRequest(Team team, const team_select_entity& content) {
    auto request = withCommonKeys<SaveNinjaTeam::request>(SaveNinjaTeam::kModule, SaveNinjaTeam::kAction);
    request.set_team(team == Team::B ? "b_team" : "a_team");
    // JSON text contains quotes and braces, which cannot stand raw in a URL value.
    request.set_content(UrlCodec::urlEncode(content.toJsonString()));
    return request;
}

}  // namespace ptc
