// Placeholder: the payment history; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class PayHistoryScene : public ZervaScene {
public:
    static PayHistoryScene* create();

private:
    static PayHistoryScene* createPage();
};
