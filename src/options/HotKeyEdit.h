// A box that captures one key with its modifiers and shows it as shortcut text ("Ctrl+N"). Lone
// modifiers are ignored; Tab, Shift+Tab, Escape and Return keep their meaning in the dialog.
#pragma once

#include <QKeySequence>
#include <QLineEdit>

namespace kolm::options {

class THotKeyEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    QKeySequence Key() const { return FKey; }
    void SetKey(const QKeySequence& key);
    void Clear() { SetKey(QKeySequence()); }
    // A key this box takes for itself rather than leaving it to the dialog.
    static bool Captures(int key, Qt::KeyboardModifiers modifiers);

signals:
    void keyChanged();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QKeySequence FKey;
};

} // namespace kolm::options
