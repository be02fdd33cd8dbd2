// A PATH of a folder of the case's alone, for the life of the object: the
// programs the client looks up there are only the scripts the case writes
// into it (which may use the shell's own builtins alone), as on a desktop
// that has none of the programs a page would start, or stand-ins of them.
#pragma once

#include <string>

namespace webapi_test {

class ScratchPath {
public:
    ScratchPath();
    ~ScratchPath();
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    // An executable "#!/bin/sh" script of the name with these lines after it.
    void addScript(const std::string& name, const std::string& lines);

private:
    std::string savedPath;
    std::string folder;
};

}  // namespace webapi_test
