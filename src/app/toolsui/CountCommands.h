// The counting commands and the sum of numbers on the window: the update lock around the counts,
// the occurrence-count window, and the result boxes with their captions and beeps. The counting
// itself is app/tools.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPointer>

#include "app/toolsui/FormTxtCount.h"

#include <editor/REDaru.h>
#include <platform/MessageBoxes.h>

namespace kolm {

class TSearchCommands;

class TCountCommands : public QObject {
    Q_OBJECT

public:
    // A child of `window`; the occurrence count searches with the window's find settings.
    TCountCommands(TREDaru& editor, IMessageBoxes& boxes, TSearchCommands& search, QWidget* window);

    // The occurrence-count window while it exists.
    TFormTxtCount* FormTxtCount() const { return FForm; }

public slots:
    void ChCount();
    void WordCount();
    // Opens the occurrence-count window without waiting for it.
    void TargetCount();
    void ManuscriptCount();
    void ToolSum();

signals:
    // False while the occurrence-count window exists.
    void targetCountAvailable(bool available);

private:
    void CountTarget();

    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    TSearchCommands& FSearch;
    QPointer<QWidget> FWindow;
    QPointer<TFormTxtCount> FForm;
};

} // namespace kolm
