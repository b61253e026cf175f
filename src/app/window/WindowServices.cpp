// The real dialogs (the platform's message boxes, QFileDialog) and the registry of running copies.
#include "WindowServices.h"

#include "AboutBox.h"

#include <platform/RunningCopies.h>
#include <platform/ScreenFit.h>

#include <QFileDialog>
#include <QStringList>

namespace kolm::window {

// Puts the window's dialog and running-copy interfaces on top of Qt and the platform classes, and
// hands them out through the two factories at the end. Both file dialogs are configured by their
// own method and then shown by Run, which keeps the folder for the next request that names none.
// The dialogs pass a request's filter to Qt unchanged, so a piped filter has to go through
// QtFilter first. The copies object registers in its constructor and unregisters in its
// destructor, so it must live as long as this process is to be found.
QString QtFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Takes name and patterns in pairs: "Text|*.txt|All|*.*" gives "Text (*.txt);;All (*)". A last
    // name without patterns is dropped, and an empty filter, which splits into one part, gives an
    // empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file on the desktop this filter came from; "*" says so here.
        if (patterns.trimmed() == QStringLiteral("*.*"))
            patterns = QStringLiteral("*");
        QString name = parts[i];
        // Qt reads the patterns from the last parentheses: a name that already shows them keeps
        // them and gets the usable form appended.
        out << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

class TQtDialogs : public IWindowDialogs {
public:
    void Beep() override { FBoxes.Beep(); }
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text) override {
        return FBoxes.AskYesNoCancel(parent, text);
    }
    bool AskYesNo(QWidget* parent, const QString& text) override { return FBoxes.AskYesNo(parent, text); }
    void Information(QWidget* parent, const QString& text, const QString& caption = QString()) override {
        FBoxes.Information(parent, text, caption);
    }
    bool AskOkCancel(QWidget* parent, const QString& text) override {
        return FBoxes.AskOkCancel(parent, text);
    }
    void Warning(QWidget* parent, const QString& text) override { FBoxes.Warning(parent, text); }
    std::optional<QString> Input(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& defaultText) override {
        return FBoxes.Input(parent, caption, prompt, defaultText);
    }
    void Error(QWidget* parent, const QString& text) override { FBoxes.Error(parent, text); }

    std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogRequest& request) override {
        QFileDialog d(parent, request.Title, request.Folder.isEmpty() ? FLastFolder : request.Folder, request.Filter);
        // Limits the choice to one file that exists, so the first selected name in Run is the
        // whole answer.
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        return Run(d);
    }

    std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogRequest& request) override {
        QFileDialog d(parent, request.Title, request.Folder.isEmpty() ? FLastFolder : request.Folder, request.Filter);
        d.setFileMode(QFileDialog::AnyFile);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // Qt appends this only to a typed name that has no suffix; an empty one appends nothing.
        d.setDefaultSuffix(request.DefaultSuffix);
        return Run(d);
    }

    void About(QWidget* parent) override { ShowAboutBox(parent); }

private:
    std::optional<QString> Run(QFileDialog& d) {
        // The filter names show their patterns already.
        d.setOption(QFileDialog::HideNameFilterDetails);
        PlaceInsideScreen(d, d.parentWidget());
        // Cancelling returns here, before the folder is stored, so the remembered folder stays
        // that of the last accepted dialog.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        FLastFolder = d.directory().absolutePath();
        return d.selectedFiles().first();
    }

    TQtMessageBoxes FBoxes;
    // Shared by opening and saving, and kept only as long as this object. While it is still empty,
    // Qt picks the starting folder.
    QString FLastFolder;
};

class TRegistryCopies : public ICopies {
public:
    TRegistryCopies(const QString& programPath, const QString& folder)
        : FProgram(programPath), FCopies(folder.isEmpty() ? TRunningCopies::DefaultFolder() : folder) {
        // Connected before Register, so no request can precede the handler. The callback is tested
        // at each signal because the window sets it after construction; until then requests are
        // dropped. Capturing this is sound since the sender is a member and its connections end
        // with it.
        QObject::connect(&FCopies, &TRunningCopies::activateRequested, [this] {
            if (OnActivateRequested)
                OnActivateRequested();
        });
        // A copy that cannot register still works alone.
        FCopies.Register();
    }
    ~TRegistryCopies() override { FCopies.Unregister(); }

    // Without a registration the count is 1, this copy alone.
    int CountInstances() override { return FCopies.IsRegistered() ? FCopies.CountInstances() : 1; }
    bool ActivateOpenCopy(const QByteArray& file) override { return FCopies.ActivateOpenCopy(file); }
    bool CreateNewEditor(const QByteArray& file) override {
        return TRunningCopies::CreateNewEditor(FProgram, file);
    }
    void SetCurrentFile(const QByteArray& file) override { FCopies.SetCurrentFile(file); }

private:
    QString FProgram;
    TRunningCopies FCopies;
};

} // namespace

std::unique_ptr<IWindowDialogs> MakeQtDialogs() { return std::make_unique<TQtDialogs>(); }

std::unique_ptr<ICopies> MakeRunningCopies(const QString& programPath, const QString& folder) {
    return std::make_unique<TRegistryCopies>(programPath, folder);
}

} // namespace kolm::window
