#pragma once
// Which word lists are offered and which one is used: the decisions, kept apart from the system's calls
// (platform/system/WordListFiles.h). The window and quorix-cli both use them. Portable: no Windows header.
#include "app/portable/StartupRules.h"
#include "generator/PasswordRules.h"
#include "generator/WordList.h"
#include "platform/system/WordListFiles.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorix {

inline constexpr char16_t WordListFolderName[] = u"wordlists";
// The list of every language without one of its own.
inline constexpr char16_t DefaultWordList[] = u"English";

// The folders searched for lists, in this order, each ending in a backslash: wordlists\ beside the program; when the
// settings do not lie in the program folder (the program is installed under Program Files), also wordlists\ in the
// settings folder.
std::vector<std::u16string> WordListFolders(std::u16string_view programFolder, const SettingsLocation& settings);

// The shipped lists' names: those of the language files whose language has a list in wordlists\.
bool IsShippedWordList(std::u16string_view name);

// The default list of a language: the list named like the language's file where one ships, English otherwise.
std::u16string DefaultWordListOf(std::u16string_view languageName);

// The list rules use: rules.WordList, or DefaultWordListOf(languageName) when that is empty.
std::u16string WordListInUse(const PasswordRules& rules, std::u16string_view languageName);

// A list found in a folder, read and checked.
struct FoundWordList {
    std::u16string Name; // the file name without ".txt"
    std::u16string Path; // where it was found
    WordFileReading File = WordFileReading::NotOpened;
    WordListReading Reading; // when File is Read: the list or its problem
    bool Usable() const { return File == WordFileReading::Read && Reading.Problem == WordListProblem::None; }
};

// How FindWordLists asks the system: ListTextFiles and ReadWordListFile in the program, made-up folders in tests.
struct WordListCalls {
    std::vector<FoundTextFile> (*List)(std::u16string_view folder);
    WordFileReading (*Read)(std::u16string_view path, std::string& bytes);
};
const WordListCalls& SystemWordListCalls();

// Every "*.txt" of the folders, read: a name that is no list name is left out, and of two files with one name
// (letter case ignored) the first folder's is kept. The usable ones are the offered lists; the others carry their
// problem, for the message that names the file and the line. In the order of the folders, then of the names.
std::vector<FoundWordList> FindWordLists(const std::vector<std::u16string>& folders,
                                         const WordListCalls& calls = SystemWordListCalls());

// The usable list named name (letter case ignored) among found, nullptr when there is none.
const FoundWordList* FindUsableList(const std::vector<FoundWordList>& found, std::u16string_view name);

} // namespace quorix
