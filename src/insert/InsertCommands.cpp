// The Insert menu's fixed texts, character by code, date and calendar.
#include "insert/InsertCommands.h"

#include "insert/Calendar.h"
#include "insert/CharCode.h"
#include "insert/InsertTables.h"

#include <cp932/Convert.h>

#include <QAction>
#include <QMenu>

namespace kolm::insert {

namespace {

QString FromBytes(const std::string& bytes) {
    const std::u16string u = cp932::ToUtf16(bytes);
    return QString::fromStdU16String(u);
}

} // namespace

TInsertCommands::TInsertCommands(TREDaru& editor, IMessageBoxes& boxes, TSettingsFile& settings,
                                 QWidget* window)
    : QObject(window), FEditor(editor), FBoxes(boxes), FSettings(settings), FWindow(window) {
    FPopup = new QMenu(window);
    FPopup->setObjectName(QStringLiteral("PopupMenu2"));
}

void TInsertCommands::InsertConverted(const QString& text) {
    FEditor.FinishFold(); // the personal data window's buttons are no actions of the window
    const cp932::FromUtf16Result r = cp932::FromUtf16(text.toStdU16String());
    if (r.unmappable) {
        FBoxes.Beep();
        if (OnCharactersLeftOut) OnCharactersLeftOut(r.unmappable);
    }
    FEditor.Core().InsertText(r.bytes);
}

void TInsertCommands::EmptyPopup() {
    for (QAction* a : FPopup->actions()) {
        FPopup->removeAction(a);
        if (QMenu* sub = a->menu()) sub->deleteLater();
        a->deleteLater();
    }
}

QAction* TInsertCommands::AddLeaf(QMenu* menu, const QString& caption, const QVariant& hint, int tag) {
    auto* a = new QAction(caption, menu);
    a->setData(hint);
    a->setProperty("Tag", tag);
    connect(a, &QAction::triggered, this, [this, a] { InsertMenuHint(a); });
    menu->addAction(a);
    return a;
}

void TInsertCommands::ShowMenu(const std::vector<TMenuItem>& items) {
    EmptyPopup();
    for (const TMenuItem& cat : items) {
        auto* sub = new QMenu(FromBytes(cat.Caption), FPopup);
        for (const TMenuItem& leaf : cat.Items)
            AddLeaf(sub, FromBytes(leaf.Caption), QByteArray::fromStdString(leaf.Hint), 0);
        FPopup->addMenu(sub);
    }
    PopupAtCaret();
}

QPoint TInsertCommands::CaretGlobalPoint() const {
    // Computed from the caret cell: the caret's own rectangle is empty while the editor lacks the
    // focus, as after a click on the main menu.
    const QPoint p = FEditor.CellToPoint(FEditor.Core().CaretPos());
    const TTextRect& r = FEditor.TextRect();
    const int x = std::clamp(p.x(), r.Left, std::max(r.Left, r.Right - 1));
    const int y = std::clamp(p.y(), r.Top, std::max(r.Top, r.Bottom - 1));
    return FEditor.mapToGlobal(QPoint(x, y));
}

void TInsertCommands::PopupAtCaret() {
    FPopup->popup(CaretGlobalPoint());
}

void TInsertCommands::alInsertMark() {
    ShowMenu(CategoryMenu(SymbolTable()));
}
void TInsertCommands::alInsertSeparator() {
    ShowMenu(CategoryMenu(SeparatorTable()));
}
void TInsertCommands::alInsertSeason() {
    ShowMenu(CategoryMenu(SeasonTable()));
}
void TInsertCommands::alInsertCliche() {
    ShowMenu(CategoryMenu(ClicheTable()));
}

void TInsertCommands::InsertMenuHint(QAction* item) {
    FEditor.FinishFold(); // the menu's items are made as it opens, after the window's actions
    const QVariant hint = item->data();
    if (hint.typeId() == QMetaType::QByteArray) {
        FEditor.Core().InsertText(hint.toByteArray().toStdString());
    } else if (hint.canConvert<TClipEntry>()) {
        if (const TClipEntry entry = hint.value<TClipEntry>())
            InsertConverted(QString::fromStdU16String(*entry));
    }
    if (item->property("Tag").toInt() == 1 && OnHistoryItem) OnHistoryItem(item);
}

void TInsertCommands::alInsertCode() {
    const std::optional<QString> answer =
        FBoxes.Input(FWindow, QStringLiteral("文字コードの指定"),
                     QStringLiteral("16進数で文字コードを入力してください。（半角）"), QString());
    if (!answer || answer->isEmpty()) return;
    // Only ASCII hexadecimal digits count: any other character makes the answer invalid.
    for (const QChar c : *answer)
        if (c.unicode() > 0x7F) return;
    const std::string bytes = CharCodeBytes(answer->toStdString());
    if (bytes.empty()) return;
    FEditor.FinishFold(); // a resize while the question was open may have started a re-fold
    FEditor.Core().InsertText(bytes);
}

void TInsertCommands::InsertDateTime() {
    InsertConverted(QString::fromStdU16String(DateTimeText(Clock(), UserLocale())));
}

void TInsertCommands::alInsertCalendar() {
    TfrmCalendar form(FSettings, Clock().Date, FWindow);
    if (form.exec() == QDialog::Accepted) InsertConverted(form.Text());
}

} // namespace kolm::insert
