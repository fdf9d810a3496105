#pragma once
// Loading a language file into the language table. Portable: no Windows header (the file itself is opened by
// the preference-file reader).
//
// A language file is an INI-style file read by settings/PreferenceReader.h. Its group "Version check" must hold
// "Program version" = the program's version (QUORIX_VERSION_TEXT, "1.00"); every group of the file is then loaded under
// its name, each value with its first and last character (the quotes) removed, escapes resolved (UnescapeText) and the
// ampersand rule applied. Later entries win. A file that cannot be used leaves the built-in English table in place.
// Keys added after 1.00 that a valid file lacks get their built-in English texts (FillLaterTexts); a text whose
// placeholders differ from its built-in English text's is replaced by that text (KeepBuiltInPlaceholders).
#include "QuorixVersion.h"
#include "i18n/LanguageTable.h"
#include "settings/PreferenceReader.h"

#include <string>
#include <string_view>

namespace quorix {

// What LoadLanguage did, and so which texts the table holds. The values are those of the documented design.
enum class LanguageLoadResult : int {
    Loaded = 0,        // the file's texts only
    FileNotOpened = 1, // built-in English table
    FileInvalid = 2,   // version check failed, or the bytes are no text (PreferenceReader.h); built-in English table
    PathEmpty = -1,    // built-in English table
};

inline constexpr char16_t LanguageVersionGroup[] = u"Version check";
inline constexpr char16_t LanguageVersionKey[] = u"Program version";
inline constexpr char16_t LanguageVersion[] = u"" QUORIX_VERSION_TEXT; // the program's version

// Empties the table and fills it from the language file at path (see the results above).
LanguageLoadResult LoadLanguage(LanguageTable& table, std::u16string_view path);

// The same on a reader that already holds a file (OpenPreferenceFile or LoadPreferenceBytes): empties the table
// and gives LanguageLoadResult::Loaded or LanguageLoadResult::FileInvalid. Does not close the reader.
LanguageLoadResult LoadLanguageFromReader(LanguageTable& table, PreferenceReader& reader);

// Whether a language name can name a file in the lang\ folder: a bare file name that is not empty, holds no "\",
// "/", ":", control character or any of <>"|?*, is not "." or "..", and is no device name of Windows (CON, PRN, AUX,
// NUL, CONIN$, CONOUT$, COM0-9, LPT0-9 and COM or LPT with a superscript digit 1-3, in any letter case, alone or
// before an extension or blanks). A name that fails is treated like a language file that does not exist.
bool IsLanguageName(std::u16string_view name);

// The access-key rule for file texts: with exactly one "&" that stands before a letter of any script (IsLetter:
// "&Save", "&Éditer", "&Łącz", "&Новый") the text stays; otherwise (a digit, a space, a sign, a character outside
// the Basic Multilingual Plane, which cannot be an access key, or the end of the text) every "&" is removed.
std::u16string ApplyAmpersandRule(std::u16string_view text);

} // namespace quorix
