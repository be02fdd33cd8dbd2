// Layout files ("*.csb") are plain text:
//
//   zerva-layout 1
//   # a comment
//   node Layer name=LoadingLayer size=300,220
//     node Sprite name=spinner frame=loading_spinner.png pos=150,110 anchor=0.5,0.5
//     node Text name=hint text="Loading..." fontsize=24 pos=150,30 color=#FFFFFF
//   timeline duration=44 fps=60
//     track spinner rotation
//       0 0
//       43 352
//
// The first line names the format. "node TYPE key=value..." lines build the
// tree; two more spaces of indent make a node the child of the node above.
// There is exactly one root. TYPE is Node, Layer, Sprite, ImageView, Text,
// Layout or Button. Keys: name, tag, pos=x,y, size=w,h, anchor=x,y,
// scale=s or sx,sy, rotation, opacity (0-255), visible=true/false,
// color=#RRGGBB, image=FILE (a picture file), frame=NAME (a sprite-sheet
// frame), text, fontsize, scale9=true, capinsets=x,y,w,h (the centre of a
// nine-slice). Values with spaces are quoted ("...").
//
// "timeline" starts the animation (duration in frames, fps default 60);
// "track NODE PROPERTY" lines follow, NODE being a node's name ("." the
// root), PROPERTY one of position, x, y, rotation, scale, scalex, scaley,
// opacity, visible; each indented "FRAME VALUE [VALUE]" line under a track
// is one key frame.
#include "cocostudio/CSLoader.h"

#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "cocostudio/CCActionTimeline.h"
#include "renderer/CCImageFiles.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace cocos2d {

using cocostudio::timeline::ActionTimeline;

namespace {

// One kept line of the file. number is its 1-based place in the file, blank and comment lines
// counted, so that error messages match an editor; indent is the number of leading spaces.
struct Line {
    int number = 0;
    int indent = 0;
    std::vector<std::string> words;
};

// Splits a line into words; "..." keeps spaces (in a value after '=' too).
bool splitWords(const std::string& text, std::vector<std::string>* words) {
    std::string word;
    bool quoted = false;
    // Marks that a word has begun even when it is still empty, so a bare "" yields an empty word.
    // Quotes are dropped wherever they stand: text="Loading now" becomes the single word
    // text=Loading now.
    bool any = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ' ' || c == '\t') {
            if (any || !word.empty()) {
                words->push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (quoted) {
        return false;
    }
    if (any || !word.empty()) {
        words->push_back(word);
    }
    return true;
}

// Turns the text into the lines that matter, in file order. Stops at the first bad line with
// *error set; lines found before it stay in *lines.
bool readLines(const std::string& text, std::vector<Line>* lines, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // std::getline leaves the carriage return of Windows line ends, which would otherwise
        // stick to the last word.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        size_t first = raw.find_first_not_of(' ');
        // '#' opens a comment only as the first character after the indent, so color=#FFFFFF is
        // left alone.
        if (first == std::string::npos || raw[first] == '#') {
            continue;
        }
        if (raw.find('\t') != std::string::npos && raw.find('\t') < first) {
            *error = "line " + std::to_string(number) + ": indent with spaces, not tabs";
            return false;
        }
        Line line;
        line.number = number;
        line.indent = static_cast<int>(first);
        if (!splitWords(raw.substr(first), &line.words)) {
            *error = "line " + std::to_string(number) + ": unterminated quote";
            return false;
        }
        // A line of nothing but tabs and spaces is blank: every line kept
        // has a first word, which the parser reads without asking.
        if (line.words.empty()) {
            continue;
        }
        lines->push_back(line);
    }
    return true;
}

// Reads a comma-separated list, "150,110" giving 150 and 110. Values are appended, so the caller
// clears *out first. Empty text gives false, as do an empty part as in "1,,2" and a part with
// trailing characters such as 12px.
bool parseFloats(const std::string& text, std::vector<float>* out) {
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        float v = std::strtof(part.c_str(), &end);
        if (part.empty() || end == part.c_str() || *end != '\0') {
            return false;
        }
        out->push_back(v);
    }
    return !out->empty();
}

