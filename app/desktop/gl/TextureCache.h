// GL textures for the game's pictures, uploaded once and kept by the picture's address while the
// picture lives (a picture freed and another made at the same address is uploaded afresh).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/runtime/Texture.h"

namespace dh::desktop {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture of `texture` (mipmapped); a null or empty picture gives a white texel.
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    unsigned white() const { return white_; }
    // Frees the textures of pictures that are gone.
    void Purge();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
};

}  // namespace dh::desktop
