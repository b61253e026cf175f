// The File menu: new, open, close and open, save, save as, formatted save, insert from file, the
// read-me file and exit; the document load steps and the other copies of the program. Encodings
// are in FileEncodings.cpp.
#include "FormMain.h"
#include "RecoveryKeeper.h"
#include "SaveFailure.h"

#include <app/searchui/HighlightBinding.h>
#include <editor/BusyCursor.h>
#include <editor/core/AtomicFile.h>
#include <editor/core/LineReader.h>
#include <editor/core/UpdateLock.h>
#include <platform/DataFolder.h>
#include <platform/FileNames.h>
#include <platform/IniText.h>

#include <QApplication>
#include <QFileInfo>

#include <sys/stat.h>

#include <exception>
#include <system_error>

namespace kolm::window {

namespace {

const char* const kOpenFilter = "テキストファイル(*.txt)|*.txt|HTMLファイル(*.htm;*.html)|*.htm;*.html|"
                                "CSSファイル(*.css)|*.css|Delphiソース(*.pas;*.dpr)|*.pas;*.dpr|"
                                "すべてのファイル(*.*)|*.*";
const char* const kSaveFilter = "テキストファイル(*.txt)|*.txt|HTMLファイル(*.htm;*.html)|*.htm;*.html|"
                                "CSSファイル(*.css)|*.css|Delphiソース(*.pas;*.dpr)|*.pas;*.dpr|"
                                "全てのファイル(*.*)|*.*";

// A file the load can read to its end: a regular file. A pipe or device could block the window
// for ever, a folder is no document.
void RequireRegularFile(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + name);
    if (!S_ISREG(st.st_mode))
        throw std::system_error(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, std::generic_category(), "cannot open " + name);
}

// The bytes with each line end (CR LF, LF CR, CR or LF, as a load reads them) made the CR that
// ends a paragraph of inserted text; inserting drops a LF.
std::string WithParagraphEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    auto append = [&out](std::string&& line) { out += line; };
    TLineReader<decltype(append)> reader(append);
    reader.Feed(bytes);
    reader.Finish();
    return out;
}

} // namespace

QString TFormMain::OpenFilter() { return QtFilter(QString::fromUtf8(kOpenFilter)); }
QString TFormMain::SaveFilter() { return QtFilter(QString::fromUtf8(kSaveFilter)); }

QString TFormMain::DataFile(const QString& name) const { return FindDataFile(FProgramDir, name); }

void TFormMain::ReportOpenFailure() {
    FDialogs->Beep();
    FDialogs->Information(this, OpenFailedText());
}

void TFormMain::ReportError(const std::exception& e) {
    FDialogs->Beep();
    FDialogs->Error(this, QString::fromLocal8Bit(e.what()));
}

void TFormMain::ReportSaveFailure(const std::exception& e) {
    FDialogs->Beep();
    FDialogs->Error(this, SaveFailureText(e));
}

void TFormMain::NoteFolder(const QByteArray& file) {
    // The dialogs take folders as text: a folder whose name is not UTF-8 cannot be handed to them.
    const QByteArray folder = FolderOfFileName(AbsoluteFileName(file));
    if (FLastFolderRem && TIniText::IsUtf8(folder.toStdString())) FFolder = QString::fromUtf8(folder);
}

bool TFormMain::SameFileAsShown(const QByteArray& file) const {
    if (FFileName == UntitledName())
        return false;
    const QByteArray ca = CanonicalFileName(file);
    return !ca.isEmpty() ? ca == CanonicalFileName(FFileName)
                         : AbsoluteFileName(file) == AbsoluteFileName(FFileName);
}

// ---- The document load steps ----

void TFormMain::LoadDocument(const QByteArray& file) {
    TLoadedFile loaded;
    {
        // A re-fold under way ends on the document it began with (an unreadable file keeps it).
        FEditor->FinishFold();
        // 1. Hourglass and update lock, released on every path.
        TBusyCursor busy(true);
        TUpdateLock lock(Core());
        const std::string name = file.toStdString();
        RequireRegularFile(name);
        {
            // Opening is tried before anything changes, so an unreadable file leaves the document,
            // its name and the caption as they were.
            TReadFile probe(name);
        }
        // 2.
        const bool wasEmpty = IsDocumentEmpty();
        try {
            loaded = LoadEncodedFile(Core(), name, FFoldMode > 0 ? lfFold : 0);
        } catch (...) {
            // The file went bad while it was read and the document is empty now: it is a new
            // document, so a save cannot put the empty text over the file it showed.
            if (wasEmpty || !IsDocumentEmpty()) throw;
            FFileName = UntitledName();
            SetFileEncoding({});
            FHighlight->SetFileName(ShownFileName());
            FCopies->SetCurrentFile(QByteArray());
            FEditor->SetEdited(false);
            FRecovery->Forget();
            SetModifiedPanel(false);
            ShowLineEnd();
            FDocStateShown = -1;
            CommandActivate();
            throw;
        }
        // 3. to 7.
        SetFileEncoding(loaded.Encoding);
        AfterLoad(file);
        // 8. The lock and the cursor go with the guards.
    }
    // Said once the document shows.
    if (loaded.Encoding.Unconverted) {
        FDialogs->Beep();
        FDialogs->Information(this, ReadOnlyUtf8Text(ShownFileName(), loaded));
    }
}

