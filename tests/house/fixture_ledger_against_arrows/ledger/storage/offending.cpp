// The ledger's storage reaching up into the windows' platform room: the check must refuse it.
#include "core/decimal_sum.hpp"
#include "ledger/lot_record.hpp"
#include "ui/platform/gbk.hpp"
