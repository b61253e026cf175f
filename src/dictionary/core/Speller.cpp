// The checker's scan, its buttons and the user list's file. Added words are merged into the file as
// it is at the end of the check, under a lock file: every running copy keeps its own list in memory,
// and a write of one copy's whole list would drop the words the others added.
#include "dictionary/core/Speller.h"

#include <cp932/ByteClass.h>
#include <cp932/Search.h>
#include <editor/core/AtomicFile.h>
#include <editor/core/Scoped.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kolm::dictionary {

namespace {

// The scan's words are runs of these letters alone, so an apostrophe or a digit splits them:
// "don't" is checked as "don" and "t".
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string ReadWhole(const std::string& path) {
    TReadFile file(path);
    std::string out;
    out.reserve(file.SizeHint());
    char buf[65536];
    for (std::size_t n; (n = file.Read(buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}

// The whole file, or nothing when it does not exist; other failures pass on.
std::string ReadIfExists(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    return ReadWhole(path);
}

// The set merges duplicates, and empty lines are dropped. As in TWordList::Assign, only text ended
// by CR LF counts as a line.
std::set<std::string> LinesOf(std::string_view text) {
    std::set<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start)) {
        if (end > start) lines.emplace(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// An exclusive flock on "<file>.lock" for the length of a scope. The lock file stays, so every copy
// locks the same file.
class TListLock {
public:
    explicit TListLock(const std::string& listFile) {
        const std::string path = listFile + ".lock";
        FFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (FFd < 0) throw std::system_error(errno, std::generic_category(), path);
        // Blocks for as long as another copy holds the lock; a signal only restarts the wait.
        while (::flock(FFd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // close may change errno, so it is saved first. The destructor does not run when a
            // constructor throws, so the descriptor has to be closed here.
            const int e = errno;
            ::close(FFd);
            throw std::system_error(e, std::generic_category(), path);
        }
    }
    // Closing the descriptor also releases the lock.
    ~TListLock() { ::close(FFd); }
    TListLock(const TListLock&) = delete;
    TListLock& operator=(const TListLock&) = delete;

private:
    int FFd = -1;
};

} // namespace

TvelSpeller::TvelSpeller(TSortOrder order) : FOrder(std::move(order)) {}

void TvelSpeller::LoadMainDictionary(const std::string& fileName) {
    std::string text;
    try {
        text = ReadIfExists(fileName);
    } catch (const std::exception&) {
        text.clear(); // an unreadable list is no list: Check then says so
    }
    FMainDic.Assign(std::move(text));
}

void TvelSpeller::LoadUserDictionary(const std::string& fileName) {
    FUserDicFile = fileName;
    FUserDicChanged = false;
    // Pending words belong to the list loaded before; kept, they would be merged into the new
    // file.
    FPending.clear();
    std::string text;
    if (!fileName.empty()) {
        try {
            text = ReadIfExists(fileName);
        } catch (const std::exception&) {
            text.clear();
        }
    }
    FUserDic.Assign(std::move(text));
}

void TvelSpeller::SetText(std::string text) {
    FText = std::move(text);
    FWordStart = FWordEnd = 0;
}

bool TvelSpeller::Known(std::string_view word) const {
    return FMainDic.Knows(word) || (!FUserDic.Empty() && FUserDic.Knows(word));
}

bool TvelSpeller::NextWord() {
    const std::size_t n = FText.size();
    // Scanning resumes behind the last word. "a bc " gives 0..1, then 2..4; after that it returns
    // false and the positions stay at 2..4.
    std::size_t p = FWordEnd;
    // A double-byte character is one step: its trail byte may be a letter (ア is 0x83 0x41).
    while (p < n && !IsAsciiLetter(FText[p]))
        p += cp932::CharLenAt(FText, p);
    if (p >= n) return false;
    std::size_t e = p;
    while (e < n && IsAsciiLetter(FText[e]))
        ++e;
    if (e >= n) return false;
    FWordStart = p;
    FWordEnd = e;
    return true;
}

std::string_view TvelSpeller::ContextAt(std::string_view text, std::size_t start) {
    const std::size_t end = std::min(text.size(), start + 75);
    std::size_t p = start;
    while (p < end) {
        const std::size_t len = cp932::CharLenAt(text, p);
        // A character that would cross the limit is left out whole: after 74 single bytes, a
        // double-byte character ends the context at 74 bytes.
        if (p + len > end) break;
        p += len;
    }
    return text.substr(start, p - start);
}

// The dialog is made only when a first unknown word turns up. `text` is assigned only on OK; until
// then all changes live in FText and FCorrections, so Cancel leaves the caller's text as it was.
TCheckResult TvelSpeller::Check(std::string& text, const TDialogFactory& makeDialog) {
    TCheckResult result;
    SetText(text);
    FCorrections.clear();
    if (FMainDic.Empty()) {
        result.NoDictionary = true;
        return result;
    }
    bool unknown = false;
    while (!unknown && NextWord())
        unknown = !Known(std::string_view(FText).substr(FWordStart, FWordEnd - FWordStart));
    if (unknown) {
        const std::unique_ptr<ISpellerDialog> dialog = makeDialog(*this);
        // Declared after the dialog, so it is destroyed before the dialog is. The button methods
        // do nothing while FDialog is null.
        const Scoped<ISpellerDialog*> shown(FDialog, dialog.get());
        dialog->ShowWord(std::string_view(FText).substr(FWordStart, FWordEnd - FWordStart),
                         ContextAt(FText, FWordStart));
        // The rest of the scan runs inside this call, as the buttons call back into SkipWord,
        // ChangeWord and AddWord.
        if (dialog->Execute(!FUserDicFile.empty())) {
            text = FText;
            result.Ok = true;
            result.Corrections = FCorrections;
        }
    }
    // The flag may also stem from an earlier check whose write failed, so the write is tried again
    // even when this text has no unknown word.
    if (FUserDicChanged) {
        try {
            WritePending();
        } catch (const std::exception& e) {
            result.WriteError = e.what();
        }
    }
    return result;
}

void TvelSpeller::SkipWord() {
    if (!FDialog) return;
    FDialog->ClearCorrection();
    FindNextUnknown();
}

// Needs FDialog set, which its caller SkipWord tests. Reaching the end of the text closes the
// dialog with OK, so the corrections made so far are accepted.
void TvelSpeller::FindNextUnknown() {
    while (NextWord()) {
        const std::string_view word = std::string_view(FText).substr(FWordStart, FWordEnd - FWordStart);
        if (!Known(word)) {
            FDialog->ShowWord(word, ContextAt(FText, FWordStart));
            return;
        }
    }
    FDialog->CloseOk();
}

void TvelSpeller::ChangeWord() {
    if (!FDialog) return;
    const std::string typed = FDialog->Correction();
    if (typed.empty()) return;
    const std::size_t oldLength = FWordEnd - FWordStart;
    if (FText.compare(FWordStart, oldLength, typed) != 0) {
        // Start counts in the text as already corrected. In "helo wrld x", "hello" is stored as
        // {0, 4}; "wrld" has then moved from 5 to 6, so "world" is stored as {6, 4}.
        // ApplyCorrections takes that shift out again.
        FCorrections.push_back({FWordStart, oldLength, typed});
        FText.replace(FWordStart, oldLength, typed);
    }
    // The replacement itself is not checked again.
    FWordEnd = FWordStart + typed.size();
    SkipWord();
}

// Adds what the edit box holds, which may differ from the scanned word, and leaves the text
// unchanged. The list is rebuilt before SkipWord, so later places of the added word already count
// as known.
void TvelSpeller::AddWord() {
    if (!FDialog || FUserDicFile.empty()) return;
    const std::string typed = FDialog->Correction();
    if (typed.empty()) return;
    const std::string word = cp932::ToLowerAnsi(typed);
    std::set<std::string> lines = LinesOf(FUserDic.Text());
    lines.insert(word);
    FPending.insert(word);
    FUserDicChanged = true;
    SetUserLines(std::move(lines));
    SkipWord();
}

void TvelSpeller::SetUserLines(std::set<std::string> lines) {
    const std::vector<std::string> words(lines.begin(), lines.end());
    const std::vector<std::string_view> views(words.begin(), words.end());
    std::string text;
    // FOrder has to return each index once: a missing one would drop its word. The order must also
    // keep the letter groups from a to z, because Knows rejects a line that stands before its
    // letter's index entry.
    for (const std::size_t i : FOrder(views))
        text.append(words[i]).append("\r\n");
    FUserDic.Assign(std::move(text));
}

void TvelSpeller::WritePending() {
    const std::filesystem::path folder = std::filesystem::path(FUserDicFile).parent_path();
    if (!folder.empty()) {
        // The error is not looked at here; if the folder is missing, opening the lock file below
        // throws.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    // Taken before the file is read and held until it is replaced, so no other copy taking this
    // lock can write in between and lose its words.
    const TListLock lock(FUserDicFile);
    std::set<std::string> lines = LinesOf(ReadIfExists(FUserDicFile));
    lines.insert(FPending.begin(), FPending.end());
    SetUserLines(std::move(lines));
    WriteFileAtomic(FUserDicFile, [this](TFdWriter& w) { w.Write(FUserDic.Text()); });
    // Reached only after a successful write. If anything above throws, the words and the flag stay
    // for the next check.
    FPending.clear();
    FUserDicChanged = false;
}

} // namespace kolm::dictionary
