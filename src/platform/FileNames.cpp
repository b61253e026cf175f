// Decoding file names for display, and path arithmetic on bytes.
#include "platform/FileNames.h"

#include <cp932/Convert.h>

#include <QFile>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace kolm {

namespace {

// Bytes that are not UTF-8 decode to U+FFFD, which encodes back as EF BF BD, so the round trip no
// longer matches the input.
bool IsUtf8(const QByteArray& s) {
    return QString::fromUtf8(s).toUtf8() == s;
}

QString DisplayPart(const QByteArray& part) {
    if (IsUtf8(part)) return QString::fromUtf8(part);
    const std::u16string sjis = cp932::ToUtf16(std::string_view(part.constData(), std::size_t(part.size())));
    // One undecodable byte rejects code page 932 for the whole part, so a part is not shown half
    // in one encoding and half in another.
    if (sjis.find(u'\uFFFD') == std::u16string::npos) return QString::fromStdU16String(sjis);
    return QString::fromUtf8(part);
}

QByteArray WorkingFolder() {
    // With a null buffer getcwd allocates the result by malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? QByteArray(cwd.get()) : QByteArray("/");
}

} // namespace

QString DisplayFileName(const QByteArray& path) {
    if (IsUtf8(path)) return QString::fromUtf8(path);
    QStringList shown;
    // Splitting raw bytes at '/' cannot cut a Shift_JIS character in two: its second bytes start
    // at 0x40, above '/' (0x2F).
    for (const QByteArray& part : path.split('/'))
        shown << DisplayPart(part);
    return shown.join(QLatin1Char('/'));
}

QByteArray FileNameBytes(const QString& name) {
    return QFile::encodeName(name);
}

// Works on the text alone: "/a/./b/../c" becomes "/a/c". Where b is a link, CanonicalFileName may
// give another result, since it follows the link before going up.
QByteArray AbsoluteFileName(const QByteArray& path) {
    if (path.isEmpty()) return {};
    const QByteArray full = path.startsWith('/') ? path : WorkingFolder() + '/' + path;
    QList<QByteArray> kept;
    for (const QByteArray& part : full.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so "/../x" gives "/x".
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept << part;
    }
    return '/' + kept.join('/');
}

QByteArray CanonicalFileName(const QByteArray& path) {
    if (path.isEmpty()) return {};
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

QByteArray FolderOfFileName(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // Covers both no slash (-1) and a slash only at the start (0): "/a.txt" gives "/", while
    // "/d/a.txt" gives "/d".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

bool IsRegularFile(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// stat looks at a link's target, so a link whose target is gone counts as not existing.
bool Exists(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0;
}

QByteArray LocalFileBytes(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // The fully encoded path keeps every byte that is not UTF-8 as its escape.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty()) return path;
    return FileNameBytes(url.toLocalFile()); // a share on another host: as Qt names it
}

} // namespace kolm
