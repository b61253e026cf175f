// The arrow buttons of a numeric box.
#include "UpDown.h"

#include "SsEdit.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kolm::options {

// Each arrow reports through clicked, so clicks and auto-repeat while a button is held down both
// arrive in Step.
TUpDown::TUpDown(TSsEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FMin(min), FMax(max) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FUp = new QToolButton(this);
    FDown = new QToolButton(this);
    for (auto [b, arrow] : {std::pair{FUp, Qt::UpArrow}, std::pair{FDown, Qt::DownArrow}}) {
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // Keeps keyboard focus in the box while an arrow is pressed, which lets Step find it
        // focused and reselect its text.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        l->addWidget(b);
    }
    connect(FUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

int TUpDown::Position() const {
    bool ok = false;
    const int v = FAssociate->PlainText().trimmed().toInt(&ok);
    return ok ? v : FMin;
}

void TUpDown::SetPosition(int v) {
    // std::clamp requires FMin <= FMax.
    v = std::clamp(v, FMin, FMax);
    FAssociate->setText(QString::number(v));
}

// With a range of 1 to 10, an unreadable box counts as 1 and steps up to 2; a typed 50 steps down
// to 49 and is clamped to 10.
void TUpDown::Step(int delta) {
    SetPosition(Position() + delta);
    if (FAssociate->hasFocus()) FAssociate->selectAll();
}

} // namespace kolm::options
