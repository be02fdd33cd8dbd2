/*
 * Keeps a list of names behind one mutex: assign replaces the whole list at once, and contains
 * wants an exact match, so an empty list contains nothing.
 */
#include "tarnix/AvcList.h"

#include <algorithm>

namespace Tarnix {

AvcList _AvcList;

void AvcList::assign(std::vector<std::string> names) {
    std::lock_guard<std::mutex> lock(mutex_);
    names_ = std::move(names);
}

std::vector<std::string> AvcList::names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_;
}

bool AvcList::contains(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace Tarnix
