#include "app/form/FormServices.h"

#include <chrono>
#include <random>

namespace tessolvane {

int drawOneToHundredFromClock()
{
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int>(1, 100)(generator);
}

} // namespace tessolvane
