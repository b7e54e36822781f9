/*
 * Each call opens a random device and returns one draw.
 */
#include "app/entropy_seed.h"

#include <random>

namespace thimble {

unsigned entropySeed() {
    std::random_device device;
    return unsigned(device());
}

}  // namespace thimble
