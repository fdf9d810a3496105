// How the standard containers report an error in this program (Quorix.exe only).
//
// std::vector, std::basic_string and the allocators report a size beyond their limit, a position out of range or
// exhausted memory by calling the library's std::__throw_* functions. The library's own set of them lives in one
// object that also builds std::logic_error and std::runtime_error, whose messages are reference-counted
// std::string copies: linking it brings a second implementation of std::string for char, a printf and
// std::random_device, about 50 KB of a 290 KB program. The program never looks at an exception's type or text:
// RunGuarded catches every exception alike (catch (...)). So these definitions, which the linker takes instead of
// the library's, throw std::bad_alloc for exhausted memory, std::bad_array_new_length for a too large array and
// LibraryError, carrying the library's message, for everything else. Should the library ever need one of its
// other throw functions, its whole set comes back and the link stops with "multiple definition": add that
// function here then.
#include <exception>
#include <new>

namespace quorix {
namespace {

// A failure reported by the standard library: a programming error or a size beyond a container's limit.
class LibraryError final : public std::exception {
public:
    explicit LibraryError(const char* message) noexcept : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

} // namespace
} // namespace quorix

namespace std {

void __throw_bad_alloc() {
    throw std::bad_alloc();
}

void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}

void __throw_length_error(const char* message) {
    throw quorix::LibraryError(message);
}

void __throw_logic_error(const char* message) {
    throw quorix::LibraryError(message);
}

// The message is the format without its values: nothing shows it.
void __throw_out_of_range_fmt(const char* format, ...) {
    throw quorix::LibraryError(format);
}

} // namespace std
