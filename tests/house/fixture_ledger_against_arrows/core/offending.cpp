// The core reaching up into the ledger: the check must refuse it.
#include "core/decimal_sum.hpp"
#include "ledger/ledger_totals.hpp"