// Single-use reader: call parse() once, then either take the results or read error(). It owns one
// reference each to root_ and timeline_; whatever is not taken is released by the destructor,
// which also covers a parse that failed half way.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    bool parse() {
        std::vector<Line> lines;
        if (!readLines(text_, &lines, &error_)) {
            return false;
        }
        // Blank lines and comments may precede the header, since readLines has dropped them. The
        // word count is tested before words[1] is read.
        if (lines.empty() || lines[0].words.size() < 2 || lines[0].words[0] != "zerva-layout" ||
            lines[0].words[1] != "1") {
            return fail(lines.empty() ? 0 : lines[0].number, "the file does not start with 'zerva-layout 1'");
        }
        size_t i = 1;
        // Path from the root to the latest node, with strictly growing indents. The pointers are
        // borrowed: root_ is retained below and each further node is added to its parent.
        std::vector<std::pair<int, Node*>> stack;   // indent, node
        for (; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.words[0] == "timeline") {
                break;
            }
            if (line.words[0] != "node" || line.words.size() < 2) {
                return fail(line.number, "expected 'node TYPE ...'");
            }
            // Drops earlier siblings and their subtrees until the top is a shallower node, the
            // parent. With Layer at indent 0 and spinner at 2, hint at 2 pops spinner and lands
            // under Layer.
            while (!stack.empty() && stack.back().first >= line.indent) {
                stack.pop_back();
            }
            Node* node = makeNode(line);
            if (!node) {
                return false;
            }
            // An empty stack means that no open node is shallower than this one, which is allowed
            // for the first node only.
            if (stack.empty()) {
                if (root_) {
                    return fail(line.number, "a second root node");
                }
                root_ = node;
                root_->retain();
            } else {
                if (line.indent != stack.back().first + 2) {
                    return fail(line.number, "a child is indented two spaces more than its parent");
                }
                stack.back().second->addChild(node);
            }
            stack.emplace_back(line.indent, node);
        }
        if (!root_) {
            return fail(lines.size() > 1 ? lines[1].number : 1, "no node");
        }
        if (i < lines.size()) {
            return parseTimeline(lines, i);
        }
        return true;
    }

    ~Parser() {
        if (root_) {
            root_->release();
        }
        if (timeline_) {
            timeline_->release();
        }
    }

    Node* takeRoot() {
        Node* root = root_;
        root_ = nullptr;
        return root;   // still holding the parser's reference
    }
    ActionTimeline* takeTimeline() {
        ActionTimeline* timeline = timeline_;
        timeline_ = nullptr;
        return timeline;
    }
    const std::string& error() const { return error_; }