void TFormMain::AfterLoad(const QByteArray& file) {
    FFileName = file;
    SetCaption();
    FHighlight->SetFileName(ShownFileName());
    FCopies->SetCurrentFile(file);
    NoteFolder(file);
    AddHistory();
    FEditor->SetEdited(false);
    FRecovery->Forget();
    SetJumpEnabled(false);
    FModifiedShown = true;
    SetModifiedPanel(false);
    FPanels->SetText(2, TStatusPanels::CaretText(0, 0));
    ShowLineEnd();
    FDocStateShown = -1;
    CommandActivate();
}

void TFormMain::AddHistory() { FHistory->Add(FFileName, FHistoryNum); }

std::string TFormMain::ReadWholeFile(const QByteArray& file) {
    const std::string name = file.toStdString();
    RequireRegularFile(name);
    TReadFile f(name);
    std::string data;
    data.reserve(f.SizeHint());
    char buf[1 << 16];
    while (const std::size_t n = f.Read(buf, sizeof buf))
        data.append(buf, n);
    return data;
}

// ---- Other copies ----

void TFormMain::CreateNewEditor(const QByteArray& file) {
    TBusyCursor busy;
    FCopies->CreateNewEditor(file); // a copy that does not start is not reported
}

bool TFormMain::ActivateOpenCopy(const QByteArray& file) {
    return FCopies->ActivateOpenCopy(file);
}

void TFormMain::OpenInSomeWindow(const QByteArray& file) {
    try {
        if (SameFileAsShown(file)) {
            // This very window shows it: it comes to the front; an empty one reads it again
            // instead of closing itself.
            raise();
            activateWindow();
            if (IsDocumentEmpty())
                LoadDocument(file);
            return;
        }
        if (ActivateOpenCopy(file)) {
            if (!IsDocumentEmpty())
                return;
            // The other window shows the file now; this empty one goes. The load below still
            // records the file in the history.
            close();
        }
        if (!IsDocumentEmpty())
            CreateNewEditor(file);
        else
            LoadDocument(file);
    } catch (...) {
        ReportOpenFailure();
    }
}

// ---- Commands ----

void TFormMain::FileNew1Execute() {
    CreateNewEditor(QByteArray());
}

void TFormMain::FileOpen1Execute() {
    TFileDialogRequest request;
    request.Folder = FFolder;
    request.Filter = OpenFilter();
    const auto chosen = FDialogs->OpenFileName(this, request);
    if (!chosen)
        return;
    OpenInSomeWindow(FileNameBytes(*chosen));
}

void TFormMain::FileCloseOpen1Execute() {
    if (FEditor->Edited()) {
        FDialogs->Beep();
        const TAnswer a =
            FDialogs->AskYesNoCancel(this, ShownFileName() + QStringLiteral(" への変更を保存しますか？"));
        if (a == TAnswer::Cancel)
            return;
        // A cancelled save as, and also a failed save, keep the document.
        if (a == TAnswer::Yes && (!FileSave1Execute() || FFileName == UntitledName()))
            return;
    }
    TFileDialogRequest request;
    request.Folder = FFolder;
    request.Filter = OpenFilter();
    const auto chosen = FDialogs->OpenFileName(this, request);
    if (!chosen)
        return;
    try {
        LoadDocument(FileNameBytes(*chosen));
    } catch (...) {
        ReportOpenFailure();
    }
}

bool TFormMain::FileSave1Execute() {
    // Text that was not converted is never written over its file; it goes to the code page under
    // another name.
    if (FFileName == UntitledName() || FEncoding.Unconverted) return FileSaveAs1Execute();
    try {
        if (!WriteDocument(FFileName, 0, FEncoding)) return false;
        FEditor->SetEdited(false);
        FRecovery->Forget();
        SetModifiedPanel(false);
        return true;
    } catch (const std::exception& e) {
        ReportSaveFailure(e);
        return false;
    }
}

