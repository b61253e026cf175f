// The spell checker's dialog: the unknown word in an edit box that takes the correction, the text
// that follows it, and five buttons. The buttons of the scan call the speller.
#pragma once

#include "dictionary/core/Speller.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kolm::dictionary {

class TvelSpellerF : public QDialog, public ISpellerDialog {
    Q_OBJECT

public:
    // Centred on the window of `owner`.
    TvelSpellerF(QWidget* owner, TvelSpeller& speller);

    TvelSpeller& Speller;
    QLineEdit* txtspell = nullptr;
    QLabel* lblcontext = nullptr;
    QPushButton* btnSkip = nullptr;
    QPushButton* btnskipall = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnchange = nullptr;
    QPushButton* btncancel = nullptr;

    // Characters of a correction that code page 932 cannot hold are left out; told their number.
    std::function<void(std::size_t)> OnLeftOut;

    // ISpellerDialog
    void ShowWord(std::string_view word, std::string_view context) override;
    std::string Correction() const override;
    void ClearCorrection() override;
    void CloseOk() override;
    bool Execute(bool canAdd) override;
};

} // namespace kolm::dictionary