private:
    // Keeps the first message, the one nearest the cause, and returns false so that callers can
    // write return fail(...).
    bool fail(int line, const std::string& message) {
        if (error_.empty()) {
            error_ = "line " + std::to_string(line) + ": " + message;
        }
        return false;
    }

    Node* makeNode(const Line& line) {
        const std::string& type = line.words[1];
        std::map<std::string, std::string> keys;
        for (size_t k = 2; k < line.words.size(); ++k) {
            // The first '=' separates, so text=a=b gives the value a=b. An empty value passes
            // here, an empty key does not.
            size_t eq = line.words[k].find('=');
            if (eq == std::string::npos || eq == 0) {
                fail(line.number, "'" + line.words[k] + "' is not key=value");
                return nullptr;
            }
            keys[line.words[k].substr(0, eq)] = line.words[k].substr(eq + 1);
        }
        Node* node = nullptr;
        if (type == "Node") {
            node = Node::create();
        } else if (type == "Layer") {
            node = Layer::create();
        } else if (type == "Sprite") {
            // frame wins if image is given as well; the same order holds for ImageView and Button.
            if (keys.count("frame")) {
                node = Sprite::createWithSpriteFrameName(keys["frame"]);
            } else if (keys.count("image")) {
                node = Sprite::create(keys["image"]);
            } else {
                node = Sprite::create();
            }
            if (!node) {
                // A missing picture leaves an empty sprite: the tree keeps its shape.
                std::fprintf(stderr, "CSLoader: line %d: picture not found\n", line.number);
                node = Sprite::create();
            }
        } else if (type == "ImageView") {
            auto* view = ui::ImageView::create();
            if (keys.count("frame")) {
                view->loadTexture(keys["frame"], ui::Widget::TextureResType::PLIST);
            } else if (keys.count("image")) {
                view->loadTexture(keys["image"]);
            }
            node = view;
        } else if (type == "Text") {
            auto* text = ui::Text::create();
            node = text;
        } else if (type == "Layout") {
            node = ui::Layout::create();
        } else if (type == "Button") {
            auto* button = ui::Button::create();
            if (keys.count("frame")) {
                button->loadTextureNormal(keys["frame"], ui::Widget::TextureResType::PLIST);
            } else if (keys.count("image")) {
                button->loadTextureNormal(keys["image"]);
            }
            node = button;
        } else {
            fail(line.number, "unknown node type '" + type + "'");
            return nullptr;
        }
        // std::map yields the keys alphabetically, whatever their order in the file: capinsets
        // before scale9, size before text. The picture was requested at creation, so these
        // settings come after it.
        for (const auto& entry : keys) {
            if (!applyKey(node, entry.first, entry.second, line.number)) {
                return nullptr;
            }
        }
        return node;
    }

    // Applies one key. fontsize, scale9 and capinsets are accepted without effect on node types
    // that have no use for them, while text is refused there; an unknown key fails the whole
    // layout.
    bool applyKey(Node* node, const std::string& key, const std::string& value, int lineNumber) {
        std::vector<float> v;
        // Parses value into v and checks the count, so v[0] to v[least - 1] can be read after it
        // returns true. On false the error is already recorded.
        auto numbers = [&](size_t least, size_t most) {
            v.clear();
            if (!parseFloats(value, &v) || v.size() < least || v.size() > most) {
                return fail(lineNumber, "bad value for " + key + ": '" + value + "'");
            }
            return true;
        };
        if (key == "name") {
            node->setName(value);
        } else if (key == "tag") {
            if (!numbers(1, 1)) return false;
            node->setTag(static_cast<int>(v[0]));
        } else if (key == "pos") {
            if (!numbers(2, 2)) return false;
            node->setPosition(Vec2(v[0], v[1]));
        } else if (key == "size") {
            if (!numbers(2, 2)) return false;
            // A widget may size itself to its content; that has to be off before a given size can
            // hold.
            if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
                widget->ignoreContentAdaptWithSize(false);
            }
            node->setContentSize(Size(v[0], v[1]));
        } else if (key == "anchor") {
            if (!numbers(2, 2)) return false;
            node->setAnchorPoint(Vec2(v[0], v[1]));
        } else if (key == "scale") {
            if (!numbers(1, 2)) return false;
            node->setScale(v[0], v.size() > 1 ? v[1] : v[0]);
        } else if (key == "rotation") {
            if (!numbers(1, 1)) return false;
            node->setRotation(v[0]);
        } else if (key == "opacity") {
            if (!numbers(1, 1)) return false;
            // Clamped before the cast, since converting an out-of-range float to uint8_t is
            // undefined: 300 gives 255, -5 gives 0.
            node->setOpacity(static_cast<uint8_t>(std::max(0.0f, std::min(255.0f, v[0]))));
        } else if (key == "visible") {
            if (value != "true" && value != "false") {
                return fail(lineNumber, "visible is true or false");
            }
            node->setVisible(value == "true");
        } else if (key == "color") {
            if (value.size() != 7 || value[0] != '#') {
                return fail(lineNumber, "color is #RRGGBB");
            }
            // #FF8000 is read as 0xFF8000. The shifts bring each channel to the low byte and the
            // casts drop what lies above it: 255, 128, 0.
            unsigned long rgb = std::strtoul(value.c_str() + 1, nullptr, 16);
            Color3B color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
            // Text takes its colour through setTextColor, opaque here; opacity is a key of its
            // own.
            if (auto* text = dynamic_cast<ui::Text*>(node)) {
                text->setTextColor(Color4B(color, 255));
            } else {
                node->setColor(color);
            }
        } else if (key == "text") {
            if (auto* text = dynamic_cast<ui::Text*>(node)) {
                text->setString(value);
            } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
                button->setTitleText(value);
            } else {
                return fail(lineNumber, "only Text and Button take text");
            }
        } else if (key == "fontsize") {
            if (!numbers(1, 1)) return false;
            if (auto* text = dynamic_cast<ui::Text*>(node)) {
                text->setFontSize(v[0]);
            } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
                button->setTitleFontSize(v[0]);
            }
        } else if (key == "scale9") {
            bool on = value == "true";
            if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
                view->setScale9Enabled(on);
            } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
                button->setScale9Enabled(on);
            }
        } else if (key == "capinsets") {
            if (!numbers(4, 4)) return false;
            Rect insets(v[0], v[1], v[2], v[3]);
            if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
                view->setCapInsets(insets);
            } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
                button->setCapInsets(insets);
            }
        } else if (key == "image" || key == "frame") {
            // used at creation
        } else {
            return fail(lineNumber, "unknown key '" + key + "'");
        }
        return true;
    }

    // Reads from the timeline line, whose index is i, to the end. Indent is not looked at here: a
    // first word of track opens a track, and other lines are read as its key frames.
    bool parseTimeline(const std::vector<Line>& lines, size_t i) {
        const Line& head = lines[i];
        timeline_ = new ActionTimeline();
        int declaredDuration = -1;
        for (size_t k = 1; k < head.words.size(); ++k) {
            const std::string& word = head.words[k];
            // A word without '=' becomes a key with an empty value, which atoi and atof read as 0.
            // For duration that counts as not declared, and setFrameRate turns fps 0 into 60.
            size_t eq = word.find('=');
            std::string key = word.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            if (key == "duration") {
                declaredDuration = std::atoi(value.c_str());
            } else if (key == "fps") {
                timeline_->setFrameRate(static_cast<float>(std::atof(value.c_str())));
            } else if (key == "speed") {
                timeline_->setTimeSpeed(static_cast<float>(std::atof(value.c_str())));
            } else {
                return fail(head.number, "unknown timeline key '" + key + "'");
            }
        }
        ActionTimeline::Track track;
        bool inTrack = false;
        // Stores the track being read and starts an empty one. It runs when the next track begins
        // and once after the loop, without which the last track would be lost.
        auto flush = [&]() {
            if (inTrack) {
                timeline_->addTrack(track);
            }
            track = ActionTimeline::Track();
            inTrack = false;
        };
        // Has to match the names applyFrame compares with; one added here alone would parse but
        // move nothing.
        static const char* const properties[] = {"position", "x", "y", "rotation", "scale",
                                                 "scalex", "scaley", "opacity", "visible"};
        for (++i; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.words[0] == "track") {
                flush();
                if (line.words.size() != 3) {
                    return fail(line.number, "expected 'track NODE PROPERTY'");
                }
                bool known = false;
                for (const char* p : properties) {
                    known = known || line.words[2] == p;
                }
                if (!known) {
                    return fail(line.number, "unknown property '" + line.words[2] + "'");
                }
                // The empty name makes findNamed return the target itself. Other names are not
                // checked against the tree; applyFrame skips those it can't find.
                track.nodeName = line.words[1] == "." ? std::string() : line.words[1];
                track.property = line.words[2];
                inTrack = true;
                continue;
            }
            if (!inTrack) {
                return fail(line.number, "a key frame outside a track");
            }
            ActionTimeline::KeyFrame key;
            char* end = nullptr;
            long frame = std::strtol(line.words[0].c_str(), &end, 10);
            // Two or three words mean one or two values. How many a property uses is decided in
            // applyFrame: rotation reads the first, position and scale read both.
            if (*end != '\0' || frame < 0 || line.words.size() < 2 || line.words.size() > 3) {
                return fail(line.number, "expected 'FRAME VALUE [VALUE]'");
            }
            key.frame = static_cast<int>(frame);
            for (size_t k = 1; k < line.words.size(); ++k) {
                char* valueEnd = nullptr;
                float value = std::strtof(line.words[k].c_str(), &valueEnd);
                if (*valueEnd != '\0') {
                    return fail(line.number, "bad key frame value '" + line.words[k] + "'");
                }
                key.values.push_back(value);
            }
            // Frames of a track may come in any order, since addTrack sorts them.
            track.keyFrames.push_back(key);
        }
        flush();
        // A declared duration can lengthen the timeline but not cut off key frames: with the last
        // key at 43, 60 gives 60 and 10 leaves 44. The comparison needs all tracks added, hence
        // its place after flush.
        if (declaredDuration > 0) {
            timeline_->setDuration(std::max(declaredDuration, timeline_->getDuration()));
        }
        return true;
    }

    // A reference, not a copy: the text has to outlive the parser.
    const std::string& text_;
    Node* root_ = nullptr;
    ActionTimeline* timeline_ = nullptr;
    std::string error_;
};

