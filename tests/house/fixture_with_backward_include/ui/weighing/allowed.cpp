// The weighing window reads the station and the papers below it: allowed.
#include "ui/documents/weigh_slip.hpp"
#include "ui/station/scale_port.hpp"
#include "ui/weighing/weighing_window.hpp"
