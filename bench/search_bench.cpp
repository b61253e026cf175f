// Find and replace over the 100 MB sample (loaded with flags 0, fold mode none), the draw-line
// handler alone for one screen of link-rich rows, and the highlighter on a 10 MB paragraph.
#include <app/text/Highlight.h>
#include <app/text/Search.h>
#include <editor/core/REDaruCore.h>

#include "ProcessCpu.h"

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
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto m = FindText(ed, pattern, r.From, r.To, ignoreCase);
        benchmark::DoNotOptimize(m);
        if (m) state.SkipWithError("the pattern occurs in the sample");
    }
    cpu.Report();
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
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        Load(ed);
        cpu.Resume();
        count = fr.DoReplaceAll("the", "THE", {.MatchCase = true});
    }
    cpu.Report();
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
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        ed.SetOptions(kolm::aoAutoFormat);
        ed.SetDefWrapPos(70);
        ed.LoadFromBytes(Sample(), kolm::lfFold);
        cpu.Resume();
        count = fr.DoReplaceAll("the", "THE", {.MatchCase = true});
    }
    cpu.Report();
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
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        for (int r = 0; r < 50; ++r)
            hl.EditorDrawLine(r);
        benchmark::ClobberMemory();
    }
    cpu.Report();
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

// A 10 MB paragraph folded at 60 columns: prose with links, or one run of letters that any link
// could run through (the worst case for finding the ends of a folded link).
std::string HugeParagraph(bool letters) {
    const std::string prose = "\x8E\x51\x8F\xC6: https://example.co.jp/docs/guide/index.html?lang=ja "
                              "\x82\xF0\x8C\xA9\x82\xC4 taro.yamada@example.com \x82\xDC\x82\xC5\x81\x42 ";
    std::string text;
    while (text.size() < 10'000'000)
        text += letters ? std::string(100, 'a') : prose;
    return text + "\r\n";
}

void LoadFolded(TREDaruCore& ed, const std::string& bytes) {
    ed.SetOptions(kolm::aoAutoFormat | kolm::aoWordWrap);
    ed.SetDefWrapPos(60);
    ed.LoadFromBytes(bytes, kolm::lfFold);
}

struct TNoOpener : IUrlOpener {
    void Open(const std::string&) override {}
};

// One screen (50 rows) from the middle of the paragraph, drawn again and again as repaints do.
void BM_DrawLineScreenOfHugeParagraph(benchmark::State& state) {
    TREDaruCore ed;
    LoadFolded(ed, HugeParagraph(state.range(0) != 0));
    TNoOpener opener;
    THighlighter hl(ed, opener);
    const int top = ed.RowCount() / 2;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        for (int r = top; r < top + 50; ++r)
            hl.EditorDrawLine(r);
        benchmark::ClobberMemory();
    }
    cpu.Report();
    state.SetLabel(state.range(0) ? "letters only" : "prose with links");
    state.counters["rows"] = ed.RowCount();
}
BENCHMARK(BM_DrawLineScreenOfHugeParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loading and folding the paragraph with the highlighter's before-change handler assigned, as the
// window has it: every row the fold writes passes through the handler.
void BM_LoadHugeParagraphWithHighlighter(benchmark::State& state) {
    const std::string bytes = HugeParagraph(state.range(0) != 0);
    TREDaruCore ed;
    TNoOpener opener;
    THighlighter hl(ed, opener);
    ed.OnBeforeChange = [&hl](int index, std::string& newLine, bool&) {
        hl.EditorBeforeChange(index, newLine);
    };
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state)
        LoadFolded(ed, bytes);
    cpu.Report();
    state.SetLabel(state.range(0) ? "letters only" : "prose with links");
    state.counters["rows"] = ed.RowCount();
}
BENCHMARK(BM_LoadHugeParagraphWithHighlighter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
