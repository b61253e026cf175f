// The menu, tool bar and context menu data of the main window, and their construction.
#include "ActionTable.h"

#include "ToolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <set>

namespace kolm::window {

// Keeps the commands, main menu, tool bar and context menu as static tables and turns them into
// one shared QAction per command, so a change of state shows wherever the command appears. The
// constructor creates the actions first, because the menus look them up by name, and records the
// menu items in FItems in menu order. Designed shortcuts are only noted in FAssigned while the
// menus are built. ApplyShortcuts lays the settings over them, and ApplyAssigned puts the result
// on the actions, so no designed key acts before one of the shortcut calls has run.
QString NotAvailableText() { return QStringLiteral("この機能はまだ使えません"); }

// The names are the keys that join the tables: the main menu, tool bar and context menu refer to
// an action by exactly this spelling, so a renamed entry has to be renamed there too. The vector
// is built on the first call and never changes, which keeps the pointers returned by Def valid.
const std::vector<TActionDef>& ActionDefs() {
    static const std::vector<TActionDef> defs = {
        // File
        {"FileNew1", "新規作成(&N)", "新規|新しいウィンドウで文書を作成する", true, true, nullptr},
        {"FileOpen1", "ファイルを開く(&O)...", "開く|既存のファイルを開く", true, true, nullptr},
        {"FileCloseOpen1", "閉じて開く(&C)...", "閉じて開く|今の文書を閉じて、このウィンドウでファイルを開く", true, true, nullptr},
        {"FileSave1", "上書き保存(&S)", "上書き保存|文書を同じ名前で保存する", true, true, nullptr},
        {"FileSaveAs1", "名前を付けて保存(&A)...", "名前を付けて保存|文書に名前を付けて保存する", true, true, nullptr},
        {"FileFormatSave1", "整形保存(&F)...", "整形保存|折り返した行を改行にして保存する", true, true, nullptr},
        {"FileSaveOtherCode1", "文字コードを変えて写しを保存(&K)...", "文字コードを変えて保存|文書の写しを Shift_JIS なら UTF-8 で、UTF-8 なら Shift_JIS で保存する", true, true, nullptr},
        {"FilePrint1", "印刷(&P)...", "印刷|文書を印刷する", true, true, nullptr},
        {"FilePrintPreview1", "印刷プレビュー(&V)...", "印刷プレビュー|印刷の仕上がりを画面で確かめる", true, true, nullptr},
        {"FileExit1", "終了(&X)", "終了|KolmEditor を終了する", true, true, nullptr},
        // Edit
        {"EditUndo1", "元に戻す(&U)", "元に戻す|直前の操作を取り消す", true, false, nullptr},
        {"EditRedo1", "やり直し(&Y)", "やり直し|取り消した操作をやり直す", true, false, nullptr},
        {"EditCut1", "切り取り(&T)", "切り取り|選択範囲を切り取ってクリップボードへ送る", true, false, nullptr},
        {"EditCopy1", "コピー(&C)", "コピー|選択範囲をクリップボードへコピーする", true, false, nullptr},
        {"EditPaste1", "貼り付け(&P)", "貼り付け|クリップボードの文字列を貼り付ける", true, true, nullptr},
        {"EditQuotePate1", "引用符付き貼り付け(&Q)", "引用符付き貼り付け|クリップボードの文字列を引用符を付けて貼り付ける", true, true, nullptr},
        {"EditDelete1", "削除(&L)", "削除|選択範囲を削除する", true, false, nullptr},
        {"EditDeleteElse1", "選択範囲以外を削除(&B)", "選択範囲以外を削除|選択範囲だけを残してほかを削除する", true, false, nullptr},
        {"EditSelectAll1", "すべて選択(&A)", "すべて選択|文書全体を選択する", true, false, nullptr},
        {"EditJump1", "指定行にジャンプ(&J)...", "ジャンプ|行番号を指定して移動する", true, false, nullptr},
        {"alJumpToLastEditPos", "最終編集位置にジャンプ(&E)", "最終編集位置|最後に編集した位置へ移動する", true, false, nullptr},
        {"EditDontFold1", "折り返しをしない(&N)", "折り返さない|行を折り返さずに表示する", true, true, "Fold"},
        {"EditFoldWindow1", "ウィンドウの右端で折り返す(&W)", "ウィンドウ幅で折り返す|ウィンドウの右端で行を折り返す", true, true, "Fold"},
        {"EditoFoldNum1", "指定した文字数で折り返す(&S)", "文字数で折り返す|指定した文字数で行を折り返す", true, true, "Fold"},
        // Insert
        {"InsertDateTime", "現在の日付と時刻の挿入(&D)", "日付と時刻|今の日付と時刻を挿入する", true, true, nullptr},
        {"alInsertCalendar", "カレンダーで選択して日付と曜日を挿入(&W)...", "カレンダー|カレンダーで選んだ日付と曜日を挿入する", true, true, nullptr},
        {"alInsertMark", "記号の挿入(&M)...", "記号|記号を選んで挿入する", true, true, nullptr},
        {"alInsertSeparator", "区切り線の挿入(&S)...", "区切り線|区切り線を選んで挿入する", true, true, nullptr},
        {"alInsertSeason", "時候の挨拶の挿入(&K)...", "時候の挨拶|時候の挨拶を選んで挿入する", true, true, nullptr},
        {"alInsertCliche", "定型挨拶文の挿入(&C)...", "定型挨拶文|決まった挨拶文を選んで挿入する", true, true, nullptr},
        {"alInsertPersData", "個人情報の登録と挿入(&P)...", "個人情報|登録した個人情報を挿入する", true, true, nullptr},
        {"InsertRegTxt_0", "登録文字列 0", "登録文字列 0|登録文字列 0 を挿入する", true, true, nullptr},
        {"InsertRegTxt_1", "登録文字列 1", "登録文字列 1|登録文字列 1 を挿入する", true, true, nullptr},
        {"InsertRegTxt_2", "登録文字列 2", "登録文字列 2|登録文字列 2 を挿入する", true, true, nullptr},
        {"InsertRegTxt_3", "登録文字列 3", "登録文字列 3|登録文字列 3 を挿入する", true, true, nullptr},
        {"InsertRegTxt_4", "登録文字列 4", "登録文字列 4|登録文字列 4 を挿入する", true, true, nullptr},
        {"InsertRegTxt_5", "登録文字列 5", "登録文字列 5|登録文字列 5 を挿入する", true, true, nullptr},
        {"InsertRegTxt_6", "登録文字列 6", "登録文字列 6|登録文字列 6 を挿入する", true, true, nullptr},
        {"InsertRegTxt_7", "登録文字列 7", "登録文字列 7|登録文字列 7 を挿入する", true, true, nullptr},
        {"InsertRegTxt_8", "登録文字列 8", "登録文字列 8|登録文字列 8 を挿入する", true, true, nullptr},
        {"InsertRegTxt_9", "登録文字列 9", "登録文字列 9|登録文字列 9 を挿入する", true, true, nullptr},
        {"RegTxtEdit", "登録文字列の編集(&E)...", "登録文字列の編集|登録文字列を編集する", true, true, nullptr},
        {"alInsertCode", "コードを指定して文字を挿入(&N)...", "文字コード|文字コードを指定して文字を挿入する", true, true, nullptr},
        {"InsertFromFile", "ファイルから挿入(&F)...", "ファイルから挿入|ファイルの中身をカーソル位置に挿入する", true, true, nullptr},
        {"alFocusPersData", "個人情報へ移動", "個人情報へ移動|個人情報の画面へ移動する", true, true, nullptr},
        {"alInsertClipHis", "クリップボード履歴の挿入(&L)...", "クリップボード履歴|クリップボードの履歴から選んで挿入する", true, true, nullptr},
        // Search
        {"SearchFind1", "検索(&F)...", "検索|文字列を検索する", true, false, nullptr},
        {"SearchFindNext1", "次を検索(&N)", "次を検索|同じ文字列をもう一度検索する", true, false, nullptr},
        {"SearchReplace1", "置換(&R)...", "置換|文字列を置き換える", true, false, nullptr},
        // Tool
        {"ToolSpell", "英文スペルチェック(&S)", "スペルチェック|英文のつづりを調べる", true, false, nullptr},
        {"ToolEngToJap", "英和辞典(&E)", "英和辞典|選択した英単語を英和辞典で引く", true, false, nullptr},
        {"ToolJapToEng", "和英辞典(&J)", "和英辞典|選択した語を和英辞典で引く", true, false, nullptr},
        {"ChCount", "文字数カウント(&S)", "文字数|文字数を数える", true, true, nullptr},
        {"WordCount", "英文単語数カウント(&E)", "単語数|英文の単語数を数える", true, true, nullptr},
        {"TargetCount", "文字列を指定して出現回数をカウント(&T)...", "出現回数|指定した文字列が出てくる回数を数える", true, true, nullptr},
        {"ManuscriptCount", "原稿用紙換算(&G)", "原稿用紙換算|400 字詰め原稿用紙の枚数に換算する", true, true, nullptr},
        {"C_HanKanaToZen", "半角カナ記号のみ→全角(&K)", "半角カナ→全角|半角カナと記号を全角にする", true, true, nullptr},
        {"C_ZenToHan", "全角英数字→半角(&A)", "全角→半角|全角英数字を半角にする", true, true, nullptr},
        {"C_HanToZen", "半角英数字→全角(&B)", "半角→全角|半角英数字を全角にする", true, true, nullptr},
        {"C_HiraToKata", "全角ひらがな→全角カタカナ(&C)", "ひらがな→カタカナ|ひらがなをカタカナにする", true, true, nullptr},
        {"C_KataToHira", "全角カタカナ→全角ひらがな(&D)", "カタカナ→ひらがな|カタカナをひらがなにする", true, true, nullptr},
        {"C_Upper", "小文字→大文字(&U)", "大文字に|英字の小文字を大文字にする", true, true, nullptr},
        {"C_Lower", "大文字→小文字(&L)", "小文字に|英字の大文字を小文字にする", true, true, nullptr},
        {"C_TabToSpace", "タブ→半角スペース(&T)", "タブ→スペース|タブを半角スペースにする", true, true, nullptr},
        {"LineTop", "先頭に文字列を挿入(&I)...", "先頭に文字列|段落の先頭に文字列を挿入する", true, true, nullptr},
        {"LineTopTab", "先頭にタブを挿入する(&B)", "先頭にタブ|段落の先頭にタブを挿入する", true, true, nullptr},
        {"LineNum", "先頭に連番を振る(&N)...", "連番|段落の先頭に連番を振る", true, true, nullptr},
        {"LineTrimLeft", "先頭のスペースを削除(&S)", "先頭のスペース削除|段落の先頭のスペースを削除する", true, true, nullptr},
        {"LineBottom", "末尾に文字列を挿入(&J)...", "末尾に文字列|段落の末尾に文字列を挿入する", true, true, nullptr},
        {"LineTrimRight", "末尾のスペースを削除(&T)", "末尾のスペース削除|段落の末尾のスペースを削除する", true, true, nullptr},
        {"LineCrLfDel", "改行コードを削除(&D)", "改行の削除|段落の改行を削除してつなげる", true, true, nullptr},
        {"StrAscend", "文字列を昇順に(&A)", "昇順|段落を文字列の昇順に並べ替える", true, true, nullptr},
        {"StrDescend", "文字列を降順に(&B)", "降順|段落を文字列の降順に並べ替える", true, true, nullptr},
        {"NumAscend", "数字を昇順に(&C)", "数の昇順|段落を数の小さい順に並べ替える", true, true, nullptr},
        {"NumDescend", "数字を降順に(&D)", "数の降順|段落を数の大きい順に並べ替える", true, true, nullptr},
        {"UpsideDown", "現在と逆の順序に(&E)", "逆順|段落を今と逆の順序に並べ替える", true, true, nullptr},
        {"ToolSum", "数値の和(&W)", "数値の和|文書の中の数値を合計する", true, true, nullptr},
        {"ToolDeleteBlank", "空白行の削除(&B)", "空白行の削除|空の段落を削除する", true, true, nullptr},
        {"ToolDeleteDuplicate", "重複行の削除(&D)", "重複行の削除|同じ内容の段落を一つにする", true, true, nullptr},
        {"ToolOption1", "オプション(&O)...", "オプション|表示や動作を設定する", true, true, nullptr},
        // Help
        {"HelpContents1", "目次(&C)", "目次|ヘルプの目次を表示する", true, true, nullptr},
        {"HelpKeyWord1", "トピックの検索(&T)", "トピックの検索|キーワードでヘルプを探す", true, true, nullptr},
        {"OpenReadme1", "Readme.txt を開く(&R)", "Readme|Readme.txt を新しいウィンドウで開く", true, true, nullptr},
        {"HelpAbout1", "バージョン情報(&A)...", "バージョン情報|プログラムの名前とバージョンを表示する", true, true, nullptr},
    };
    return defs;
}

namespace {

// The default tag of 1 makes the command's shortcut configurable, both directly in a top-level
// menu and in a submenu tagged 2 (see Scanned). The caption stays null, so the item shows the
// action's own caption.
TMenuDef Cmd(const char* name, const char* action, const char* shortcut = nullptr, int tag = 1) {
    return TMenuDef{name, action, nullptr, shortcut, tag, {}};
}
// The empty name matters: BuildMenu registers a separator for lookup only when it has a name.
TMenuDef Sep() { return TMenuDef{"", nullptr, nullptr, nullptr, 0, {}}; }
// The items must not be empty, since an entry with neither action nor items counts as a separator.
// A tag of 2 opens the submenu's commands to the shortcut settings.
TMenuDef Sub(const char* name, const char* caption, int tag, std::vector<TMenuDef> items) {
    return TMenuDef{name, nullptr, caption, nullptr, tag, std::move(items)};
}

// The registered text submenu is assembled first, in a loop, and then set into the literal tree.
// The order of the tree is more than looks: when two items have the same key, the earlier one gets
// it.
std::vector<TMenuDef> BuildMainMenu() {
    std::vector<TMenuDef> regTxt;
    static const char* const regNames[] = {"RegTxt_0", "RegTxt_1", "RegTxt_2", "RegTxt_3", "RegTxt_4",
                                           "RegTxt_5", "RegTxt_6", "RegTxt_7", "RegTxt_8", "RegTxt_9"};
    static const char* const regActions[] = {"InsertRegTxt_0", "InsertRegTxt_1", "InsertRegTxt_2", "InsertRegTxt_3",
                                             "InsertRegTxt_4", "InsertRegTxt_5", "InsertRegTxt_6", "InsertRegTxt_7",
                                             "InsertRegTxt_8", "InsertRegTxt_9"};
    static const char* const regKeys[] = {"Ctrl+0", "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4",
                                          "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8", "Ctrl+9"};
    // The three arrays run in parallel, so the same index must mean the same text in each. Tags
    // run from 10 to 19, and Scanned accepts tags above 9 inside a submenu tagged 2: for i = 3 the
    // item is RegTxt_3 with action InsertRegTxt_3, key Ctrl+3 and tag 13.
    for (int i = 0; i < 10; ++i)
        regTxt.push_back(Cmd(regNames[i], regActions[i], regKeys[i], 10 + i));
    regTxt.push_back(Sep());
    // This command takes the default tag 1, so it can be given a shortcut in the settings although
    // it has no designed one.
    regTxt.push_back(Cmd("RegTxtEdit1", "RegTxtEdit"));

    return {
        Sub("mmnFile", "ファイル(&F)", 0,
            {Cmd("New1", "FileNew1", "Ctrl+N"), Cmd("Open1", "FileOpen1", "Ctrl+O"),
             Cmd("CloseOpen1", "FileCloseOpen1"), Sep(), Cmd("Save1", "FileSave1", "Ctrl+S"),
             Cmd("SaveAs1", "FileSaveAs1"), Cmd("FormatSave1", "FileFormatSave1"),
             Cmd("SaveOtherCode1", "FileSaveOtherCode1"), Sep(),
             Cmd("Print1", "FilePrint1", "Ctrl+P"), Cmd("PrintPreview1", "FilePrintPreview1"), Sep(),
             Cmd("Exit1", "FileExit1", "Alt+Z"), TMenuDef{"smnFileSeparater", nullptr, nullptr, nullptr, 0, {}}}),
        Sub("Edit1", "編集(&E)", 0,
            {Cmd("Undo1", "EditUndo1", "Ctrl+Z"), Cmd("Redo1", "EditRedo1", "Ctrl+Y"), Sep(),
             Cmd("Cut1", "EditCut1", "Ctrl+X"), Cmd("Copy1", "EditCopy1", "Ctrl+C"),
             Cmd("Paste1", "EditPaste1", "Ctrl+V"), Cmd("QuotePaste1", "EditQuotePate1"), Sep(),
             Cmd("Delete1", "EditDelete1"), Cmd("DeleteElse1", "EditDeleteElse1"), Sep(),
             Cmd("SelectAaa1", "EditSelectAll1", "Ctrl+A"), Sep(), Cmd("Jump1", "EditJump1", "Ctrl+G"),
             Cmd("E3", "alJumpToLastEditPos", "Ctrl+L"), Sep(), Cmd("DontFold", "EditDontFold1"),
             Cmd("FoldWindow", "EditFoldWindow1"), Cmd("FoldNum", "EditoFoldNum1")}),
        Sub("Insert1", "挿入(&I)", 0,
            {Cmd("DateTime1", "InsertDateTime", "Shift+F5"), Cmd("Calendar1", "alInsertCalendar"), Sep(),
             Cmd("Mark1", "alInsertMark", "F2"), Cmd("Separator1", "alInsertSeparator", "F3"),
             Cmd("Season1", "alInsertSeason", "F4"), Cmd("Cliche1", "alInsertCliche", "F5"), Sep(),
             Cmd("PersData1", "alInsertPersData", "F6"), Sub("RegTxt", "登録文字列の挿入(&R)", 2, regTxt), Sep(),
             Cmd("Code1", "alInsertCode"), Cmd("FromFile1", "InsertFromFile"), Sep(),
             Cmd("ClipHis1", "alInsertClipHis", "Alt+L")}),
        Sub("Search1", "検索(&S)", 0,
            {Cmd("Find1", "SearchFind1", "Ctrl+F"), Cmd("FindNext1", "SearchFindNext1", "F3"), Sep(),
             Cmd("Replace1", "SearchReplace1", "Ctrl+H")}),
        Sub("Tool1", "ツール(&T)", 0,
            {Cmd("ToolSpell1", "ToolSpell", "F7"), Cmd("ToolEngToJap1", "ToolEngToJap", "Ctrl+E"),
             Cmd("ToolJapToEng1", "ToolJapToEng", "Ctrl+J"), Sep(),
             Sub("ToolCount", "カウント(&T)", 2,
                 {Cmd("ChCount1", "ChCount"), Cmd("WordCount1", "WordCount"), Cmd("T2", "TargetCount"),
                  Cmd("ManuscriptCount1", "ManuscriptCount")}),
             Sub("ToolConvert", "文字変換(&N)", 2,
                 {Cmd("HanKanaToZen1", "C_HanKanaToZen"), Sep(), Cmd("ZenToHan1", "C_ZenToHan"),
                  Cmd("HanToZen1", "C_HanToZen"), Cmd("HiraToKata1", "C_HiraToKata"),
                  Cmd("KataToHira1", "C_KataToHira"), Sep(), Cmd("mmnUpperCase", "C_Upper"),
                  Cmd("mmnLowerCase", "C_Lower"), Sep(), Cmd("T1", "C_TabToSpace")}),
             Sub("ToolLine", "段落（論理行）の操作(&L)", 2,
                 {Cmd("LineTop1", "LineTop"), Cmd("LineTopTab1", "LineTopTab"), Cmd("LineNum1", "LineNum"),
                  Cmd("S2", "LineTrimLeft"), Sep(), Cmd("I1", "LineBottom"), Cmd("LineTrim1", "LineTrimRight"), Sep(),
                  Cmd("LineCrLfDel1", "LineCrLfDel")}),
             Sub("A3", "並び替え(&A)", 2,
                 {Cmd("StrAscend1", "StrAscend"), Cmd("StrDescend1", "StrDescend"), Sep(),
                  Cmd("NumAscend1", "NumAscend"), Cmd("NumDescend1", "NumDescend"), Sep(),
                  Cmd("UpsideDown1", "UpsideDown")}),
             Sep(), Cmd("W1", "ToolSum"), Sep(), Cmd("B3", "ToolDeleteBlank"), Cmd("D3", "ToolDeleteDuplicate"),
             Sep(), Cmd("Option1", "ToolOption1", "Ctrl+K")}),
        Sub("Help1", "ヘルプ(&H)", 0,
            {Cmd("Contents1", "HelpContents1", "F1"),
             TMenuDef{"SearchforHelpOn1", "HelpKeyWord1", "キーワード検索(&T)", nullptr, 1, {}},
             Cmd("OpenReadme", "OpenReadme1"), Sep(), Cmd("About1", "HelpAbout1")}),
    };
}

} // namespace

// FItems holds pointers to these entries and to their nested items, so the tree must stay in place
// and unchanged once it is built. The static const vector ensures both.
const std::vector<TMenuDef>& MainMenuDefs() {
    static const std::vector<TMenuDef> defs = BuildMainMenu();
    return defs;
}

// BuildToolBar resolves these names through Action and skips a name it does not find, so a
// misspelled entry shows up as a missing button, not as an error.
const std::vector<std::string>& ToolBarDefs() {
    static const std::vector<std::string> defs = {
        "FileExit1", "|", "FileNew1", "FileOpen1", "FileSave1", "|", "FilePrint1", "|", "EditCut1", "EditCopy1",
        "EditPaste1", "|", "EditUndo1", "EditRedo1", "|", "SearchFind1", "SearchReplace1", "|", "ToolSpell",
        "ToolEngToJap", "ToolJapToEng", "|", "ToolOption1", "|", "HelpContents1"};
    return defs;
}

// The list is flat, and the nesting comes from the order of its entries. The registered texts open
// inside the insert submenu, so the first ">" returns to that submenu and the second one to the
// root. Each "<" entry needs its own ">", or the entries after it land in the wrong menu.
const std::vector<std::string>& PopupMenuDefs() {
    static const std::vector<std::string> defs = {
        "EditUndo1", "EditRedo1", "|", "EditCut1", "EditCopy1", "EditPaste1", "|", "EditSelectAll1", "EditDelete1",
        "EditDeleteElse1", "|", "<Insert:挿入(&I)", "alInsertMark", "alInsertSeparator", "alInsertSeason",
        "alInsertCliche", "alInsertPersData", "|", "<RegTxtPop:登録文字列の挿入(&R)", "InsertRegTxt_0",
        "InsertRegTxt_1", "InsertRegTxt_2", "InsertRegTxt_3", "InsertRegTxt_4", "InsertRegTxt_5", "InsertRegTxt_6",
        "InsertRegTxt_7", "InsertRegTxt_8", "InsertRegTxt_9", "|", "RegTxtEdit", ">", "|", "alInsertClipHis", ">",
        "ToolSpell", "ToolEngToJap", "ToolJapToEng", "|", "ToolOption1", "|", "FileExit1"};
    return defs;
}

// The split is at the first bar, so a further bar would stay in the long part: for "a|b|c" the bar
// is at 1 and mid(2) gives "b|c". A hint that ends in a bar gives an empty long part.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// Takes the text before the first bar, so "a|b|c" gives "a". A hint without a bar serves as both
// short and long text.
QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

// Two passes in a fixed order: the actions with their icons and radio groups, then the menus,
// whose items look those actions up. The QActions get the owner as parent and are deleted with it;
// the maps hold plain pointers that do not own them.
TActionTable::TActionTable(QWidget* owner, QMenuBar* menuBar) : FOwner(owner) {
    for (const TActionDef& d : ActionDefs()) {
        auto* a = new QAction(QString::fromUtf8(d.Caption), owner);
        a->setObjectName(QString::fromUtf8(d.Name));
        const QString hint = QString::fromUtf8(d.Hint);
        if (d.Available) {
            a->setToolTip(ShortHint(hint));
            a->setStatusTip(LongHint(hint));
        } else {
            // The note goes into the tool tip and the status tip alike, so either place tells why
            // the command is disabled.
            a->setToolTip(ShortHint(hint) + QStringLiteral("（") + NotAvailableText() + QStringLiteral("）"));
            a->setStatusTip(LongHint(hint) + QStringLiteral("（") + NotAvailableText() + QStringLiteral("）"));
        }
        // Both flags must be set. A command such as EditUndo1 is available but starts disabled,
        // until SetEnabled or SetItemEnabled turns it on.
        a->setEnabled(d.Available && d.EnabledAtStart);
        const QIcon icon = ToolIcon(d.Name);
        if (!icon.isNull())
            a->setIcon(icon);
        if (d.RadioGroup) {
            a->setCheckable(true);
            // The reference points into the map, and operator[] inserts a null pointer for a new
            // group name. The first action of a group therefore creates the QActionGroup and
            // stores it through g, and later ones such as EditFoldWindow1 find it there.
            QActionGroup*& g = FGroups[d.RadioGroup];
            if (!g) {
                g = new QActionGroup(owner);
                // Checking one fold mode unchecks the others of the group.
                g->setExclusive(true);
            }
            g->addAction(a);
        }
        // Names must be unique in the table, since a second entry with the same name would replace
        // the first one here.
        FActions[d.Name] = a;
    }
    for (const TMenuDef& top : MainMenuDefs()) {
        QMenu* m = menuBar->addMenu(QString::fromUtf8(top.Caption));
        m->setObjectName(QString::fromUtf8(top.Name));
        FMenus[top.Name] = m;
        // A top-level menu is enabled and disabled through its menu action, so it is registered
        // like any other item.
        FItemActions[top.Name] = m->menuAction();
        // The menu is recorded before its contents, and BuildMenu does the same for submenus.
        // FItems thus follows the order a reader sees from top to bottom, which ApplyAssigned
        // relies on.
        FItems.push_back({&top, 0, nullptr});
        BuildMenu(m, top, 1);
    }
    // Shortcuts act while the main window is active, whichever of its widgets has the focus.
    for (const auto& [name, a] : FActions)
        owner->addAction(a);
}

// Fills one menu from its table entry and calls itself for submenus. The depth is that of the
// items being added, not of the menu: ToolCount is added at depth 1 and its command ChCount1 at
// depth 2.
void TActionTable::BuildMenu(QMenu* menu, const TMenuDef& def, int depth) {
    menu->setToolTipsVisible(true);
    for (const TMenuDef& item : def.Items) {
        // Both pointers lead into the static menu tree, so they outlive this call. The parent is
        // kept because Scanned has to look at the tag of the enclosing submenu.
        FItems.push_back({&item, depth, &def});
        if (item.IsSeparator()) {
            QAction* s = menu->addSeparator();
            // Only a named separator, such as smnFileSeparater, can be found later through Item;
            // the unnamed ones would otherwise all share the empty key.
            if (*item.Name) {
                s->setObjectName(QString::fromUtf8(item.Name));
                FItemActions[item.Name] = s;
            }
        } else if (!item.Items.empty()) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(item.Caption));
            sub->setObjectName(QString::fromUtf8(item.Name));
            FMenus[item.Name] = sub;
            FItemActions[item.Name] = sub->menuAction();
            BuildMenu(sub, item, depth + 1);
        } else {
            // Every command in the menu tree must name an entry of ActionDefs, because the result
            // is used below without a test for null.
            QAction* a = Action(item.Action);
            if (item.Caption) {
                // An item with a caption of its own shares the action's state through a proxy.
                auto* own = new QAction(QString::fromUtf8(item.Caption), FOwner);
                own->setObjectName(QString::fromUtf8(item.Name));
                own->setToolTip(a->toolTip());
                own->setStatusTip(a->statusTip());
                // The current state has to be copied once, since enabledChanged is emitted only
                // for later changes.
                own->setEnabled(a->isEnabled());
                // The proxy passes its click on, so handlers connected to the shared action run
                // for this item as well. The state flows the other way, from the action to the
                // proxy.
                QObject::connect(own, &QAction::triggered, a, &QAction::trigger);
                QObject::connect(a, &QAction::enabledChanged, own, &QAction::setEnabled);
                a = own;
            }
            menu->addAction(a);
            // For an item with its own caption this registers the proxy, so Item returns the proxy
            // while Action still returns the shared action. Shortcuts are set through Item and
            // therefore land on the proxy.
            FItemActions[item.Name] = a;
            // The key is only noted here. Setting it now would bypass the settings and the
            // handling of keys that two items share.
            if (item.Shortcut)
                FAssigned[item.Name] = QKeySequence(QString::fromUtf8(item.Shortcut), QKeySequence::PortableText);
        }
    }
}

