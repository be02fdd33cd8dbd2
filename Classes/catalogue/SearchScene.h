// Placeholder: the game search; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <string>

class SearchScene : public ZervaScene {
public:
    static SearchScene* create();
    // Starts a search from the JSON text of the router's parameter record
    // (keyword, startlevel, endlevel) before the page is pushed.
    void searchByActionParams(const std::string& json) { pendingSearch_ = json; }
    const std::string& getPendingSearch() const { return pendingSearch_; }

private:
    static SearchScene* createPage();
    std::string pendingSearch_;
};
