#pragma once
// Every change of scene goes through one of these two, so each caller states only
// its own values. A target outside the build list is refused with one error, and the
// game stays where it is.
namespace thimble {

// Leaves through the loading screen (scene 0), which then opens `target`. With
// `playClick` the button click (clip 4, sparkle 0) plays at the control just pressed.
// The rest of the calling handler still runs; the change happens at the end of the frame.
void leaveThroughLoading(int target, bool showAds, bool playClick = true);

// Loads `target` directly, without the loading screen.
void leaveDirectly(int target);

}  // namespace thimble
