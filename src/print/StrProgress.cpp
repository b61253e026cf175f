/*
 * Reports layout progress and collects a cancel request without a nested dialog loop. The layout
 * calls ShowProgress, then UpdateProgress repeatedly, then CloseProgress. Clicks are handled only
 * while those calls process events, and a cancel reaches the layout as a false return from
 * UpdateProgress.
 */
#include "StrProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace kolm::print {

TFormStrProgress::TFormStrProgress(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormStrProgress"));
    setWindowTitle(CaptionText());
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    Button1 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TFormStrProgress::reject);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

// Only records the request and does not call the base class, so the window stays visible until
// CloseProgress.
void TFormStrProgress::reject() {
    FCancelled = true;
}

void TFormStrProgress::ShowProgress(const std::string& text) {
    Label1->setText(QString::fromStdString(text));
    ProgressBar1->setValue(0);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    QCoreApplication::processEvents();
    if (OnRefresh) OnRefresh();
    // Started last, so updates in the first 50 ms are skipped.
    FSinceRefresh.start();
}

bool TFormStrProgress::UpdateProgress(const std::string& text, int maximum, int position) {
    // The timer is invalid until the first refresh, so an update without ShowProgress is not
    // skipped.
    if (FSinceRefresh.isValid() && FSinceRefresh.elapsed() < 50) return !FCancelled;
    // No work counts as finished: 1 of 1 shows 100% and avoids dividing by zero.
    if (maximum == 0) maximum = position = 1;
    const QString label = QString::fromStdString(text);
    if (Label1->text() != label) Label1->setText(label);
    // Position 1 of 3 is 33.3, shown as 33.
    ProgressBar1->setValue(int(std::lround(double(position) / maximum * 100)));
    // Paints at once instead of waiting for a paint event.
    Label1->repaint();
    ProgressBar1->repaint();
    QCoreApplication::processEvents();
    if (OnRefresh) OnRefresh();
    FSinceRefresh.start();
    return !FCancelled;
}

void TFormStrProgress::CloseProgress() {
    hide();
}

} // namespace kolm::print
