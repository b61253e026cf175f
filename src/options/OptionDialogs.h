// The standard dialogs the options dialog opens (colour, font, folder), behind an interface so that
// tests answer them; the real ones are Qt's.
#pragma once

#include <editor/core/Types.h>

#include <QFont>
#include <QString>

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

} // namespace kolm::options
