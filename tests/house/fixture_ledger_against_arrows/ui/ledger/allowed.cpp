// The ledger's windows read the ledger's domain, its storage and the core: allowed.
#include "core/decimal_sum.hpp"
#include "ledger/lot_record.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/platform/gbk.hpp"
