// Placeholder: the FAQ page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

#include <string>

class FAQScene : public cocos2d::ZervaVirtualScene {
public:
    static FAQScene* create();
    static FAQScene* create(const std::string& params);

private:
    static FAQScene* createPage();
};
