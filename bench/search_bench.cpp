// Find and replace over the 100 MB sample (loaded with flags 0, fold mode none), and the
// draw-line handler alone for one screen of link-rich rows.
#include <app/text/Highlight.h>
#include <app/text/Search.h>
#include <editor/core/REDaruCore.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using kolm::TREDaruCore;
using namespace kolm::app;

class TSilentUi : public ISearchUi {
public:
    bool ConfirmReplace(const std::string&) override { return true; }
    void Message(TSearchMessage, const std::string& text) override { Last = text; }
    std::string Last;
};

const std::string& Sample() {
    static const std::string bytes = [] {
        std::ifstream in(KOLM_SAMPLE, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}

// The sample as the window holds it in fold mode none.
void Load(TREDaruCore& ed) {
    ed.SetOptions(0);
    ed.LoadFromBytes(Sample(), 0);
}

TREDaruCore& Document() {
    static std::unique_ptr<TREDaruCore> ed = [] {
        auto e = std::make_unique<TREDaruCore>();
        Load(*e);
        return e;
    }();
    return *ed;
}

void FindNothing(benchmark::State& state, const char* pattern, bool ignoreCase) {
    TREDaruCore& ed = Document();
    const TSearchRange r = GetSearchRange(ed, srWholeDocument);
    for (auto _ : state) {
        auto m = FindText(ed, pattern, r.From, r.To, ignoreCase);
        benchmark::DoNotOptimize(m);
        if (m) state.SkipWithError("the pattern occurs in the sample");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Sample().size()));
}

void BM_FindNothingCaseSensitive(benchmark::State& state) {
    FindNothing(state, "thex", false);
}
BENCHMARK(BM_FindNothingCaseSensitive)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindNothingIgnoringCase(benchmark::State& state) {
    FindNothing(state, "THEX", true);
}
BENCHMARK(BM_FindNothingIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(5);

// The replace-all command: update lock, one undo group, one repaint at the end.
void BM_ReplaceAllTheByTHE(benchmark::State& state) {
    TREDaruCore& ed = Document();
    TSilentUi ui;
    TFindReplace fr(ed, ui);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Load(ed);
        state.ResumeTiming();
        count = fr.DoReplaceAll("the", "THE", {.MatchCase = true});
    }
    state.counters["replaced"] = count;
    state.SetLabel(ui.Last);
}
BENCHMARK(BM_ReplaceAllTheByTHE)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same in fold mode 2 at 70 columns: every changed paragraph is re-folded once.
void BM_ReplaceAllTheByTHEFolded(benchmark::State& state) {
    TREDaruCore& ed = Document();
    TSilentUi ui;
    TFindReplace fr(ed, ui);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed.SetOptions(kolm::aoAutoFormat);
        ed.SetDefWrapPos(70);
        ed.LoadFromBytes(Sample(), kolm::lfFold);
        state.ResumeTiming();
        count = fr.DoReplaceAll("the", "THE", {.MatchCase = true});
    }
    state.counters["replaced"] = count;
    state.counters["rows"] = ed.RowCount();
    Load(ed);
}
BENCHMARK(BM_ReplaceAllTheByTHEFolded)->Unit(benchmark::kMillisecond)->Iterations(2);

// One screen (50 rows) of prose with URLs and mail addresses, drawn again and again as repaints do.
void DrawScreen(benchmark::State& state, const char* fileName) {
    TREDaruCore ed;
    const std::string rows[] = {
        "\x8E\x51\x8F\xC6: https://example.co.jp/docs/guide/index.html?lang=ja&page=2 "
        "\x82\xF0\x8C\xA9\x82\xC4"
        "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\r",
        "\x96\xE2\x82\xA2\x8D\x87\x82\xED\x82\xB9\x82\xCD support@example.co.jp \x82\xDC\x82\xC5\x81\x42 "
        "ftp://"
        "files.example.jp/pub/ \x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\r",
        "> taro.yamada@example.com wrote: see http://a.example/x and http://b.example/y <b>now</b>\r",
    };
    for (int i = 0; i < 50; ++i)
        ed.AppendRow(rows[i % 3]);
    struct TNoOpener : IUrlOpener {
        void Open(const std::string&) override {}
    } opener;
    THighlighter hl(ed, opener);
    hl.Options().FileName = fileName;
    hl.Options().QuoteStr = ">|";
    for (auto _ : state) {
        for (int r = 0; r < 50; ++r)
            hl.EditorDrawLine(r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 50);
}

void BM_DrawLineScreenOfLinks(benchmark::State& state) {
    DrawScreen(state, "/home/u/notes.txt");
}
BENCHMARK(BM_DrawLineScreenOfLinks)->Unit(benchmark::kMicrosecond);

void BM_DrawLineScreenOfLinksHtml(benchmark::State& state) {
    DrawScreen(state, "/home/u/page.html");
}
BENCHMARK(BM_DrawLineScreenOfLinksHtml)->Unit(benchmark::kMicrosecond);

} // namespace