// Looks up by action name, such as FileNew1, and uses find so that an unknown name gives nullptr
// and adds nothing to the map.
QAction* TActionTable::Action(const std::string& name) const {
    const auto it = FActions.find(name);
    return it == FActions.end() ? nullptr : it->second;
}

// Looks up by menu item name, such as New1 for the action FileNew1. The two kinds of name are kept
// in separate maps and are not interchangeable.
QAction* TActionTable::Item(const std::string& itemName) const {
    const auto it = FItemActions.find(itemName);
    return it == FItemActions.end() ? nullptr : it->second;
}

// Knows only the menus and submenus of the menu bar; for a plain command the result is nullptr,
// which SetItemEnabled uses to tell the two apart.
QMenu* TActionTable::Menu(const std::string& itemName) const {
    const auto it = FMenus.find(itemName);
    return it == FMenus.end() ? nullptr : it->second;
}

// The comparison is between a std::string and a C string, so it compares the text and not the
// addresses. The scan is linear over a short table.
const TActionDef* TActionTable::Def(const std::string& actionName) const {
    for (const TActionDef& d : ActionDefs())
        if (actionName == d.Name)
            return &d;
    return nullptr;
}

// An unknown name is ignored. Availability has the last word: a request to enable a command whose
// table entry is not available leaves it disabled.
void TActionTable::SetEnabled(const std::string& actionName, bool enabled) {
    const TActionDef* d = Def(actionName);
    if (QAction* a = Action(actionName))
        a->setEnabled(enabled && d && d->Available);
}

