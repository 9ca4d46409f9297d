#include "ui/printing/pdf_file.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "ui/platform/file_replacement.hpp"

namespace velmora {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    return IsWhiteSpace(c) || std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipWhiteSpace(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && IsWhiteSpace(bytes[at]))
        ++at;
    return at;
}

// Reads the unsigned number at `at`, moving `at` past it; false when there is none.
bool ReadNumber(std::string_view bytes, std::size_t& at, std::size_t& number) {
    const std::size_t start = at;
    number = 0;
    while (at < bytes.size() && IsDigit(bytes[at]) && at - start < 15)
        number = number * 10 + static_cast<std::size_t>(bytes[at++] - '0');
    return at > start && (at == bytes.size() || !IsDigit(bytes[at]));
}

// The document without its final line end and "%%EOF"; empty when it does not end so.
std::string_view WithoutEndOfFile(std::string_view bytes) {
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\n'))
        bytes.remove_suffix(1);
    else
        return {};
    constexpr std::string_view kEnd = "%%EOF";
    if (!bytes.ends_with(kEnd))
        return {};
    bytes.remove_suffix(kEnd.size());
    return bytes;
}

// The end of a document, from the cross-reference table on, as "%%EOF" closes it.
struct DocumentEnd {
    std::size_t table = 0;      // the offset that "startxref" gives
    std::size_t startxref = 0;  // where the keyword "startxref" stands
};

// Reads the end of `body`, the document without "%%EOF": "startxref" and a number; false when
// the document does not end so.
bool ReadDocumentEnd(std::string_view body, DocumentEnd& end) {
    std::size_t last = body.size();
    while (last > 0 && IsWhiteSpace(body[last - 1]))
        --last;
    std::size_t start = last;
    while (start > 0 && IsDigit(body[start - 1]))
        --start;
    std::size_t at = start;
    if (start == last || !ReadNumber(body.substr(0, last), at, end.table))
        return false;
    while (start > 0 && IsWhiteSpace(body[start - 1]))
        --start;
    constexpr std::string_view kKeyword = "startxref";
    if (!body.substr(0, start).ends_with(kKeyword))
        return false;
    end.startxref = start - kKeyword.size();
    return true;
}

// The cross-reference table at `end.table` and the trailer after it, up to "startxref": each
// subsection's heading and its entries of 20 bytes each, then the trailer's dictionary with the
// document's root and as many objects ("/Size") as the table has entries.
bool TableAndTrailerAreWhole(std::string_view body, const DocumentEnd& end) {
    constexpr std::string_view kTable = "xref";
    constexpr std::string_view kTrailer = "trailer";
    constexpr std::size_t kEntry = 20;
    if (end.table >= end.startxref || !body.substr(end.table).starts_with(kTable))
        return false;
    const std::string_view tail = body.substr(0, end.startxref);
    std::size_t at = SkipWhiteSpace(tail, end.table + kTable.size());
    std::size_t entries = 0;
    while (at < tail.size() && !tail.substr(at).starts_with(kTrailer)) {
        std::size_t first = 0;
        std::size_t count = 0;
        if (!ReadNumber(tail, at, first))
            return false;
        at = SkipWhiteSpace(tail, at);
        if (!ReadNumber(tail, at, count))
            return false;
        // The heading's line end, then the entries (each ends with its own two-byte line end).
        while (at < tail.size() && (tail[at] == ' ' || tail[at] == '\r' || tail[at] == '\n'))
            ++at;
        if (count > (tail.size() - at) / kEntry)
            return false;
        at += count * kEntry;
        entries = std::max(entries, first + count);
    }
    if (entries == 0 || at >= tail.size())
        return false;

    std::string_view trailer = tail.substr(SkipWhiteSpace(tail, at + kTrailer.size()));
    while (!trailer.empty() && IsWhiteSpace(trailer.back()))
        trailer.remove_suffix(1);
    if (!trailer.starts_with("<<") || !trailer.ends_with(">>") ||
        trailer.find("/Root") == std::string_view::npos)
        return false;
    constexpr std::string_view kSize = "/Size";
    const std::size_t size = trailer.find(kSize);
    if (size == std::string_view::npos)
        return false;
    std::size_t objects = 0;
    at = SkipWhiteSpace(trailer, size + kSize.size());
    return ReadNumber(trailer, at, objects) && objects == entries;
}

