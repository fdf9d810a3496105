// Which word lists are offered and which one is used.
#include "app/portable/WordLists.h"

#include "platform/system/TextCase.h"

#include <algorithm>
#include <iterator>

namespace quorix {
namespace {

// The lists of wordlists/ in the sources, named like the language files whose language they are in.
constexpr std::u16string_view ShippedWordLists[] = {u"English", u"Deutsch", u"Portugu\u00EAs (Brasil)"};

// An empty folder gives an empty string. The separator follows the folder's last character: "/"
// for a folder ending in "/", otherwise a backslash, so "C:\Q" gives "C:\Q\wordlists\".
std::u16string ListFolderIn(std::u16string_view folder) {
    if (folder.empty()) {
        return {};
    }
    const char16_t separator = folder.back() == u'/' ? u'/' : u'\\';
    std::u16string result(folder);
    if (result.back() != separator) {
        result += separator;
    }
    return result + WordListFolderName + separator;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    // The size check runs first, so names of different lengths are never lowercased.
    return a.size() == b.size() && LowerCaseText(a) == LowerCaseText(b);
}

// This wrapper and ListSystemFolder give the plain functions that WordListCalls points to.
WordFileReading ReadSystemFile(std::u16string_view path, std::string& bytes) {
    return ReadWordListFile(path, bytes);
}

std::vector<FoundTextFile> ListSystemFolder(std::u16string_view folder) {
    return ListTextFiles(folder);
}

} // namespace

std::vector<std::u16string> WordListFolders(std::u16string_view programFolder, const SettingsLocation& settings) {
    std::vector<std::u16string> folders;
    if (!programFolder.empty()) {
        folders.push_back(ListFolderIn(programFolder));
    }
    // The second folder is added only when the settings are not in the program folder, so the
    // program's wordlists folder is not listed twice.
    if (!settings.InProgramFolder && !settings.Folder.empty()) {
        folders.push_back(ListFolderIn(settings.Folder));
    }
    return folders;
}

bool IsShippedWordList(std::u16string_view name) {
    // The comparison is exact and keeps letter case, unlike SameName.
    return std::find(std::begin(ShippedWordLists), std::end(ShippedWordLists), name) != std::end(ShippedWordLists);
}

std::u16string DefaultWordListOf(std::u16string_view languageName) {
    return std::u16string(IsShippedWordList(languageName) ? languageName : DefaultWordList);
}

std::u16string WordListInUse(const PasswordRules& rules, std::u16string_view languageName) {
    return rules.WordList.empty() ? DefaultWordListOf(languageName) : rules.WordList;
}

const WordListCalls& SystemWordListCalls() {
    // A single static object serves as the default argument of FindWordLists.
    static constexpr WordListCalls calls{ListSystemFolder, ReadSystemFile};
    return calls;
}

std::vector<FoundWordList> FindWordLists(const std::vector<std::u16string>& folders, const WordListCalls& calls) {
    std::vector<FoundWordList> found;
    for (const std::u16string& folder : folders) {
        for (FoundTextFile& file : calls.List(folder)) {
            // Every list found so far is checked, unusable ones included, so an unusable file in
            // an earlier folder hides a file of the same name in a later folder.
            const bool taken = std::any_of(found.begin(), found.end(),
                                           [&](const FoundWordList& list) { return SameName(list.Name, file.Name); });
            if (taken || !IsWordListName(file.Name)) {
                continue;
            }
            FoundWordList list;
            list.Name = std::move(file.Name);
            list.Path = std::move(file.Path);
            std::string bytes;
            // Reading is filled only after a successful read; for any other result, it keeps its
            // default.
            list.File = calls.Read(list.Path, bytes);
            if (list.File == WordFileReading::Read) {
                list.Reading = ReadWordList(list.Name, bytes);
            }
            found.push_back(std::move(list));
        }
    }
    return found;
}

const FoundWordList* FindUsableList(const std::vector<FoundWordList>& found, std::u16string_view name) {
    const auto list = std::find_if(found.begin(), found.end(), [&](const FoundWordList& candidate) {
        // The first usable match, in the order of found, is returned.
        return candidate.Usable() && SameName(candidate.Name, name);
    });
    return list == found.end() ? nullptr : &*list;
}

} // namespace quorix
