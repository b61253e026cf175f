// Status bar panels as labels with the designed widths.
#include "StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

namespace kolm::window {

// Lays out six status labels and turns editor state into the short texts they show. The first
// label stretches and the others have fixed widths, and callers address them by index. The labels
// are children of the status bar, which deletes them; the array just points to them.
TStatusPanels::TStatusPanels(QStatusBar* bar) {
    static const int widths[6] = {60, 60, 120, 50, 50, 70};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        l->setTextFormat(Qt::PlainText);
        if (i == 0) {
            l->setMinimumWidth(0);
            // Ignored drops the text's own width from the layout, so a long hint cannot force the
            // window wider.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            bar->addWidget(l, 1);
        } else {
            l->setFixedWidth(widths[i]);
            l->setAlignment(i == 2 || i == 3 ? Qt::AlignRight | Qt::AlignVCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter);
            bar->addPermanentWidget(l);
        }
        FPanels[std::size_t(i)] = l;
    }
}

// The index is not checked and must be from 0 to 5.
void TStatusPanels::SetText(int panel, const QString& text) { FPanels[std::size_t(panel)]->setText(text); }

QString TStatusPanels::Text(int panel) const { return FPanels[std::size_t(panel)]->text(); }

QString TStatusPanels::CaretText(int row, int col) {
    return QStringLiteral("%1行: %2桁").arg(row + 1).arg(col + 1);
}

QString TStatusPanels::LineEndText(TLineEnd lineEnd) {
    switch (lineEnd) {
    case TLineEnd::Lf:
        return QStringLiteral("LF");
    case TLineEnd::Cr:
        return QStringLiteral("CR");
    // Leaves the switch for the shared return, which also serves a value outside the enumerators.
    case TLineEnd::CrLf:
        break;
    }
    return QStringLiteral("CRLF");
}

QString TStatusPanels::EncodingText(TEncoding encoding) {
    return encoding == TEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS");
}

} // namespace kolm::window