// Works on a menu item name and covers submenus as well as commands. The request can only be
// weakened here: false stays false, and true becomes false when no available command stands behind
// the item.
void TActionTable::SetItemEnabled(const std::string& itemName, bool enabled) {
    if (QAction* a = Item(itemName)) {
        // A submenu whose commands are none of them built stays disabled.
        if (QMenu* m = Menu(itemName)) {
            // Looks for one available command directly in this menu. The menu's QActions are
            // matched by pointer with those of the table, so separators and nested submenus, which
            // have no table entry, do not count.
            bool any = false;
            for (QAction* sub : m->actions())
                for (const TActionDef& d : ActionDefs())
                    if (sub == Action(d.Name) && d.Available)
                        any = true;
            enabled = enabled && any;
        } else {
            // A command item is traced back to its table entry by its QAction, because the item
            // name is not the action name.
            for (const TActionDef& d : ActionDefs())
                if (a == Action(d.Name) && !d.Available)
                    enabled = false;
        }
        a->setEnabled(enabled);
    }
}

// The bar receives the same QActions as the menus, so the enabled state and icon need no separate
// upkeep.
void TActionTable::BuildToolBar(QToolBar* bar) const {
    for (const std::string& name : ToolBarDefs()) {
        if (name == "|")
            bar->addSeparator();
        else if (QAction* a = Action(name))
            bar->addAction(a);
    }
}

