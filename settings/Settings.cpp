/*
 * Hands out one shared settings object, created on first call.
 */
#include "settings/Settings.h"

namespace zk {

TGameSettings& GameSettings() {
    static TGameSettings settings;
    return settings;
}

} // namespace zk
