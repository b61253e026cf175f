// Message boxes answered by a test: each box calls the function set for it, and a box the test
// set nothing for fails the test. No modal loop ever runs.
#pragma once

#include <platform/MessageBoxes.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kolm::test {

// Stands in for the real message boxes behind IMessageBoxes. A box with a matching callback passes
// its text to it and returns its answer. A box without one records a non-fatal failure that quotes
// the text and, where an answer is due, returns Cancel, false or nullopt, so the code under test
// runs on and the test still fails. Yes/No/Cancel and error boxes have no callback and fail
// whenever they are shown. An unset OnBeep is silent and no failure.
struct TFakeBoxes : IMessageBoxes {
    std::function<void()> OnBeep;
    std::function<bool(const QString& text)> OnAskYesNo;
    std::function<bool(const QString& text)> OnAskOkCancel;
    std::function<void(const QString& text)> OnInformation;
    std::function<void(const QString& text)> OnWarning;
    std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                         const QString& defaultText)>
        OnInput;

    void Beep() override {
        if (OnBeep) OnBeep();
    }
    TAnswer AskYesNoCancel(QWidget*, const QString& text) override {
        ADD_FAILURE() << "unexpected Yes/No/Cancel box: " << text.toStdString();
        return TAnswer::Cancel;
    }
    bool AskYesNo(QWidget*, const QString& text) override {
        if (OnAskYesNo) return OnAskYesNo(text);
        ADD_FAILURE() << "unexpected Yes/No box: " << text.toStdString();
        return false;
    }
    // The unnamed last argument is not handed to OnInformation, so a test cannot check it there.
    void Information(QWidget*, const QString& text, const QString& = QString()) override {
        if (OnInformation)
            OnInformation(text);
        else
            ADD_FAILURE() << "unexpected information box: " << text.toStdString();
    }
    bool AskOkCancel(QWidget*, const QString& text) override {
        if (OnAskOkCancel) return OnAskOkCancel(text);
        ADD_FAILURE() << "unexpected OK/Cancel box: " << text.toStdString();
        return false;
    }
    void Warning(QWidget*, const QString& text) override {
        if (OnWarning)
            OnWarning(text);
        else
            ADD_FAILURE() << "unexpected warning box: " << text.toStdString();
    }
    std::optional<QString> Input(QWidget*, const QString& caption, const QString& prompt,
                                 const QString& defaultText) override {
        if (OnInput) return OnInput(caption, prompt, defaultText);
        // The message quotes the caption, not the prompt, so look for the box by its caption.
        ADD_FAILURE() << "unexpected input box: " << caption.toStdString();
        return std::nullopt;
    }
    void Error(QWidget*, const QString& text) override {
        ADD_FAILURE() << "unexpected error box: " << text.toStdString();
    }
};

} // namespace kolm::test
