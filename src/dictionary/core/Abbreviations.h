// The abbreviations of the Japanese-English dictionary's glosses with their meanings, in the order
// the help item shows them. The dictionary converter writes the abbreviation wherever a gloss note
// equals a meaning, so the table and the files agree.
#pragma once

namespace kolm::dictionary {

struct TAbbreviation {
    const char* Abbr;
    const char* Meaning; // UTF-8
};

inline constexpr TAbbreviation Abbreviations[] = {
    {"an", "adjectival nouns or quasi-adjectives (keiyodoshi)"},
    {"a-no", "nouns which may take the genitive case particle \"の\""},
    {"vs", "noun or participle which takes the aux. verb suru"},
    {"vt", "transitive verb"},
    {"vi", "intransitive verb"},
    {"id", "idiomatic expression"},
    {"col", "colloquialism"},
    {"vulg", "vulgar expression or word"},
    {"pn", "person name (family or given)"},
    {"pl", "place name"},
    {"giv", "given name"},
    {"fem", "female given name"},
    {"male", "male given name"},
    {"fam", "familiar language"},
    {"pol", "polite (teineigo) language"},
    {"hum", "humble (kenjougo) language"},
    {"hon", "honorific or respectful (sonkeigo) language"},
    {"pref", "prefix"},
    {"suf", "suffix"},
    {"uk", "word usually written using kana alone"},
    {"uK", "word usually written using kanji alone"},
    {"oK", "word containing out-dated kanji"},
    {"iK", "word containing irregular kanji usage"},
    {"ik", "word containing irregular kana usage"},
    {"io", "irregular okurigana usage"},
    {"arch", "archaism"},
    {"X", "rude or X-rated term"},
    {"I", "Type I (godan) verb"},
    {"IV", "Type IV (irregular) verb, such as \"ござる\""},
    {"MA", "martial arts term"},
    {"m-sl", "manga slang"},
};

} // namespace kolm::dictionary
