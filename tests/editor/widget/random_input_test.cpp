// Seeded random input through the widget: keys, typed and committed text, clicks, drags, double
// clicks, the wheel, scroll messages and option changes. Whatever arrives, the document keeps its
// row invariants, the caret stays paintable and painting never fails.
#include "WidgetFixture.h"

#include <cstdio>
#include <random>

namespace kolm::test {
namespace {

// Drives one editor through 2500 steps of seeded random input and looks for a broken state instead
// of a particular result. Each step draws an action, sends it through the fixture's helpers or
// straight to the editor, then has the core check its invariants; every fiftieth step also paints.
// The document carries over from step to step, so a failure depends on all the draws before it.
class WidgetRandomInput : public EditorFixture {};

TEST_F(WidgetRandomInput, DocumentAndViewSurviveAnyInput) {
    ed->SetViewOpt(voAll);
    ed->SetKeywords({"begin", "x2"});
    std::string doc;
    for (int i = 0; i < 30; ++i)
        doc += "begin\tabc " + std::to_string(i) + "\r|" + Sjis("日本語　テキスト") + "|" + Sjis("続きの行") +
               "\r|";
    Rows(doc + std::string("\xFF\x01\x0B\x81", 4) + "|tail");
    // The fixed seed makes a failing step repeatable. One more or one fewer draw anywhere shifts
    // everything that follows it.
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // The sizes of these three arrays are repeated as pick(8), pick(14) and pick(4) below; change
    // them together.
    const QString texts[] = {QStringLiteral("a"),      QStringLiteral("Z9"), QStringLiteral("日本"),
                             QStringLiteral("　"),     QStringLiteral("ｱ"),  QStringLiteral("€"),
                             QStringLiteral("begin "), QStringLiteral("x")};
    const int keys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Home,
                        Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete, Qt::Key_Backspace,
                        Qt::Key_Return, Qt::Key_Tab,    Qt::Key_Insert,   Qt::Key_Escape};
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ShiftModifier | Qt::ControlModifier};
    for (int step = 0; step < 2500; ++step) {
        // Of the 20 values, 7 press a key, 3 enter text and the other ten stand for one action
        // each.
        const int what = pick(20);
        // Reaches outside the widget on purpose: x runs from -20 to width + 19, y from -30 to
        // height + 29.
        const QPoint anywhere(pick(ed->width() + 40) - 20, pick(ed->height() + 60) - 30);
        try {
            if (what < 7) {
                Key(keys[pick(14)], mods[pick(4)], QString(), pick(4) == 0);
            } else if (what < 10) {
                Key(0, Qt::NoModifier, texts[pick(8)]);
            } else if (what == 10) {
                Click(anywhere, pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            } else if (what == 11) {
                Press(anywhere);
                Move(QPoint(pick(ed->width() + 200) - 100, pick(ed->height() + 200) - 100), Qt::LeftButton);
                // Steps the auto scroll by hand, at most three times, so the drag does not wait
                // for a timer.
                for (int i = 0; i < 3 && ed->AutoScrolling(); ++i)
                    ed->AutoScrollStep();
                Release(anywhere);
            } else if (what == 12) {
                DoubleClick(anywhere);
            } else if (what == 13) {
                Wheel(pick(2) ? 120 : -120);
            } else if (what == 14) {
                // The position can lie up to two past the row count.
                ed->VScroll(TScrollCode(pick(6)), pick(core().RowCount() + 3));
                ed->HScroll(TScrollCode(pick(6)), pick(80));
            } else if (what == 15) {
                // Half of the time no commit follows, so the next steps meet a composition that
                // was left open.
                Preedit(QStringLiteral("にほ"), pick(3));
                if (pick(2)) Commit(QStringLiteral("日本"));
            } else if (what == 16) {
                ed->Undo();
            } else if (what == 17) {
                ed->SetOptions(TREDaruOptions(rng() & 0x7F));
            } else if (what == 18) {
                ed->SetViewOpt(TViewOptions(rng() & voAll));
            } else {
                Key(pick(2) ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier);
            }
            core().CheckInvariants();
            if (step % 50 == 0) Grab();
        } catch (const std::exception& e) {
            FAIL() << "step " << step << " (" << what << "): " << e.what() << "\n" << Describe(core());
        }
    }
    QApplication::processEvents();
    // Without this the test would also pass if the input never reached the document.
    EXPECT_GT(core().UndoBuff().Top(), 100) << "the input edited the document";
    std::printf("%d rows, caret (%d, %d), undo records %d\n", core().RowCount(), core().CaretPos().X,
                core().CaretPos().Y, core().UndoBuff().Top());
}

} // namespace
} // namespace kolm::test
