#pragma once
// An image in memory (RGBA, 8 bits per channel, rows top to bottom) and the cache that shares
// textures by file name. Backends upload pixels lazily and keep their own handles.
//
// A texture from a file keeps the file's bytes and decodes its pixels only while someone needs
// them: a run that draws nothing holds no decoded images, and a backend that keeps its own
// copy lets the decoded one go (dropPixels). Textures are used on the game thread.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture : public Ref {
  public:
    // A PNG or JPG (found through the search paths); null when missing or undecodable. A whole
    // PNG file is known by its header and decoded when its pixels are first read.
    static Texture* createFromFile(const std::string& name);
    static Texture* createFromRGBA(int width, int height, const uint8_t* rgba);
    // A 1x1 white texture, for plain rectangles.
    static Texture* white();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Decoded again from the file's bytes when they were dropped.
    const std::vector<uint8_t>& getPixels() const;
    // Frees the decoded pixels of a texture made from a file; they come back with getPixels.
    // Textures made from pixels keep theirs.
    void dropPixels() const;
    const std::string& getPath() const { return path_; }
    // Backends attach their uploaded copy here, one per backend object; the texture owns it.
    // Setting null drops the backend's handle.
    struct BackendHandle {
        virtual ~BackendHandle() = default;
    };
    BackendHandle* getBackendHandle(const void* backend) const;
    void setBackendHandle(const void* backend, std::unique_ptr<BackendHandle> handle) const;

  private:
    Texture() = default;
    ~Texture() override;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    std::vector<uint8_t> encoded_;  // the file's bytes; empty for textures made from pixels
    mutable bool undecodable_ = false;
    std::string path_;
    mutable std::map<const void*, std::unique_ptr<BackendHandle>> handles_;
};

class TextureCache {
  public:
    static TextureCache& instance();
    // Loads once per resolved path; null (logged once per name) when the image is missing.
    // A name seen before is answered from the cache without resolving it again, until the
    // file layer's resolution epoch moves on.
    Texture* addImage(const std::string& name);
    Texture* getTexture(const std::string& name) const;
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    // Drops every texture and forgets which names were logged as missing.
    void removeAll();
    std::size_t size() const { return textures_.size(); }

  private:
    TextureCache() = default;
    struct Alias {
        Texture* texture = nullptr;  // held by textures_
        uint64_t epoch = 0;
    };
    Texture* byName(const std::string& name) const;
    std::map<std::string, Texture*> textures_;      // by resolved path, retained
    std::unordered_map<std::string, Alias> names_;  // requested name -> texture
    std::set<std::string> missing_;                 // names already logged as missing
};

}  // namespace engine
