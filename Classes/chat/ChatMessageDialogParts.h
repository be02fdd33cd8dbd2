#pragma once

// What the chat dialog's own sources share (the dialog, its column, the
// shown conversation): nothing outside the dialog includes this.

#include <string>
#include <vector>

#include "api/records/account.h"

namespace chat_dialog {

// Everyone but the signed-in account and `without`.
std::vector<ptc::userinfo> partnersExcept(const std::vector<ptc::userinfo>& users, int without);

// `first` followed by every other entry, in their order.
std::vector<ptc::userinfo> withFirst(const ptc::userinfo& first, const std::vector<ptc::userinfo>& users);

} // namespace chat_dialog
