// The spell checker without its window: the main and the user word list, the scan of a text word by
// word, and the dialog's buttons as methods. The dialog is an interface, so tests press its buttons.
#pragma once

#include "dictionary/core/WordList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kolm::dictionary {

class TvelSpeller;

// The dialog of one check. The speller shows each unknown word in it; its buttons call SkipWord,
// AddWord and ChangeWord, "skip all" ends it with OK and "cancel" with Cancel.
class ISpellerDialog {
public:
    virtual ~ISpellerDialog() = default;
    // The word as written into the edit box, the context into the label.
    virtual void ShowWord(std::string_view word, std::string_view context) = 0;
    // The edit box, in code page 932.
    virtual std::string Correction() const = 0;
    virtual void ClearCorrection() = 0;
    // Ends the modal run with the result OK.
    virtual void CloseOk() = 0;
    // Runs modally, the add button shown only when canAdd; true for OK.
    virtual bool Execute(bool canAdd) = 0;
};

// One applied correction: the bytes at Start (an offset into the corrected text) were OldLength
// bytes before the change. Corrections are in text order and never overlap.
struct TCorrection {
    std::size_t Start;
    std::size_t OldLength;
    std::string Text;
};

struct TCheckResult {
    bool NoDictionary = false; // the main list is empty: nothing was checked
    bool Ok = false;           // the dialog ended with OK: the text holds the corrections
    std::vector<TCorrection> Corrections;
    // Non-empty when the added words could not be written; they stay pending for the next check.
    std::string WriteError;
};

class TvelSpeller {
public:
    // Indexes of the texts in sorted order (the user list is kept in that order).
    using TSortOrder = std::function<std::vector<std::size_t>(const std::vector<std::string_view>&)>;
    using TDialogFactory = std::function<std::unique_ptr<ISpellerDialog>(TvelSpeller&)>;

    explicit TvelSpeller(TSortOrder order);

    // Reads the file whole when it can be read (else the list is empty).
    void LoadMainDictionary(const std::string& fileName);
    // An empty name means no user list: nothing can be added.
    void LoadUserDictionary(const std::string& fileName);

    // Checks the text. Words added during a check are merged into the user list's file at its end,
    // also after Cancel.
    TCheckResult Check(std::string& text, const TDialogFactory& makeDialog);

    // The dialog's buttons.
    void SkipWord();
    void ChangeWord();
    void AddWord();

    // The next word from FWordEnd on: true with FWordStart..FWordEnd set. A run of letters that ends
    // the text is no word.
    bool NextWord();

    const TWordList& MainDic() const { return FMainDic; }
    const TWordList& UserDic() const { return FUserDic; }
    const std::string& UserDicFile() const { return FUserDicFile; }
    bool Known(std::string_view word) const;
    // The context the label shows: up to 75 bytes from the word on, cut at a whole character.
    static std::string_view ContextAt(std::string_view text, std::size_t start);

    // 0-based byte positions in FText: the current word is FWordStart..FWordEnd - 1.
    std::size_t WordStart() const { return FWordStart; }
    std::size_t WordEnd() const { return FWordEnd; }
    void SetText(std::string text);

private:
    void FindNextUnknown();
    // Sorts FUserDic's lines and rebuilds its index.
    void SetUserLines(std::set<std::string> lines);
    // Re-reads the user list's file under its lock, adds the pending words, sorts and replaces it.
    void WritePending();

    TSortOrder FOrder;
    std::string FText;
    TWordList FMainDic;
    TWordList FUserDic;
    std::string FUserDicFile;
    bool FUserDicChanged = false; // words were added that the file does not hold yet
    std::set<std::string> FPending;
    ISpellerDialog* FDialog = nullptr;
    std::size_t FWordStart = 0;
    std::size_t FWordEnd = 0;
    std::vector<TCorrection> FCorrections;
};

// The texts of the checker, UTF-8.
inline constexpr const char* SpellerCaption = "KolmEditor - スペルチェッカ";

} // namespace kolm::dictionary
