/*
 * Turns a Recording into the bytes of its file and back. encode() lays the fields out in a fixed
 * order, with the frames packed as one block and a check sum at the end; decode() takes them back
 * in the same order, so a change to one side needs the same change on the other. decode() goes
 * from the general checks to the particular ones: magic, check sum, layout, build, the range of
 * the fields, then a full pass over the frames. readRecording() and writeRecording() connect the
 * two to a path.
 */
#include "game/replay/recording.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/game_file.h"
#include "engine/assets/json_file.h"
#include "engine/assets/packed_bytes.h"
#include "game/replay/build_id.h"
#include "game/replay/byte_stream.h"
#include "game/replay/recorded_frame.h"
#include "game/state/game_constants.h"

namespace game {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'S', 'N', 'P', 'R'};
// A level played for hours at a high frame rate stays well inside these.
constexpr std::uint32_t kMaxFrames = 1'000'000;
// The frames unpacked: a few bytes a frame, some tens at the very most.
constexpr std::uint64_t kMaxFrameBytes = std::uint64_t{32} << 20;
constexpr size_t kMaxFileBytes = size_t{64} << 20;
constexpr size_t kMaxBuildId = 128;
constexpr size_t kMaxText = 128;
// Rifles count from 1, so decode() takes 1 to 5 and refuses 0.
constexpr int kRifles = 5;

}  // namespace

// Goes a byte at a time through a table: the low byte of the running value, mixed with the next
// input byte, picks the entry, and the rest moves down eight bits. No bytes at all give 0; the
// characters 123456789 give 0xCBF43926.
std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    // Built on the first call and kept; the language runs a local static's initialiser once, even
    // when several threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // One step per bit: a set low bit is shifted out and the polynomial mixed in, a clear
            // one is just shifted out. Entry 128 reaches 1 after seven shifts and so ends as
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

// The values carry no tags, so adding, dropping or moving one needs the same in readClock() and a
// new Recording::kFormat.
void writeClock(ByteWriter& w, const engine::TimeState& t) {
    const engine::Clock::Values& c = t.clock;
    w.f32(c.scale);
    w.u8(c.frozen ? 1 : 0);
    w.f32(c.frameTime);
    w.f32(c.unscaledFrameTime);
    w.f64(c.realFrameTime);
    w.f64(c.playTime);
    w.f64(c.realTime);
    w.f64(c.physicsTime);
    w.f32(c.physicsStep);
    w.f32(c.normalPhysicsStep);
    w.varint(static_cast<std::uint64_t>(c.frameCount));
    w.f64(t.physicsAccumulator);
}

// Takes the values without judging them; decode() asks failed() and possible() right after the
// call.
void readClock(ByteReader& r, engine::TimeState& t) {
    engine::Clock::Values& c = t.clock;
    c.scale = r.f32();
    c.frozen = r.u8() == 1;
    c.frameTime = r.f32();
    c.unscaledFrameTime = r.f32();
    c.realFrameTime = r.f64();
    c.playTime = r.f64();
    c.realTime = r.f64();
    c.physicsTime = r.f64();
    c.physicsStep = r.f32();
    c.normalPhysicsStep = r.f32();
    // The mask drops the top bit, so the count comes out as zero or more whatever the varint held.
    c.frameCount = static_cast<long long>(r.varint() & 0x7fffffffffffffffull);
    t.physicsAccumulator = r.f64();
}

}  // namespace

