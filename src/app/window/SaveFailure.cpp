// The save failure message and the reasons it names.
#include "SaveFailure.h"

#include "FormMain.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kolm::window {

// Builds the text shown when a save fails: the general message, then a reason on its own line.
// Errno values that mean the same to a user share one wording, and the rest fall back to the
// system's text.
QString SystemReasonText(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("書き込みが許可されていません");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空きが足りません");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダが見つかりません");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

QString SaveFailureText(const std::exception& e) {
    const auto* sys = dynamic_cast<const std::system_error*>(&e);
    // Only codes of these two categories are read as errno values. A stream error of another
    // category may carry the value 1, which would otherwise be taken for EPERM and reported as a
    // refused write.
    const bool errnoValue = sys && (sys->code().category() == std::generic_category() ||
                                    sys->code().category() == std::system_category());
    const QString reason =
        errnoValue ? SystemReasonText(sys->code().value()) : QString::fromLocal8Bit(e.what());
    return TFormMain::SaveFailedText() + QLatin1Char('\n') + reason;
}

} // namespace kolm::window