bool TFormMain::FileSaveAs1Execute() {
    TFileDialogRequest request;
    request.Title = QStringLiteral("名前を付けて保存");
    request.Folder = FFolder;
    request.Filter = SaveFilter();
    request.DefaultSuffix = QStringLiteral("txt");
    request.Save = true;
    const auto chosen = FDialogs->SaveFileName(this, request);
    if (!chosen)
        return false;
    try {
        const QByteArray name = FileNameBytes(*chosen);
        const TFileEncoding target = SaveTarget();
        if (FEncoding.Unconverted) {
            // The code page text is what the window edits from now on.
            const std::optional<TEncodedText> text = EncodeForSave(0, target);
            if (!text) return false;
            TBusyCursor busy(true);
            WriteWholeFile(name.toStdString(), text->Bytes);
            TUpdateLock lock(Core());
            Core().LoadFromBytes(text->Bytes, FFoldMode > 0 ? lfFold : 0);
            SetFileEncoding(target);
            AfterLoad(name);
            return true;
        }
        if (!WriteDocument(name, 0, target)) return false;
        FFileName = name;
        SetCaption();
        FHighlight->SetFileName(ShownFileName());
        FCopies->SetCurrentFile(FFileName);
        FEditor->SetEdited(false);
        FRecovery->Forget();
        SetModifiedPanel(false);
        NoteFolder(FFileName);
        AddHistory();
        return true;
    } catch (const std::exception& e) {
        ReportSaveFailure(e);
        return false;
    }
}

void TFormMain::FileFormatSave1Execute() {
    // Its command is disabled while the text is not converted; the folded rows of such text need
    // not end on whole UTF-8 characters.
    if (FEncoding.Unconverted) return;
    TFileDialogRequest request;
    request.Title = QFileInfo(ShownFileName()).fileName() + QStringLiteral(" に整形を加えた結果を保存...");
    request.Folder = FFolder;
    request.Filter = SaveFilter();
    request.Save = true;
    const auto chosen = FDialogs->SaveFileName(this, request);
    if (!chosen)
        return;
    try {
        QString chosenName = *chosen;
        if (QFileInfo(chosenName).suffix().isEmpty()) chosenName += QStringLiteral(".txt");
        const QByteArray name = FileNameBytes(chosenName);
        const TFileEncoding encoding = FEncoding;
        if (!WriteDocument(name, sfTabToSpace | sfEveryRow, encoding)) return;
        TBusyCursor busy(true);
        TUpdateLock lock(Core());
        // Read back in the encoding it was written in, whatever its bytes look like.
        const TLoadedFile loaded = LoadEncodedFile(
            Core(), name.toStdString(), FFoldMode > 0 ? lfFold : 0,
            encoding.Encoding == TEncoding::Utf8 ? TEncodingChoice::Utf8 : TEncodingChoice::Cp932);
        SetFileEncoding(loaded.Encoding);
        AfterLoad(name);
    } catch (...) {
        FDialogs->Beep();
        FDialogs->Information(this, SaveFailedText());
    }
}

void TFormMain::InsertFromFileExecute() {
    TFileDialogRequest request;
    request.Filter = OpenFilter();
    const auto chosen = FDialogs->OpenFileName(this, request);
    if (!chosen)
        return;
    FEditor->FinishFold(); // a resize while the file dialog was open may have started a re-fold
    try {
        TBusyCursor busy;
        TUpdateLock lock(Core());
        Core().InsertText(WithParagraphEnds(ReadWholeFile(FileNameBytes(*chosen))));
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

void TFormMain::OpenReadme1Execute() {
    const QString readme = DataFile(QStringLiteral("Readme.txt"));
    if (QFileInfo(readme).isFile()) {
        CreateNewEditor(FileNameBytes(readme));
        return;
    }
    FDialogs->Beep();
    FDialogs->Information(this, QStringLiteral("Readme.txt が見つかりません。"));
}

void TFormMain::FileExit1Execute() { close(); }

void TFormMain::smnHistoryClick(const QByteArray& path) {
    if (path == FFileName)
        return;
    if (!Exists(path)) {
        FDialogs->Beep();
        FDialogs->Information(this, QStringLiteral("ファイルが見つかりません。\n") + DisplayFileName(path));
        return;
    }
    OpenInSomeWindow(path);
}

} // namespace kolm::window
