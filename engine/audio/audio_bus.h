#pragma once
// Where a sound is mixed. The music has a bus of its own: it answers to the music volume and is
// ducked under the game's sounds. Ambience is world sound like the effects and answers to the
// effects volume, but it never ducks the music.

#include <utility>

#include "engine/registry/enum_codec.h"

namespace engine {

enum class AudioBus { Effects, Music, Ambience, Count };

template <>
struct EnumNames<AudioBus> {
    static constexpr std::pair<AudioBus, const char*> values[] = {
        {AudioBus::Effects, "Effects"}, {AudioBus::Music, "Music"}, {AudioBus::Ambience, "Ambience"}};
};

}  // namespace engine
