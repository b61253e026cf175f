// TSsEdit: a one-line box for a number, an amount, a date or a time. It shows the value formatted
// while it does not have the focus and plain while it is edited, checks it when the focus leaves,
// and reports a bad value through OnInvalid while it keeps the focus.
#pragma once

#include "SsEditFormat.h"

#include <QDateTime>
#include <QLineEdit>

#include <functional>

namespace kolm::options {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TSsEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TSsEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TSsEditOption& EditOption() { return FOption; }
    const TSsEditOption& EditOption() const { return FOption; }
    // The text without the style's formatting characters.
    QString PlainText() const { return StripFormat(text(), FOption.EditStyle); }

    // A check failed: the message, shown by the owner (the box shows nothing itself).
    std::function<void(TSsEdit* sender, const QString& msg)> OnInvalid;
    // The owner's check when the box is left, run before the box's own; false keeps the focus
    // here (the owner has said why) and skips the box's checks.
    std::function<bool(TSsEdit* sender)> OnExit;
    // Whether leaving for this widget runs the checks (false for a Cancel button); empty: always.
    std::function<bool(QWidget* next)> ChecksFocusTo;
    // "Now" for the dates and times of imEasy.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The checks and formatting of leaving, run by the focus leaving (or by the owner before it
    // lets something else happen). True when the value is good; a failure has been reported and
    // the box has the focus again.
    bool Leave();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Enter();
    void Fail(const QString& message);

    TAlignment FAlignment = taLeftJustify;
    TSsEditOption FOption;
    bool FEntered = false; // stripped for editing; the next leave checks and formats
    bool FSelectOnRelease = false;
    bool FShownOnce = false;
};

} // namespace kolm::options
