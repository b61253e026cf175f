// The conversion slots: a failure (no ICU data) reaches the user in the error box, with the
// document as it was and the hourglass and update lock released.
#include "ConvertCommands.h"

#include <app/paraui/ParaUiQt.h>
#include <app/tools/Conversions.h>

#include <QAction>
#include <QWidget>

#include <stdexcept>

namespace kolm::toolsui {

// Ties menu actions to the text conversions and turns their exceptions into an error box. Connect
// links actions to slots by name; each selection conversion slot only picks its TConversion and
// leaves the work to Run, while the tab command has a call of its own. Both paths build a
// short-lived UI port around the editor and work on its core directly.
TConvertCommands::TConvertCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent,
                                   QObject* parent)
    : QObject(parent), FEditor(editor), FBoxes(boxes), FDialogParent(dialogParent) {}

// Looked up at each use, so the fallback is the window the editor is in at that moment.
QWidget* TConvertCommands::DialogParent() const {
    return FDialogParent ? FDialogParent : FEditor.window();
}

// Call once: a second call would connect the same actions again, and one click would then convert
// twice.
void TConvertCommands::Connect(const std::function<QAction*(const std::string& name)>& actionByName) {
    using C = TConvertCommands;
    const std::pair<const char*, void (C::*)()> table[] = {{"C_HanKanaToZen", &C::C_HanKanaToZen},
                                                           {"C_ZenToHan", &C::C_ZenToHan},
                                                           {"C_HanToZen", &C::C_HanToZen},
                                                           {"C_HiraToKata", &C::C_HiraToKata},
                                                           {"C_KataToHira", &C::C_KataToHira},
                                                           {"C_Upper", &C::C_Upper},
                                                           {"C_Lower", &C::C_Lower},
                                                           {"C_TabToSpace", &C::C_TabToSpace}};
    for (const auto& [name, slot] : table)
        if (QAction* a = actionByName(name)) connect(a, &QAction::triggered, this, slot);
}

// Exceptions derived from std::exception end here, since Qt does not support throwing out of a
// slot. `ui` lives inside the try block, so it is already destroyed when the error box opens.
void TConvertCommands::Run(tools::TConversion conversion) {
    try {
        paraui::TParaUiQt ui(FEditor, FBoxes, DialogParent());
        tools::RunConversion(FEditor.Core(), ui, conversion);
    } catch (const std::exception& e) {
        FBoxes.Beep();
        FBoxes.Error(DialogParent(), QString::fromLocal8Bit(e.what()));
    }
}

void TConvertCommands::C_HanKanaToZen() {
    Run(tools::TConversion::HanKanaToZen);
}
void TConvertCommands::C_ZenToHan() {
    Run(tools::TConversion::ZenToHan);
}
void TConvertCommands::C_HanToZen() {
    Run(tools::TConversion::HanToZen);
}
void TConvertCommands::C_HiraToKata() {
    Run(tools::TConversion::HiraToKata);
}
void TConvertCommands::C_KataToHira() {
    Run(tools::TConversion::KataToHira);
}
void TConvertCommands::C_Upper() {
    Run(tools::TConversion::Upper);
}
void TConvertCommands::C_Lower() {
    Run(tools::TConversion::Lower);
}

// Has its own try block because TabToSpace is a separate function and no TConversion value, so Run
// cannot take it; failures are reported in the same way.
void TConvertCommands::C_TabToSpace() {
    try {
        paraui::TParaUiQt ui(FEditor, FBoxes, DialogParent());
        tools::TabToSpace(FEditor.Core(), ui);
    } catch (const std::exception& e) {
        FBoxes.Beep();
        FBoxes.Error(DialogParent(), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace kolm::toolsui
