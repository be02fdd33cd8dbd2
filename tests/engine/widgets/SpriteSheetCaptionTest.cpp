// Every picture of the sheet and of the loose pictures whose description
// gives it words carries them: ink of the words' colour where they stand, on
// a ground of another colour; and words of the CJK font are its glyphs, not
// one empty box repeated.
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

struct Box {
    int left, top, right, bottom;  // [left, right) x [top, bottom), y from the top edge
};

struct Words {
    std::string text;
    uint32_t colour;  // 0xRRGGBBAA
    Box place;
    int size;
};

struct Captioned {
    std::string name;
    std::string where;
    std::vector<Words> words;
    int width = 0;
};

uint32_t colourOf(const std::string& text) {
    unsigned value = 0;
    if (text.size() == 7 && std::sscanf(text.c_str() + 1, "%6x", &value) == 1) return value << 8 | 0xFF;
    if (text.size() == 9 && std::sscanf(text.c_str() + 1, "%8x", &value) == 1) return value;
    return 0;
}

// The words of a description line as the painter splits them: a value in
// double quotes keeps its spaces; a word starting with '#' starts a comment.
std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    for (size_t i = 0; i < words.size(); ++i) {
        if (!words[i].empty() && words[i][0] == '#') {
            words.resize(i);
            break;
        }
    }
    return words;
}

// Each line of a description that gives its picture words, with the box the
// words stand in: a text in the frame inside its border (its right part when
// a badge or an icon stands before it), a caption around its point.
std::vector<Captioned> captionedPictures(const std::string& file) {
    std::ifstream in(std::string(ZERVA_SOURCE_DIR "/Resource/spritesheet/") + file);
    std::vector<Captioned> out;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> words = splitLine(line);
        if (words.size() < 3) continue;
        int width = 0, height = 0;
        if (std::sscanf(words[1].c_str(), "%dx%d", &width, &height) != 2) continue;
        std::map<std::string, std::string> options;
        Captioned picture{words[0], file + ":" + std::to_string(number), {}, width};
        for (size_t i = 2; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos) continue;
            const std::string key = words[i].substr(0, equals);
            const std::string value = words[i].substr(equals + 1);
            if (key != "caption") {
                options[key] = value;
                continue;
            }
            int x = 0, y = 0, size = 0;
            const size_t colon = value.find(':');
            if (colon == std::string::npos || std::sscanf(value.c_str(), "%d,%d,%d", &x, &y, &size) != 3) continue;
            const std::string place = value.substr(0, colon);
            uint32_t colour = 0xFFFFFFFF;
            const size_t hash = place.find('#');
            if (hash != std::string::npos) colour = colourOf(place.substr(hash, place.find(',', hash) - hash));
            // no wider than a glyph of the size for each character, and a margin
            const std::string text = value.substr(colon + 1);
            const int characters = static_cast<int>(std::count_if(
                text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
            const int extent = size * characters + size / 2;
            int left = x - extent / 2, right = x + extent / 2;
            if (place.find(",left") != std::string::npos) left = x, right = x + extent;
            if (place.find(",right") != std::string::npos) left = x - extent, right = x;
            picture.words.push_back({text, colour,
                                     {std::max(0, left), std::max(0, y - size), std::min(width, right),
                                      std::min(height, y + size)},
                                     size});
        }
        if (options.count("text")) {
            const int inset = std::max(2, options.count("line") ? std::stoi(options["line"])
                                                                : options.count("border") ? 2 : 0);
            const bool before = options.count("badge") || options.count("icon");
            const uint32_t colour = options.count("textcolour") ? colourOf(options["textcolour"]) : 0xFFFFFFFF;
            picture.words.push_back({options["text"], colour,
                                     {before ? width * 11 / 20 : inset, inset, width - inset, height - inset},
                                     height});
        }
        if (!picture.words.empty()) out.push_back(picture);
    }
    return out;
}

using PixelAt = std::function<uint32_t(int, int)>;  // 0xRRGGBBAA, x and y inside the picture

bool nearColour(uint32_t pixel, uint32_t colour) {
    if ((pixel & 0xFF) < 0xA0) return false;
    for (int shift : {8, 16, 24}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 48) return false;
    }
    return true;
}

// The pixels of the words' colour in their box, as a mask of the box.
std::vector<bool> inkOf(const PixelAt& pixel, const Words& words) {
    std::vector<bool> ink;
    for (int y = words.place.top; y < words.place.bottom; ++y) {
        for (int x = words.place.left; x < words.place.right; ++x) ink.push_back(nearColour(pixel(x, y), words.colour));
    }
    return ink;
}

bool holdsCjk(const std::string& text) {
    // lead bytes of the CJK blocks' three-byte forms (U+4E00 to U+9FFF)
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE4 && b <= 0xE9;
    });
}

struct Seen {
    std::string name;
    std::string text;
    std::vector<bool> ink;
};

