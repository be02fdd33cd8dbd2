// Placeholder: the FAQ page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <string>

class FAQScene : public ZervaScene {
public:
    static FAQScene* create();
    static FAQScene* create(const std::string& params);

private:
    static FAQScene* createPage();
};
