#pragma once
// The SDL backend on a desktop: the user's folder from SDL, the settings written through
// POSIX calls and reachability from the network interfaces.
#include "platform/posix/posix_settings_files.h"
#include "platform/sdl_common/sdl_platform.h"

namespace thimble {

class DesktopPlatform : public SdlPlatform {
public:
    using SdlPlatform::SdlPlatform;
    int probeNetwork() override;
    std::filesystem::path userDataFolder() override;
    SettingsFiles& settingsFiles() override { return files_; }

private:
    PosixSettingsFiles files_;
};

}  // namespace thimble
