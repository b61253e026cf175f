// The settings table as data: section, key, type and field, read and written in one loop.
#include "AppSettings.h"

#include <utility>

namespace kolm::window {

namespace {

// Describes each setting as a table row of section, key, type and a function that returns the
// address of its field, so that reading and writing are one loop each. The address is an untyped
// pointer, and the row's type decides the cast: bool for Bool, int for Int and Color, std::string
// for Utf8 and Cp932. A row whose type does not fit its field would compile and then access the
// wrong kind of object. Sanitize is a separate step that ReadSettings does not call.
#define KOLM_KEY(sec, key, type, field) \
    TSettingKey { sec, key, TKeyType::type, [](TAppSettings& s) -> void* { return &s.field; } }

// The index is a template argument, so each array element gets its own stateless function, as the
// macro's captureless lambdas are for single fields.
template <std::size_t I> void* RegTxtField(TAppSettings& s) { return &s.RegTxt[I]; }
template <std::size_t I> void* PersDataField(TAppSettings& s) { return &s.PersData[I]; }

// The fold over the comma operator appends the rows from left to right, Text0 first, so key number
// and array index agree.
template <std::size_t... I> void AddRegTxt(std::vector<TSettingKey>& t, std::index_sequence<I...>) {
    (t.push_back({"RegTxt", "Text" + std::to_string(I), TKeyType::Cp932, &RegTxtField<I>}), ...);
}
// The key numbers start at 1 while the array starts at 0: Data1 is PersData[0] and Data16 is
// PersData[15]. The section name must keep its spelling, or values already stored under it would
// no longer be found.
template <std::size_t... I> void AddPersData(std::vector<TSettingKey>& t, std::index_sequence<I...>) {
    (t.push_back({"PersnalData", "Data" + std::to_string(I + 1), TKeyType::Cp932, &PersDataField<I>}), ...);
}

// The order of the rows is the order in which WriteSettings writes them. A new setting needs a row
// here, and an entry in Sanitize if its range is limited.
std::vector<TSettingKey> BuildTable() {
    std::vector<TSettingKey> t = {
        KOLM_KEY("Form", "Maximized", Bool, Maximized),
        KOLM_KEY("Form", "Top", Int, Top),
        KOLM_KEY("Form", "Left", Int, Left),
        KOLM_KEY("Form", "Width", Int, Width),
        KOLM_KEY("Form", "Height", Int, Height),
        KOLM_KEY("Form", "RemLastWin", Bool, RemLastWin),
        KOLM_KEY("Color", "FontColor", Color, FontColor),
        KOLM_KEY("Color", "Color", Color, Color),
        KOLM_KEY("Color", "ColSelText", Color, ColSelText),
        KOLM_KEY("Color", "ColSelBrush", Color, ColSelBrush),
        KOLM_KEY("Color", "ColCr", Color, ColCr),
        KOLM_KEY("Color", "ColURL", Color, ColURL),
        KOLM_KEY("Color", "ColMail", Color, ColMail),
        KOLM_KEY("Color", "ColQuote", Color, ColQuote),
        KOLM_KEY("Color", "ColLeftMgn", Color, ColLeftMgn),
        KOLM_KEY("Color", "ColRowNo", Color, ColRowNo),
        KOLM_KEY("Display", "SoftTab", Bool, SoftTab),
        KOLM_KEY("Display", "Cr", Bool, Cr),
        KOLM_KEY("Display", "Tab", Bool, Tab),
        KOLM_KEY("Display", "AnsiSpace", Bool, AnsiSpace),
        KOLM_KEY("Display", "WrapLine", Bool, WrapLine),
        KOLM_KEY("Display", "RowNum", Bool, RowNum),
        KOLM_KEY("Display", "ColIndicate", Bool, ColIndicate),
        KOLM_KEY("Display", "RowPich", Int, RowPich),
        KOLM_KEY("Display", "CharPich", Int, CharPich),
        KOLM_KEY("Display", "TabSize", Int, TabSize),
        KOLM_KEY("Display", "AutoIndent", Bool, AutoIndent),
        KOLM_KEY("Display", "AutoJpnIndent", Bool, AutoJpnIndent),
        KOLM_KEY("Display", "QuoteStr", Cp932, QuoteStr),
        KOLM_KEY("Display", "DspQuote", Bool, DspQuote),
        KOLM_KEY("Display", "DspTag", Bool, DspTag),
        KOLM_KEY("Display", "HistoryNum", Int, HistoryNum),
        KOLM_KEY("Font", "DisplayName", Utf8, DisplayName),
        KOLM_KEY("Font", "DisplaySize", Int, DisplaySize),
        KOLM_KEY("Font", "PrintName", Utf8, PrintName),
        KOLM_KEY("Font", "PrintSize", Int, PrintSize),
        KOLM_KEY("Basic", "FoldLine", Int, FoldLine),
        KOLM_KEY("Basic", "WrapPos", Int, WrapPos),
        KOLM_KEY("Basic", "FreeCaret", Bool, FreeCaret),
        KOLM_KEY("Basic", "WordWrap", Bool, WordWrap),
        KOLM_KEY("Basic", "JpnBanBreak", Bool, JpnBanBreak),
        KOLM_KEY("Basic", "BanHead", Cp932, BanHead),
        KOLM_KEY("Basic", "BanEnd", Cp932, BanEnd),
        KOLM_KEY("Basic", "IME", Bool, IME),
        KOLM_KEY("Basic", "LastFolderRem", Bool, LastFolderRem),
        KOLM_KEY("Basic", "DefaultFolder", Utf8, DefaultFolder),
        KOLM_KEY("Link", "DspURL", Bool, DspURL),
        KOLM_KEY("Link", "OpenURL", Bool, OpenURL),
        KOLM_KEY("Link", "SendMail", Bool, SendMail),
        KOLM_KEY("Clipboard", "ClipHisOn", Bool, ClipHisOn),
        KOLM_KEY("Clipboard", "ClipHisNum", Int, ClipHisNum),
        KOLM_KEY("Clipboard", "ClipMove", Bool, ClipMove),
        KOLM_KEY("Clipboard", "HisToClip", Bool, HisToClip),
    };
    AddRegTxt(t, std::make_index_sequence<10>());
    // These rows form a second list because the generated registered text rows have to stand
    // between the two literal parts.
    const std::vector<TSettingKey> print = {
        KOLM_KEY("Print", "TopMargin", Int, TopMargin),
        KOLM_KEY("Print", "BottomMargin", Int, BottomMargin),
        KOLM_KEY("Print", "LeftMargin", Int, LeftMargin),
        KOLM_KEY("Print", "RightMargin", Int, RightMargin),
        KOLM_KEY("Print", "LineMargin", Int, LineMargin),
        KOLM_KEY("Print", "LineNumber", Bool, LineNumber),
        KOLM_KEY("Print", "Header", Cp932, Header),
        KOLM_KEY("Print", "HeaderAlign", Int, HeaderAlign),
        KOLM_KEY("Print", "Footer", Cp932, Footer),
        KOLM_KEY("Print", "FooterAlign", Int, FooterAlign),
        KOLM_KEY("Calendar", "Date", Int, CalendarDate),
        KOLM_KEY("Calendar", "WeekDay", Int, CalendarWeekDay),
        KOLM_KEY("Calendar", "Byte", Bool, CalendarByte),
    };
    t.insert(t.end(), print.begin(), print.end());
    AddPersData(t, std::make_index_sequence<16>());
    return t;
}

#undef KOLM_KEY

// Ignores case for the letters A to Z only, whatever the locale; other bytes must match exactly.
// FONTCOLOR equals FontColor, while names of different length are rejected at once.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The table is built on first use and not changed afterwards, so the pointers that FindKey returns
// stay valid.
const std::vector<TSettingKey>& SettingKeys() {
    static const std::vector<TSettingKey> table = BuildTable();
    return table;
}

// Returns the first row that matches in both section and key, or nullptr; the section is needed as
// well, since a key name alone need not be unique.
const TSettingKey* FindKey(std::string_view section, std::string_view key) {
    for (const TSettingKey& k : SettingKeys())
        if (SameName(k.Section, section) && SameName(k.Key, key))
            return &k;
    return nullptr;
}

// The current value of each field is handed over as the default, so the caller should pass a
// struct that already holds sensible values.
void ReadSettings(const TIniText& ini, TAppSettings& s) {
    for (const TSettingKey& k : SettingKeys()) {
        void* f = k.Field(s);
        switch (k.Type) {
        case TKeyType::Bool: {
            bool& v = *static_cast<bool*>(f);
            v = ini.ReadBool(k.Section, k.Key, v);
            break;
        }
        case TKeyType::Int:
        // A colour is stored in an int, so it shares this branch.
        case TKeyType::Color: {
            int& v = *static_cast<int*>(f);
            v = ini.ReadInteger(k.Section, k.Key, v);
            break;
        }
        case TKeyType::Utf8: {
            std::string& v = *static_cast<std::string*>(f);
            v = ini.ReadString(k.Section, k.Key, v);
            break;
        }
        case TKeyType::Cp932: {
            std::string& v = *static_cast<std::string*>(f);
            v = ini.ReadCp932(k.Section, k.Key, v);
            break;
        }
        }
    }
}

// Puts numbers outside their range back to the default of a fresh TAppSettings instead of moving
// them to the nearest limit. Both limits are allowed: a TabSize of 100 stays, while 0 or 101
// becomes the default.
void Sanitize(TAppSettings& s) {
    const TAppSettings d;
    const auto keep = [](int& v, int lo, int hi, int def) {
        if (v < lo || v > hi)
            v = def;
    };
    keep(s.Width, 100, 100000, d.Width);
    keep(s.Height, 100, 100000, d.Height);
    keep(s.RowPich, 0, 100, d.RowPich);
    keep(s.CharPich, 0, 100, d.CharPich);
    keep(s.TabSize, 1, 100, d.TabSize);
    keep(s.DisplaySize, 1, 400, d.DisplaySize);
    keep(s.PrintSize, 1, 400, d.PrintSize);
    keep(s.WrapPos, 1, 32767, d.WrapPos);
    // The two history counts have no upper limit here, and a negative one becomes 0, not the
    // default.
    if (s.HistoryNum < 0)
        s.HistoryNum = 0;
    if (s.ClipHisNum < 0)
        s.ClipHisNum = 0;
    // Any value other than 0 and 1 becomes 2, so both 7 and -1 end as 2.
    if (s.FoldLine != 0 && s.FoldLine != 1)
        s.FoldLine = 2;
}

// Writes a single row, so one setting can be stored without the rest.
void WriteKey(TIniText& ini, const TAppSettings& s, const TSettingKey& k) {
    // The field functions take a mutable reference, since reading needs one. The cast only serves
    // to call them, and the field is not changed through the pointer.
    void* f = k.Field(const_cast<TAppSettings&>(s));
    switch (k.Type) {
    case TKeyType::Bool:
        ini.WriteBool(k.Section, k.Key, *static_cast<bool*>(f));
        break;
    case TKeyType::Int:
    case TKeyType::Color:
        ini.WriteInteger(k.Section, k.Key, *static_cast<int*>(f));
        break;
    case TKeyType::Utf8:
        ini.WriteString(k.Section, k.Key, *static_cast<std::string*>(f));
        break;
    case TKeyType::Cp932:
        ini.WriteCp932(k.Section, k.Key, *static_cast<std::string*>(f));
        break;
    }
}

void WriteSettings(TIniText& ini, const TAppSettings& s) {
    for (const TSettingKey& k : SettingKeys())
        WriteKey(ini, s, k);
}

} // namespace kolm::window
