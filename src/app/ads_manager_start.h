#pragma once
// Makes the ads manager of the first scene when a run starts in a later one (tests and
// scripts started directly), from the loading screen's own object, so it is authored once.
namespace thimble {
class Engine;
void makeAdsManager(Engine& engine);
}  // namespace thimble
