// PLACEHOLDER start-up: the real one replaces it.
#include "ui/app.hpp"

#include <QApplication>

#include "ui/main_window.hpp"

namespace velmora {

PriceListSettingsRecord PriceListSettings;

namespace {
int g_scheme = 0;
}

void SetControlStyle(int scheme) {
    // Scheme 7 or -1 is stored as 0, which ControlStyleScheme then returns.
    g_scheme = (scheme >= 1 && scheme <= 3) ? scheme : 0;
}
int ControlStyleScheme() {
    return g_scheme;
}

int RunApplication(int argc, char** argv) {
    // Widgets need the application object first; as a later local, the window is also destroyed
    // before it.
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    return app.exec();
}

}  // namespace velmora
