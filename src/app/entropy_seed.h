#pragma once
// A seed from the system's entropy for a start nobody asked to replay (in the browser,
// the page's crypto source through the C++ library's random device).
namespace thimble {
unsigned entropySeed();
}  // namespace thimble
