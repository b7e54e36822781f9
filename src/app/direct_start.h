#pragma once
// Starting the game somewhere other than its first scene (tests and scripts): makes the
// persistent objects that the earlier scenes would have made.
namespace thimble {
class Engine;
void prepareDirectStart(Engine& engine, int scene);
}  // namespace thimble
