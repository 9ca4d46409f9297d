// The file operations behind a safe save: a new file created exclusively, its bytes forced
// onto the disk, and one step that moves it over the target. Each returns 0 or the system's
// error number (errno values), which ReasonFromErrno turns into words for the operator.
#pragma once

#include <QString>

namespace velmora {

// Why a file operation failed, in Chinese, ending with "。".
QString ReasonFromErrno(int error);

// Creates `path` as a new, empty file; EEXIST when something already has that name.
int CreateNewFile(const QString& path);

// Forces the file's contents onto the disk: a write that the disk refuses late (a full disk,
// a network share) shows up here rather than as a damaged file later.
int FlushFileToDisk(const QString& path);

// Moves `source` over `target` in one step: afterwards the target is either the old file or
// the new one, never a mixture. An existing target's permissions pass to the new file.
int ReplaceFile(const QString& source, const QString& target);

}  // namespace velmora
