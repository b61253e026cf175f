// The data files beside the program or in its installed data folder.
#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kolm {

QString InstalledDataDir(const QString& programDir) {
    // KOLM_DATA_FROM_PROGRAM: the data folder relative to the program's, from the install layout.
    return QDir::cleanPath(programDir + QStringLiteral("/" KOLM_DATA_FROM_PROGRAM));
}

QString FindDataFile(const QString& programDir, const QString& name) {
    const QString beside = programDir + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = InstalledDataDir(programDir) + QLatin1Char('/') + name;
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace kolm
