// The keyboard page of the options dialog: commands picked by menu group and caption, a key
// captured and checked against every key in use, and the menu's shortcuts changed and stored at
// once (Cancel keeps them).
#include "PagesDlgOption.h"

#include "HotKeyEdit.h"
#include "ShortcutTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolm::options {

namespace {

// Lets the user look up a menu command and give it another key or none. BuildKeyboard must run
// before FillKeyboard; from there a group choice refills the commands through listGroupClick, and
// a command choice shows its key and hint through listCommandClick. FCommandRows maps a row to an
// index in the shortcut table's items, and FCommandItem holds the chosen index, or -1. Assigning
// and deleting write to the table and call Store straight away, apart from the dialog's OK.
QString CutBeforeParen(const QString& caption) {
    const qsizetype paren = caption.indexOf(QLatin1Char('('));
    return paren < 0 ? caption : caption.left(paren);
}

// A hint has the form short|long: "Open|Opens a file" gives "Opens a file", and a hint without a
// bar is used whole.
QString LongPart(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace

void TPagesDlgOption::BuildKeyboard() {
    tabKeyboard = new QWidget;
    QWidget* p = tabKeyboard;
    listGroup = new QListWidget(p);
    listCommand = new QListWidget(p);
    hotNewKey = new THotKeyEdit(p);
    edCurrKey = new QLineEdit(p);
    edCurrKey->setReadOnly(true);
    btnAssignKey = new QPushButton(QString::fromUtf8("割り当て(&A)"), p);
    btnDeleteKey = new QPushButton(QString::fromUtf8("削除(&D)"), p);
    // Assign waits for a captured key (hotNewKeyChange), Delete for a click into the current key's
    // box (edCurrKeyClick).
    btnAssignKey->setEnabled(false);
    btnDeleteKey->setEnabled(false);
    auto* hint = new QGroupBox(QString::fromUtf8("説明"), p);
    memoHint = new QPlainTextEdit(hint);
    memoHint->setReadOnly(true);
    auto* hl = new QVBoxLayout(hint);
    hl->addWidget(memoHint);
    const auto label = [p](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption), p);
        l->setBuddy(buddy);
        return l;
    };
    auto* g = new QGridLayout(p);
    g->addWidget(label("分類(&C)：", listGroup), 0, 0);
    g->addWidget(listGroup, 1, 0, 4, 1);
    g->addWidget(label("コマンド(&O)：", listCommand), 0, 1);
    g->addWidget(listCommand, 1, 1, 4, 1);
    g->addWidget(label("割り当てるキーを押してください(&N)：", hotNewKey), 0, 2, 1, 2);
    g->addWidget(hotNewKey, 1, 2);
    g->addWidget(btnAssignKey, 1, 3);
    g->addWidget(label("現在のキー(&U)：", edCurrKey), 2, 2, 1, 2);
    g->addWidget(edCurrKey, 3, 2);
    g->addWidget(btnDeleteKey, 3, 3);
    g->addWidget(hint, 4, 2, 1, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 3);
    Pages->addTab(p, QString::fromUtf8("キーボード"));
    // A key pressed, Tab goes on to the button that assigns it.
    setTabOrder(hotNewKey, btnAssignKey);
    setTabOrder(btnAssignKey, edCurrKey);
    setTabOrder(edCurrKey, btnDeleteKey);

    connect(listGroup, &QListWidget::currentRowChanged, this, [this] { listGroupClick(); });
    connect(listCommand, &QListWidget::currentRowChanged, this, [this] { listCommandClick(); });
    connect(hotNewKey, &THotKeyEdit::keyChanged, this, [this] { hotNewKeyChange(); });
    connect(btnAssignKey, &QPushButton::clicked, this, [this] { btnAssignKeyClick(); });
    connect(btnDeleteKey, &QPushButton::clicked, this, [this] { btnDeleteKeyClick(); });
}

void TPagesDlgOption::FillKeyboard() {
    if (!FHooks.Shortcuts) return;
    // Blocked while the list is rebuilt, so that the commands are filled once, by the explicit
    // call at the end.
    const QSignalBlocker block(listGroup);
    listGroup->clear();
    // The last four characters of a menu caption, such as (&F), are cut. What is left has to equal
    // CutBeforeParen of the caption, by which listGroupClick finds the menu again.
    for (const TShortcutItem& it : FHooks.Shortcuts->Items())
        if (it.Depth == 0) listGroup->addItem(it.Caption.left(it.Caption.size() - 4));
    listGroup->setCurrentRow(0);
    listGroupClick();
}

QString TPagesDlgOption::DisplayedName(const TShortcutItem& item) const {
    // Tags from 10 up are the registered texts: tag 10 is shown as number 0 and tag 19 as number
    // 9.
    if (item.Tag > 9) return QString::fromUtf8("登録文字列 ") + QString::number(item.Tag - 10);
    return CutBeforeParen(item.Caption);
}

// Returns pairs of item index and name in the table's order. Tag 1 is a command listed directly;
// tag 2 is a submenu whose own commands are listed in its place. With a group at 0, a command at
// 1, a tag 2 submenu at 2 and its child with tag 10 at 3, the result holds 1 and 3. Separators and
// direct items with other tags are left out.
std::vector<std::pair<int, QString>> TPagesDlgOption::GroupCommands(int groupItem) const {
    std::vector<std::pair<int, QString>> out;
    const std::vector<TShortcutItem>& items = FHooks.Shortcuts->Items();
    for (int i = 0; i < int(items.size()); ++i) {
        const TShortcutItem& it = items[std::size_t(i)];
        if (it.Parent != groupItem || it.Separator) continue;
        if (it.Tag == 1) {
            out.emplace_back(i, DisplayedName(it));
        } else if (it.Tag == 2) {
            // Children are looked for only behind their submenu, so the table must list a parent
            // before its children.
            for (int j = i + 1; j < int(items.size()); ++j) {
                const TShortcutItem& sub = items[std::size_t(j)];
                if (sub.Parent == i && !sub.Separator && (sub.Tag == 1 || sub.Tag > 9))
                    out.emplace_back(j, DisplayedName(sub));
            }
        }
    }
    return out;
}

