// The real colour, font and folder dialogs. The font chooser is our own: the display fonts are Qt's
// fixed-pitch families and the Japanese monospace ones, which Qt does not count as fixed pitch.
#include "OptionDialogs.h"

#include <editor/Colors.h>
#include <editor/FontResolver.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kolm::options {

namespace {

// Runs the modal colour, font and folder pickers and turns a cancelled one into nullopt, so
// callers need a single test. Colours and folders go through Qt's static dialogs, while the font
// dialog is built here on the stack, run with exec() and read before it goes out of scope.
// FontChoices supplies its family list, and a sample label follows the chosen family and size.
// MakeQtOptionDialogs hands the set out behind the interface.
std::optional<QFont> RunFontChooser(QWidget* parent, const QFont& current, bool fixedOnly) {
    QDialog d(parent);
    d.setWindowTitle(QString::fromUtf8("フォント"));
    auto* families = new QListWidget(&d);
    families->addItems(FontChoices(fixedOnly));
    auto* sizes = new QComboBox(&d);
    sizes->setEditable(true);
    for (int s : QFontDatabase::standardSizes())
        sizes->addItem(QString::number(s));
    // The box is editable, so a size outside the standard list, such as 13, still shows as text.
    sizes->setCurrentText(QString::number(current.pointSize()));
    const QList<QListWidgetItem*> found = families->findItems(current.family(), Qt::MatchExactly);
    if (!found.isEmpty()) families->setCurrentItem(found.first());
    auto* sample = new QLabel(QString::fromUtf8("あア亜Aa123"), &d);
    sample->setMinimumHeight(50);
    const auto showSample = [&] {
        QFont f(families->currentItem() ? families->currentItem()->text() : current.family());
        // toInt() gives 0 for empty or non-numeric text, and a QFont point size must be above 0,
        // so such input counts as 1.
        f.setPointSize(std::max(1, sizes->currentText().toInt()));
        sample->setFont(f);
    };
    QObject::connect(families, &QListWidget::currentRowChanged, &d, showSample);
    QObject::connect(sizes, &QComboBox::currentTextChanged, &d, showSample);
    // The initial family and size were set before the signals were connected, so the first sample
    // has to be drawn by hand.
    showSample();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* g = new QGridLayout(&d);
    g->addWidget(new QLabel(QString::fromUtf8("フォント名："), &d), 0, 0);
    g->addWidget(new QLabel(QString::fromUtf8("サイズ："), &d), 0, 1);
    g->addWidget(families, 1, 0);
    g->addWidget(sizes, 1, 1, Qt::AlignTop);
    g->addWidget(sample, 2, 0, 1, 2);
    g->addWidget(buttons, 3, 0, 1, 2);
    // OK alone is not enough: the family is read from the current row, so without one the result
    // is the same as a cancel.
    if (d.exec() != QDialog::Accepted || !families->currentItem()) return std::nullopt;
    QFont f(families->currentItem()->text());
    f.setPointSize(std::max(1, sizes->currentText().toInt()));
    return f;
}

class TQtOptionDialogs : public IOptionDialogs {
public:
    std::optional<TColor> PickColor(QWidget* parent, TColor current) override {
        // The picker works on QColor, so the stored colour is resolved with the parent's palette
        // on the way in and converted back by PlainColor on the way out. The parent must not be
        // null, as its palette is read.
        const QColor c = QColorDialog::getColor(ResolveColor(current, parent->palette()), parent);
        if (!c.isValid()) return std::nullopt;
        return PlainColor(c);
    }
    std::optional<QFont> PickFont(QWidget* parent, const QFont& current, bool fixedOnly) override {
        return RunFontChooser(parent, current, fixedOnly);
    }
    std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                      const QString& current) override {
        const QString f = QFileDialog::getExistingDirectory(parent, title, current);
        if (f.isEmpty()) return std::nullopt;
        return f;
    }
};

} // namespace

QStringList FontChoices(bool fixedOnly) {
    QStringList out;
    // With fixedOnly false the first test already passes every family. Otherwise either of the
    // other two is enough, and a family that meets both is still added once.
    for (const QString& f : QFontDatabase::families())
        if (!fixedOnly || QFontDatabase::isFixedPitch(f) || JapaneseMonospaceFamilies().contains(f)) out << f;
    return out;
}

std::unique_ptr<IOptionDialogs> MakeQtOptionDialogs() {
    return std::make_unique<TQtOptionDialogs>();
}

} // namespace kolm::options