// An unreadable file and an empty one look alike here; both return empty text with *error set.
std::string readLayout(const std::string& filename, std::string* error) {
    std::vector<unsigned char> bytes = readWholeFile(filename);
    if (bytes.empty()) {
        *error = "cannot read the file";
        return std::string();
    }
    return std::string(bytes.begin(), bytes.end());
}

void complain(const std::string& file, const std::string& error) {
    std::fprintf(stderr, "CSLoader: %s: %s\n", file.c_str(), error.c_str());
}

} // namespace

// Parses the whole text, so a faulty timeline also makes this return null. error may be null. On
// success the parser's reference goes to the autorelease pool; a caller that keeps the node must
// retain it or add it to a parent.
Node* CSLoader::createNodeFromText(const std::string& text, std::string* error) {
    Parser parser(text);
    if (!parser.parse()) {
        if (error) {
            *error = parser.error();
        }
        return nullptr;
    }
    Node* root = parser.takeRoot();
    root->autorelease();
    return root;
}

// Builds and drops the node tree as well, so errors in node lines fail this call too. The result
// is not playing yet: it has to be run on the node and started with one of the gotoFrameAndPlay
// calls.
ActionTimeline* CSLoader::createTimelineFromText(const std::string& text, std::string* error) {
    Parser parser(text);
    if (!parser.parse()) {
        if (error) {
            *error = parser.error();
        }
        return nullptr;
    }
    ActionTimeline* timeline = parser.takeTimeline();
    if (!timeline) {
        // A layout without animation still gives a timeline that does nothing.
        timeline = new ActionTimeline();
    }
    timeline->autorelease();
    return timeline;
}

Node* CSLoader::createNode(const std::string& filename) {
    std::string error;
    std::string text = readLayout(filename, &error);
    // Empty text skips the parser, leaving readLayout's message in error for complain.
    Node* node = text.empty() ? nullptr : createNodeFromText(text, &error);
    if (!node) {
        complain(filename, error);
    }
    return node;
}

// Reads and parses the file independently of createNode. The tracks hold node names, not pointers,
// so the timeline fits a tree built separately with the same names.
ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    std::string error;
    std::string text = readLayout(filename, &error);
    ActionTimeline* timeline = text.empty() ? nullptr : createTimelineFromText(text, &error);
    if (!timeline) {
        complain(filename, error);
    }
    return timeline;
}

} // namespace cocos2d
