// fontconfig keeps a cache under XDG_CACHE_HOME, and the engine's stores
// under the other XDG folders: these test programs point all of them at a
// temporary folder of their own before any test runs, and remove it at exit.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        char pattern[] = "/tmp/zerva-widgets-home-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) {
            path_ = made;
            for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
                std::string folder = path_ + "/" + name;
                std::filesystem::create_directories(folder);
                ::setenv(name, folder.c_str(), 1);
            }
        }
    }
    ~PrivateHome() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

private:
    std::string path_;
};

const PrivateHome privateHome;

} // namespace
