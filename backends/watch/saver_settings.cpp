/*
 * Passes each question on to the platform layer and keeps no copy.
 */
#include "backends/watch/saver_settings.h"

#include "platform/host.h"

namespace watch {

SaverSettings readSaverSettings() {
    // Values follow the field order: installed, then timeout.
    return SaverSettings{platform::host::installedAsScreenSaver(),
                         platform::host::savedScreenSaveTimeout()};
}

bool saverAsksForPassword() {
    return platform::host::savedPasswordProtection();
}

}  // namespace watch
