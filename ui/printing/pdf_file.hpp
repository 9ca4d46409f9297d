// Printing to a PDF file with the same care as the export: the pages go into a hidden temporary
// file beside the chosen one, which is checked to be a whole PDF, forced to the disk and only
// then moved over the chosen name. A failed print leaves the old file as it was and no
// temporary file behind.
//
// Qt's PDF printer writes through a file of its own and does not report a write that fails:
// QPainter::end() returns true with the disk full. What it wrote is therefore read back.
#pragma once

#include <QString>
#include <string_view>

#include "ui/printing/print_document.hpp"

class QPrinter;

namespace velmora {

// True when `bytes` are a whole PDF document of `pages` pages as Qt writes one: the "%PDF-"
// header; the cross-reference table at the offset that "startxref" gives, with the entries its
// headings announce; the trailer after it, naming the root and as many objects as the table
// has entries; "%%EOF" and one line end as the very last bytes; and `pages` page objects. A
// write lost anywhere in the file moves the table away from its offset, breaks the table or
// the trailer, or cuts the end off.
bool IsWholePdf(std::string_view bytes, int pages);
// The same for the file at `path`; false when it cannot be read.
bool IsWholePdfFile(const QString& path, int pages);

// Prints every page of `document` on `printer`, a PDF printer with an output file
// name, as above. A name that is not a regular file (a device, a pipe) cannot be replaced: the
// document is made and checked in a temporary file in the system's temporary folder and then copied
// to it, each write checked. A folder that is missing, a name that is a folder, a read-only file or
// a temporary file that cannot be made is CannotOpen; anything that fails later is FailedPartWay.
// The printer keeps its output file name.
PrintOutcome PrintToPdfFile(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins);

}  // namespace velmora
