// Reading the file of a word list, for both systems: opened and checked as a settings file is.
#include "platform/system/WordListFiles.h"

#include "platform/system/PreferenceFile.h"

#include <algorithm>

namespace quorix {

// Both readers must refuse at the same size: the preference reader's refusal is what
// ReadWordListFile reports as TooLarge, so only a shared limit keeps the header's 1 MiB promise.
static_assert(MaxPreferenceFileBytes == MaxWordListFileBytes, "a list file is read within the preference limit");

// The handle filled in by OpenAndReadFile is released right after the read, so the file is closed
// before returning. On every result but Read the bytes are cleared, so no partial content is left
// behind.
WordFileReading ReadWordListFile(std::u16string_view path, std::string& bytes) {
    std::shared_ptr<void> held;
    const detail::FileReading reading = detail::OpenAndReadFile(path, held, bytes);
    held.reset();
    switch (reading) {
    case detail::FileReading::Read:
        return WordFileReading::Read;
    case detail::FileReading::Refused:
        bytes.clear();
        return WordFileReading::TooLarge;
    default:
        bytes.clear();
        return WordFileReading::NotOpened;
    }
}

bool HasTextExtension(std::u16string_view name) {
    constexpr std::u16string_view Extension = u".txt";
    // A name that is only ".txt" is rejected because a name must come before the extension;
    // "a.TXT" (5 units) passes this test.
    if (name.size() <= Extension.size()) {
        return false;
    }
    // Only ASCII A to Z in the name is lowered before the comparison, so "List.TxT" matches but
    // other letters must already match exactly.
    return std::equal(Extension.begin(), Extension.end(), name.end() - Extension.size(), name.end(),
                      [](char16_t a, char16_t b) { return a == (b >= u'A' && b <= u'Z' ? b - u'A' + u'a' : b); });
}

void SortAndLimit(std::vector<FoundTextFile>& files) {
    // Names are ordered by code units, so "Zed" comes before "apple". Only after sorting is the
    // list cut to MaxListedTextFiles.
    std::sort(files.begin(), files.end(),
              [](const FoundTextFile& a, const FoundTextFile& b) { return a.Name < b.Name; });
    if (files.size() > MaxListedTextFiles) {
        files.resize(MaxListedTextFiles);
    }
}

} // namespace quorix
