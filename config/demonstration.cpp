#include "config/demonstration.h"

#include "engine/image_list.h"
#include "settings/settings_store.h"

namespace {

constexpr char saverCommand[] = "vantelle.scr /s";

}  // namespace

BOOL startDemonstration(HWND) {
    writeSettings();
    WinExec(joinPath(settings.windowsDirectory, saverCommand), SW_SHOW);
    return TRUE;
}