int PageObjects(std::string_view bytes) {
    constexpr std::string_view kPage = "/Type /Page";
    int pages = 0;
    for (std::size_t at = bytes.find(kPage); at != std::string_view::npos;
         at = bytes.find(kPage, at + kPage.size())) {
        const std::size_t after = at + kPage.size();
        if (after == bytes.size() || IsDelimiter(bytes[after]))
            ++pages;
    }
    return pages;
}

// The printer writes into another file for as long as this lives.
class OutputFileRedirect {
  public:
    OutputFileRedirect(QPrinter& printer, const QString& path)
        : printer_(printer), chosen_(printer.outputFileName()) {
        printer_.setOutputFileName(path);
    }
    ~OutputFileRedirect() { printer_.setOutputFileName(chosen_); }
    OutputFileRedirect(const OutputFileRedirect&) = delete;
    OutputFileRedirect& operator=(const OutputFileRedirect&) = delete;

  private:
    QPrinter& printer_;
    QString chosen_;
};

// Copies the file at `source` to `target`, an open device, checking every write.
bool CopyToDevice(const QString& source, QFile& target) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 64 * 1024;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    if (file.error() != QFileDevice::NoError || !target.flush())
        return false;
    target.close();
    return target.error() == QFileDevice::NoError;
}

}  // namespace

bool IsWholePdf(std::string_view bytes, int pages) {
    if (!bytes.starts_with("%PDF-"))
        return false;
    const std::string_view body = WithoutEndOfFile(bytes);
    DocumentEnd end;
    return !body.empty() && ReadDocumentEnd(body, end) && TableAndTrailerAreWhole(body, end) &&
           PageObjects(body) == pages;
}

bool IsWholePdfFile(const QString& path, int pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    if (const uchar* mapped = file.map(0, size)) {
        const bool whole = IsWholePdf(
            std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(size)),
            pages);
        file.unmap(const_cast<uchar*>(mapped));
        return whole;
    }
    const QByteArray bytes = file.readAll();
    return bytes.size() == size &&
           IsWholePdf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      pages);
}

PrintOutcome PrintToPdfFile(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins) {
    QFileInfo target(printer.outputFileName());
    // Printing through a link replaces the file it points to, not the link.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return PrintOutcome::CannotOpen;
    const bool replacing = !target.exists() || target.isFile();

    // A device is opened before anything is printed, as the printer itself would open it.
    QFile device(target.absoluteFilePath());
    if (replacing) {
        if (!target.absoluteDir().exists() || (target.exists() && !target.isWritable()))
            return PrintOutcome::CannotOpen;
    } else if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return PrintOutcome::CannotOpen;
    }

    // A hidden file beside the target, created exclusively so that nothing else is overwritten
    // and held locked while the printer writes it by name.
    FileReplacement temporary;
    if (!temporary.begin(replacing ? target.absolutePath() : QDir::tempPath(),
                         QStringLiteral("velmora-print")))
        return PrintOutcome::CannotOpen;
    const QString path = temporary.temporaryPath();
    int pages = 0;
    PrintOutcome outcome = PrintOutcome::Printed;
    {
        const OutputFileRedirect redirect(printer, path);
        outcome = RenderDocument(document, printer, margins, &pages);
    }
    if (outcome != PrintOutcome::Printed)
        return outcome;
    const auto whole = [&path, pages] { return IsWholePdfFile(path, pages); };
    if (!replacing)
        return whole() && CopyToDevice(path, device) ? PrintOutcome::Printed
                                                     : PrintOutcome::FailedPartWay;
    return temporary.commit(target.absoluteFilePath(), whole) ? PrintOutcome::Printed
                                                              : PrintOutcome::FailedPartWay;
}

}  // namespace velmora
