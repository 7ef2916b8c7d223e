#include "backends/watch/saver_settings.h"
#include "platform/host.h"

namespace watch {

SaverSettings readSaverSettings() {
    return SaverSettings{platform::host::installedAsScreenSaver(),
                         platform::host::savedScreenSaveTimeout()};
}

}  // namespace watch
