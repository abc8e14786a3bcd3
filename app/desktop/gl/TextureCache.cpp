// Picture upload: RGBA8 rows bottom first, as GL takes them, with mipmaps for the far ground.
#include "app/desktop/gl/TextureCache.h"

#include <epoxy/gl.h>

namespace dh::desktop {
namespace {
// Keeps one GL texture per picture, found by the picture's address. Get turns unusable pictures
// away to the white texel, then reuses the entry, replaces it or uploads a new one, while Purge
// drops entries whose picture has expired. Entries hold weak references, so the cache keeps no
// picture alive, and comparing owners tells a new picture from an old one at the same address,
// even after the old one has expired. The GL context must be current throughout, destruction
// included.
bool SameOwner(const std::weak_ptr<const Texture>& w, const std::shared_ptr<const Texture>& s) {
    return !w.owner_before(s) && !s.owner_before(w);
}

GLuint Upload(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    // These are the page images' settings; the scene draws with sampler objects of its own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}
}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [ptr, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

unsigned TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    // The size check keeps the upload from reading past the pixels: a 4×4 picture needs at least
    // 64 bytes.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba().size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
        return white_;
    auto it = entries_.find(texture.get());
    if (it != entries_.end()) {
        if (SameOwner(it->second.owner, texture)) return it->second.id;
        // The address now belongs to another picture, so the old texture goes before the new
        // upload takes its key.
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
    }
    GLuint id = Upload(texture->width, texture->height, texture->rgba().data());
    entries_[texture.get()] = {texture, id};
    return id;
}

void TextureCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            // Erasing invalidates the iterator, so the loop goes on from the one returned.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dh::desktop
