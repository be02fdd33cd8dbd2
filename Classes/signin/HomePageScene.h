// Placeholder: the home page every sign-in leads to; an empty page until the home page is built.
#pragma once

#include "ui/ZervaScene.h"

class HomePageScene : public ZervaScene {
public:
    static HomePageScene* create();
    // `tabId`: the tab to open on.
    static HomePageScene* create(int tabId);

    int getTabId() const { return tabId; }

private:
    explicit HomePageScene(int tab) : tabId(tab) {}

    int tabId = -1;
};
