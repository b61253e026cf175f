// A spell checker dialog that presses its buttons from a script, recording the words it was shown.
#pragma once

#include <dictionary/core/Speller.h>

#include <deque>
#include <string>
#include <vector>

namespace kolm::dictionary::test {

struct TPress {
    enum TButton { Skip, Change, Add, SkipAll, Cancel } Button;
    std::string Typed; // Change and Add: the edit box text first
};

// Execute drives Speller's button methods, and Speller answers through the overrides here, so
// Closed and Typed can change in the middle of its loop.
struct TScriptDialog : ISpellerDialog {
    TvelSpeller& Speller;
    std::deque<TPress> Presses;
    std::vector<std::string>& Shown;
    std::string Typed;
    bool Closed = false;
    bool AddShown = false;

    TScriptDialog(TvelSpeller& s, std::deque<TPress> presses, std::vector<std::string>& shown)
        : Speller(s), Presses(std::move(presses)), Shown(shown) {}

    void ShowWord(std::string_view word, std::string_view) override {
        Shown.emplace_back(word);
        Typed = word;
    }
    std::string Correction() const override { return Typed; }
    void ClearCorrection() override { Typed.clear(); }
    void CloseOk() override { Closed = true; }
    bool Execute(bool canAdd) override {
        AddShown = canAdd;
        while (!Closed && !Presses.empty()) {
            // Copied, not referenced, since pop_front destroys the element.
            const TPress p = Presses.front();
            Presses.pop_front();
            switch (p.Button) {
            case TPress::Skip:
                Speller.SkipWord();
                break;
            case TPress::Change:
                // Set before the call, so that Correction() returns the scripted text while
                // ChangeWord runs.
                Typed = p.Typed;
                Speller.ChangeWord();
                break;
            case TPress::Add:
                Typed = p.Typed;
                Speller.AddWord();
                break;
            case TPress::SkipAll:
                return true;
            case TPress::Cancel:
                return false;
            }
        }
        // A script that runs out before CloseOk gives false, the same result as Cancel.
        return Closed;
    }
};

// A factory for TvelSpeller::Check and the window's command.
inline TvelSpeller::TDialogFactory Script(std::deque<TPress> presses, std::vector<std::string>& shown) {
    // The script is captured by value, so every dialog made starts with all the presses; shown is
    // captured by reference and must outlive the factory and its dialogs.
    return [presses, &shown](TvelSpeller& s) { return std::make_unique<TScriptDialog>(s, presses, shown); };
}

} // namespace kolm::dictionary::test
