// File names for the C and C++ libraries under the program (libxlsxwriter, minizip, SQLite,
// std::filesystem). On Windows they must reach the system as wide names: the ANSI code page of
// a Windows whose display language is not Chinese cannot spell a Chinese folder or user name,
// and a narrow name would turn those characters into "?".
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>

namespace velmora {

// The name as libxlsxwriter and SQLite take it: UTF-8 on Windows (both open by the wide name
// made from it; the workbook library's scratch files as built for Velmora, too), the file
// system's own bytes elsewhere.
QByteArray LibraryFileName(const QString& path);

// The name as std::filesystem takes it: the wide name on Windows, the file system's bytes
// elsewhere.
std::filesystem::path FileSystemPath(const QString& path);

// Opens a zip file for reading with minizip, by the wide name on Windows: minizip's unzFile
// (a void pointer), or nullptr when it cannot be opened.
void* OpenZipForReading(const QString& path);

}  // namespace velmora
