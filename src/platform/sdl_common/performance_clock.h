#pragma once
// Real time from SDL's performance counter, for the budgets a frame gives its work.
#include <SDL.h>

namespace thimble {

inline double secondsSince(Uint64 counter) {
    return double(SDL_GetPerformanceCounter() - counter) / double(SDL_GetPerformanceFrequency());
}

}  // namespace thimble
