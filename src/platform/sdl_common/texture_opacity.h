#pragma once
// Whether a texture is wholly opaque: learnt once from the surface it is made from and
// kept on the texture itself, so the fact goes when the texture goes.
struct SDL_Surface;
struct SDL_Texture;

namespace thimble {

void noteOpacity(SDL_Texture* texture, SDL_Surface* surface);  // reads the surface's alpha once
bool knownOpaque(SDL_Texture* texture);                        // false unless noted so

}  // namespace thimble
