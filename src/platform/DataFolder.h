// Where the program's data files are (Readme.txt, the help book, the dictionaries): beside the
// program, as in the build tree or a copied folder, else in the data folder installed with it.
#pragma once

#include <QString>

namespace kolm {

// The data folder of a program installed in programDir: "share/kolmeditor" beside its "bin"
// folder, wherever the whole was installed or unpacked.
QString InstalledDataDir(const QString& programDir);

// name beside the program when it is there, else in the installed data folder when it is there,
// else beside the program (a missing file is reported under that name).
QString FindDataFile(const QString& programDir, const QString& name);

} // namespace kolm