// Interprets the flat list with a stack of open menus, whose last element is the one being filled.
// The new menu and its submenus belong to the given parent, while the commands in them remain the
// shared actions. Each call builds a new menu.
QMenu* TActionTable::BuildPopupMenu(QWidget* parent) const {
    auto* root = new QMenu(parent);
    root->setObjectName(QStringLiteral("PopupMenu1"));
    root->setToolTipsVisible(true);
    // The root stays at the bottom of the stack for the whole loop, which holds as long as the
    // list has no more ">" than "<" entries; back() on an empty stack would be undefined.
    std::vector<QMenu*> stack{root};
    for (const std::string& entry : PopupMenuDefs()) {
        if (entry == "|") {
            stack.back()->addSeparator();
        } else if (entry == ">") {
            stack.pop_back();
        } else if (entry[0] == '<') {
            // The colon separates the name from the caption. For "<Insert:挿入(&I)" it is at 7, so
            // substr(1, 6) gives the name Insert and substr(8) the caption. Cutting at an ASCII
            // colon cannot split a UTF-8 character.
            const std::size_t colon = entry.find(':');
            QMenu* sub = stack.back()->addMenu(QString::fromUtf8(entry.substr(colon + 1)));
            sub->setObjectName(QString::fromUtf8(entry.substr(1, colon - 1)));
            sub->setToolTipsVisible(true);
            // Entries up to the matching ">" now go into this submenu.
            stack.push_back(sub);
        } else if (QAction* a = Action(entry)) {
            stack.back()->addAction(a);
        }
    }
    return root;
}

