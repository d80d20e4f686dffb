#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFile.h"

namespace engine {

Texture::~Texture() = default;

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The size a whole PNG file gives in its header: the signature, the header chunk first and the
// end chunk last (a cut file has none). False for anything else, which is decoded to be known.
bool pngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    if (bytes.size() < 8 + 25 + 12 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        !std::equal(kEnd, kEnd + 12, bytes.end() - 12) || bigEndian32(&bytes[8]) != 13 ||
        !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        return false;
    const uint32_t w = bigEndian32(&bytes[16]), h = bigEndian32(&bytes[20]);
    constexpr uint32_t kLargest = 1u << 14;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& name) {
    Files& files = Files::instance();
    const std::string full = files.fullPathFor(name);
    if (full.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    if (!files.readBytes(full, bytes)) return nullptr;
    int width = 0, height = 0;
    if (!pngSize(bytes, width, height)) {
        // Decoded once to know the file is good; the pixels come back when something reads them.
        RgbaImage image;
        if (!decodeImage(bytes, image)) return nullptr;
        width = image.width;
        height = image.height;
    }
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->encoded_ = std::move(bytes);
    texture->path_ = full;
    texture->autorelease();
    return texture;
}

const std::vector<uint8_t>& Texture::getPixels() const {
    if (pixels_.empty() && !encoded_.empty() && !undecodable_) {
        RgbaImage image;
        if (decodeImage(encoded_, image) && image.width == width_ && image.height == height_) {
            pixels_ = std::move(image.pixels);
        } else {
            // Logged once: the texture stays without pixels and draws nothing.
            log("Texture: cannot decode \"%s\"", path_.c_str());
            undecodable_ = true;
        }
    }
    return pixels_;
}

void Texture::dropPixels() const {
    if (encoded_.empty()) return;
    std::vector<uint8_t>().swap(pixels_);
}

Texture* Texture::createFromRGBA(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    // Four bytes a pixel, so 2x3 reads 24 bytes from the caller's buffer; the casts come first so
    // that the product is not computed in int.
    texture->pixels_.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    texture->autorelease();
    return texture;
}

Texture* Texture::white() {
    // Lives for the whole process; nothing ever releases this reference.
    static Texture* instance = [] {
        // Not autoreleased, unlike the other factories, so the reference from `new` keeps it
        // alive.
        auto* texture = new Texture();
        texture->width_ = texture->height_ = 1;
        texture->pixels_ = {255, 255, 255, 255};
        return texture;
    }();
    return instance;
}

Texture::BackendHandle* Texture::getBackendHandle(const void* backend) const {
    auto it = handles_.find(backend);
    return it == handles_.end() ? nullptr : it->second.get();
}

void Texture::setBackendHandle(const void* backend, std::unique_ptr<BackendHandle> handle) const {
    if (!handle) {
        // Moved out first: the handle's destructor may call back into this texture.
        auto it = handles_.find(backend);
        if (it == handles_.end()) return;
        std::unique_ptr<BackendHandle> old = std::move(it->second);
        // The entry is gone before `old` is destroyed at the return, so a lookup made from the
        // handle's destructor gets null.
        handles_.erase(it);
        return;
    }
    handles_[backend] = std::move(handle);
}

// ---- cache ----

TextureCache& TextureCache::instance() {
    // Never destroyed: textures must stay reachable (and alive) until the process ends, after
    // the renderers and the other caches that still hold them have gone.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::byName(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end() || it->second.epoch != Files::instance().getResolutionEpoch())
        return nullptr;
    return it->second.texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // The quick path does no path lookup; a null here means an unknown name or an alias from an
    // earlier epoch.
    if (Texture* known = byName(name)) return known;
    // Read before resolving: a change in between leaves the alias stale, never wrongly fresh.
    const uint64_t epoch = Files::instance().getResolutionEpoch();
    const std::string full = Files::instance().fullPathFor(name);
    if (full.empty()) {
        // Only the message is held back for a known missing name; the lookup itself is tried again
        // on each call.
        if (missing_.insert(name).second) log("TextureCache: image \"%s\" not found", name.c_str());
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) {
        // Two names that resolve to one path share the texture; this also renews an alias whose
        // epoch had passed.
        names_[name] = Alias{it->second, epoch};
        return it->second;
    }
    Texture* texture = Texture::createFromFile(full);
    if (!texture) {
        if (missing_.insert(name).second)
            log("TextureCache: image \"%s\" cannot be read", name.c_str());
        return nullptr;
    }
    texture->retain();
    textures_[full] = texture;
    names_[name] = Alias{texture, epoch};
    return texture;
}

// Unlike addImage, this loads nothing and stores no alias, so a stale name is resolved again on
// each call.
Texture* TextureCache::getTexture(const std::string& name) const {
    if (Texture* known = byName(name)) return known;
    const std::string full = Files::instance().fullPathFor(name);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    std::unordered_set<Texture*> gone;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* texture = it->second;
        if (texture->referenceCount() == 1) {  // only the cache still holds it
            it = textures_.erase(it);
            gone.insert(texture);
        } else {
            ++it;
        }
    }
    // Aliases of the dropped textures go before the releases below, so byName cannot return a
    // destroyed texture.
    std::erase_if(names_, [&](const auto& entry) { return gone.count(entry.second.texture) != 0; });
    for (Texture* texture : gone) texture->release();
}

void TextureCache::removeAll() {
    std::map<std::string, Texture*> old;
    old.swap(textures_);
    names_.clear();
    missing_.clear();
    for (auto& [path, texture] : old) texture->release();
}

}  // namespace engine
