// The ninja team that the role selection saves: the lead with its place,
// skin, substitute and map, the teammates beside it, as the compact JSON
// text that the save call carries.
#pragma once

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"

namespace ptc {

class NinjaTeamWriter {
public:
    enum class Team { A, B };

    // The lead, the first teammate and, when its ninja_id is above 0, the
    // second; the playground setting gives the substitute and the map. A
    // ninja's skin is the "pos" of its first skin: a ninja without skins
    // cannot be placed, so the team is refused (false, out untouched).
    static bool build(const ninja_entity& lead, const ninja_entity& firstTeammate,
                      const ninja_entity& secondTeammate, const ninja_playground_entity& setting,
                      team_select_entity& out);

    // The team an arena match is fought with: the lead with its place, its
    // current skin, the playground's substitute and map; at most the first
    // two teammates; the team's use_token only when asked for (the team used
    // last), else it stays unset and is written as -1.
    enum class Token { Omit, Keep };
    static team_select_entity fightTeam(const ninja_team_entity& team, const ninja_playground_entity& setting,
                                        Token token);

    // "a_team" or "b_team" and the team's JSON text, percent-encoded.
    static SaveNinjaTeam::request saveRequest(Team team, const team_select_entity& content);
};

}  // namespace ptc
