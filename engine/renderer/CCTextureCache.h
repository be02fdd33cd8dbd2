#pragma once

#include "base/CCRef.h"

#include <string>
#include <unordered_map>

namespace cocos2d {

class Image;
class Texture2D;

// Textures by key. A file's key is its full path as the file search finds
// it, so "a.png" and its full path share one texture; a key that is not a
// file (a generated QR picture, a GIF frame) is kept as it is given.
class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    TextureCache();
    ~TextureCache() override;

    // Loads and keeps the picture of a file; null when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // The same for a picture of the program's own (a sprite sheet, a page's
    // picture), whose pixels are decoded only when first drawn or read: its
    // size comes from its header, and a run that never shows it never spends
    // its megabytes. A file whose header does not read is loaded at once, as
    // addImage does.
    Texture2D* addImageWhenUsed(const std::string& path);
    // A picture file shown at most `wide` x `high` pixels: an opaque picture
    // of kSmallestCopied pixels or more, at least a quarter larger both
    // ways, is kept as a copy of that size
    // (each pixel the average of those it covers), made again from the file
    // when its pixels are wanted anew; others as addImage keeps them. Null
    // when the file cannot be read.
    Texture2D* addImageShownAt(const std::string& path, int wide, int high);
    static constexpr long long kSmallestCopied = 512LL * 512LL;
    // Makes a texture of the image and keeps it under key; an existing
    // texture under the key is returned as it is.
    Texture2D* addImage(Image* image, const std::string& key);

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops the textures no node or other cache holds (a renderer's own
    // references do not count): what the pages that went had shown.
    void removeUnusedTextures();
    // The files under `folder` are about to go (a cache of downloads
    // emptied): every picture made from one of them takes its pixels into
    // memory now and keeps them there, so whatever shows it keeps its look
    // after the file is gone, and the cache forgets it, so the next picture
    // asked for at the same path is read from whatever file comes there.
    void keepPicturesOfFilesIn(const std::string& folder);
    size_t getTextureCount() const { return textures_.size(); }
    // Bytes of pixels the cached textures hold in memory (not the GPU's).
    size_t getHeldPixelBytes() const;

private:
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, Texture2D*> textures_;
};

} // namespace cocos2d
