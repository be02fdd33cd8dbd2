#pragma once

#include <string>

namespace cocostudio {
namespace timeline {
class ActionTimeline;
}
} // namespace cocostudio

namespace cocos2d {

class Node;

// Reads the program's layout files: a node tree and its key-framed
// timeline in one small text format (described in CSLoader.cpp). The files
// keep their ".csb" names. Missing or malformed files give null and a line
// on standard error, never a half-built tree.
class CSLoader {
public:
    static Node* createNode(const std::string& filename);
    static cocostudio::timeline::ActionTimeline* createTimeline(const std::string& filename);

    // The same from the file's text, for generated layouts and tests.
    static Node* createNodeFromText(const std::string& text, std::string* error = nullptr);
    static cocostudio::timeline::ActionTimeline* createTimelineFromText(const std::string& text,
                                                                        std::string* error = nullptr);
};

} // namespace cocos2d
