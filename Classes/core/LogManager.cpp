#include "core/LogManager.h"

#include "tarnix/log/Logging.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

namespace {
LogManager* instance = nullptr;
}

LogManager::LogManager() { Tarnix::Logging::Start(); }

LogManager* LogManager::getInstance() {
    if (!instance) {
        instance = new LogManager();
    }
    return instance;
}

void LogManager::destroyInstance() {
    if (!instance) {
        return;
    }
    if (instance->sinkAdded_) {
        google::RemoveLogSink(Tarnix::Logging::GetGlobalHandle());
    }
    if (google::IsGoogleLoggingInitialized()) {
        google::ShutdownGoogleLogging();
    }
    Tarnix::Logging::Close();
    delete instance;
    instance = nullptr;
}

void LogManager::init(const char* programName) {
    FLAGS_colorlogtostderr = true;
    FLAGS_stderrthreshold = 0;
    FLAGS_logbuflevel = 1;
    FLAGS_logbufsecs = 5;
    // The log files stay in the user's own data folder rather than the
    // shared temporary folder, where other users could read them.
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string logFolder = files->getWritablePath() + "Log/";
    if (files->createDirectory(logFolder)) {
        FLAGS_log_dir = logFolder;
    }
    FLAGS_logfile_mode = 0600;
    // glog may be set up once per process; a second application object in
    // the same process (tests) keeps the first set-up.
    if (!google::IsGoogleLoggingInitialized()) {
        google::InitGoogleLogging(programName);
    }
    if (!sinkAdded_) {
        google::AddLogSink(Tarnix::Logging::GetGlobalHandle());
        sinkAdded_ = true;
    }
    FLAGS_minloglevel = 1;
    Tarnix::Logging::Close();
}

void LogManager::start() {
    FLAGS_minloglevel = 0;
    Tarnix::Logging::Start();
}

void LogManager::close() {
    FLAGS_minloglevel = 1;
    Tarnix::Logging::Close();
}
