// Painting the editor widget: a full 1920 x 1080 view of Japanese text with edit marks, the same
// view of 65,536-byte rows (at their start and scrolled to their middle), and a typed character,
// which repaints only the rows it changed. Runs inside a QApplication on the offscreen platform.
#include <editor/REDaru.h>

#include <cp932/Convert.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace kolm;

// The literals in this source are UTF-8, while the core is loaded with CP932 bytes, so test text
// goes through here first.
std::string Sjis(const char* utf8) {
    return cp932::FromUtf8(utf8).bytes;
}

// Paragraphs of Japanese prose with ASCII words, full-width spaces, tabs and paragraph ends.
std::string JapaneseText(int paragraphs) {
    const std::string pieces[] = {
        Sjis("　吾輩は猫である。名前はまだ無い。"),
        Sjis("どこで生れたかとんと見当がつかぬ。"),
        Sjis("何でも薄暗いじめじめした所で"),
        "\t",
        Sjis("ニャーニャー泣いていた事だけは記憶している。"),
        " the editor ",
        Sjis("「日本語」の文章、"),
        Sjis("ｶﾀｶﾅ①②"),
        "begin end ",
    };
    std::string out;
    // The fixed seed gives the same text on every run, which keeps timings comparable.
    unsigned seed = 12345;
    for (int p = 0; p < paragraphs; ++p) {
        // Gives 2 to 8 pieces per paragraph; the first has 6, since 12345 % 7 is 4.
        const int n = 2 + int(seed % 7);
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The index comes from the bits above the low 16, because the low bits of a generator
            // that wraps at a power of two repeat after short cycles.
            out += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
        }
        out += "\r\n";
    }
    return out;
}

// Lines of 65,535 bytes plus CR: rows of 65,536 bytes when loaded without folding.
std::string LongRows(int rows) {
    // One unit is 19 bytes: 12 for the six kanji and kana, 4 for "abc ", 2 for the wide space and
    // 1 for the tab.
    const std::string unit = Sjis("長い行の文章") + "abc " + Sjis("　") + "\t";
    std::string out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        // Adds whole units only, so no two-byte character is cut at the end. 3449 units make
        // 65,531 bytes, and the loop below adds four "x" to reach 65,535.
        while (line.size() + unit.size() <= 65535)
            line += unit;
        while (line.size() < 65535)
            line.push_back('x');
        out += line + "\r\n";
    }
    return out;
}

class View {
public:
    explicit View(bool marks) {
        ed = std::make_unique<TREDaru>();
        ApplyMainWindowDesign(*ed);
        // The marks are added to the options the design has just set, so this has to follow
        // ApplyMainWindowDesign.
        if (marks)
            ed->SetViewOpt(ed->ViewOpt() | voRowNum | voColIndicate | voKeyWord | voDependence | voHankana);
        ed->SetKeywords({"begin", "end"});
        ed->resize(1920, 1080);
        image = QImage(1920, 1080, QImage::Format_RGB32);
    }
    void Paint() {
        QPainter p(&image);
        // The region is the whole image, so each call asks for the full view whatever has changed
        // since the last one.
        ed->PaintTo(p, QRegion(0, 0, 1920, 1080));
    }
    std::unique_ptr<TREDaru> ed;
    QImage image;
};

void BM_FullRepaintJapanese(benchmark::State& state) {
    View v(true);
    v.ed->Core().LoadFromBytes(JapaneseText(400), lfFold);
    v.ed->SetTopRow(0);
    v.Paint(); // glyphs looked up once
    // Drops the rows of the warm-up paint, so that the average below counts those of the timed
    // loop alone.
    v.ed->ResetRowsPainted();
    for (auto _ : state)
        v.Paint();
    state.counters["rows"] =
        benchmark::Counter(double(v.ed->RowsPainted()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaintJapanese)->Unit(benchmark::kMillisecond);

void BM_FullRepaintLongRows(benchmark::State& state) {
    View v(true);
    // Without lfFold each line stays one row, which the row_bytes counter lets the reader check.
    v.ed->Core().LoadFromBytes(LongRows(80), 0);
    // Argument 0 starts at column 0, argument 1 at 32768, the middle of a 65,536-byte row.
    const int col = int(state.range(0)) * 32768;
    v.ed->SetTopRow(0);
    v.ed->SetLeftCol(col);
    v.Paint();
    v.ed->ResetRowsPainted();
    for (auto _ : state)
        v.Paint();
    state.SetLabel(col ? "middle columns" : "first columns");
    state.counters["rows"] =
        benchmark::Counter(double(v.ed->RowsPainted()), benchmark::Counter::kAvgIterations);
    state.counters["row_bytes"] = double(v.ed->Core().Rows(0).size());
}
BENCHMARK(BM_FullRepaintLongRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TypedCharacter(benchmark::State& state) {
    View v(true);
    v.ed->Core().LoadFromBytes(JapaneseText(400), lfFold);
    // Unlike the full repaints, this case leaves painting to the widget's own events, so it is
    // shown and its first paint is processed before the loop.
    v.ed->show();
    QApplication::processEvents();
    v.ed->Core().SetCaretPos({4, 3});
    int painted = 0;
    for (auto _ : state) {
        // Reset in each iteration because the untimed backspace repaints rows too, and those must
        // not reach the sum.
        v.ed->ResetRowsPainted();
        v.ed->KeyChar(QStringLiteral("あ"), Qt::NoModifier);
        QApplication::processEvents();
        painted += v.ed->RowsPainted();
        state.PauseTiming();
        // Takes the typed character out again so that the text does not grow from one iteration to
        // the next. Its repaint is processed before timing resumes, or the next iteration would
        // pay for it.
        v.ed->KeyChar(QStringLiteral("\b"), Qt::NoModifier);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_painted"] = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
    state.counters["visible_rows"] = double(v.ed->VisibleRowCount());
}
BENCHMARK(BM_TypedCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
