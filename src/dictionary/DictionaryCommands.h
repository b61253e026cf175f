// The dictionary commands of the main window: English-Japanese and Japanese-English lookup of the
// selection into a result window near the caret, and the spell check of the selection or the whole
// text with the window's one speller.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPointer>
#include <QString>

#include "dictionary/FormDic.h"
#include "dictionary/core/Speller.h"

#include <editor/REDaru.h>
#include <platform/MessageBoxes.h>

#include <functional>

namespace kolm::dictionary {

class TDictionaryCommands : public QObject {
    Q_OBJECT

public:
    // Where a data file of the program is: beside it, else in the installed data folder.
    using TDataFile = std::function<QString(const QString& name)>;

    // A child of `window`; the user list is kept in the order `order` gives.
    TDictionaryCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* window, TDataFile dataFile,
                        TvelSpeller::TSortOrder order);

    // Start-up: "english.dic" from the data files, the user list at `userDicFile` (empty: none).
    void LoadDictionaries(const QString& userDicFile);

    TvelSpeller& Speller() { return FSpeller; }
    // The checker's dialog; by default the real one, modal on the window.
    void SetDialogFactory(TvelSpeller::TDialogFactory factory) { FDialogFactory = std::move(factory); }
    // The result window the last lookup opened (it may be closed since).
    TfrmDic* LastResult() const { return FLast; }

public slots:
    void ToolEngToJap();
    void ToolJapToEng();
    void ToolSpell();

signals:
    // Characters of a correction that code page 932 cannot hold were left out (after the beep).
    void charactersLeftOut(std::size_t count);

private:
    enum class TDirection { EngToJap, JapToEng };
    void LookUp(TDirection direction);
    void ShowResult(const QString& caption, const std::string& result);

    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    QPointer<QWidget> FWindow;
    TDataFile FDataFile;
    TvelSpeller FSpeller;
    TvelSpeller::TDialogFactory FDialogFactory;
    QPointer<TfrmDic> FLast;
};

} // namespace kolm::dictionary
