/*
 * Keeps one Texture2D per string key and owns one reference for each entry. The pointers handed
 * out are borrowed, so a caller that needs one after its entry is removed must retain it. Lookups
 * of files turn the name into a full path first, then return the entry found or load and store a
 * new one. A load that fails stores nothing, so the next request tries again. The removal methods
 * give back the cache's own reference and leave those of other holders alone.
 */
#include "renderer/CCTextureCache.h"

#include "renderer/CCImage.h"
#include "renderer/CCImageFiles.h"
#include "renderer/CCTexture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cocos2d {

namespace {
TextureCache* s_sharedCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!s_sharedCache) {
        s_sharedCache = new TextureCache();
    }
    return s_sharedCache;
}

void TextureCache::destroyInstance() {
    if (s_sharedCache) {
        s_sharedCache->release();
        s_sharedCache = nullptr;
    }
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    removeAllTextures();
}

// A name already in the map wins before any file search, which lets generated keys work and spares
// known paths the search. A name that resolves to nothing comes back unchanged, so the load that
// follows is what fails.
std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) {
        return name;
    }
    std::string full = resolveResourcePath(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    const std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        return it->second;
    }
    Image image;
    if (!image.initWithImageFile(key)) {
        return nullptr;
    }
    // A new texture starts with the one reference that the map takes over; on failure, releasing
    // it destroys the texture.
    auto* texture = new Texture2D();
    // The file's picture: once on the GPU its pixels need not stay here too.
    if (!texture->initTakingImage(&image, key)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageWhenUsed(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    int width = 0, height = 0;
    bool alpha = true;
    // The fallback loads at once under the same key, so later calls find that entry whichever way
    // it was made.
    if (!Image::readPictureSize(key, width, height, alpha)) return addImage(path);
    auto* texture = new Texture2D();
    if (!texture->initWhenUsed(key, width, height, alpha)) {
        texture->release();
        return addImage(path);
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageShownAt(const std::string& path, int wide, int high) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    int fileWide = 0, fileHigh = 0;
    bool alpha = true;
    // The size and alpha are filled in by readPictureSize before alpha is tested, since the
    // conditions run left to right.
    if (wide <= 0 || high <= 0 || !Image::readPictureSize(key, fileWide, fileHigh, alpha) || alpha) {
        return addImage(path);
    }
    // A small picture costs little as it is.
    if (static_cast<long long>(fileWide) * fileHigh < kSmallestCopied) return addImage(path);
    // Large enough both ways to cover what is shown.
    const double scale = std::max(static_cast<double>(wide) / fileWide, static_cast<double>(high) / fileHigh);
    // Above 0.8 the copy would save too little: 1000 x 800 shown at 850 x 100 gives 0.85, and the
    // whole file is used.
    if (scale * 5 > 4) return addImage(path);
    // The larger ratio applies to both sides, keeping the proportions: 2000 x 1000 shown at 500 x
    // 200 gives 0.25, so the copy is 500 x 250 with a key ending in "#500x250". Requests that
    // round to the same size share it.
    const int toWide = std::max(1, static_cast<int>(std::ceil(fileWide * scale)));
    const int toHigh = std::max(1, static_cast<int>(std::ceil(fileHigh * scale)));
    const std::string scaledKey = key + "#" + std::to_string(toWide) + "x" + std::to_string(toHigh);
    auto it = textures_.find(scaledKey);
    if (it != textures_.end()) return it->second;
    // Captures by value, because the texture keeps this function and may run it long after this
    // call has returned.
    auto draw = [key, fileWide, fileHigh, toWide, toHigh]() {
        Image image;
        if (!image.initWithImageFileOfSize(key, fileWide, fileHigh)) return std::vector<unsigned char>();
        return Image::scaleRGBA(image.getData(), fileWide, fileHigh, toWide, toHigh);
    };
    std::vector<unsigned char> pixels = draw();
    if (pixels.empty()) return addImage(path);
    auto* texture = new Texture2D();
    if (!texture->initTakingRgba(pixels, toWide, toHigh, draw)) {
        texture->release();
        return addImage(path);
    }
    textures_[scaledKey] = texture;
    return texture;
}

// The key is used exactly as given, without a file search, and a texture already under it is
// returned even if the image differs.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        return nullptr;
    }
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        return it->second;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

// Only looks and never loads: first the exact key, then the full path it resolves to.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        return it->second;
    }
    std::string full = resolveResourcePath(key);
    if (full.empty()) {
        return nullptr;
    }
    it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

// Removes one entry only; copies made by addImageShownAt have keys of their own and stay.
void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        std::string full = resolveResourcePath(key);
        if (full.empty()) {
            return;
        }
        it = textures_.find(full);
        if (it == textures_.end()) {
            return;
        }
    }
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

// Compares pointers across the whole map, so it needs no key and drops each entry that holds the
// texture.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The entries move out first, so the map is already empty while releases run destructors.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& entry : textures) {
        entry.second->release();
    }
}

size_t TextureCache::getHeldPixelBytes() const {
    size_t bytes = 0;
    for (const auto& cached : textures_) bytes += cached.second->getHeldPixelBytes();
    return bytes;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Held by this cache and at most the renderers: shown nowhere.
        if (it->second->getReferenceCount() - it->second->getDrawingHolds() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::keepPicturesOfFilesIn(const std::string& folder) {
    if (folder.empty()) return;
    // "a/Cache/" must not take "a/CacheTemp/x.png" along.
    const std::string root = folder.back() == '/' ? folder : folder + "/";
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A file's key is its path; a copy at another size, a GIF's frame
        // or a sheet's part begins with it.
        if (it->first.compare(0, root.size(), root) != 0) {
            ++it;
            continue;
        }
        Texture2D* texture = it->second;
        // Must come before the release, which may destroy the texture if the cache held the last
        // reference.
        texture->keepPixelsFromNowOn();
        it = textures_.erase(it);
        texture->release();
    }
}

} // namespace cocos2d
