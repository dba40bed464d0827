#include "game/tools/PlaceCommand.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return dh::RunPlaceCommand(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Only running out of memory or the like gets here; the command checks its input.
        std::cerr << "deckhands_place: " << e.what() << "\n";
        return 1;
    }
}