void TPagesDlgOption::listGroupClick() {
    // Rows and FCommandRows have to grow together, so listCommandClick may not run while they are
    // being filled.
    const QSignalBlocker block(listCommand);
    listCommand->clear();
    FCommandRows.clear();
    FGroupItem = -1;
    const QListWidgetItem* g = listGroup->currentItem();
    if (!g) return;
    const std::vector<TShortcutItem>& items = FHooks.Shortcuts->Items();
    for (int i = 0; i < int(items.size()); ++i)
        if (items[std::size_t(i)].Depth == 0 && CutBeforeParen(items[std::size_t(i)].Caption) == g->text()) {
            FGroupItem = i;
            break;
        }
    // Each row keeps its own item; names are unique, so this is the item a lookup by name finds.
    for (const auto& [item, name] : GroupCommands(FGroupItem)) {
        listCommand->addItem(name);
        FCommandRows.push_back(item);
    }
    listCommand->setCurrentRow(0);
    listCommandClick();
}

void TPagesDlgOption::listCommandClick() {
    edCurrKey->clear();
    const int row = listCommand->currentRow();
    FCommandItem = row >= 0 && row < int(FCommandRows.size()) ? FCommandRows[std::size_t(row)] : -1;
    // With no command chosen the key and the hint stay empty, and the -1 keeps Assign and Delete
    // from writing to the table.
    if (FCommandItem < 0) {
        memoHint->clear();
        return;
    }
    const TShortcutItem& it = FHooks.Shortcuts->Items()[std::size_t(FCommandItem)];
    edCurrKey->setText(FHooks.Shortcuts->Assigned(it.Name).toString(QKeySequence::PortableText));
    memoHint->setPlainText(LongPart(it.Hint));
}

void TPagesDlgOption::hotNewKeyChange() {
    btnAssignKey->setEnabled(!hotNewKey->text().isEmpty());
}

void TPagesDlgOption::edCurrKeyClick() {
    btnDeleteKey->setEnabled(!edCurrKey->text().isEmpty());
}

void TPagesDlgOption::edCurrKeyExit(QWidget* next) {
    // The button stays enabled when the focus goes to it, or the very click on it would find it
    // disabled.
    if (next != btnDeleteKey) btnDeleteKey->setEnabled(false);
}

void TPagesDlgOption::btnDeleteKeyClick() {
    if (FCommandItem < 0) return;
    FHooks.Shortcuts->SetAssigned(FHooks.Shortcuts->Items()[std::size_t(FCommandItem)].Name, QKeySequence());
    edCurrKey->clear();
    btnDeleteKey->setEnabled(false);
    // Stored at once, so that a key shown as removed stays removed at the next start.
    FHooks.Shortcuts->Store();
}

QString TPagesDlgOption::InUseText(const QString& key) {
    return QString::fromUtf8("このキー割り当ては、既に使われています。 ") + key;
}

bool TPagesDlgOption::ShortcutInUse(const QString& text) const {
    if (text.isEmpty() || text == QString::fromUtf8("(なし)")) return false;
    // Read in the portable form that THotKeyEdit writes, so Ctrl+N is compared as a key and not as
    // text.
    const QKeySequence key(text, QKeySequence::PortableText);
    const std::vector<TShortcutItem>& items = FHooks.Shortcuts->Items();
    for (const TShortcutItem& it : items) {
        if (it.Depth == 0) {
            // Alt and a menu bar letter open that menu: a shortcut on it would make both ambiguous.
            const qsizetype amp = it.Caption.indexOf(QLatin1Char('&'));
            // A caption with &F stands for Alt+F; an & at the very end has no letter to compare.
            if (amp >= 0 && amp + 1 < it.Caption.size() &&
                key == QKeySequence(QStringLiteral("Alt+") + it.Caption[amp + 1].toUpper(),
                                    QKeySequence::PortableText))
                return true;
            continue;
        }
        // Compared are the items directly in a menu and those in a tag 2 submenu; deeper items and
        // other submenus are passed over.
        const bool scanned =
            it.Depth == 1 || (it.Depth == 2 && it.Parent >= 0 && items[std::size_t(it.Parent)].Tag == 2);
        if (scanned && !it.Separator && FHooks.Shortcuts->Assigned(it.Name) == key) return true;
    }
    return false;
}

void TPagesDlgOption::btnAssignKeyClick() {
    const QString k = hotNewKey->text();
    if (ShortcutInUse(k)) {
        FHooks.Boxes->Beep();
        FHooks.Boxes->Warning(this, InUseText(k));
        // Clear raises keyChanged, which turns the Assign button off through hotNewKeyChange.
        hotNewKey->Clear();
        hotNewKey->setFocus();
        return;
    }
    if (FCommandItem < 0) return;
    const std::string& name = FHooks.Shortcuts->Items()[std::size_t(FCommandItem)].Name;
    FHooks.Shortcuts->SetAssigned(name, QKeySequence());
    edCurrKey->clear();
    FHooks.Shortcuts->SetAssigned(name, hotNewKey->Key());
    edCurrKey->setText(k);
    hotNewKey->Clear();
    btnAssignKey->setEnabled(false);
    FHooks.Shortcuts->Store();
}

} // namespace kolm::options
