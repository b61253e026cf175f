// The program's message and input boxes: an interface, so that tests answer them, and the boxes
// on Qt, captioned with the application's name.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kolm {

enum class TAnswer { Yes, No, Cancel };

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual void Beep() = 0;
    // A confirmation with Yes, No and Cancel.
    virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // An information box with OK, captioned with the application's name unless a caption is given.
    virtual void Information(QWidget* parent, const QString& text, const QString& caption = QString()) = 0;
    // An information box with OK and Cancel (the replace confirmation); true for OK.
    virtual bool AskOkCancel(QWidget* parent, const QString& text) = 0;
    // A warning box with OK (rejected input).
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // A one-line input box; nullopt when cancelled.
    virtual std::optional<QString> Input(QWidget* parent, const QString& caption, const QString& prompt,
                                         const QString& defaultText) = 0;
    // A failure the user did not cause (a file that cannot be written), with the system's words.
    virtual void Error(QWidget* parent, const QString& text) = 0;
};

class TQtMessageBoxes : public IMessageBoxes {
public:
    void Beep() override;
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text, const QString& caption = QString()) override;
    bool AskOkCancel(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    std::optional<QString> Input(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& defaultText) override;
    void Error(QWidget* parent, const QString& text) override;
};

} // namespace kolm
