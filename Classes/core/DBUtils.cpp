#include "core/DBUtils.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <fstream>

namespace {
DBUtils* instance = nullptr;
}

const char* const DBUtils::FileName = "ZervaClientDb.db";

DBUtils* DBUtils::getInstance() {
    if (!instance) {
        instance = new DBUtils(cocos2d::FileUtils::getInstance()->getWritablePath() + FileName);
    }
    return instance;
}

void DBUtils::close() {
    delete instance;
    instance = nullptr;
}

DBUtils::DBUtils(std::string path) : path_(std::move(path)) {
    // Append mode creates the file and never truncates a database in place.
    std::ofstream file(path_, std::ios::binary | std::ios::app);
    if (!file) {
        LOG(ERROR) << "DBUtils cannot open " << path_;
    }
}
