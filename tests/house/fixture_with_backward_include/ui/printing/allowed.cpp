// An include the arrows allow: printing takes the table of texts below it.
#include "ui/printing/printing.hpp"
#include "ui/table/text_table.hpp"
