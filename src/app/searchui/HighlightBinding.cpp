// The highlighter on the widget's events. Each handler wraps the one that was there before, so
// the window and the binding can both listen to the same event.
#include "app/searchui/HighlightBinding.h"

#include <editor/core/UpdateLock.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace kolm {

void TDesktopUrlOpener::Open(const std::string& location) {
    // The location arrives percent-encoded; a failing request is not reported.
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(location), QUrl::TolerantMode));
}

THighlightBinding::THighlightBinding(TREDaru& editor, QObject* parent)
    : THighlightBinding(editor, std::make_unique<TDesktopUrlOpener>(), nullptr, parent) {}

THighlightBinding::THighlightBinding(TREDaru& editor, app::IUrlOpener& opener, QObject* parent)
    : THighlightBinding(editor, nullptr, &opener, parent) {}

THighlightBinding::THighlightBinding(TREDaru& editor, std::unique_ptr<app::IUrlOpener> own,
                                     app::IUrlOpener* opener, QObject* parent)
    : QObject(parent), FEditor(editor), FOwnOpener(std::move(own)),
      FHighlighter(editor.Core(), opener ? *opener : *FOwnOpener),
      FSelf(std::make_shared<THighlightBinding*>(this)) {
    Bind();
}

THighlightBinding::~THighlightBinding() = default;

void THighlightBinding::Bind() {
    const std::weak_ptr<THighlightBinding*> self = FSelf;

    auto prevDraw = std::move(FEditor.OnDrawLine);
    FEditor.OnDrawLine = [self, prevDraw](int index, const QRect& rect, const std::string& text,
                                          bool& defaultDraw) {
        if (auto b = self.lock()) (*b)->FHighlighter.EditorDrawLine(index);
        if (prevDraw) prevDraw(index, rect, text, defaultDraw);
    };

    TREDaruCore& core = FEditor.Core();
    auto prevBefore = std::move(core.OnBeforeChange);
    // It runs for every row a re-fold rewrites: the binding is checked for life without taking a
    // reference (the handlers run on the window's thread, which alone destroys it).
    core.OnBeforeChange = [self, binding = this, prevBefore](int index, std::string& newLine,
                                                             bool& canModify) {
        if (prevBefore) prevBefore(index, newLine, canModify);
        if (!canModify || self.expired()) return;
        if (binding->FHighlighter.NeedsSoftTabs(newLine)) binding->SoftTabsLater(index);
        binding->FHighlighter.EditorBeforeChange(index, newLine);
    };

    // The widget has already selected the double-clicked run of link bytes.
    auto prevDbl = std::move(FEditor.OnDblClick);
    FEditor.OnDblClick = [self, prevDbl] {
        if (auto b = self.lock()) (*b)->FHighlighter.EditorDblClick();
        if (prevDbl) prevDbl();
    };

    // Last, so that the cursor set here is the one that shows.
    auto prevMove = std::move(FEditor.OnMouseMove);
    FEditor.OnMouseMove = [self, prevMove](Qt::KeyboardModifiers shift, QPoint pos) {
        if (prevMove) prevMove(shift, pos);
        if (auto b = self.lock()) (*b)->MouseMoved(pos);
    };
}

void THighlightBinding::MouseMoved(QPoint pos) {
    app::TCellGeometry g;
    g.TopMgn = FEditor.TopMgn();
    g.LeftMgn = FEditor.LeftMgn();
    g.RowHeight = FEditor.RowHeight();
    g.CharWidth = FEditor.CharWidth();
    g.Ruler = (FEditor.ViewOpt() & voColIndicate) != 0;
    const bool left = QGuiApplication::mouseButtons() & Qt::LeftButton;
    switch (FHighlighter.EditorMouseMove(left, pos.x(), pos.y(), g)) {
    case app::TLinkCursor::Hand:
        FEditor.setCursor(Qt::PointingHandCursor);
        break;
    case app::TLinkCursor::IBeam:
        // Only over the text: the margins keep the widget's own cursors (row selection).
        if (FEditor.TextRect().Contains(pos.x(), pos.y())) FEditor.setCursor(Qt::IBeamCursor);
        break;
    case app::TLinkCursor::Unchanged:
        break;
    }
}

void THighlightBinding::SoftTabsLater(int row) {
    const bool due = FSoftTabsFrom >= 0;
    FSoftTabsFrom = due ? std::min(FSoftTabsFrom, row) : row;
    if (!due)
        QTimer::singleShot(0, this, [this] {
            // An edit's fold moves text on from its row only; one row above covers a row removed
            // above it in the same event.
            const int from = std::max(FSoftTabsFrom - 1, 0);
            FSoftTabsFrom = -1;
            SoftTabsFrom(from);
        });
}

void THighlightBinding::SoftTabsFrom(int row) {
    if (!FHighlighter.Options().SoftTab) return;
    FEditor.FinishFold();
    const TUpdateLock lock(FEditor.Core());
    FHighlighter.ExpandSoftTabs(row);
}

void THighlightBinding::SetOptions(const app::THighlightOptions& options) {
    app::THighlightOptions& o = FHighlighter.Options();
    const std::string fileName = o.FileName;
    o = options;
    o.FileName = fileName;
    SoftTabsFrom(0);
    FEditor.Core().RepaintAll();
}

void THighlightBinding::SetFileName(const QString& path) {
    FHighlighter.Options().FileName = path.toStdString();
    SoftTabsFrom(0);
    FEditor.Core().RepaintAll();
}

} // namespace kolm