// Decides from depth and tags alone. New1 passes with depth 1 and tag 1, RegTxt_3 with depth 2 and
// tag 13 under a parent tagged 2. Separators and submenus fail at once, since they have no action.
// ApplyShortcuts and WriteShortcuts both use this test, so they cover the same items.
bool TActionTable::Scanned(const TItem& it) {
    const TMenuDef& d = *it.Def;
    return d.Action && ((it.Depth == 1 && d.Tag == 1) ||
                        (it.Depth == 2 && it.Parent && it.Parent->Tag == 2 && (d.Tag == 1 || d.Tag > 9)));
}

// Derives the keys from the captions, so they follow a changed mnemonic: in "ファイル(&F)" the
// ampersand is at 5 and the letter at 6, which gives Alt+F.
bool TActionTable::IsMenuBarKey(const QKeySequence& key) const {
    for (const TMenuDef& top : MainMenuDefs()) {
        const QString caption = QString::fromUtf8(top.Caption);
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        // The bounds check guards the access to the next character when a caption ends in an
        // ampersand.
        if (amp >= 0 && amp + 1 < caption.size() &&
            key == QKeySequence(QStringLiteral("Alt+") + caption[amp + 1].toUpper(), QKeySequence::PortableText))
            return true;
    }
    return false;
}

