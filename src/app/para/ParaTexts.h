// The fixed texts of the paragraph commands' boxes, as UTF-8 with CR LF line breaks.
#pragma once

namespace kolm::para::texts {

// Wording for the paragraph commands' boxes: captions and prompts for text input, Yes/No questions
// that each end in the same request to confirm, and messages for rejected input. These are plain
// char literals, so their bytes are UTF-8 only while the compiler's execution character set is
// UTF-8. As inline constants they can be included from several source files without duplicate
// definitions.
inline constexpr const char* LineTopCaption = "段落の先頭に文字列を挿入";
inline constexpr const char* LineTopPrompt = "段落の先頭に挿入したい文字列・記号を入力してください。";
inline constexpr const char* LineTopTabAsk = "段落（論理行）の先頭にタブを挿入します。\r\nよろしいですか？";
inline constexpr const char* LineNumCaption = "段落の先頭に連番を振る";
inline constexpr const char* LineNumPrompt =
    "段落の先頭に挿入する番号の初期値を\r\n\r\n# 半角数字 # で入力してください。";
inline constexpr const char* LineNumInvalid =
    "適切な値が入力されませんでした。\r\n# 半角数字 # を入力してください。";
inline constexpr const char* LineTrimLeftAsk =
    "段落（論理行）の先頭のスペースを削除します。\r\nよろしいですか？";
inline constexpr const char* LineBottomCaption = "段落の末尾に文字列を挿入";
inline constexpr const char* LineBottomPrompt = "段落の末尾に挿入したい文字列・記号を入力してください。";
inline constexpr const char* LineTrimRightAsk =
    "段落（論理行）の末尾のスペースを削除します。\r\nよろしいですか？";

inline constexpr const char* StrAscendAsk = "文字列を昇順に並び替えます。\r\nよろしいですか？";
inline constexpr const char* StrDescendAsk = "文字列を降順に並び替えます。\r\nよろしいですか？";
inline constexpr const char* NumAscendAsk = "半角数字を昇順に並び替えます。\r\nよろしいですか？";
inline constexpr const char* NumDescendAsk = "半角数字を降順に並び替えます。\r\nよろしいですか？";
inline constexpr const char* UpsideDownAsk = "現在と逆の順序に並び替えます。\r\nよろしいですか？";
// The limit is written into the text: fewer than 10 decimal places, so 9 is the most it allows. A
// change to that limit needs this wording changed by hand.
inline constexpr const char* TooManyDecimals =
    "小数点以下の桁数が多すぎます。小数点以下 10 桁未満にしてください。";
inline constexpr const char* NotANumber = "数値以外の文字が含まれています。";

inline constexpr const char* DeleteDuplicateAsk = "重複する行を削除します。\r\nよろしいですか？";
inline constexpr const char* DeleteBlankAsk = "空白だけの行を削除します。\r\nよろしいですか？";

} // namespace kolm::para::texts
