// The folder a save dialog starts in. The export's dialog and the dialog that names a PDF file
// both start in the folder the operator saved to last in this run; before the first save, in
// the documents folder (the home folder where there is none). Never in the program's own folder
// (under Windows a hidden folder below AppData) nor in whatever the working folder happens to be.
#pragma once

#include <QString>

namespace velmora {

// The choice among the candidates, in this order: `lastUsed` (empty before the first save),
// `documents`, `home`. A candidate counts when it is an existing folder that is neither
// `programFolder` nor inside it. Where none counts, `home`.
QString ChooseStartFolder(const QString& lastUsed, const QString& documents, const QString& home,
                          const QString& programFolder);

// The folder the next save dialog starts in: ChooseStartFolder with the folder remembered in
// this run, the system's documents and home folders and the program's own folder.
QString SaveDialogFolder();

// Remembers the folder of `path`, a file the operator has just chosen in a save dialog, for the
// rest of the run. An empty path is ignored.
void RememberSavedFile(const QString& path);

}  // namespace velmora
