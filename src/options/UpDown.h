// A pair of small arrow buttons beside a numeric box: each click steps the box's value by one
// within Min and Max and shows it formatted.
#pragma once

#include <QWidget>

class QToolButton;

namespace kolm::options {

class TSsEdit;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    TUpDown(TSsEdit* associate, int min, int max, QWidget* parent = nullptr);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // The box's value, or Min when it holds no number.
    int Position() const;
    void SetPosition(int v);
    void Step(int delta);

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

private:
    TSsEdit* FAssociate;
    int FMin, FMax;
    QToolButton* FUp;
    QToolButton* FDown;
};

} // namespace kolm::options
