// Start-up steps 6 to 17: the settings file applied to the window and the editor, in order.
#include "FormMain.h"

#include <platform/ScreenFit.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace kolm::window {

namespace {

// Turns the settings file into the state of the window and the editor. ReadAppSettings builds one
// TAppSettings; ApplySettings keeps it as FStart, places the window and hands the rest to
// ApplySharedSettings. That method only stores the fold mode, and ApplyFoldMode later turns it
// into editor options, scroll bars and a checked menu item. The editor and the action table must
// exist before these steps run.
QRect WorkAreaOf(const std::optional<QRect>& given) {
    if (given) return *given;
    // Without a primary screen, 1024 by 768 at the origin stands in, so callers still get a usable
    // rectangle.
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                            : QRect(0, 0, 1024, 768);
}

} // namespace

TAppSettings TFormMain::ReadAppSettings(const TIniText& ini) const {
    const QRect work = WorkAreaOf(FOptions.WorkArea);
    TAppSettings s;
    // These go in before ReadSettings, so a key the file lacks keeps the window's or the editor's
    // present value.
    s.Top = work.top();
    s.Left = work.left();
    s.Width = width();
    s.Height = height();
    s.BanHead = FEditor->BanHead();
    s.BanEnd = FEditor->BanEnd();
    ReadSettings(ini, s);
    Sanitize(s);
    return s;
}

void TFormMain::ApplySettings(const TIniText& ini) {
    const QRect work = WorkAreaOf(FOptions.WorkArea);
    const TAppSettings s = ReadAppSettings(ini);
    FStart = s;

    // 7. Placement; each further copy 20 pixels lower and further right.
    if (s.Maximized) {
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowState(Qt::WindowNoState);
        // Values saved on a larger screen are brought inside this one.
        const int offset = (FInstanceNo - 1) * 20;
        // Copy 1 has offset 0 and copy 3 has 40, so a saved Left 100, Top 50 becomes 140, 90. The
        // fitting comes after the shift, so that later copies are brought inside too.
        const QRect placed = FitInside(QRect(s.Left + offset, s.Top + offset, s.Width, s.Height), work);
        move(placed.topLeft());
        resize(placed.size());
    }
    ApplySharedSettings(s);
    // 13.
    FImeMode = s.IME ? imOpen : imClose;
    FEditor->SetImeMode(FImeMode);
    // 15.
    FRegTxt = s.RegTxt;
    // 16.
    FActions->ApplyShortcuts(ini);
}

void TFormMain::ApplySharedSettings(const TAppSettings& s) {
    TREDaru& ed = *FEditor;
    // 8. Colours.
    ed.SetFontColor(s.FontColor);
    ed.SetColor(s.Color);
    ed.SetColSelText(s.ColSelText);
    ed.SetColSelBrush(s.ColSelBrush);
    ed.SetColCr(s.ColCr);
    FColURL = s.ColURL;
    FColMail = s.ColMail;
    FColQuote = s.ColQuote;
    FColLeftMgn = s.ColLeftMgn;
    ed.SetColRowNo(s.ColRowNo);
    // 9. Soft tabs and the font.
    FSoftTab = s.SoftTab;
    QFont font(QString::fromStdString(s.DisplayName));
    font.setPointSize(s.DisplaySize);
    ed.setFont(font);
    // 10. View options.
    TViewOptions v = ed.ViewOpt();
    // Changes one bit and leaves the others, so view options without a setting here survive. voTab
    // also depends on FSoftTab, which must be set by then.
    const auto set = [&v](TViewOptions bit, bool on) { v = on ? (v | bit) : (v & ~bit); };
    set(voCr, s.Cr);
    set(voTab, s.Tab && !FSoftTab);
    set(voAnsiSpace, s.AnsiSpace);
    set(voWrapLine, s.WrapLine);
    set(voRowNum, s.RowNum);
    set(voColIndicate, s.ColIndicate);
    ed.SetViewOpt(v);
    // Without row numbers the margin takes the background colour, so SetColor has to come first;
    // FColLeftMgn keeps the chosen colour.
    ed.SetColLeftMgn(s.RowNum ? FColLeftMgn : ed.Color());
    // 11. Folding and the editor's options.
    FFoldMode = s.FoldLine;
    FWrapPos = s.WrapPos;
    // The bits are gathered in o through step 12 and set once, after the ban lists, pitches and
    // tab size. aoAutoFormat is left alone, as it belongs to ApplyFoldMode.
    TREDaruOptions o = ed.Options();
    const auto opt = [&o](TREDaruOptions bit, bool on) { o = on ? (o | bit) : (o & ~bit); };
    opt(aoFreeCaret, s.FreeCaret);
    opt(aoWordWrap, s.WordWrap);
    opt(aoJpnBanBreak, s.JpnBanBreak);
    ed.SetBanHead(s.BanHead);
    ed.SetBanEnd(s.BanEnd);
    // 12.
    ed.SetRowPich(s.RowPich);
    ed.SetCharPich(s.CharPich);
    ed.SetTabSize(s.TabSize);
    opt(aoAutoIndent, s.AutoIndent);
    opt(aoAutoJpnIndent, s.AutoJpnIndent);
    ed.SetOptions(o);
    // 13.
    FDspURL = s.DspURL;
    FOpenURL = s.OpenURL;
    FSendMail = s.SendMail;
    FQuoteStr = s.QuoteStr;
    FDspQuote = s.DspQuote;
    FDspTag = s.DspTag;
    // 14. The clipboard history command exists only while the history is on.
    FClipHisOn = s.ClipHisOn;
    FActions->SetEnabled("alInsertClipHis", FClipHisOn);
    FClipHisNum = s.ClipHisNum;
    FClipMove = s.ClipMove;
    FHisToClip = s.HisToClip;
    // 15.
    FLastFolderRem = s.LastFolderRem;
    FFolder = QString::fromStdString(s.DefaultFolder);
    FHistoryNum = s.HistoryNum;
}

// Mode 0 clears aoAutoFormat, mode 1 drops the horizontal bar because rows end at the window edge,
// and any other value counts as the fixed column. The column itself is not set here.
void TFormMain::ApplyFoldMode() {
    TREDaru& ed = *FEditor;
    if (FFoldMode == 0) {
        ed.SetOptions(ed.Options() & ~aoAutoFormat);
        ed.SetScrollBars(ssBoth);
        FActions->Action("EditDontFold1")->setChecked(true);
    } else if (FFoldMode == 1) {
        ed.SetOptions(ed.Options() | aoAutoFormat);
        ed.SetScrollBars(ssVertical);
        FActions->Action("EditFoldWindow1")->setChecked(true);
    } else {
        ed.SetOptions(ed.Options() | aoAutoFormat);
        ed.SetScrollBars(ssBoth);
        FActions->Action("EditoFoldNum1")->setChecked(true);
    }
}

} // namespace kolm::window
