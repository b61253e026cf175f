// The registered-text window: ten boxes for the ten texts, copied back by "登録更新(&U)". Modeless,
// above the main window; the texts reach the settings file when the program ends.
#pragma once

#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <string>

class QLineEdit;

namespace kolm::insert {

class TFormTxtReg : public QWidget {
    Q_OBJECT

public:
    // texts: the window's registered texts (code page 932), written back by btnReg.
    TFormTxtReg(std::array<std::string, 10>& texts, QWidget* mainWindow);

    QLineEdit* Box(int n) const { return FBoxes[std::size_t(n)]; }

    // Characters of the boxes that code page 932 cannot hold were left out of the texts.
    std::function<void(std::size_t count)> OnCharactersLeftOut;

public slots:
    void btnRegClick();

private:
    std::array<std::string, 10>& FTexts;
    std::array<QLineEdit*, 10> FBoxes{};
};

} // namespace kolm::insert
