// The numeric edit box's checks and formats.
#include "SsEditFormat.h"

#include <cp932/Convert.h>

#include <QRegularExpression>

namespace kolm::options {

namespace {

QString Arg(const char* pattern, const QString& value) {
    return QString::fromUtf8(pattern).arg(value);
}

// Digits grouped by three from the right.
QString Grouped(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: of seven digits,
        // before i = 1 and i = 4, so 1234567 gives 1,234,567. The i > 0 test keeps 123456 from
        // starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

TSsCheck Failed(const QString& message) {
    return {false, QString(), message};
}

TSsCheck FormatNumber(const QString& text, const TSsEditOption& option) {
    // Plain decimals: a sign, digits, a point and digits, with blanks around.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(\\.\\d*)?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    // Both digit groups are optional in the pattern, so a lone sign, a lone point or blanks match
    // it and are refused here; ".5" and "5." pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).size() <= 1))
        return Failed(Arg("入力値 %1 は，数値として認識できません", text));
    const QString fraction = m.captured(3);
    // The captured fraction includes its point, hence the minus one: ".125" counts as 3 digits.
    // Without a point the count is -1, which passes even when DecLength is 0.
    if (fraction.size() - 1 > option.Length.DecLength)
        return Failed(QString::fromUtf8("小数部有効桁数は，%1 桁です").arg(option.Length.DecLength));
    QString whole = m.captured(2);
    // Stops at one digit, so 007 becomes 7 and 000 stays 0.
    while (whole.size() > 1 && whole[0] == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const bool zero =
        whole == QStringLiteral("0") && !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // A zero loses its minus: "-0.00" is shown as "0.00".
    const QString sign = m.captured(1) == QStringLiteral("-") && !zero ? QStringLiteral("-") : QString();
    QString out = sign + Grouped(whole) + fraction;
    // The yen sign goes before the minus, as in ¥-1,234; StripFormat removes it wherever it
    // stands, which gives back -1234.
    if (option.EditStyle == esMoney) out.prepend(QChar(YenSign));
    return {true, out, QString()};
}

// imEasy: the missing leading characters from the clock's text of the same form.
QString Completed(const QString& text, const QString& full, TInputMethod im) {
    // With the clock's text at 143015, typing 20 gives 143020. Text that is already long enough is
    // returned unchanged, so the caller must still check its length.
    if (im != imEasy || text.size() >= full.size()) return text;
    return full.left(full.size() - text.size()) + text;
}

bool AllDigits(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

QString StripFormat(const QString& text, TSsEditStyle style) {
    QString out = text;
    switch (style) {
    case esNone:
        break;
    case esComma:
        out.remove(QLatin1Char(','));
        break;
    case esMoney:
        out.remove(QLatin1Char(','));
        out.remove(QChar(YenSign));
        break;
    case esDate:
        out.remove(QLatin1Char('/'));
        break;
    case esTime:
        out.remove(QLatin1Char(':'));
        break;
    }
    return out;
}

// Expects plain text, as StripFormat leaves it: the number pattern has no comma, and separators
// would break the length tests for dates and times.
TSsCheck CheckAndFormat(const QString& text, const TSsEditOption& option, const QDateTime& now) {
    if (text.isEmpty()) {
        if (option.DoEmptyCheck) return Failed(QString::fromUtf8("値が入っていません"));
        return {true, text, QString()};
    }
    if (option.Length.MaxLength > 0 && Cp932Length(text) > option.Length.MaxLength)
        return Failed(Arg("入力値 %1 は，最大入力文字数を超えています", text));
    switch (option.EditStyle) {
    case esNone:
        return {true, text, QString()};
    case esComma:
    case esMoney:
        return FormatNumber(text, option);
    case esDate: {
        const QString t =
            Completed(text, now.date().toString(QStringLiteral("yyyyMMdd")), option.InputMethod);
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        // With imFull nothing is filled in, so all eight digits must be typed.
        if (t.size() != 8 || !AllDigits(t) || !d.isValid())
            return Failed(Arg("入力値 %1 は，日付として認識できません", text));
        return {true, t.left(4) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.mid(6, 2), QString()};
    }
    case esTime: {
        const QString t = Completed(text, now.time().toString(QStringLiteral("HHmmss")), option.InputMethod);
        const QTime tm = QTime::fromString(t, QStringLiteral("HHmmss"));
        if (t.size() != 6 || !AllDigits(t) || !tm.isValid())
            return Failed(Arg("入力値 %1 は，時刻として認識できません", text));
        return {true, t.left(2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2), QString()};
    }
    }
    return {true, text, QString()};
}

int Cp932Length(const QString& text) {
    const cp932::FromUtf16Result r = cp932::FromUtf16(text.toStdU16String());
    return int(r.bytes.size() + 2 * r.unmappable);
}

bool CharacterFits(const QString& text, const QString& selected, const TSsEditLength& length) {
    if (length.MaxLength <= 0) return true;
    // The selection is subtracted because typing replaces it. The new character's own size is not
    // counted: at 4 bytes of 5 a two-byte character still goes in, and CheckAndFormat refuses the
    // 6 bytes on leaving.
    return Cp932Length(text) - Cp932Length(selected) < length.MaxLength;
}

} // namespace kolm::options
