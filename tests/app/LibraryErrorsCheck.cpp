// Linked with app/LibraryErrors.cpp as Quorix.exe is: each way in which the standard containers report an error
// still throws an exception that a catch takes: std::bad_alloc and std::bad_array_new_length as before, the rest a
// std::exception with the library's message. No GoogleTest here: it uses more of the library's throw functions
// than the program does, which would bring the library's own set back beside these. Prints one line per case;
// exit code 0 when every case holds, 1 otherwise.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

enum class Thrown { Nothing, BadAlloc, BadArrayNewLength, OtherException, NonException };

struct Outcome {
    Thrown thrown = Thrown::Nothing;
    std::string message;
};

template <typename Action> Outcome Run(Action action) {
    Outcome outcome;
    try {
        action();
    } catch (const std::bad_array_new_length&) {
        outcome.thrown = Thrown::BadArrayNewLength;
    } catch (const std::bad_alloc&) {
        outcome.thrown = Thrown::BadAlloc;
    } catch (const std::exception& error) {
        outcome.thrown = Thrown::OtherException;
        outcome.message = error.what();
    } catch (...) {
        outcome.thrown = Thrown::NonException;
    }
    return outcome;
}

// Kept where the optimiser cannot see it, so that each call really reaches the library's check.
volatile std::size_t position = 3;
const char16_t* volatile noText = nullptr;

struct Case {
    const char* name;
    Outcome outcome;
    Thrown expected;
    const char* messagePart; // for OtherException: a piece of the library's own message (formats unfilled)
};

} // namespace

int main() {
    const std::size_t count = position;
    const Case cases[] = {
        {"vector::at past the end", Run([&] { std::vector<int>(count).at(count); }), Thrown::OtherException,
         "vector::_M_range_check"},
        {"u16string::substr past the end", Run([&] { (void)std::u16string(u"ab").substr(count); }),
         Thrown::OtherException, "__pos (which is %zu) > this->size()"},
        {"u16string::reserve beyond max_size", Run([] {
             std::u16string text;
             text.reserve(text.max_size() + 1);
         }),
         Thrown::OtherException, "basic_string::_M_create"},
        {"u16string from a null pointer", Run([] { std::u16string text(noText); }), Thrown::OtherException,
         "construction from null"},
        {"allocator beyond the address space", Run([] { (void)std::allocator<std::int32_t>().allocate(SIZE_MAX / 2); }),
         Thrown::BadArrayNewLength, nullptr},
        {"allocator beyond its maximum", Run([] { (void)std::allocator<std::int32_t>().allocate(PTRDIFF_MAX / 2); }),
         Thrown::BadAlloc, nullptr},
    };
    int failures = 0;
    for (const Case& item : cases) {
        bool ok = item.outcome.thrown == item.expected &&
                  (item.messagePart == nullptr || item.outcome.message.find(item.messagePart) != std::string::npos);
        std::printf("%s %s (thrown %d, expected %d, message \"%s\")\n", ok ? "ok  " : "FAIL", item.name,
                    static_cast<int>(item.outcome.thrown), static_cast<int>(item.expected),
                    item.outcome.message.c_str());
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
