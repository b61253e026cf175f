// A main window on the offscreen platform with answered dialogs, counted copies, a settings file in
// a temporary folder and a fixed work area.
#pragma once

#include <app/window/FormMain.h>
#include <editor/core/UndoGroup.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kolm::window::test {

struct TFakeDialogs : IWindowDialogs {
    int Beeps = 0;
    std::deque<TAnswer> Answers;                    // AskYesNoCancel; Cancel when none left
    std::deque<std::optional<QString>> OpenNames;   // nullopt: cancelled
    std::deque<std::optional<QString>> SaveNames;
    std::vector<QString> Messages;                  // information, warning and error texts in turn
    std::vector<QString> Questions;
    std::vector<TFileDialogRequest> Requests;
    std::deque<std::optional<QString>> Inputs;      // input boxes; cancelled when none left
    std::vector<QString> InputCaptions;
    std::vector<QString> InformationCaptions;       // empty: the application's name
    bool YesNo = true;                              // the answer of every Yes/No question
    std::function<void()> WhileAsked;               // runs while a Yes/No question is open
    bool OkCancel = true;
    int Errors = 0;
    int Abouts = 0;

    void Beep() override { ++Beeps; }
    TAnswer AskYesNoCancel(QWidget*, const QString& text) override {
        Questions.push_back(text);
        if (Answers.empty())
            return TAnswer::Cancel;
        const TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    bool AskYesNo(QWidget*, const QString& text) override {
        Questions.push_back(text);
        if (WhileAsked) WhileAsked();
        return YesNo;
    }
    bool AskOkCancel(QWidget*, const QString& text) override {
        Questions.push_back(text);
        return OkCancel;
    }
    void Information(QWidget*, const QString& text, const QString& caption = QString()) override {
        Messages.push_back(text);
        InformationCaptions.push_back(caption);
    }
    void Warning(QWidget*, const QString& text) override { Messages.push_back(text); }
    void Error(QWidget*, const QString& text) override {
        ++Errors;
        Messages.push_back(QStringLiteral("error: ") + text);
    }
    std::optional<QString> Input(QWidget*, const QString& caption, const QString&, const QString&) override {
        InputCaptions.push_back(caption);
        std::optional<QString> v;
        if (!Inputs.empty()) {
            v = Inputs.front();
            Inputs.pop_front();
        }
        return v;
    }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialogRequest& request) override {
        Requests.push_back(request);
        if (OpenNames.empty())
            return std::nullopt;
        auto n = OpenNames.front();
        OpenNames.pop_front();
        return n;
    }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialogRequest& request) override {
        Requests.push_back(request);
        if (SaveNames.empty())
            return std::nullopt;
        auto n = SaveNames.front();
        SaveNames.pop_front();
        return n;
    }
    void About(QWidget*) override { ++Abouts; }
};

struct TFakeCopies : ICopies {
    int Count = 1;
    QByteArrayList OtherCopiesShow; // files other copies show
    QByteArrayList Started;         // CreateNewEditor calls ("" for a new document)
    QByteArrayList Activated;
    QByteArray Current;

    int CountInstances() override { return Count; }
    bool ActivateOpenCopy(const QByteArray& file) override {
        if (!OtherCopiesShow.contains(file))
            return false;
        Activated << file;
        return true;
    }
    bool CreateNewEditor(const QByteArray& file) override {
        Started << file;
        return true;
    }
    void SetCurrentFile(const QByteArray& file) override { Current = file; }
};

// File names as the window keeps them: the system's bytes.
inline QByteArray Bytes(const QString& path) {
    return QFile::encodeName(path);
}
inline QByteArrayList ByteNames(const QStringList& paths) {
    QByteArrayList out;
    for (const QString& p : paths)
        out << Bytes(p);
    return out;
}

inline std::string ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

class WindowFixture : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QRect WorkArea{30, 40, 1600, 1000};
    TFakeDialogs* Dialogs = nullptr;
    TFakeCopies* Copies = nullptr;
    std::unique_ptr<TFormMain> Form;

    QString Path(const QString& name) const { return Dir.filePath(name); }
    QString IniPath() const { return Path(QStringLiteral("kolmeditor.ini")); }
    // Each window a folder of its own unless a test shares one: a window a test drops with changes
    // leaves its recovery file, which the next one would offer.
    QString RecoveryFolder() const {
        return SharedRecoveryFolder.isEmpty()
                   ? Path(QStringLiteral("state%1/kolmeditor/recovery").arg(Windows))
                   : SharedRecoveryFolder;
    }
    QString SharedRecoveryFolder;
    int RecoveryIntervalMs = 3000;
    int Windows = 0; // made so far
    void WriteIni(const std::string& text) { WriteBytes(IniPath(), text); }
    std::string Ini() const { return ReadBytes(IniPath()); }

    // A window as the program creates it; show() runs FormShow with the arguments.
    TFormMain& Make(const QStringList& args = {}, int copies = 1, bool show = true) {
        return MakeWithBytes(ByteNames(args), copies, show);
    }
    TFormMain& MakeWithBytes(QByteArrayList args, int copies = 1, bool show = true) {
        TWindowOptions o;
        o.SettingsPath = IniPath();
        o.ProgramDir = Dir.path();
        o.ProgramPath = QStringLiteral("/nonexistent/kolmeditor");
        o.Arguments = std::move(args);
        auto d = std::make_unique<TFakeDialogs>();
        auto c = std::make_unique<TFakeCopies>();
        c->Count = copies;
        Dialogs = d.get();
        Copies = c.get();
        o.Dialogs = std::move(d);
        o.Copies = std::move(c);
        o.WorkArea = WorkArea;
        o.RecoveryFolder = RecoveryFolder();
        o.RecoveryIntervalMs = RecoveryIntervalMs;
        ++Windows;
        Form = std::make_unique<TFormMain>(std::move(o));
        if (show) {
            Form->show();
            QApplication::processEvents();
        }
        return *Form;
    }

    // Rows of the editor in the "ab\r|cd" notation.
    std::string Rows() {
        std::string out;
        TREDaruCore& ed = Form->Core();
        for (int i = 0; i < ed.RowCount(); ++i)
            out.append(i ? "|" : "").append(ed.Rows(i));
        return out;
    }

    void Type(const std::string& bytes) { Form->Core().InsertText(bytes); }

    QAction* Act(const char* name) { return Form->Actions().Action(name); }
    // Runs a command as its menu item does; it must exist and be enabled.
    void Trigger(const char* name) {
        QAction* a = Act(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QApplication::processEvents();
    }
    // The document as typed text (paragraphs separated by CR LF), caret at its start, nothing
    // selected; what follows is an undo group of its own.
    void Text(const std::string& bytes) {
        TREDaruCore& ed = Form->Core();
        ed.SelectAll();
        ed.InsertText(bytes);
        ed.SetCaretPos({0, 0});
        ed.SelArea().Collapse();
        ed.UpdateSelState();
        const TUndoGroup next(ed);
    }
    // A character selection, the caret at its moving end.
    void Select(TPoint from, TPoint to) {
        TREDaruCore& ed = Form->Core();
        ed.SelArea().SetAnchorPos(from);
        ed.SelArea().SetActivePos(to);
        ed.SetCaretPos(to);
        ed.UpdateSelState();
    }
};

} // namespace kolm::window::test
