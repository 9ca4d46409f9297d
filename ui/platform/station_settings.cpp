/*
 * Each call hands its caller a new QSettings object on the per-user INI store, with the encoding
 * set before any key is read.
 */
#include "ui/platform/station_settings.hpp"

#include "ui/platform/qt_compat.hpp"

namespace velmora {

std::unique_ptr<QSettings> OpenStationSettings() {
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Velmora"), QStringLiteral("Velmora"));
    qt_compat::UseUtf8Ini(*store);
    return store;
}

}  // namespace velmora
