// The gate in front of the pictures a user picks from the disk: what passes,
// what is refused, and that what goes out is a private copy of the checked
// bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "UserInfoTestSupport.h"
#include "core/NodeUtils.h"
#include "platform/CCFileUtils.h"
#include "userinfo/PictureFileCheck.h"

namespace {

using namespace userinfo_test;
using Kind = PictureFileCheck::Kind;

// Source pictures go into one folder under the scratch root, and the writable path points at a
// sibling folder. A picture written by a test and a copy made by the check can then be told apart
// by path alone.
class PictureCheck : public ::testing::Test {
protected:
    void SetUp() override {
        folder = webapi_test::scratchRoot() + "/pictures/";
        cocos2d::FileUtils::getInstance()->setWritablePath(webapi_test::scratchRoot() + "/writable/");
        cocos2d::FileUtils::getInstance()->createDirectory(folder);
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is handed to the check. Binary mode and the string's own length keep zero bytes and
    // line ends as they are.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string folder;
};

TEST_F(PictureCheck, PassesPicturesAndRefusesEverythingElse) {
    std::string tooBig = pngOf(64, 64);
    // That is 6291456 bytes. The same bytes are refused as an avatar and pass as a background, so
    // the size limit depends on the kind.
    tooBig.resize(6 * 1024 * 1024, '\0');  // a valid header, 6 MiB in all
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        bool passes;
    };
    // Rows come in pairs around a limit. 16x16 passes and 15x40 does not, so one side below 16 is
    // enough to refuse. A width of 5000 fails for an avatar only. cut.jpg keeps just the first 20
    // bytes of a good picture.
    const Case cases[] = {
        {"a.png", pngOf(64, 48), Kind::Avatar, true},
        {"a.jpg", jpegOf(64, 48), Kind::Avatar, true},
        {"a.bmp", bmpOf(64, 48), Kind::Avatar, true},
        {"smallest.png", pngOf(16, 16), Kind::Avatar, true},
        {"text.png", "just some words, not a picture at all", Kind::Avatar, false},
        {"big.png", tooBig, Kind::Avatar, false},
        {"big-background.png", tooBig, Kind::Background, true},
        {"wide.png", pngOf(5000, 16), Kind::Avatar, false},
        {"wide-background.png", pngOf(5000, 16), Kind::Background, true},
        {"tiny.png", pngOf(15, 40), Kind::Avatar, false},
        {"empty.png", "", Kind::Avatar, false},
        {"cut.jpg", jpegOf(64, 48).substr(0, 20), Kind::Avatar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        // An empty string is the only sign of a refusal; the copy's path is the sign of success.
        const std::string copy = PictureFileCheck::checkedCopy(path, c.kind);
        EXPECT_EQ(!copy.empty(), c.passes);
        if (copy.empty()) continue;
        // The copy holds the checked bytes, is the owner's alone and lives
        // in the program's own temporary folder.
        std::ifstream in(copy, std::ios::binary);
        const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(copied, c.bytes);
        struct stat st {};
        ASSERT_EQ(::stat(copy.c_str(), &st), 0);
        // The mask drops the file type bits that st_mode carries beside the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(copy.rfind(NodeUtils::getTempPath(), 0), 0u);
        EXPECT_TRUE(PictureFileCheck::isPrivateCopy(copy));
        PictureFileCheck::removeCopy(copy);
        EXPECT_NE(::stat(copy.c_str(), &st), 0);
    }
}

TEST_F(PictureCheck, RefusesWhatIsNoRegularFileAndDeletesOnlyItsOwnCopies) {
    EXPECT_EQ(PictureFileCheck::checkedCopy(folder, Kind::Avatar), "");
    EXPECT_EQ(PictureFileCheck::checkedCopy(folder + "missing.png", Kind::Avatar), "");
    EXPECT_EQ(PictureFileCheck::checkedCopy("", Kind::Avatar), "");
    // Opening a pipe for plain reading blocks until a writer comes, so a check that did so would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((folder + "pipe.png").c_str(), 0600), 0);
    EXPECT_EQ(PictureFileCheck::checkedCopy(folder + "pipe.png", Kind::Avatar), "");

    // A user's own file is never taken for a copy to delete.
    const std::string own = write("own.png", pngOf(32, 32));
    EXPECT_FALSE(PictureFileCheck::isPrivateCopy(own));
    PictureFileCheck::removeCopy(own);
    struct stat st {};
    EXPECT_EQ(::stat(own.c_str(), &st), 0);
    // This path starts with the temporary folder but leaves it: the first \"..\" cancels
    // picture-x, the second climbs out. Comparing prefixes alone would accept it.
    EXPECT_FALSE(PictureFileCheck::isPrivateCopy(NodeUtils::getTempPath() + "picture-x/../../own.png"));
}

}  // namespace
