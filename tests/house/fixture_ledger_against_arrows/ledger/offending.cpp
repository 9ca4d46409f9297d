// The ledger's domain reaching up into its storage: the check must refuse it.
#include "core/decimal_sum.hpp"
#include "ledger/lot_record.hpp"
#include "ledger/storage/ledger_file.hpp"
