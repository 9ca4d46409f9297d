/*
 * Reads a workbook file back and reports the first thing wrong with it as a Chinese sentence, or
 * an empty text when it passes. The zip's entries are walked once, and each is decompressed to its
 * end in chunks, keeping only its first and last bytes, its size and, for the worksheet, a count
 * of cells. Those few facts are enough to tell whether an XML part closes its root. What concerns
 * the whole package, missing parts and the number of cells, is judged after the walk.
 */
#include "ui/export/workbook_check.hpp"

#include <unzip.h>
#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "ui/platform/gbk.hpp"
#include "ui/platform/native_file_name.hpp"

namespace velmora {

namespace {

// The worksheet is not listed, because its name comes from the caller; CheckWorkbook notices its
// absence by the cell count.
constexpr std::array<std::string_view, 5> kRequiredParts = {
    "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
    "xl/styles.xml"};

// Each cell of a worksheet opens with this; a cell's text is escaped, so it cannot hold it.
constexpr std::string_view kCellStart = "<c r=\"";

// The head and the tail of a part kept for the check of its root element.
constexpr std::size_t kEdgeBytes = 512;
// CheckWorkbook sizes the shared buffer with this and ReadCurrentPart asks for as many bytes per
// read, so the buffer must never be smaller.
constexpr unsigned kChunkBytes = 1u << 16;

QString PartName(const std::string& name) {
    return FromUtf8(name);
}

bool IsXmlPart(std::string_view name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name of the root element, read from the start of an XML text: after the declaration and
// any comment. Empty when the head holds none.
std::string_view RootName(std::string_view head) {
    std::size_t i = 0;
    while (true) {
        while (i < head.size() && IsSpace(head[i]))
            ++i;
        if (head.substr(i).starts_with("<?")) {
            i = head.find("?>", i);
        } else if (head.substr(i).starts_with("<!--")) {
            i = head.find("-->", i);
        } else {
            break;
        }
        if (i == std::string_view::npos)
            return {};
        i += 2;
    }
    if (i >= head.size() || head[i] != '<')
        return {};
    const std::size_t start = i + 1;
    std::size_t end = start;
    while (end < head.size() && !IsSpace(head[end]) && head[end] != '>' && head[end] != '/')
        ++end;
    // The name ran into the end of the head and may be cut short, so it is not used.
    if (end == head.size())
        return {};
    return head.substr(start, end - start);
}

// True when the XML text whose first and last bytes these are ends by closing its root.
bool EndsItsRoot(std::string_view head, std::string_view tail) {
    const std::string_view root = RootName(head);
    // An empty name has to stop here, since ends_with is true for an empty text.
    if (root.empty())
        return false;
    while (!tail.empty() && IsSpace(tail.back()))
        tail.remove_suffix(1);
    if (!tail.ends_with('>'))
        return false;
    tail.remove_suffix(1);
    if (!tail.ends_with(root))
        return false;
    // What is left must end in "</" right before the name, so "</myworksheet>" does not pass for
    // the root "worksheet".
    tail.remove_suffix(root.size());
    return tail.ends_with("</");
}

// What one entry held, read through to its end.
struct PartRead {
    QString problem;  // empty when it decompressed with its size and CRC
    std::uint64_t size = 0;
    std::string head;
    std::string tail;
    // Stays 0 for a part whose cells were not asked for.
    std::int64_t cells = 0;
};

// Counts kCellStart in a stream of chunks, across the joins between them.
class CellCounter {
  public:
    // Searches the join and the chunk separately. If one chunk ends in "<c r" and the next begins
    // with "=\"A1\"", the start is found in the join alone and counted once.
    void add(std::string_view chunk) {
        // A start that straddles the join begins in the last kCarry bytes before the chunk.
        std::string join = carry_;
        join.append(chunk.substr(0, std::min(chunk.size(), kCarry)));
        count(join);
        count(chunk);
        if (chunk.size() >= kCarry) {
            carry_.assign(chunk.substr(chunk.size() - kCarry));
        } else {
            carry_.append(chunk);
            carry_.erase(0, carry_.size() - std::min(carry_.size(), kCarry));
        }
    }
    std::int64_t cells() const { return cells_; }

  private:
    // One byte less than the start itself, that is 5 of 6. Neither side of the join can then hold
    // a whole start, so none is counted both there and in its chunk.
    static constexpr std::size_t kCarry = kCellStart.size() - 1;
    void count(std::string_view text) {
        for (std::size_t at = text.find(kCellStart); at != std::string_view::npos;
             at = text.find(kCellStart, at + kCellStart.size()))
            ++cells_;
    }
    std::string carry_;
    std::int64_t cells_ = 0;
};

// Works on the entry the zip currently stands on; the name serves only for the messages. Memory
// use does not grow with the size of the part.
PartRead ReadCurrentPart(unzFile zip, const std::string& name, std::uint64_t recordedSize,
                         bool countCells, std::vector<char>& buffer) {
    PartRead part;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        part.problem = QStringLiteral("部件 %1 无法打开。").arg(PartName(name));
        return part;
    }
    CellCounter counter;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer.data(), kChunkBytes)) > 0) {
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
        if (part.head.size() < kEdgeBytes)
            part.head.append(chunk.substr(0, kEdgeBytes - part.head.size()));
        // Small chunks add up here, so the tail is made of several reads when the last one is
        // short, then cut back to its last 512 bytes.
        part.tail.append(chunk.substr(chunk.size() - std::min(chunk.size(), kEdgeBytes)));
        if (part.tail.size() > kEdgeBytes)
            part.tail.erase(0, part.tail.size() - kEdgeBytes);
        if (countCells)
            counter.add(chunk);
        part.size += static_cast<std::uint64_t>(got);
    }
    // Closing comes before any verdict: minizip reports a wrong CRC only from this call, and only
    // once the entry has been read to its end.
    const int closed = unzCloseCurrentFile(zip);
    part.cells = counter.cells();
    // A failed read is named first, because the size would then be wrong too and hide the cause.
    if (got < 0)
        part.problem = QStringLiteral("部件 %1 已损坏，无法解压。").arg(PartName(name));
    else if (closed == UNZ_CRCERROR)
        part.problem = QStringLiteral("部件 %1 的校验和不符。").arg(PartName(name));
    else if (closed != UNZ_OK)
        part.problem = QStringLiteral("部件 %1 无法读完。").arg(PartName(name));
    else if (part.size != recordedSize)
        part.problem = QStringLiteral("部件 %1 的长度不符。").arg(PartName(name));
    return part;
}

