// Placeholder: the user agreement page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class AgreementScene : public ZervaScene {
public:
    static AgreementScene* create();

private:
    static AgreementScene* createPage();
};
