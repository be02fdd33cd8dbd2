/*
 * Loads sprite sheets and serves their frames by name from one shared cache. A sheet's plist is
 * read, its texture found, and addFrames turns each entry into a SpriteFrame stored in frames_,
 * which holds one reference per name. loadedFiles_ and framesOfFile_ are keyed by the sheet's full
 * path; they stop a second load and let one sheet's frames be removed again. Problems are reported
 * on stderr rather than thrown.
 */
#include "2d/CCSpriteFrameCache.h"

#include "2d/CCPlistReader.h"
#include "2d/CCSpriteFrame.h"
#include "renderer/CCImageFiles.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#include <cmath>
#include <cstdio>

namespace cocos2d {

namespace {

SpriteFrameCache* s_sharedFrameCache = nullptr;

// This and the two helpers below turn a missing key into a default (empty text, 0 or false), so
// optional plist fields need no checks by the caller.
std::string textOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

float floatOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0.0f : it->second.asFloat();
}

bool boolOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it != map.end() && it->second.asBool();
}

// Keeps the slash so that a file name can be appended: "ui/hero.plist" gives "ui/", and a path
// without a slash gives empty text.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void complain(const std::string& what) {
    std::fprintf(stderr, "SpriteFrameCache: %s\n", what.c_str());
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedFrameCache) {
        s_sharedFrameCache = new SpriteFrameCache();
    }
    return s_sharedFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    if (s_sharedFrameCache) {
        // Gives up the creation reference; the destructor, once it runs, releases the frames. A
        // later getInstance() starts with an empty cache.
        s_sharedFrameCache->release();
        s_sharedFrameCache = nullptr;
    }
}

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = resolveResourcePath(plist);
    // Loaded sheets are stored under their full path, so the name is resolved first; one that does
    // not resolve is looked up as given.
    return loadedFiles_.count(full.empty() ? plist : full) > 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    loadFile(plist, textureFileName, ExistingFrames::Replace);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName,
                                               ExistingFrames existing) {
    loadFile(plist, textureFileName, existing);
}

// Finds the sheet's texture, then adds its frames. A texture name from the caller is used as it
// stands; an empty one means the plist's metadata decides, or failing that the plist's own name.
void SpriteFrameCache::loadFile(const std::string& plist, const std::string& textureFileName,
                                ExistingFrames existing) {
    std::string full;
    std::vector<unsigned char> bytes = readWholeFile(plist, &full);
    // An empty file counts as unreadable too.
    if (bytes.empty()) {
        complain("cannot read " + plist);
        return;
    }
    // The check comes after the read because the read is what supplies the full path used as the
    // key.
    if (loadedFiles_.count(full)) {
        return;
    }
    std::string text(bytes.begin(), bytes.end());
    std::string error;
    ValueMap root = parsePlistDictionary(text, &error);
    if (root.empty()) {
        complain(plist + ": " + error);
        return;
    }
    std::string textureName = textureFileName;
    if (textureName.empty()) {
        auto meta = root.find("metadata");
        if (meta != root.end() && meta->second.getType() == Value::Type::MAP) {
            textureName = textOf(meta->second.asValueMap(), "textureFileName");
            if (textureName.empty()) {
                textureName = textOf(meta->second.asValueMap(), "realTextureFileName");
            }
        }
        if (!textureName.empty()) {
            // A name in the metadata is relative to the plist, not to the resource root.
            textureName = folderOf(full) + textureName;
        } else {
            // Swaps the last six characters, the length of ".plist", for ".png": "ui/hero.plist"
            // becomes "ui/hero.png". A path of six characters or fewer is kept whole before the
            // ending is added.
            textureName = full.substr(0, full.size() - (full.size() > 6 ? 6 : 0)) + ".png";
        }
    }
    // The sheet's picture is decoded when a frame of it is first drawn.
    Texture2D* texture = TextureCache::getInstance()->addImageWhenUsed(textureName);
    if (!texture) {
        complain("cannot load the texture " + textureName + " of " + plist);
        return;
    }
    // The regions describe the texture the sheet itself names, so they are skipped when the caller
    // chose another one.
    if (textureFileName.empty()) useRegions(root, folderOf(full), texture, plist);
    std::vector<std::pair<std::string, SpriteFrame*>> added;
    // addFrames returns false only before it has stored a frame, so a refused sheet leaves no
    // frames behind and may be tried again.
    if (addFrames(text, texture, existing, &added)) {
        loadedFiles_.insert(full);
        framesOfFile_[full] = std::move(added);
    }
}

