// The station reaching up into a window that shows it: the check must refuse it.
#include "ui/station/ledger_session.hpp"
#include "ui/weighing/weighing_window.hpp"
