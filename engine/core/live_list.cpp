/*
 * Issues creation numbers from one shared counter, starting at 1.
 */
#include "engine/core/live_list.h"

namespace engine {

std::uint64_t nextCreationOrder() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace engine
