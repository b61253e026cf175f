// The standard dialogs the options dialog opens (colour, font, folder), behind an interface so that
// tests answer them; the real ones are Qt's.
#pragma once

#include <editor/core/Types.h>

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace kolm::options {

class IOptionDialogs {
public:
    virtual ~IOptionDialogs() = default;
    // The colour dialog on the current colour; nullopt when cancelled.
    virtual std::optional<TColor> PickColor(QWidget* parent, TColor current) = 0;
    // The font dialog on a family and point size; fixedOnly lists the display fonts (fixed pitch and
    // the Japanese monospace families). nullopt when cancelled.
    virtual std::optional<QFont> PickFont(QWidget* parent, const QFont& current, bool fixedOnly) = 0;
    // The folder browser; nullopt when cancelled or no folder was chosen.
    virtual std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                              const QString& current) = 0;
};

std::unique_ptr<IOptionDialogs> MakeQtOptionDialogs();

// The families the font chooser lists: every family, or for the display font the fixed-pitch ones
// and the Japanese monospace ones (which Qt does not count as fixed pitch).
QStringList FontChoices(bool fixedOnly);

} // namespace kolm::options
