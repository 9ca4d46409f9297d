// The station's settings file: one INI file where the platform keeps a user's settings
// (~/.config/Velmora/Velmora.ini on Linux, %APPDATA%\Velmora\Velmora.ini on Windows), read and
// written as UTF-8 by every build. The rules and the backups keep their groups in it.
#pragma once

#include <QSettings>

#include <memory>

namespace velmora {

std::unique_ptr<QSettings> OpenStationSettings();

}  // namespace velmora
