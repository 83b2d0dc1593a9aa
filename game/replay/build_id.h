#pragma once

namespace game {

// This build of the game: its version and the commit it was built from ("0.1.0+1a2b3c4d5e6f",
// "-dirty" after it when built with changes not committed). A recording carries it, since only
// the build that made a recording replays it exactly.
const char* buildId();

}  // namespace game
