// What the main window asks of the desktop: its dialogs and message boxes, the other running copies
// of the program, and the work area. Each is an interface so tests answer the dialogs and count the
// copies themselves; the real ones are built on Qt and TRunningCopies.
#pragma once

#include <platform/MessageBoxes.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kolm::window {

// A file dialog as the window sets it up; the filter is in Qt's form ("name (*.a *.b);;...").
struct TFileDialogRequest {
    QString Title;
    QString Folder; // empty: wherever the dialog was last used
    QString Filter;
    QString DefaultSuffix;
    bool Save = false; // a save dialog asks before it overwrites
};

// The message boxes and the window's own dialogs.
class IWindowDialogs : public IMessageBoxes {
public:
    virtual std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogRequest& request) = 0;
    // The about box, modal.
    virtual void About(QWidget* parent) = 0;
};

// The registry of running copies, seen from one window. Files are named by their bytes
// (platform/FileNames.h).
class ICopies {
public:
    virtual ~ICopies() = default;
    // This copy and every other running one.
    virtual int CountInstances() = 0;
    // When a copy (this one included) shows the file, it is asked to come to the front: true.
    virtual bool ActivateOpenCopy(const QByteArray& file) = 0;
    // Starts another copy of the program, with the file or without; does not wait.
    virtual bool CreateNewEditor(const QByteArray& file) = 0;
    // The file this copy shows, for the others to find (empty: a new document).
    virtual void SetCurrentFile(const QByteArray& file) = 0;
    // Set by the window: another copy asked this one to come to the front.
    std::function<void()> OnActivateRequested;
};

std::unique_ptr<IWindowDialogs> MakeQtDialogs();
// Registers this process in the registry folder (the user's default one when empty); programPath is
// what CreateNewEditor starts.
std::unique_ptr<ICopies> MakeRunningCopies(const QString& programPath, const QString& folder = QString());

// Converts a filter of the form "name|patterns|name|patterns" ("*.htm;*.html") to Qt's form.
QString QtFilter(const QString& pipeFilter);

} // namespace kolm::window
