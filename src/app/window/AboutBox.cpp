// The about box.
#include "AboutBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <platform/ScreenFit.h>

#ifndef KOLM_VERSION
// Runs a modal dialog made of a single column of labels, whose name and version strings come from
// the two small functions below; the version falls back to this value when the build defines none.
#define KOLM_VERSION "0.0.0"
#endif

namespace kolm::window {

QString ProgramName() { return QStringLiteral("KolmEditor"); }
QString ProgramVersion() { return QStringLiteral(KOLM_VERSION); }

void ShowAboutBox(QWidget* parent) {
    // The dialog lives on the stack and is the parent of the widgets created below, so they are
    // destroyed with it when the function returns.
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("バージョン情報"));
    auto* layout = new QVBoxLayout(&d);
    auto* icon = new QLabel(&d);
    icon->setPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* name = new QLabel(QStringLiteral("<h2>%1</h2>").arg(ProgramName()), &d);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(QStringLiteral("バージョン %1").arg(ProgramVersion()), &d);
    version->setObjectName(QStringLiteral("AboutVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* text = new QLabel(QStringLiteral("シフトJISの文章のための日本語テキストエディタ"), &d);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* dictionaries = new QLabel(
        QStringLiteral(
            "辞書データ：english.dic は SCOWL（Kevin Atkinson）、E_to_J.dic は FreeDict 英日辞書"
            "（FreeDict contributors, WikDict; CC BY-SA 3.0）、J_to_E.dic は JMdict（Jim Breen and the "
            "EDRDG; CC BY-SA 3.0）から変換。詳しくは dictionaries-COPYING.txt をご覧ください。"),
        &d);
    dictionaries->setObjectName(QStringLiteral("AboutDictionaries"));
    dictionaries->setWordWrap(true);
    layout->addWidget(dictionaries);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    // Without this connection the OK button would not close the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    layout->addWidget(buttons);
    // Placement waits until the layout is filled, and must precede exec, which blocks until the
    // dialog is closed.
    PlaceInsideScreen(d, parent);
    d.exec();
}

} // namespace kolm::window
