#pragma once
// Whether the parent has answered the privacy notice: its OK stores "Privacy"; a
// "ConsentSet" kept from an earlier version of the game, or stored by a consent panel,
// means an answer too.
#include "platform/settings_store.h"

namespace thimble {

inline bool privacyAnswered(const SettingsStore& settings) {
    return settings.HasKey("Privacy") || settings.HasKey("ConsentSet");
}

}  // namespace thimble
