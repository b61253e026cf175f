// The lookup frame (file, selection, key, result window) and the spell-check command.
#include "dictionary/DictionaryCommands.h"

#include "dictionary/FormDic.h"
#include "dictionary/SpellerForm.h"
#include "dictionary/core/ApplyCorrections.h"
#include "dictionary/core/Lookup.h"

#include <cp932/Convert.h>
#include <editor/BusyCursor.h>
#include <editor/core/AtomicFile.h>
#include <editor/core/UpdateLock.h>
#include <platform/ScreenFit.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace kolm::dictionary {

namespace {

QString BoxText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Decodes code page 932 bytes to UTF-16 for a Qt control. The length is passed along, so a zero
// character does not end the text early. CR LF pairs become a single LF, the line break Qt's text
// widgets work with; "a\r\nb" comes out as the three characters a, LF, b.
QString ShownText(std::string_view bytes) {
    const std::u16string u = cp932::ToUtf16(bytes);
    QString s = QString::fromUtf16(u.data(), qsizetype(u.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Reads the whole file in blocks of up to 65536 bytes until Read returns 0. SizeHint only sets the
// reserve, so a wrong hint costs reallocations, not content.
std::string ReadDictionary(const QString& path) {
    TReadFile file(QFile::encodeName(path).toStdString());
    std::string out;
    out.reserve(file.SizeHint());
    char buf[1 << 16];
    for (std::size_t n; (n = file.Read(buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}

} // namespace

// The editor and the boxes are held by reference and must outlive this object. The default factory
// reads FWindow when it is called, not here, and SetDialogFactory replaces it.
TDictionaryCommands::TDictionaryCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* window,
                                         TDataFile dataFile, TvelSpeller::TSortOrder order)
    : QObject(window), FEditor(editor), FBoxes(boxes), FWindow(window), FDataFile(std::move(dataFile)),
      FSpeller(std::move(order)) {
    FDialogFactory = [this](TvelSpeller& speller) -> std::unique_ptr<ISpellerDialog> {
        auto dialog = std::make_unique<TvelSpellerF>(FWindow, speller);
        return dialog;
    };
}

void TDictionaryCommands::LoadDictionaries(const QString& userDicFile) {
    FSpeller.LoadMainDictionary(QFile::encodeName(FDataFile(QStringLiteral("english.dic"))).toStdString());
    FSpeller.LoadUserDictionary(QFile::encodeName(userDicFile).toStdString());
}

void TDictionaryCommands::ToolEngToJap() {
    LookUp(TDirection::EngToJap);
}
void TDictionaryCommands::ToolJapToEng() {
    LookUp(TDirection::JapToEng);
}

// Both directions share this path and differ only in file, search function and caption. A missing
// dictionary is reported before a missing selection, and either one ends the lookup before
// anything is read. The file is read anew for each lookup, so a changed dictionary takes effect at
// once.
void TDictionaryCommands::LookUp(TDirection direction) {
    const bool engToJap = direction == TDirection::EngToJap;
    const QString path = FDataFile(engToJap ? QStringLiteral("E_to_J.dic") : QStringLiteral("J_to_E.dic"));
    if (!QFileInfo::exists(path)) {
        FBoxes.Beep();
        FBoxes.Information(FWindow, BoxText(DicNotFoundText));
        return;
    }
    if (!FEditor.Core().SelArea().HasSel()) {
        FBoxes.Beep();
        FBoxes.Information(FWindow, BoxText(SelectWordText));
        return;
    }
    const std::string key = FEditor.Core().SelText();
    std::string result;
    try {
        // Lives only inside the try block, so it is gone before the result window or the error box
        // appears, also when an exception unwinds.
        const TBusyCursor busy;
        const std::string dic = ReadDictionary(path);
        result = engToJap ? LookUpEngToJap(dic, key) : LookUpJapToEng(dic, key);
    } catch (const std::exception& e) {
        FBoxes.Beep();
        FBoxes.Error(FWindow, QString::fromLocal8Bit(e.what()));
        return;
    }
    ShowResult(engToJap ? TfrmDic::EngToJapCaption() : TfrmDic::JapToEngCaption(), result);
}

// The form deletes itself when closed, so nothing here frees it; FLast is a QPointer and turns
// null by then. Passing the form as the connection's context ends the help connection together
// with it.
void TDictionaryCommands::ShowResult(const QString& caption, const std::string& result) {
    auto* form = new TfrmDic(FWindow, caption, ShownText(result));
    FLast = form;
    connect(form, &TfrmDic::helpRequested, form, [this, form] {
        QString text = QString::fromUtf8(AbbreviationText().c_str());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FBoxes.Information(form, text);
    });
    // The caret's cell; without the focus the caret is not drawn, but its cell is the same.
    const TPoint caret = FEditor.Core().CaretPos();
    const QPoint at = FEditor.mapToGlobal(FEditor.CellToPoint(caret));
    // Null when the caret's point lies on no screen, for instance with the window partly dragged
    // off the desktop; the editor's own screen then sets the limits. A form 452 wide placed at x =
    // 1800 would reach 2252, past a screen 1920 wide, hence the fitting.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = FEditor.screen();
    QRect wanted(at, form->size());
    if (screen) wanted = FitInside(wanted, screen->availableGeometry());
    form->move(wanted.topLeft());
    FBoxes.Beep();
    form->show();
}

void TDictionaryCommands::ToolSpell() {
    TREDaruCore& core = FEditor.Core();
    const TCheckRange range = CheckRangeOf(core);
    // A run of letters that ends the text is no word: one blank makes it one.
    std::string text = range.Text + ' ';
    std::size_t leftOut = 0;
    // Wraps the current factory so that characters dropped from any correction add up over the
    // whole run: 1 in one word and 2 in another give a single signal with 3. A dialog of another
    // class fails the cast and is used without counting. The callback refers to the local leftOut,
    // so the dialog must not outlive this call.
    const TvelSpeller::TDialogFactory counting = [&](TvelSpeller& speller) {
        std::unique_ptr<ISpellerDialog> d = FDialogFactory(speller);
        if (auto* form = dynamic_cast<TvelSpellerF*>(d.get()))
            form->OnLeftOut = [&](std::size_t n) { leftOut += n; };
        return d;
    };
    const TCheckResult r = FSpeller.Check(text, counting);
    if (r.NoDictionary) FBoxes.Information(FWindow, BoxText(DicNotFoundText));
    // Corrections reach the editor only after the whole check has ended with Ok, in one go under
    // the update lock. They were found in the copied text, so range.From ties them back to the
    // editor.
    if (r.Ok && !r.Corrections.empty()) {
        const TBusyCursor busy;
        const TUpdateLock lock(core);
        ApplyCorrections(core, range.From, r.Corrections);
    }
    if (!r.WriteError.empty()) FBoxes.Error(FWindow, QString::fromLocal8Bit(r.WriteError.c_str()));
    FBoxes.Beep();
    if (leftOut > 0) emit charactersLeftOut(leftOut);
}

} // namespace kolm::dictionary
