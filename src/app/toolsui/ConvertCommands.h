// The slots of the Tools menu's character conversions on one editor widget: the hourglass and
// the boxes on Qt around the conversions of kolm_app_tools.
#pragma once

#include <editor/REDaru.h>
#include <platform/MessageBoxes.h>

#include <QObject>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace kolm::tools {
enum class TConversion;
}

namespace kolm::toolsui {

class TConvertCommands : public QObject {
    Q_OBJECT

public:
    // Boxes open over dialogParent (nullptr: the editor's window).
    TConvertCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent = nullptr,
                     QObject* parent = nullptr);

    // Connects each conversion action (by its name in the window's action table) to its slot.
    void Connect(const std::function<QAction*(const std::string& name)>& actionByName);

public slots:
    void C_HanKanaToZen();
    void C_ZenToHan();
    void C_HanToZen();
    void C_HiraToKata();
    void C_KataToHira();
    void C_Upper();
    void C_Lower();
    void C_TabToSpace();

private:
    void Run(tools::TConversion conversion);
    QWidget* DialogParent() const;

    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    QWidget* FDialogParent;
};

} // namespace kolm::toolsui
