// Reading a preference file whole, in pieces, within the size limit: the same on every system.
#include "platform/system/PreferenceFile.h"

#include <array>

namespace quorix {
namespace detail {

FileReading ReadWholeFile(std::intptr_t file, ReadPieceFunction readPiece, std::string& bytes) {
    bytes.clear();
    std::array<char, 65536> piece;
    for (;;) {
        const std::int64_t got = readPiece(file, piece.data(), piece.size());
        if (got < 0) {
            bytes.clear();
            return FileReading::NotOpened;
        }
        if (got == 0) {
            return FileReading::Read;
        }
        if (bytes.size() + static_cast<std::uint64_t>(got) > MaxPreferenceFileBytes) {
            bytes.clear();
            return FileReading::Refused;
        }
        bytes.append(piece.data(), static_cast<std::size_t>(got));
    }
}

} // namespace detail

} // namespace quorix
