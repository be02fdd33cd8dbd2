#include "core/DBUtils.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <fcntl.h>
#include <unistd.h>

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
    // Created for the user alone; an existing database is never truncated.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        LOG(ERROR) << "DBUtils cannot open " << path_;
        return;
    }
    ::close(fd);
}
