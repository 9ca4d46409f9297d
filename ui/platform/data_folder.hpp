// Where the program keeps the data of the user (the ledger): the user's data folder for
// Velmora, ~/.local/share/Velmora (or $XDG_DATA_HOME/Velmora) on Linux, %APPDATA%\Velmora on
// Windows. The folder may not exist yet.
#pragma once

#include <QString>

namespace velmora {

QString UserDataFolder();

}  // namespace velmora
