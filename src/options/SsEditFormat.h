// The numeric edit box's rules without the widget: the characters each style adds for showing, the
// check and format run when the box is left, and the key rule for a length limit.
#pragma once

#include <QDateTime>
#include <QString>

namespace kolm::options {

enum TSsEditStyle { esNone, esComma, esMoney, esDate, esTime };
enum TInputMethod { imFull, imEasy };

struct TSsEditLength {
    int MaxLength = 0; // 0: no limit; counted in code page 932 bytes
    int DecLength = 0; // digits allowed after the decimal point, 0 to 5
};

struct TSsEditOption {
    TSsEditStyle EditStyle = esNone;
    TSsEditLength Length;
    bool DoEmptyCheck = false;
    TInputMethod InputMethod = imFull;
};

// The yen sign shown before an amount.
inline constexpr char16_t YenSign = u'\u00A5';

// The text as it is edited: the style's formatting characters taken out.
QString StripFormat(const QString& text, TSsEditStyle style);

struct TSsCheck {
    bool Ok = true;
    QString Text;    // the text to show when Ok
    QString Message; // the error when not
};

// The checks and the formatting of leaving the box; now is the clock's time (dates and times).
TSsCheck CheckAndFormat(const QString& text, const TSsEditOption& option, const QDateTime& now);

// Code page 932 bytes of a text (a character it cannot hold counts as two).
int Cp932Length(const QString& text);

// Whether a typed character may go in: not when the text without the selection already has
// MaxLength bytes.
bool CharacterFits(const QString& text, const QString& selected, const TSsEditLength& length);

} // namespace kolm::options
