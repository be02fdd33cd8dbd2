#include "ui/ToastManager.h"

namespace {
ToastManager* instance = nullptr;
}

ToastManager* ToastManager::getInstance() {
    if (!instance) {
        instance = new ToastManager();
    }
    return instance;
}

void ToastManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}
