// System colour indexes as the settings file stores them, mapped to palette roles.
#include "Colors.h"

namespace kolm {

namespace {

QPalette::ColorRole RoleOf(int index, bool& disabled) {
    disabled = false;
    switch (index) {
    case 0:
        return QPalette::Button; // scroll bar
    case 1:
        return QPalette::Window; // desktop
    case 2:
        return QPalette::Highlight; // active caption
    case 3:
        return QPalette::Mid; // inactive caption
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 10:
        return QPalette::Button; // active border
    case 11:
        return QPalette::Button; // inactive border
    case 12:
        return QPalette::Dark; // application workspace
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Mid; // button shadow
    case 17:
        disabled = true;
        return QPalette::Text; // grey text
    case 18:
        return QPalette::ButtonText;
    case 19:
        return QPalette::WindowText; // inactive caption text
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link; // hot light
    case 29:
        return QPalette::Highlight; // menu highlight
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ResolveColor(TColor c, const QPalette& pal) {
    if (!IsSystemColor(c)) return FromPlain(c);
    bool disabled = false;
    const QPalette::ColorRole role = RoleOf(int(std::uint32_t(c) & 0xFF), disabled);
    return pal.color(disabled ? QPalette::Disabled : QPalette::Active, role);
}

TColor MarkColorFor(TColor windowPlain) {
    TColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int ch = (windowPlain >> shift) & 0xFF;
        ch = ch >= 0x40 ? ch - 0x40 : ch + 0x40;
        out |= TColor(ch) << shift;
    }
    return out;
}

} // namespace kolm
