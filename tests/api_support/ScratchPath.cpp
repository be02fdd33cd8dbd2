/*
 * Points the process's PATH at a fresh folder under the scratch root for the object's life, then
 * puts the saved value back. Objects whose lives overlap must end in reverse order of their
 * making, since each one restores the PATH it found.
 */
#include "api_support/ScratchPath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "api_support/WebApiTestSupport.h"
#include "platform/CCFileUtils.h"

namespace webapi_test {

ScratchPath::ScratchPath() {
    static int made = 0;
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    folder = scratchRoot() + "/scratch-path-" + std::to_string(++made) + "/";
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    ::setenv("PATH", folder.c_str(), 1);
}

ScratchPath::~ScratchPath() { ::setenv("PATH", savedPath.c_str(), 1); }

void ScratchPath::addScript(const std::string& name, const std::string& lines) {
    const std::string program = folder + name;
    {
        // The inner block closes the stream, so the script is written out before it is made
        // executable and can be run.
        std::ofstream script(program);
        script << "#!/bin/sh\n" << lines;
    }
    ::chmod(program.c_str(), 0700);
}

}  // namespace webapi_test
