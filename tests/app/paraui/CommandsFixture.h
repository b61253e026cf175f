// A shown editor widget with the main window's edit commands on it. The boxes are answered from
// the test (Answer, Typed) and logged; no modal loop ever runs.
#pragma once

#include <app/paraui/EditCommands.h>
#include <app/paraui/EditorInput.h>

#include <DocFixture.h>
#include <FakeBoxes.h>

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolm::test {

class CommandsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ed = std::make_unique<TREDaru>();
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(16);
        ed->setFont(f);
        ed->resize(640, 400);
        ed->Loaded();
        ed->show();
        QApplication::processEvents();
        boxes.OnAskYesNo = [this](const QString& t) {
            Log.push_back("ask:" + t.toStdString());
            return Answer;
        };
        boxes.OnInput = [this](const QString& caption, const QString& prompt,
                               const QString&) -> std::optional<QString> {
            Log.push_back("input:" + caption.toStdString() + "/" + prompt.toStdString());
            return Typed;
        };
        boxes.OnWarning = [this](const QString& t) { Log.push_back("warning:" + t.toStdString()); };
        boxes.OnInformation = [this](const QString& t) { Log.push_back("info:" + t.toStdString()); };
        boxes.OnBeep = [this] { Log.push_back("beep"); };
        cmds = std::make_unique<paraui::TEditCommands>(*ed, boxes);
        cmds->SetFoldMode(0);
    }
    void TearDown() override {
        cmds.reset();
        ed.reset();
    }

    TREDaruCore& core() { return ed->Core(); }

    // Rows exactly as written (DocFixture.h notation), caret at the start, view at the top.
    void Rows(std::string_view desc) {
        SetRows(core(), desc);
        core().SetCaretPos({0, 0});
        ed->SetTopRow(0);
        ed->SetLeftCol(0);
        QApplication::processEvents();
    }
    // n paragraphs "row0" ... and the empty last row.
    void NumberedRows(int n) {
        std::string d;
        for (int i = 0; i < n; ++i)
            d += "row" + std::to_string(i) + "\r|";
        Rows(d);
    }

    void Wheel(int delta) {
        const QPointF p(100, 100);
        QWheelEvent e(p, ed->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(ed.get(), &e);
    }

    bool Answer = true;
    std::optional<QString> Typed;
    std::vector<std::string> Log;
    TFakeBoxes boxes;
    std::unique_ptr<TREDaru> ed;
    std::unique_ptr<paraui::TEditCommands> cmds;
};

} // namespace kolm::test