// Sorts each item into one of three cases: no key in the settings keeps the current assignment, an
// empty value removes it, and any other text is parsed and checked. The actions themselves are not
// touched until the end.
void TActionTable::ApplyShortcuts(const TIniText& ini) {
    for (const TItem& it : FItems) {
        if (!Scanned(it))
            continue;
        const TMenuDef& d = *it.Def;
        // The fallback is read from FAssigned, not from the table; it is the designed shortcut as
        // long as nothing has changed the assignment since construction.
        const QKeySequence designed = FAssigned.count(d.Name) ? FAssigned[d.Name] : QKeySequence();
        const std::optional<std::string> v = ini.Value("ShortCutKey", d.Name);
        if (!v)
            continue;
        // An empty value is a deliberate choice of no shortcut and must not be mistaken for a
        // missing key. WriteShortcuts stores an item without a shortcut in just this form.
        if (v->empty()) {
            FAssigned[d.Name] = QKeySequence();
            continue;
        }
        // Portable text reads the same under any interface language. The test for an empty
        // sequence has to come before k[0], which needs at least one key.
        const QKeySequence k(QString::fromUtf8(*v), QKeySequence::PortableText);
        // Text that names no key keeps the designed shortcut, and so does a menu bar key (the
        // menu would take it).
        FAssigned[d.Name] =
            (k.isEmpty() || k[0].key() == Qt::Key_unknown || IsMenuBarKey(k)) ? designed : k;
    }
    // Runs once after the loop, because which item gets a shared key can be told only when all
    // assignments are known.
    ApplyAssigned();
}

