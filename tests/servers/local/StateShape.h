#pragma once

// A saved state is taken in place of the demo data only where its values are
// of the kinds the demo data has there: the handlers read it as they read
// the demo data (a list where a list stands, a number in range where a
// number stands), and one wrongly typed entry would otherwise stop the
// service at every start or fail each call that reads it.

#include "StateSalvage.h"

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

namespace localservice {

// Takes each subsystem of `saved` into `state`, which holds the demo data.
// An entry of a kind the demo data does not have there is set aside (named
// in `setAside`): a record of a list whole (a message, an account), any
// other member falling back to the demo's value. Members the demo data
// lacks are taken as they are; a subsystem that is no object is set aside.
// An object that the reading took apart (`takenApart`, StateSalvage.h) has
// the demo's members in place of those it lost.
void takeSavedState(Json::Value& state, const Json::Value& saved, const std::set<std::string>& takenApart,
                    std::vector<SetAsideEntry>* setAside);

// Whether `value` may stand where a number does: the handlers read it with
// asInt64(), which throws for a text and for a number past its range.
bool readsAsNumber(const Json::Value& value);

}  // namespace localservice
