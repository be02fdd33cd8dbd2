#include "lobby/GLS.h"

#include <glog/logging.h>

namespace {
GLS* instance = nullptr;
}

GLS* GLS::getInstance() {
    if (!instance) {
        instance = new GLS();
    }
    return instance;
}

void GLS::destroyInstance() {
    delete instance;
    instance = nullptr;
}

GLS::GLS() { LOG(INFO) << "GLS created"; }

GLS::~GLS() { LOG(INFO) << "GLS destroyed"; }

void GLS::requestRunningGame() {}

void GLS::queryAccountStatus(std::vector<int>) {}