std::vector<std::uint8_t> encode(const Recording& rec) {
    ByteWriter w;
    for (std::uint8_t b : kMagic) w.u8(b);
    // Low byte first: layout 1 is the bytes 1 and 0.
    w.u8(static_cast<std::uint8_t>(Recording::kFormat & 0xFF));
    w.u8(static_cast<std::uint8_t>(Recording::kFormat >> 8));
    w.string(rec.buildId);
    w.zigzag(rec.madeAt);
    w.varint(static_cast<std::uint64_t>(rec.level));
    w.varint(static_cast<std::uint64_t>(rec.rifle));
    w.u32(rec.seed);
    w.varint(rec.draws);
    writeClock(w, rec.time);
    w.f32(rec.aim.mouseSensitivity);
    w.f32(rec.aim.scopedSensitivity);
    w.u8(rec.aim.invertY ? 1 : 0);
    w.f32(rec.aim.padSensitivity);
    w.u8(rec.aim.padInvertY ? 1 : 0);
    w.f32(rec.aim.fieldOfView);
    const AttemptResult& res = rec.result;
    w.u8(res.completed ? 1 : 0);
    w.varint(static_cast<std::uint64_t>(res.stars));
    // These three may be below zero (decode() takes them down to -2^30), so they are written
    // signed; cast to unsigned, -1 would become a huge number.
    w.zigzag(res.score);
    w.zigzag(res.bulletsLeft);
    w.zigzag(res.bullets);
    w.varint(res.frames);
    w.string(res.ended);
    w.varint(static_cast<std::uint64_t>(res.shots));
    w.varint(static_cast<std::uint64_t>(res.hits));
    w.varint(static_cast<std::uint64_t>(res.headShots));
    w.varint(static_cast<std::uint64_t>(res.innocents));
    w.f32(res.longestHit);
    w.varint(res.lastShotFrame);
    w.varint(rec.frames);
    const std::vector<std::uint8_t> packed = engine::packBytes(rec.frameBytes);
    w.varint(rec.frameBytes.size());
    w.varint(packed.size());
    w.raw(packed);
    // The sum is worked out before its own bytes are appended, so this has to stay the last write.
    w.u32(checksum(w.bytes()));
    return std::move(w.bytes());
}

