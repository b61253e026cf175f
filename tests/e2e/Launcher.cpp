// The window program for the end-to-end tests: RunWindow with the settings file the test names in
// KOLM_E2E_SETTINGS, so a test never touches the settings of the machine's user. With KOLM_E2E_DUMP
// it also writes what the window shows (status panels, the open menu or box and its buttons, the
// document, the editor's geometry, Qt's warnings) to that file whenever it changes, for the scripts
// to wait on. KOLM_E2E_RECOVERY_MS shortens the wait from a change to its recovery file.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

#include <app/window/FormMain.h>
#include <app/window/HelpWindow.h>
#include <app/window/RunWindow.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QStringList gWarnings;
// Boxes seen so far, so a script can tell a box that follows another from the same one.
QPointer<QWidget> gLastModal;
int gModalSeq = 0;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) gWarnings << text;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString Rect(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Describe(QWidget* w) {
    if (!w) return QString();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString State(kolm::window::TFormMain& f) {
    QStringList out;
    out << QStringLiteral("title=") + f.windowTitle();
    for (int i = 0; i < 6; ++i)
        out << QStringLiteral("panel%1=").arg(i) + f.Panels().Text(i);
    out << QStringLiteral("popup=") + Describe(QApplication::activePopupWidget());
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != gLastModal) {
        gLastModal = modal;
        ++gModalSeq;
    }
    out << QStringLiteral("modal=") + Describe(modal);
    out << QStringLiteral("modalseq=") + QString::number(gModalSeq);
    out << QStringLiteral("modaltitle=") + (modal ? modal->windowTitle() : QString());
    // A message box's text on one line.
    const auto* box = qobject_cast<QMessageBox*>(modal);
    out << QStringLiteral("modaltext=") +
               (box ? box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) : QString());
    QStringList modalButtons;
    if (modal)
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isVisible()) modalButtons << b->text();
    out << QStringLiteral("modalbuttons=") + modalButtons.join(QLatin1Char('|'));
    out << QStringLiteral("active=") + Describe(QApplication::activeWindow());
    out << QStringLiteral("focus=") + Describe(QApplication::focusWidget());
    kolm::window::THelpWindow* help = kolm::window::THelpWindow::Existing();
    out << QStringLiteral("help=") + QString::number(help && help->isVisible() ? 1 : 0);
    out << QStringLiteral("foldmode=") + QString::number(f.FoldMode());
    QStringList enabled;
    for (const kolm::window::TActionDef& d : kolm::window::ActionDefs())
        if (f.Actions().Action(d.Name)->isEnabled()) enabled << QString::fromLatin1(d.Name);
    out << QStringLiteral("enabled=") + enabled.join(QLatin1Char(' '));
    kolm::TREDaru& ed = f.Editor();
    out << QStringLiteral("text=") + QString::fromLatin1(QByteArray::fromStdString(ed.Core().Text()).toHex());
    out << QStringLiteral("modified=") + QString::number(ed.Edited() ? 1 : 0);
    out << QStringLiteral("editor=") + Rect(QRect(ed.mapToGlobal(QPoint(0, 0)), ed.size()));
    out << QStringLiteral("textrect=") + Rect(ed.TextRect().ToQRect());
    QToolBar* bar = f.ToolBar();
    out << QStringLiteral("toolbar=") + Rect(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    QStringList buttons;
    for (QAction* a : bar->actions())
        if (QWidget* b = bar->widgetForAction(a); b && !a->isSeparator())
            buttons << Rect(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))
                           .replace(QLatin1Char(' '), QLatin1Char(','));
    out << QStringLiteral("buttons=") + buttons.join(QLatin1Char(' '));
    out << QStringLiteral("window=") + Rect(f.frameGeometry());
    out << QStringLiteral("rowheight=") + QString::number(ed.RowHeight());
    out << QStringLiteral("charwidth=") + QString::number(ed.CharWidth());
    out << QStringLiteral("rows=") + QString::number(ed.Core().RowCount());
    out << QStringLiteral("toprow=") + QString::number(ed.Core().TopRow());
    out << QStringLiteral("wrappos=") + QString::number(ed.DefWrapPos());
    out << QStringLiteral("warnings=") + QString::number(gWarnings.size());
    for (const QString& w : gWarnings)
        out << QStringLiteral("warning=") + w;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void WatchWindow(kolm::window::TFormMain& f, const QString& dumpPath) {
    auto* timer = new QTimer(&f);
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, &f, [&f, dumpPath, last] {
        const QString s = State(f);
        if (s == *last) return;
        *last = s;
        QSaveFile out(dumpPath);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(s.toUtf8());
            out.commit();
        }
    });
    timer->start(50);
}

} // namespace

int main(int argc, char** argv) {
    kolm::window::TRunOptions options;
    if (const char* s = std::getenv("KOLM_E2E_SETTINGS")) options.SettingsPath = QString::fromLocal8Bit(s);
    if (const char* ms = std::getenv("KOLM_E2E_RECOVERY_MS")) options.RecoveryIntervalMs = std::atoi(ms);
    if (const char* d = std::getenv("KOLM_E2E_DUMP")) {
        const QString dump = QString::fromLocal8Bit(d);
        // Copies this one starts would write over the same file.
        qunsetenv("KOLM_E2E_DUMP");
        qInstallMessageHandler(CollectWarnings);
        options.OnCreated = [dump](kolm::window::TFormMain& f) { WatchWindow(f, dump); };
    }
    return RunWindow(argc, argv, options);
}
