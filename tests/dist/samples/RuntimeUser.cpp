// A program that uses the C++ runtime (strings, exceptions). Linked in its default way it imports the GCC and
// C++ runtime DLLs, and linked without the hardening flags it lacks them: the distribution checks must reject
// both forms.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    char name[64] = {};
    std::strncpy(name, argv[0], sizeof name - 1);
    try {
        if (argc > 3) {
            throw std::runtime_error(std::string("too many arguments for ") + name);
        }
    } catch (const std::exception& e) {
        std::puts(e.what());
        return 1;
    }
    return 0;
}