// Hands the metadata's list of regions to the texture. Without metadata or a "regions" key the
// texture is left alone.
void SpriteFrameCache::useRegions(const ValueMap& root, const std::string& folder, Texture2D* texture,
                                  const std::string& plist) {
    auto meta = root.find("metadata");
    if (meta == root.end() || meta->second.getType() != Value::Type::MAP) return;
    const ValueMap& metadata = meta->second.asValueMap();
    auto listed = metadata.find("regions");
    if (listed == metadata.end()) return;
    std::vector<Texture2D::Region> regions;
    if (listed->second.getType() == Value::Type::VECTOR) {
        for (const Value& item : listed->second.asValueVector()) {
            if (item.getType() != Value::Type::MAP) {
                // One malformed entry drops the whole list, so the texture is never given part of
                // one.
                regions.clear();
                break;
            }
            const ValueMap& region = item.asValueMap();
            auto number = [&region](const char* key) {
                auto found = region.find(key);
                // A missing number becomes -1, which keeps it apart from a real 0.
                return found == region.end() ? -1 : found->second.asInt();
            };
            const std::string file = textOf(region, "file");
            // A region's file stands beside the sheet's, by a plain name.
            if (file.empty() || file.find_first_of("/\\") != std::string::npos || file == "." || file == "..") {
                regions.clear();
                break;
            }
            regions.push_back({number("x"), number("y"), number("width"), number("height"), folder + file});
        }
    }
    if (!texture->setRegions(std::move(regions))) {
        complain("the regions of " + plist + " do not fit its sheet: it is uploaded whole");
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string full;
    std::vector<unsigned char> bytes = readWholeFile(plist, &full);
    // A sheet already loaded is ignored even if another texture is passed this time.
    if (bytes.empty() || loadedFiles_.count(full)) {
        return;
    }
    std::vector<std::pair<std::string, SpriteFrame*>> added;
    if (addFrames(std::string(bytes.begin(), bytes.end()), texture, ExistingFrames::Replace, &added)) {
        loadedFiles_.insert(full);
        framesOfFile_[full] = std::move(added);
    }
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    // Text has no path to be filed under, so nothing is recorded: the same content can be added
    // again, and removeSpriteFramesFromFile does not find its frames.
    return addFrames(plistContent, texture, ExistingFrames::Replace, nullptr);
}

// Parses the plist text and stores a frame for each usable entry, reading the fields the sheet's
// format number calls for. Entries that are no map or lack a usable rectangle are skipped while
// the rest still load.
bool SpriteFrameCache::addFrames(const std::string& plistContent, Texture2D* texture, ExistingFrames existing,
                                 std::vector<std::pair<std::string, SpriteFrame*>>* added) {
    auto put = [&](SpriteFrame* frame, const std::string& name) {
        // With Keep, a name already taken is passed over and also left out of the list, so
        // removing this sheet later does not touch the other sheet's frame.
        if (existing == ExistingFrames::Keep && frames_.count(name)) return;
        addSpriteFrame(frame, name);
        if (added) added->emplace_back(name, frame);
    };
    if (!texture) {
        return false;
    }
    std::string error;
    ValueMap root = parsePlistDictionary(plistContent, &error);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::MAP) {
        complain("a sheet without frames" + (error.empty() ? std::string() : ": " + error));
        return false;
    }
    // A sheet without a format number is read as format 0, whose fields are plain numbers instead
    // of text.
    int format = 0;
    auto meta = root.find("metadata");
    if (meta != root.end() && meta->second.getType() == Value::Type::MAP) {
        format = static_cast<int>(floatOf(meta->second.asValueMap(), "format"));
    }
    for (const auto& entry : framesIt->second.asValueMap()) {
        if (entry.second.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& f = entry.second.asValueMap();
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = false;
        bool ok = true;
        float x = 0, y = 0, w = 0, h = 0;
        if (format == 0) {
            rect = Rect(floatOf(f, "x"), floatOf(f, "y"), floatOf(f, "width"), floatOf(f, "height"));
            offset = Vec2(floatOf(f, "offsetX"), floatOf(f, "offsetY"));
            source = Size(std::abs(floatOf(f, "originalWidth")), std::abs(floatOf(f, "originalHeight")));
        } else if (format == 1 || format == 2) {
            ok = parsePlistRect(textOf(f, "frame"), &x, &y, &w, &h);
            rect = Rect(x, y, w, h);
            // x and y are reused from here on for the offset and the source size, which works
            // because rect has already copied them.
            if (ok && parsePlistPoint(textOf(f, "offset"), &x, &y)) {
                offset = Vec2(x, y);
            }
            if (ok && parsePlistPoint(textOf(f, "sourceSize"), &x, &y)) {
                source = Size(x, y);
            } else {
                // Without a source size the frame counts as untrimmed.
                source = rect.size;
            }
            rotated = format == 2 && boolOf(f, "rotated");
        } else if (format == 3) {
            float sw = 0, sh = 0;
            ok = parsePlistRect(textOf(f, "textureRect"), &x, &y, &w, &h) &&
                 parsePlistPoint(textOf(f, "spriteSize"), &sw, &sh);
            // Only the position comes from textureRect; the size is spriteSize. With
            // {{10,20},{40,60}} and {60,40} the rectangle is 10, 20, 60, 40.
            rect = Rect(x, y, sw, sh);
            if (ok && parsePlistPoint(textOf(f, "spriteOffset"), &x, &y)) {
                offset = Vec2(x, y);
            }
            if (ok && parsePlistPoint(textOf(f, "spriteSourceSize"), &x, &y)) {
                source = Size(x, y);
            } else {
                source = rect.size;
            }
            rotated = boolOf(f, "textureRotated");
        } else {
            complain("unsupported sheet format " + std::to_string(format));
            return false;
        }
        if (!ok || rect.size.width <= 0 || rect.size.height <= 0) {
            complain("frame " + entry.first + " has no usable rectangle");
            continue;
        }
        auto* frame = new SpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, source);
        put(frame, entry.first);
        if (format == 3) {
            auto aliases = f.find("aliases");
            if (aliases != f.end() && aliases->second.getType() == Value::Type::VECTOR) {
                for (const Value& alias : aliases->second.asValueVector()) {
                    put(frame, alias.asString());
                }
            }
        }
        // Drops the creation reference, leaving one per stored name. A frame stored under its name
        // and two new aliases goes from 1 to 4 and ends at 3; one that Keep turned away everywhere
        // is destroyed here.
        frame->release();
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) {
        return;
    }
    // Retained before the old entry is released, so that storing the same frame again under its
    // name cannot destroy it.
    frame->retain();
    auto it = frames_.find(frameName);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[frameName] = frame;
    }
}

// The pointer is borrowed: a caller that keeps it beyond the cache's own reference must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        SpriteFrame* frame = it->second;
        frames_.erase(it);
        frame->release();
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map is emptied before any frame is released, so the cache no longer lists a frame that
    // is being destroyed.
    auto frames = std::move(frames_);
    frames_.clear();
    for (auto& entry : frames) {
        entry.second->release();
    }
    loadedFiles_.clear();
    framesOfFile_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = resolveResourcePath(plist);
    if (full.empty()) full = plist;
    auto sheet = framesOfFile_.find(full);
    if (sheet != framesOfFile_.end()) {
        // The list holds no references. Its pointers are compared with frames_, and a frame is
        // released only where the map still holds that very one.
        for (const auto& [name, frame] : sheet->second) {
            auto it = frames_.find(name);
            // A frame replaced by a later sheet is that sheet's now.
            if (it != frames_.end() && it->second == frame) {
                frames_.erase(it);
                frame->release();
            }
        }
        framesOfFile_.erase(sheet);
    }
    // Done even when no list was found, so the sheet can be read afresh.
    loadedFiles_.erase(full);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means that only the cache still holds the frame. Frames in use by a
        // sprite have a higher count and stay.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cocos2d