// Walks the items in menu order and gives each key to the first item that has it. By design F3
// belongs to both Separator1 and FindNext1; the Insert menu comes first, so Separator1 gets it and
// FindNext1 goes without. FAssigned is left as it is, so the losing item keeps its claim.
void TActionTable::ApplyAssigned() {
    std::set<QKeySequence> taken;
    for (const TItem& it : FItems) {
        const TMenuDef& d = *it.Def;
        if (!d.Action)
            continue;
        QAction* a = Item(d.Name);
        const auto f = FAssigned.find(d.Name);
        const QKeySequence k = f == FAssigned.end() ? QKeySequence() : f->second;
        // insert reports false when an earlier item has taken the key. The other branch must clear
        // the shortcut, or an item would go on holding a key from an earlier run, and Qt activates
        // neither of two actions with the same active shortcut.
        if (!k.isEmpty() && taken.insert(k).second)
            a->setShortcut(k);
        else
            a->setShortcut(QKeySequence());
    }
}

// Stores the key as given, without the menu bar key check of ApplyShortcuts. All items are then
// gone through again, since one change can affect others: clearing Separator1 frees F3 for
// FindNext1.
void TActionTable::SetAssignedShortcut(const std::string& itemName, const QKeySequence& key) {
    FAssigned[itemName] = key;
    ApplyAssigned();
}

// Writes the assigned shortcut and not the one in force, so FindNext1 is saved with F3 even while
// Separator1 holds that key. Reading the settings back then gives the same assignments.
void TActionTable::WriteShortcuts(TIniText& ini) const {
    for (const TItem& it : FItems)
        if (Scanned(it))
            ini.WriteString("ShortCutKey", it.Def->Name,
                            AssignedShortcut(it.Def->Name).toString(QKeySequence::PortableText).toStdString());
}

// An item without an entry and an item whose shortcut was removed both give an empty sequence.
QKeySequence TActionTable::AssignedShortcut(const std::string& itemName) const {
    const auto f = FAssigned.find(itemName);
    return f == FAssigned.end() ? QKeySequence() : f->second;
}

} // namespace kolm::window
