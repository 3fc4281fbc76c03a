/*
 * Loads each named picture once and hands out the same texture from then on; the cache owns it,
 * callers only borrow the pointer. Names that fail are remembered too, so a missing or damaged
 * picture costs one attempt and one warning, not one per frame.
 */
#include "platform/sdl/image_cache.h"

#include <SDL_image.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/rw_file.h"

namespace plat::sdl {

SDL_Texture* ImageCache::Get(SDL_Renderer* renderer, const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (failed_.contains(name)) return nullptr;
    const std::string path = Resources::PathOf(name);
    SDL_RWops* rw = Resources::SafeName(name) ? OpenFile(path) : nullptr;
    if (!rw) {
        failed_.insert(name);
        Log::Warn("Missing image '" + name + "' (looked in " + path + ")");
        return nullptr;
    }
    // The final 1 makes SDL_image close rw, whether loading succeeds or not.
    TexturePtr texture(IMG_LoadTexture_RW(renderer, rw, 1));
    if (!texture) {
        failed_.insert(name);
        Log::Warn("Damaged image '" + name + "' (" + path + "): " + IMG_GetError());
        return nullptr;
    }
    ++loads_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return textures_.emplace(name, std::move(texture)).first->second.get();
}

}  // namespace plat::sdl