// Closes the zip however the check ends.
struct ZipCloser {
    unzFile zip;
    ~ZipCloser() {
        if (zip != nullptr)
            unzClose(zip);
    }
};

}  // namespace

QString CheckWorkbook(const QString& path, const WorkbookExpectation& expected) {
    const ZipCloser zip{OpenZipForReading(path)};
    if (zip.zip == nullptr)
        return QStringLiteral("文件不是完整的 ZIP 压缩包。");

    std::set<std::string, std::less<>> present;
    std::vector<char> buffer(kChunkBytes);
    // -1 means no worksheet has been met, which keeps a missing sheet apart from one with 0 cells.
    std::int64_t cells = -1;
    int step = unzGoToFirstFile(zip.zip);
    while (step == UNZ_OK) {
        unz_file_info64 info{};
        std::array<char, 1024> entryName{};
        if (unzGetCurrentFileInfo64(zip.zip, &info, entryName.data(), entryName.size(), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return QStringLiteral("压缩包的目录已损坏。");
        const std::string entry(entryName.data());
        const bool worksheet = entry == expected.worksheetPart;
        const PartRead part =
            ReadCurrentPart(zip.zip, entry, info.uncompressed_size, worksheet, buffer);
        if (!part.problem.isEmpty())
            return part.problem;
        const bool required = worksheet || std::find(kRequiredParts.begin(), kRequiredParts.end(),
                                                     entry) != kRequiredParts.end();
        // Has to be tested by itself, as the root check below passes over empty parts.
        if (required && part.size == 0)
            return QStringLiteral("部件 %1 是空的。").arg(PartName(entry));
        if (IsXmlPart(entry) && part.size > 0 && !EndsItsRoot(part.head, part.tail))
            return QStringLiteral("部件 %1 不完整。").arg(PartName(entry));
        if (worksheet)
            cells = part.cells;
        present.insert(entry);
        step = unzGoToNextFile(zip.zip);
    }
    // Only the end of the list is a good way out of the loop; this also catches a first step that
    // failed.
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return QStringLiteral("压缩包的目录已损坏。");

    for (const std::string_view part : kRequiredParts) {
        // The set's std::less<> lets a string_view be looked up without building a string.
        if (present.find(part) == present.end())
            return QStringLiteral("缺少部件 %1。").arg(PartName(std::string(part)));
    }
    if (cells < 0)
        return QStringLiteral("缺少部件 %1。").arg(PartName(expected.worksheetPart));
    if (cells != expected.cells)
        return QStringLiteral("工作表中有 %1 个单元格，应有 %2 个。")
            .arg(cells)
            .arg(expected.cells);
    return {};
}

}  // namespace velmora