void checkWords(const Captioned& picture, const PixelAt& pixel, std::map<std::pair<int, int>, std::vector<Seen>>& cjk) {
    for (const Words& words : picture.words) {
        SCOPED_TRACE(picture.where + " " + picture.name + " \"" + words.text + "\"");
        const std::vector<bool> ink = inkOf(pixel, words);
        const long count = std::count(ink.begin(), ink.end(), true);
        const long area = static_cast<long>(ink.size());
        EXPECT_GE(count, std::max<long>(4, area / 200)) << "the words are drawn where they stand";
        EXPECT_LT(count, area * 4 / 5) << "the words stand on a ground of another colour, not a block of theirs";
        if (holdsCjk(words.text)) {
            cjk[{words.place.right - words.place.left, words.place.bottom - words.place.top}].push_back(
                {picture.name, words.text, ink});
        }
    }
}

// A font's missing glyph is one box for every character: words of the same
// box but other characters would leave the same ink.
void checkGlyphsDiffer(const std::map<std::pair<int, int>, std::vector<Seen>>& cjk) {
    for (const auto& [size, seen] : cjk) {
        for (size_t i = 0; i < seen.size(); ++i) {
            for (size_t j = i + 1; j < seen.size(); ++j) {
                if (seen[i].text == seen[j].text) continue;
                long differ = 0;
                for (size_t k = 0; k < seen[i].ink.size(); ++k) differ += seen[i].ink[k] != seen[j].ink[k];
                EXPECT_GT(differ, 8) << seen[i].name << " \"" << seen[i].text << "\" and " << seen[j].name << " \""
                                     << seen[j].text << "\" leave the same ink";
            }
        }
    }
}

// The marks a player reads where they stand: each of these descriptions
// must give its picture words.
void expectCaptioned(const std::vector<Captioned>& pictures, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](const Captioned& p) { return p.name == name; }))
            << name << " carries no words";
    }
}

}  // namespace

TEST(SpriteSheet, EveryCaptionedFrameCarriesItsWords) {
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(ZERVA_GENERATED_RESOURCE_DIR "/image/texturepacker.plist");
    const std::vector<Captioned> pictures = captionedPictures("texturepacker.txt");
    ASSERT_GT(pictures.size(), 60u);
    expectCaptioned(pictures, {"vip_icon.png", "svip_icon.png", "speed_mbps.png", "speed_ms.png", "server_quality_0.jpg",
                               "server_quality_3.jpg", "server_quality_no.png", "obverse_server_quality_0.png",
                               "room_full.png", "arenahistory_win_icon.png", "arenahistory_draw_icon.png",
                               "arenahistory_lose_icon.png", "rank_1.png", "gamedetail_rank_1.png",
                               "speed_operator.png", "game_male.png", "game_female.png", "boy_icon.png",
                               "common_room_icon.png"});
    std::map<std::pair<int, int>, std::vector<Seen>> cjk;
    for (const Captioned& picture : pictures) {
        SpriteFrame* frame = cache.getSpriteFrameByName(picture.name);
        ASSERT_NE(frame, nullptr) << picture.name;
        const Rect r = frame->getRect();
        Texture2D* texture = frame->getTexture();
        checkWords(picture, [&](int x, int y) {
            return texture->getPixelRGBA(static_cast<int>(r.getMinX()) + x, static_cast<int>(r.getMinY()) + y);
        }, cjk);
    }
    checkGlyphsDiffer(cjk);
    EXPECT_GT(cjk.size(), 3u) << "the marks in Chinese are among those checked";
}

TEST(SpriteSheet, EveryCaptionedLoosePictureCarriesItsWords) {
    const std::vector<Captioned> pictures = captionedPictures("pictures.txt");
    ASSERT_GT(pictures.size(), 20u);
    expectCaptioned(pictures, {"image/vip_icon.png", "image/svip_icon.png", "image/game_battle_result_win.png",
                               "image/firest_enter_ninja_store_1.png", "image/firest_enter_select_ninja_1.png",
                               "image/ninja_store_get_title.png"});
    std::map<std::pair<int, int>, std::vector<Seen>> cjk;
    for (const Captioned& picture : pictures) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(std::string(ZERVA_GENERATED_RESOURCE_DIR "/") + picture.name))
            << picture.name;
        const unsigned char* data = image.getData();
        const int width = image.getWidth();
        checkWords(picture, [&](int x, int y) {
            const unsigned char* p = data + (static_cast<size_t>(y) * width + x) * 4;
            return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                   static_cast<uint32_t>(p[2]) << 8 | p[3];
        }, cjk);
    }
    checkGlyphsDiffer(cjk);
}

// A guide's picture stands centred over the page it explains: its words
// stand centred in the picture, not off to one side.
TEST(SpriteSheet, AGuidesWordsStandCentredInItsPicture) {
    int guides = 0;
    for (const Captioned& picture : captionedPictures("pictures.txt")) {
        if (picture.name.rfind("image/firest_enter_", 0) != 0) continue;
        ++guides;
        for (const Words& words : picture.words) {
            EXPECT_EQ(words.place.left + words.place.right, picture.width) << picture.where << ": " << words.text;
        }
    }
    EXPECT_GE(guides, 11);
}
