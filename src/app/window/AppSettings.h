// Every key of the settings file that the main window and the later dialogs read, with its type and
// default, held in one struct. The member initialisers are the defaults; the two that depend on the
// desktop (window position) and on the editor (line-break rules) are set by the caller before reading.
#pragma once

#include <editor/core/Types.h>
#include <platform/IniText.h>

#include <array>
#include <string>
#include <vector>

namespace kolm::window {

struct TAppSettings {
    // Form
    bool Maximized = false;
    int Top = 0;
    int Left = 0;
    int Width = 704;
    int Height = 500;
    bool RemLastWin = true;
    // Color
    TColor FontColor = clWindowText;
    TColor Color = clWindow;
    TColor ColSelText = clHighlightText;
    TColor ColSelBrush = clHighlight;
    TColor ColCr = 128;
    TColor ColURL = 16711680;
    TColor ColMail = 32768;
    TColor ColQuote = 10789024;
    TColor ColLeftMgn = SystemColor(24); // clInfoBk
    TColor ColRowNo = 128;
    // Display
    bool SoftTab = false;
    bool Cr = true;
    bool Tab = true;
    bool AnsiSpace = true;
    bool WrapLine = true;
    bool RowNum = false;
    bool ColIndicate = false;
    int RowPich = 2;
    int CharPich = 0;
    int TabSize = 6;
    bool AutoIndent = true;
    bool AutoJpnIndent = true;
    std::string QuoteStr = ">"; // code page 932
    bool DspQuote = true;
    bool DspTag = true;
    int HistoryNum = 10;
    // Font (names as UTF-8)
    std::string DisplayName = "ＭＳ ゴシック";
    int DisplaySize = 11;
    std::string PrintName = "ＭＳ ゴシック";
    int PrintSize = 11;
    // Basic
    int FoldLine = 1;
    int WrapPos = 70;
    bool FreeCaret = false;
    bool WordWrap = true;
    bool JpnBanBreak = true;
    std::string BanHead; // code page 932; the editor's designed value
    std::string BanEnd;
    bool IME = false;
    bool LastFolderRem = true;
    std::string DefaultFolder; // UTF-8 path
    // Link
    bool DspURL = true;
    bool OpenURL = true;
    bool SendMail = true;
    // Clipboard
    bool ClipHisOn = true;
    int ClipHisNum = 20;
    bool ClipMove = true;
    bool HisToClip = true;
    // RegTxt: Text0 .. Text9, code page 932
    std::array<std::string, 10> RegTxt;
    // Print
    int TopMargin = 15;
    int BottomMargin = 15;
    int LeftMargin = 15;
    int RightMargin = 15;
    int LineMargin = 2;
    bool LineNumber = false;
    std::string Header = "[%F]"; // code page 932
    int HeaderAlign = 3;
    std::string Footer = "- %p -";
    int FooterAlign = 2;
    // Calendar
    int CalendarDate = 3;
    int CalendarWeekDay = 0;
    bool CalendarByte = false;
    // PersnalData: Data1 .. Data16, code page 932
    std::array<std::string, 16> PersData;
};

enum class TKeyType { Bool, Int, Color, Utf8, Cp932 };

// One key of the table: where it lives, what it holds, which field of TAppSettings takes it.
struct TSettingKey {
    const char* Section;
    std::string Key;
    TKeyType Type;
    void* (*Field)(TAppSettings&);
};

// The whole table (RegTxt and PersnalData expanded to their numbered keys), in file order.
const std::vector<TSettingKey>& SettingKeys();

// Reads every key of the table; a missing key or a value of the wrong kind keeps the field as it is
// (its default).
void ReadSettings(const TIniText& ini, TAppSettings& s);
// Values of the right kind that the window cannot use (a width of 0, a tab size of -3) go back to
// their defaults; fold modes other than 0 and 1 are mode 2.
void Sanitize(TAppSettings& s);
// Writes one key of the table from the struct.
void WriteKey(TIniText& ini, const TAppSettings& s, const TSettingKey& key);
// Writes every key of the table (the options dialog's write; also tests).
void WriteSettings(TIniText& ini, const TAppSettings& s);
// The key of the table, or nullptr.
const TSettingKey* FindKey(std::string_view section, std::string_view key);

} // namespace kolm::window
