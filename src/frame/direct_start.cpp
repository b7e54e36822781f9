#include "frame/direct_start.h"

namespace thimble {

void prepareDirectStart(Engine&, int) {}

}  // namespace thimble
