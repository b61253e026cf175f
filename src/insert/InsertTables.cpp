// The texts of the insertion menus, in menu order: symbols by category (each category one string,
// cut into characters or bracket pairs when the menu is built), separator lines, seasonal greetings by
// month and formal letter phrases. Written here as UTF-8 and encoded to code page 932 once.
#include "insert/InsertTables.h"

#include <cp932/Convert.h>

#include <stdexcept>

namespace kolm::insert {

namespace {
// Holds the menu texts as UTF-8 literals and hands them out as code page 932 bytes. Each table is
// encoded when it is first asked for and then kept in a function-local static, so later calls
// return a reference to the same vector. Separators, greetings and phrases keep one entry per
// literal. The symbol table takes one more step after encoding: the single string of each category
// is cut into pieces of fixed byte width. The order of the literals is the order of the finished
// tables, and the symbol categories are also told apart by position.
struct TSource {
    const char* Name;
    // For symbols this is one string holding the whole category; in the other sources each element
    // is a text of its own.
    std::vector<const char*> Entries;
};
// Two rules hold for these strings. The brackets must stay at index 2, the value of
// kBracketCategory, so a category added before them means changing that constant. And each
// character must take two bytes in code page 932, because the cutting goes by byte count: a single
// one-byte character would shift every piece after it by half a character.
const std::vector<TSource>& SymbolSource() {
    static const std::vector<TSource> t = {
        {"日本語記号", {"〃々ゝゞヽヾ仝〆〇"}},
        {"矢印", {"→←↑↓"}},
        {"カッコ", {"‘’“”（）〔〕［］｛｝〈〉《》「」『』【】〝〟"}},
        {"句読点1", {"、。，．・：；？！゛゜´｀¨°′″"}},
        {"句読点2", {"￣＿ー―‐…‥／＼～∥｜￤"}},
        {"全角英記号", {"＃＆＊＠§♯†‡¶＾"}},
        {"図形", {"☆○◎◇□△▽★●◆■▲▼"}},
        {"丸囲み数字", {"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳"}},
        {"ローマ数字", {"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ"}},
        {"単位1", {"℃￥＄￠￡％㎜㎝㎞㎎㎏㏄㎡Å‰"}},
        {"単位2", {"㍉㌔㌢㍍㌘㌧㌃㌶㍑㍗㌍㌦㌣㌫㍊㌻"}},
        {"数学記号1", {"＋－±×÷＝≠＜＞≦≧∞∴≒≡"}},
        {"数学記号2", {"∫∮∑√⊥∠∟⊿∵∩∪∈∋⊆⊇⊂⊃"}},
        {"数学記号3", {"∧∨￢⇒⇔∀∃⌒∂∇≪≫∽∝∬"}},
        {"ギリシャ文字", {"αβγδεζηθικλμνξοπρστυφχψω"}},
        {"罫線文字1", {"─│┌┐┘└├┬┤┴┼"}},
        {"罫線文字2", {"━┃┏┓┛┗┣┳┫┻╋"}},
        {"罫線文字3", {"┠┯┨┷┿┝┰┥┸╂"}},
        {"旧かな", {"ゎゐゑヵヶヮヰヱヴ"}},
        {"その他", {"※〓♭♪♂♀㊤㊥㊦㊧㊨〒№㏍℡㈱㈲㈹㍾㍽㍼㍻"}},
    };
    return t;
}

// These lines are inserted whole, so one-byte and two-byte characters may be mixed freely. Width
// counts in bytes here: eight times "----+" makes 40 bytes, and so do the twenty double-byte
// characters of "≦★≧★" repeated five times.
const std::vector<TSource>& SeparatorSource() {
    static const std::vector<TSource> t = {
        {"実線と破線",
         {"‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥‥", "……………………………………………………", "*--------------------------------------*",
          "－－－－－－－－－－－－－－－－－－－－", "━━━……‥‥‥・・・・‥‥‥……━━━",
          "…～……～……～……～……～……～……～", "────────────────────", "━─━─━─━─━─━─━─━─━─━─",
          "━━━━━━━━━━━━━━━━━━━━", "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
          "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "----+----+----+----+----+----+----+----+",
          "========================================", "〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓〓"}},
        {"軽めの飾り線",
         {"+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=+=", "****************************************",
          "*--*--*--*--*--*--*--*--*--*--*--*--*--", "**-**-**-**-**-**-**-**-**-**-**-**-**-**",
          "**====**====**====**====**====**====", "≡*≡*≡*≡*≡*≡*≡*≡*≡*≡*≡*≡*≡*", "┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘┘",
          "////////////////////////////////////////", "_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/_/",
          ">>>>>>>>>>>>>>>>>>>><<<<<<<<<<<<<<<<<<<<", "oooooooooooooooooooooooooooooooooooooooo",
          "∞～～～∞～～～∞～～～∞～～～∞～～～", "～～～～～～～～～～～～～～～～～～～～",
          "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"}},
        {"重めの飾り線",
         {"〓●〓●〓●〓●〓●〓●〓●〓●〓●〓●", "●◎○●◎○●◎○●◎○●◎○●◎○●◎", "＼○／●＼○／●＼○／●＼○／●＼○／●",
          "□■□■□■□■□■□■□■□■□■□■", "＼□／■＼□／■＼□／■＼□／■＼□／■", "◆◇◆◇◆◇◆◇◆◇◆◇◆◇◆◇◆◇◆◇",
          "▽▲▽▲▽▲▽▲▽▲▽▲▽▲▽▲▽▲▽▲", "＼▽／▲＼▽／▲＼▽／▲＼▽／▲＼▽／▲", "┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛┛",
          "--★--★--★--★--★--★--★--★--★--★", "≦★≧★≦★≧★≦★≧★≦★≧★≦★≧★", "☆.。,。★・*・゜'☆.。,。★・*・゜'",
          "☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡", "*:'¨':*:'¨':*:'¨':*:'¨':*:'¨':"}},
    };
    return t;
}

// The months stand in calendar order, which is also their order in the table. A text may occur
// more than once: 秋冷の候 is listed under both September and October, and each becomes an entry of
// its own.
const std::vector<TSource>& SeasonSource() {
    static const std::vector<TSource> t = {
        {"1月",
         {"初春の候", "大寒の候", "厳寒のみぎり", "新春とは申しながら", "毎日厳しい寒さが続いております",
          "寒さ厳しい折から"}},
        {"2月",
         {"晩冬の候", "立春の候", "梅鶯の候", "春寒のみぎり", "立春とは名ばかりで",
          "春まだ浅く寒さ厳しいおり"}},
        {"3月",
         {"早春の候", "浅春の候", "向春の候", "水温の候", "日増しに暖かくなってまいりました",
          "だいぶ春めいた昨今ですが"}},
        {"4月",
         {"春暖の候", "春爛漫の候", "陽春の候", "花冷えの候", "春もたけなわのこの頃ですが",
          "春眠暁を覚えずと申しますが"}},
        {"5月",
         {"新緑の候", "若葉の候", "薫風の候", "新緑の野山に心ときめく今日この頃",
          "風薫る爽やかな季節となりました", "若葉の美しい季節がまいりました"}},
        {"6月",
         {"初夏の候", "梅雨の候", "向夏の候", "うっとおしい雨が続いておりますが", "さわやかな初夏を迎え",
          "いよいよ梅雨に入りました"}},
        {"7月",
         {"盛夏の候", "炎夏の候", "酷暑のみぎり", "暑中お見舞い申し上げます", "暑さ厳しい折り",
          "近年にない暑さですが"}},
        {"8月",
         {"晩夏の候", "立秋の候", "残暑厳しいおりから", "立秋とは名ばかりで", "まだまだ暑い日々が続き",
          "なお厳しい今日このごろ"}},
        {"9月",
         {"初秋の候", "新秋の候", "秋冷の候", "二百十日も無事に過ぎ",
          "秋彼岸をすぎてめっきり涼しくなりました", "朝夕涼しくなりましたとはいえ"}},
        {"10月",
         {"秋冷の候", "錦秋の候", "天高く馬肥ゆる秋", "木々も色づきはじめ", "秋もたけなわの今日この頃",
          "秋も深まり"}},
        {"11月",
         {"晩秋の候", "深秋の候", "向冬のみぎり", "あざやかな紅葉の候となり",
          "朝夕はめっきり冷え込む季節となりました", "朝ごと冷気が加わって"}},
        {"12月",
         {"初冬の候", "寒冷の候", "師走の候", "年の瀬もおしせまり", "歳末ご多忙のおり",
          "何かとあわただしい年の瀬を迎え"}},
    };
    return t;
}

// Five groups of five complete sentences, each with its closing 。 but without a line break, so the
// text after the caret continues on the same line.
const std::vector<TSource>& ClicheSource() {
    static const std::vector<TSource> t = {
        {"祝福",
         {"貴下ますますご清栄のことと心よりお喜び申し上げます。", "貴社ますますご清栄の趣何よりと存じます。",
          "貴校いよいよご活躍の段お慶び申し上げます。", "貴行ますますご清祥のこととお喜び申しあげます。",
          "貴店ますますご隆昌のこととお喜び申しあげます。"}},
        {"感謝",
         {"日頃は格別のお引き立てを賜り、誠にありがとうございます。",
          "日頃は多大なご協力をいただき、心からお礼申し上げます。",
          "平素は格段のご高配を賜り、厚くお礼申し上げます。",
          "先日は一方ならぬご指導をいただき、誠にありがとうございます。",
          "先日は格別のお力添えを賜り、心より感謝申し上げます。"}},
        {"懇願",
         {"今後とも末長くご指導ご鞭撻のほど宜しくお願いいたします。",
          "今後とも変わらぬご協力を賜りますようお願い申し上げます。",
          "今後とも変わらぬお導きをいただきますようお願いいたします。",
          "これからも何卒一層のご指導を賜りますようお願い申し上げます。",
          "これからもご協力くださいますよう宜しくお願いいたします。"}},
        {"祈念",
         {"いっそうのご自愛のほど心よりお祈り申し上げます。", "ますますのご活躍を心よりお祈り申し上げます。",
          "いっそうのご多幸を心よりお祈りいたします。", "ますますのご発展をお祈り申し上げます。",
          "ますますのご健康のほどを心よりお祈り申し上げます。"}},
        {"結び",
         {"まずは取り急ぎお礼まで。", "まずは取り急ぎお知らせまで。", "まずはご案内申し上げます。",
          "まずはお礼かたがたご通知いたします。", "まずはご挨拶申し上げます。"}},
    };
    return t;
}

// Every text of the tables is a character of the code page; a character that is not would be a
// fault of this file, not of the user's input.
std::string Encode(const char* utf8) {
    const cp932::FromUtf16Result r = cp932::FromUtf8(utf8);
    // The tables are encoded inside the initializers of local statics. An exception there leaves
    // the static uninitialized, so the next request for that table encodes it again and throws
    // again. The message carries the whole text, which shows the literal to look at.
    if (r.unmappable) throw std::logic_error(std::string("not in code page 932: ") + utf8);
    return r.bytes;
}

// Keeps the order of the categories and of their entries. The calls inside pick the overload for a
// single text, so one character outside the code page stops the whole table.
std::vector<TCategory> Encode(const std::vector<TSource>& source) {
    std::vector<TCategory> out;
    for (const TSource& s : source) {
        TCategory c{Encode(s.Name), {}};
        for (const char* e : s.Entries)
            c.Entries.push_back(Encode(e));
        out.push_back(std::move(c));
    }
    return out;
}

// A category string cut into pieces of `width` bytes; a shorter remainder gives no piece.
std::vector<std::string> Cut(const std::string& s, std::size_t width) {
    std::vector<std::string> out;
    // The width must be above 0, or i would not advance. With 5 bytes and a width of 2, pieces
    // start at 0 and 2; at 4 the test 4 + 2 <= 5 fails and the last byte is dropped. An empty
    // string gives no pieces.
    for (std::size_t i = 0; i + width <= s.size(); i += width)
        out.push_back(s.substr(i, width));
    return out;
}

} // namespace

const std::vector<TCategory>& SymbolTable() {
    static const std::vector<TCategory> t = [] {
        // At this point each category still has exactly one entry, its uncut string, which front()
        // below relies on. A category without a string would break that.
        std::vector<TCategory> cats = Encode(SymbolSource());
        // Cut builds a new vector before the assignment replaces the old one, so the string it
        // reads from stays alive long enough. Brackets take 4 bytes, an opening and a closing one:
        // the 8 bytes of ‘’“” give the two entries ‘’ and “”. Elsewhere 2 bytes are one character,
        // so →←↑↓ gives four entries.
        for (std::size_t i = 0; i < cats.size(); ++i)
            cats[i].Entries = Cut(cats[i].Entries.front(), i == kBracketCategory ? 4 : 2);
        return cats;
    }();
    return t;
}

const std::vector<TCategory>& SeparatorTable() {
    // Initialized once, even when several threads ask at the same time. The reference stays valid
    // until the program ends, so callers need no copy.
    static const std::vector<TCategory> t = Encode(SeparatorSource());
    return t;
}

const std::vector<TCategory>& SeasonTable() {
    static const std::vector<TCategory> t = Encode(SeasonSource());
    return t;
}

const std::vector<TCategory>& ClicheTable() {
    static const std::vector<TCategory> t = Encode(ClicheSource());
    return t;
}

} // namespace kolm::insert
