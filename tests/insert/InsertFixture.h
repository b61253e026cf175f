// A main window for the insertion tests: the window fixture with helpers to fill the document,
// select, trigger commands and walk PopupMenu2.
#pragma once

#include "WindowFixture.h"

#include <insert/InsertCommands.h>
#include <insert/UserTextCommands.h>

#include <editor/core/UndoGroup.h>

#include "DocFixture.h"

#include <QAction>
#include <QMenu>

namespace kolm::insert::test {

using kolm::test::Sjis;
using kolm::window::TFormMain;
using kolm::window::test::TFakeDialogs;

class InsertFixture : public kolm::window::test::WindowFixture {
protected:
    QMenu* Popup2() { return Form->Inserts().PopupMenu2(); }
    // The items of a menu (not separators), in order.
    static QList<QAction*> Items(QMenu* m) {
        QList<QAction*> out;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) out << a;
        return out;
    }
    static QStringList Captions(QMenu* m) {
        QStringList out;
        for (QAction* a : Items(m))
            out << a->text();
        return out;
    }
    void ClosePopups() {
        Popup2()->hide();
        QApplication::processEvents();
    }
};

inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace kolm::insert::test
