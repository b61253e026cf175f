// The dictionary commands on the main window (offscreen) with the dictionary files made from the
// Debian packages (target kolm_dictionaries): a lookup in each direction from selection to result
// window, the spell check of 1 MB of known English, loading english.dic as start-up does, and the
// converter making all three files.
#include <app/window/FormMain.h>
#include <dictionary/DictionaryCommands.h>

#include "BenchWindow.h"
#include "DictConvert.h"
#include "ProcessCpu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace kolm;
using namespace kolm::window;

const QString DicDir = QString::fromLocal8Bit(KOLM_DIC_DIR);

// Looks at whether the files exist, not at what they hold. The lookups, the spell check and the
// load stop with an error when any of the three is missing, even one they would not read
// themselves.
bool HaveDictionaries() {
    for (const char* f : {"english.dic", "E_to_J.dic", "J_to_E.dic"})
        if (!QFile::exists(DicDir + QLatin1Char('/') + QLatin1String(f))) return false;
    return true;
}

// A shown main window whose data files are the build's dictionaries.
class TDicWindow {
public:
    TDicWindow() {
        TWindowOptions o;
        // Nothing writes this file beforehand, so the window starts without saved settings; the
        // folder is new for each window.
        o.SettingsPath = FDir.filePath(QStringLiteral("kolmeditor.ini"));
        o.ProgramDir = DicDir;
        o.ProgramPath = QStringLiteral("/nonexistent/kolmeditor");
        o.Dialogs = std::make_unique<bench::TBenchDialogs>();
        o.Copies = std::make_unique<bench::TOneCopy>();
        o.WorkArea = QRect(0, 0, 1920, 1080);
        Form = std::make_unique<TFormMain>(std::move(o));
        Form->show();
        QApplication::processEvents();
    }
    ~TDicWindow() { Form->FormDestroy(); }

    // The bytes are code page 932, not UTF-8. Afterwards the caret is at the start and the
    // selection is collapsed, so a command that follows finds no text selected.
    void SetText(const std::string& bytes) {
        TREDaruCore& ed = Form->Core();
        ed.SelectAll();
        ed.InsertText(bytes);
        ed.SetCaretPos({0, 0});
        ed.SelArea().Collapse();
        ed.UpdateSelState();
    }
    // The length counts bytes, not characters: the four kana of the Japanese lookup take two bytes
    // each, so the selection runs from column 0 to column 8 and leaves the line end out.
    void SelectFirstRow(int length) {
        TREDaruCore& ed = Form->Core();
        ed.SelArea().SetAnchorPos({0, 0});
        ed.SelArea().SetActivePos({length, 0});
        ed.UpdateSelState();
    }
    void Trigger(const char* action) {
        Form->Actions().Action(action)->trigger();
        QApplication::processEvents();
    }

private:
    // Declared before Form and so destroyed after it: the folder that holds the settings path
    // outlives the window.
    QTemporaryDir FDir;

public:
    std::unique_ptr<TFormMain> Form;
};

// The timed part is the selection, the command and the events it leaves waiting. Making the window
// and closing each result fall outside both the library's time and the CPU counter.
void LookUp(benchmark::State& state, const char* action, const std::string& word) {
    if (!HaveDictionaries()) {
        state.SkipWithError("no dictionary files: build the target kolm_dictionaries");
        return;
    }
    TDicWindow win;
    win.SetText(word + "\r\n");
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        win.SelectFirstRow(int(word.size()));
        win.Trigger(action);
        cpu.Pause();
        if (auto* form = win.Form->Dictionary().LastResult()) {
            form->close();
            // processEvents does not deliver deferred deletions when called outside a running
            // event loop, so they are sent by hand; otherwise closed result windows could pile up
            // from one iteration to the next.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // The benchmark's message boxes keep their text in LastMessage, so the error shows
            // what the command said instead of opening a window.
            state.SkipWithError(("no result window: " + bench::LastMessage.toStdString()).c_str());
        }
        cpu.Resume();
    }
    cpu.Report();
}

void BM_LookUpJapToEng(benchmark::State& state) {
    LookUp(state, "ToolJapToEng", "\x82\xB5\x82\xF1\x82\xA9\x82\xA2"); // しんかい
}
BENCHMARK(BM_LookUpJapToEng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_LookUpEngToJap(benchmark::State& state) {
    LookUp(state, "ToolEngToJap", "book");
}
BENCHMARK(BM_LookUpEngToJap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

std::string ReadAll(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 1 MB of words of english.dic, blank-separated, 80 bytes a line: every word is known, so the check
// scans the whole text and opens no dialog.
void BM_SpellCheckKnownMegabyte(benchmark::State& state) {
    if (!HaveDictionaries()) {
        state.SkipWithError("no dictionary files: build the target kolm_dictionaries");
        return;
    }
    const std::string list = ReadAll(DicDir + QStringLiteral("/english.dic"));
    std::string text;
    std::size_t line = 0;
    // Takes one word per pass until the text reaches 1,048,576 bytes, so it may end a few bytes
    // over. The list must hold at least one CR LF, because only a word that ends in one moves the
    // loop on.
    for (std::size_t start = 0; text.size() < (1u << 20);) {
        std::size_t e = list.find("\r\n", start);
        // The list is used up: begin again at its first word. Bytes after the last line end are
        // left out.
        if (e == std::string::npos) {
            start = 0;
            continue;
        }
        text.append(list, start, e - start);
        line += e - start + 1;
        // The line breaks after the word that passes 80, not before it. With 9-byte words each
        // adds 10: eight words give exactly 80 and a blank follows, the ninth gives 90 and ends
        // the line, which is then 89 bytes long.
        if (line > 80) {
            text += "\r\n";
            line = 0;
        } else {
            text += ' ';
        }
        start = e + 2;
    }
    TDicWindow win;
    win.SetText(text);
    bench::TProcessCpu cpu(state);
    for (auto _ : state)
        win.Trigger("ToolSpell");
    cpu.Report();
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_SpellCheckKnownMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What start-up does: english.dic read, indexed and its lines hashed, and the user list.
void BM_LoadEnglishDic(benchmark::State& state) {
    if (!HaveDictionaries()) {
        state.SkipWithError("no dictionary files: build the target kolm_dictionaries");
        return;
    }
    TDicWindow win;
    QTemporaryDir dir;
    bench::TProcessCpu cpu(state);
    // The user list's path lies in a new, empty folder, so the first pass finds no such file
    // there.
    for (auto _ : state)
        win.Form->Dictionary().LoadDictionaries(dir.filePath(QStringLiteral("user.dic")));
    cpu.Report();
}
BENCHMARK(BM_LoadEnglishDic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The converter's work for all three files, from the packages to the bytes written.
void BM_ConvertAllThree(benchmark::State& state) {
    const std::string words = "/usr/share/dict/american-english";
    if (!QFile::exists(QString::fromStdString(words))) {
        state.SkipWithError("wamerican is not installed");
        return;
    }
    bench::TProcessCpu cpu(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(words, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Assigned here and added to below, so the counter reports one iteration's output and not
        // the sum over them. The results stay in memory; just their sizes are used.
        bytes = dicttool::MakeEnglishDic(text).size();
        bytes += dicttool::MakeEToJ(dicttool::ReadDictd("/usr/share/dictd/freedict-eng-jpn")).size();
        bytes += dicttool::MakeJToE(dicttool::ReadDictd("/usr/share/dictd/freedict-jpn-eng")).size();
    }
    cpu.Report();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ConvertAllThree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
