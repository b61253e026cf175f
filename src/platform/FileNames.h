// File names as the system gives them: bytes, which need not be UTF-8 (a Latin-1 name, a Shift_JIS
// name from a Windows archive). A document's path is kept as those bytes and every file operation
// uses them; a QString of it is only ever shown.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace kolm {

// The path as the user reads it. Each part between slashes decodes on its own: UTF-8 where it is
// valid, else code page 932 where every byte belongs to a character of it (the names Japanese
// archives carry), else UTF-8 with U+FFFD for each byte that reads as nothing.
QString DisplayFileName(const QByteArray& path);
// The bytes of a name that came as text (a file dialog, a name typed in).
QByteArray FileNameBytes(const QString& name);
// Absolute (from the working folder) with "." parts, ".." parts and repeated slashes taken out,
// without asking the file system.
QByteArray AbsoluteFileName(const QByteArray& path);
// The path with every link and "..", as the file system resolves it; empty when it does not exist.
QByteArray CanonicalFileName(const QByteArray& path);
// The folder part of an absolute path ("/" for a file in the root).
QByteArray FolderOfFileName(const QByteArray& path);
// Links are followed: a regular file (no folder, pipe or device) / anything at all.
bool IsRegularFile(const QByteArray& path);
bool Exists(const QByteArray& path);
// The path of a local file URL with its percent-escapes undone byte for byte, so a name that is
// not UTF-8 comes through whole; empty for a URL that is no local file.
QByteArray LocalFileBytes(const QUrl& url);

} // namespace kolm