// Fills a local recording and moves it to `out` at the very end, so a refusal leaves the caller's
// recording as it was.
bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& error) {
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        error = "not a recording of this game";
        return false;
    }
    // Ten bytes at least: four of magic, two of layout, four of check sum. With fewer, the last
    // four would take in part of the layout or the magic.
    if (bytes.size() < kMagic.size() + 2 + 4 ||
        checksum(bytes.first(bytes.size() - 4)) != ByteReader(bytes.last(4)).u32()) {
        error = "the recording is damaged or cut short (its check sum does not match)";
        return false;
    }
    ByteReader r(bytes.first(bytes.size() - 4));
    r.take(kMagic.size());
    // Read in a statement of its own: the operands of | have no fixed order of evaluation, and
    // both reads move the reader on.
    const std::uint8_t low = r.u8();
    const std::uint16_t format = static_cast<std::uint16_t>(low | (r.u8() << 8));
    if (format != Recording::kFormat) {
        error = "the recording is of layout " + std::to_string(format) + "; this build reads layout " +
                std::to_string(Recording::kFormat);
        return false;
    }
    Recording rec;
    rec.buildId = r.string(kMaxBuildId);
    if (r.failed()) {
        error = "the recording is damaged (its build)";
        return false;
    }
    if (rec.buildId != buildId()) {
        error = "the recording was made by another build of the game (" + rec.buildId + "; this is " +
                buildId() + "): only the build that made it replays it exactly";
        return false;
    }
    auto damaged = [&](const std::string& what) {
        error = "the recording is damaged: " + what;
        return false;
    };
    rec.madeAt = r.zigzag();
    const std::uint64_t level = r.varint(), rifle = r.varint();
    // Capped before the narrowing to int: a level of 2^32 + 1 would otherwise be cut down to 1 and
    // could pass for that level.
    if (r.failed() || !GameConstants::isTabledLevel(static_cast<int>(std::min<std::uint64_t>(level, 1000))))
        return damaged("no level of the game");
    if (rifle < 1 || rifle > kRifles) return damaged("no rifle of the game");
    rec.level = static_cast<int>(level);
    rec.rifle = static_cast<int>(rifle);
    rec.seed = r.u32();
    rec.draws = r.varint();
    // Menus draw a few random numbers, a level a few thousand; a session draws nowhere near this.
    if (rec.draws > (std::uint64_t{1} << 40)) return damaged("random numbers out of range");
    readClock(r, rec.time);
    if (r.failed() || !rec.time.possible()) return damaged("a clock no game reaches");
    Options::Aim& aim = rec.aim;
    aim.mouseSensitivity = r.f32();
    aim.scopedSensitivity = r.f32();
    const std::uint8_t invert = r.u8();
    aim.padSensitivity = r.f32();
    const std::uint8_t padInvert = r.u8();
    aim.fieldOfView = r.f32();
    // Phrased as what must hold, so that NaN, which fails every such comparison, is refused;
    // testing for too small or too large would let it through.
    auto sensitivity = [](float v) { return v >= Options::kMinSensitivity && v <= Options::kMaxSensitivity; };
    if (r.failed() || invert > 1 || padInvert > 1 || !sensitivity(aim.mouseSensitivity) ||
        !sensitivity(aim.scopedSensitivity) || !sensitivity(aim.padSensitivity) ||
        !(aim.fieldOfView >= Options::kMinFieldOfView && aim.fieldOfView <= Options::kMaxFieldOfView))
        return damaged("its aim settings");
    aim.invertY = invert == 1;
    aim.padInvertY = padInvert == 1;
    AttemptResult& res = rec.result;
    const std::uint8_t completed = r.u8();
    const std::uint64_t stars = r.varint();
    const std::int64_t score = r.zigzag(), left = r.zigzag(), bullets = r.zigzag();
    const std::uint64_t endFrame = r.varint();
    res.ended = r.string(kMaxText);
    std::uint64_t counts[4];
    for (std::uint64_t& c : counts) c = r.varint();
    res.longestHit = r.f32();
    const std::uint64_t lastShot = r.varint();
    const std::uint64_t frames = r.varint();
    const std::uint64_t frameBytes = r.varint();
    const std::uint64_t packedBytes = r.varint();
    if (r.failed() || completed > 1 || stars > 3) return damaged("its result");
    // Within 2^30 either way the casts to int below lose nothing; unchecked, a score of 2^32 + 7
    // would come out as 7.
    auto inInt = [](std::int64_t v) { return v >= -(std::int64_t{1} << 30) && v <= (std::int64_t{1} << 30); };
    if (!inInt(score) || !inInt(left) || !inInt(bullets)) return damaged("its result");
    for (std::uint64_t c : counts)
        if (c > (std::uint64_t{1} << 30)) return damaged("its result");
    if (!std::isfinite(res.longestHit) || res.longestHit < 0) return damaged("its longest hit");
    // The frame the level ended in must be the last one recorded. A last shot of 0 passes, as it
    // stands for none.
    if (frames == 0 || frames > kMaxFrames || endFrame != frames || lastShot > frames)
        return damaged("its number of frames");
    if (frameBytes > kMaxFrameBytes) return damaged("its frames are too long");
    // The packed frames must reach exactly to the check sum, which the reader's span leaves out;
    // bytes too many are refused like bytes too few.
    if (packedBytes != r.left()) return damaged("its frames are cut short");
    res.completed = completed == 1;
    res.stars = static_cast<int>(stars);
    res.score = static_cast<int>(score);
    res.bulletsLeft = static_cast<int>(left);
    res.bullets = static_cast<int>(bullets);
    res.frames = static_cast<std::uint32_t>(endFrame);
    res.shots = static_cast<int>(counts[0]);
    res.hits = static_cast<int>(counts[1]);
    res.headShots = static_cast<int>(counts[2]);
    res.innocents = static_cast<int>(counts[3]);
    res.lastShotFrame = static_cast<std::uint32_t>(lastShot);
    rec.frames = static_cast<std::uint32_t>(frames);
    std::string why;
    if (!engine::unpackBytes(r.take(static_cast<size_t>(packedBytes)), static_cast<size_t>(frameBytes),
                             rec.frameBytes, why))
        return damaged("its frames: " + why);

    FrameReader reader(rec.frameBytes, rec.frames);
    RecordedFrame f;
    while (reader.next(f)) {
    }
    // next() gives false both at the end and on damage; done() tells the two apart.
    if (!reader.done()) return damaged(reader.error());
    out = std::move(rec);
    return true;
}

bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::string text;
    if (!engine::readGameFile(file, kMaxFileBytes, text, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    // A view into `text`, not a copy, so `text` has to outlive the decoding.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!decode(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool writeRecording(const std::filesystem::path& file, const Recording& recording, std::string& error) {
    std::vector<std::uint8_t> bytes = encode(recording);
    return engine::writeFileAtomically(file, std::string(bytes.begin(), bytes.end()), error);
}

}  // namespace game
