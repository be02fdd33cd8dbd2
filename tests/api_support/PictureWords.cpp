/*
 * Gathers a page's words from two sources, the description files in the source tree and the labels
 * of live nodes, and measures ink in a picture file. describedPicture splits lines with wordsOf
 * and fills a PictureMarks, whose words() can be set beside the result of wordsWrittenOn.
 */
#include "api_support/PictureWords.h"

#include "2d/CCLabel.h"
#include "renderer/CCImage.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace webapi_test {

namespace {

// The words of a line as the painter splits them (a value in double quotes
// keeps its spaces), up to a comment.
std::vector<std::string> wordsOf(const std::string& line) {
    // Bare and quoted pieces that touch form one word: text="Play now" stays whole and becomes
    // text=Play now once its quotes are removed.
    static const std::regex word(R"re((?:[^\s"]+|"[^"]*")+)re");
    std::vector<std::string> words;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it) {
        std::string text = it->str();
        // Tested before the quotes go, so a word that opens with a quoted # is kept, as is one
        // with a # further in.
        if (text[0] == '#') break;
        text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
        words.push_back(text);
    }
    return words;
}

}  // namespace

std::vector<std::string> PictureMarks::words() const {
    std::vector<std::string> all;
    if (!badge.empty()) all.push_back(badge);
    if (!text.empty()) all.push_back(text);
    all.insert(all.end(), captions.begin(), captions.end());
    return all;
}

PictureMarks describedPicture(const std::string& name) {
    // rfind from position 0 can match only at the very start.
    const bool loose = name.rfind("image/", 0) == 0;
    std::ifstream in(std::string(ZERVA_SOURCE_DIR "/Resource/spritesheet/") +
                     (loose ? "pictures.txt" : "texturepacker.txt"));
    PictureMarks marks;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = wordsOf(line);
        // The first line with the name and at least three words decides. With no such line, or no
        // readable file, the marks come back with `described` false.
        if (words.size() < 3 || words[0] != name) continue;
        marks.described = true;
        for (size_t i = 2; i < words.size(); ++i) {
            // Split at the first equals sign, so a value may hold more of them. A repeated text,
            // badge or icon replaces the earlier one, while captions add up.
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos) continue;
            const std::string key = words[i].substr(0, equals);
            const std::string value = words[i].substr(equals + 1);
            if (key == "text") marks.text = value;
            if (key == "badge") marks.badge = value;
            if (key == "icon") marks.icon = value;
            // X,Y,SIZE[,...]:WORDS
            if (key == "caption" && value.find(':') != std::string::npos) {
                // Cut at the first colon only: 10,20,18:Time: 5 gives "Time: 5".
                marks.captions.push_back(value.substr(value.find(':') + 1));
            }
        }
        break;
    }
    return marks;
}

std::vector<std::string> wordsWrittenOn(cocos2d::Node* node) {
    std::vector<std::string> words;
    if (!node) return words;
    std::string written;
    if (auto* text = dynamic_cast<cocos2d::ui::Text*>(node)) written = text->getString();
    if (auto* label = dynamic_cast<cocos2d::Label*>(node)) written = label->getString();
    if (auto* button = dynamic_cast<cocos2d::ui::Button*>(node)) written = button->getTitleText();
    if (!written.empty()) words.push_back(written);
    for (cocos2d::Node* child : node->getChildren()) {
        for (std::string& below : wordsWrittenOn(child)) words.push_back(std::move(below));
    }
    return words;
}

int strokesAcross(const std::string& file, int top, int bottom) {
    cocos2d::Image image;
    // -1 tells an unreadable file from a blank band, which gives 0.
    if (!image.initWithImageFile(file)) return -1;
    // The engine decodes every kind of file to four bytes a pixel.
    const auto light = [&](int x, int y) {
        const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
        // Light means more than half opaque and a channel average above 150: white sums to 765 and
        // passes 450, a grey of 128 sums to 384 and doesn't.
        return p[3] > 128 && p[0] + p[1] + p[2] > 3 * 150;
    };
    int most = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.getHeight()); ++y) {
        int strokes = 0;
        // A stroke is counted at its left edge, a light pixel with none to its left: dark, light,
        // light, dark, light makes 2.
        for (int x = 0; x < image.getWidth(); ++x) strokes += light(x, y) && (x == 0 || !light(x - 1, y));
        most = std::max(most, strokes);
    }
    return most;
}

}  // namespace webapi_test
