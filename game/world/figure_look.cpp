/*
 * Decides what a figure looks like from its role, its sex and a seed. figureLook finds the role in
 * kRoles, draws sex, skin, hair and build, then leaves the clothes to dress for armed roles or
 * dressInnocent for the others. Both first lay down a common base, armedKit or everyday, and then
 * overwrite parts of it for the role. All chance comes from one Draw passed along by reference, so
 * the order and number of draws are part of the result: adding or moving one changes the figures
 * that come after it in the same sequence.
 */
#include "game/world/figure_look.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace game {

using namespace engine;

namespace {

// Draws from the figure's own seed, so a figure looks the same on every run of its level.
class Draw {
  public:
    // Unsigned arithmetic wraps round, so any seed is valid, zero included. Neighbouring seeds
    // start far apart.
    explicit Draw(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    // Moves the state on by a fixed step and returns a scrambled copy of it. The scrambled value
    // is not fed back, so the state depends only on the seed and the number of draws so far.
    std::uint32_t next() {
        state_ += 0x6d2b79f5u;
        std::uint32_t z = state_;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    // Keeps the top 24 bits, as many as a float holds exactly, so the result runs from 0 up to but
    // not including 1. Rounding a full 32 bits could give 1.
    float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
    // A chance of 0 never comes true and a chance of 1 always does, because unit stays below 1.
    bool chance(float p) { return unit() < p; }
    template <class T>
    T pick(std::initializer_list<T> items) {
        // The list must not be empty, as the remainder would divide by zero. An item listed twice
        // is twice as likely.
        return *(items.begin() + next() % items.size());
    }
    // A colour near `c`: a shade lighter or darker, a touch warmer or cooler.
    Color vary(const Color& c, float amount = 0.08f) {
        // Two draws, brightness first and then warmth. With an amount of 0.08 the brightness
        // factor lies between 0.92 and 1.08, and up to 0.032 is added to red and taken from blue,
        // or the other way round.
        const float k = 1 + (unit() * 2 - 1) * amount, warm = (unit() * 2 - 1) * amount * 0.4f;
        return {std::min(c.r * k + warm, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k - warm, 1.0f), 1};
    }

  private:
    std::uint32_t state_;
};

// Uses three draws, one for the palette entry and two for the shade, whatever the palette's
// length.
Color pickColor(Draw& d, std::initializer_list<std::uint32_t> palette, float vary = 0.08f) {
    return d.vary(Color::rgb(d.pick(palette)), vary);
}

const std::initializer_list<std::uint32_t> kSkinTones = {0xf1c9a5, 0xe0ac84, 0xc68863, 0xa8714f,
                                                         0x8d5a3b, 0x6b4330, 0xd9a27b, 0xb98460};
const std::initializer_list<std::uint32_t> kHairColours = {0x1c1410, 0x2e1e12, 0x4a3020, 0x6b4a2e,
                                                           0x8c6a3e, 0xb89660, 0x3a3a3a, 0x8e8e8a};

// The name is both the key that levels use and the text the dressing functions compare with, so
// renaming a role means changing both places.
struct Role {
    const char* name;
    bool armed;
    float female;  // chance of a woman when the level does not say
};

// A role listed here without a branch of its own still works: armed ones get the town gunmen's
// clothes, the others everyday clothes.
constexpr std::array kRoles = {
    // Enemies.
    Role{"soldier", true, 0}, Role{"poacher", true, 0}, Role{"gunman", true, 0}, Role{"robber", true, 0},
    Role{"sniper", true, 0}, Role{"kidnapper", true, 0}, Role{"thug", true, 0.1f}, Role{"courier", true, 0},
    Role{"trooper", true, 0}, Role{"officer", true, 0}, Role{"convict", true, 0}, Role{"gangster", true, 0},
    Role{"sentry", true, 0}, Role{"runner", true, 0},
    // Innocents.
    Role{"civilian", false, 0.5f}, Role{"bystander", false, 0.5f}, Role{"logger", false, 0.2f},
    Role{"worker", false, 0.3f}, Role{"hostage", false, 0.5f}, Role{"shopper", false, 0.6f},
    Role{"mechanic", false, 0.3f}, Role{"skier", false, 0.5f}, Role{"skater", false, 0.5f},
    Role{"villager", false, 0.5f}, Role{"guest", false, 0.5f}, Role{"technician", false, 0.3f}};

// Compares whole names, case included, and returns null for an unknown one. The pointer leads into
// the constant table, so it stays valid.
const Role* findRole(std::string_view name) {
    for (const Role& r : kRoles)
        if (name == r.name) return &r;
    return nullptr;
}

// Everyday clothes, for the innocents: light and bright tops, both sexes' cuts and hair.
void everyday(FigureLook& l, Draw& d) {
    // Every role of the innocents passes through here first, and the colours, sleeves, hair and
    // skirt set here stand unless its branch replaces them.
    l.top = pickColor(d, {0xd94f4f, 0x4f7fd9, 0xe8c547, 0x5fae6e, 0xe98ab8, 0xf2f2ee, 0x7fc6d9, 0xf09a4a,
                          0xa37fd9, 0xd9d2b8});
    l.bottom = pickColor(d, {0x3b4a6b, 0x2c2c34, 0x6b5a44, 0x8a8a8e, 0x2f4f6f, 0xc7b89a});
    l.shoes = pickColor(d, {0x2a1f18, 0xe8e8e8, 0x3a2c20, 0x20242a});
    l.longSleeves = d.chance(0.5f);
    if (l.female) {
        // Long hair is listed twice, so it comes up half the time, a bun and short hair a quarter
        // each.
        l.hairStyle = d.pick({FigureHair::Long, FigureHair::Long, FigureHair::Bun, FigureHair::Short});
        l.skirt = d.chance(0.45f);
        // A skirt draws its colour again from a palette of its own, replacing the trousers picked
        // above.
        if (l.skirt) l.bottom = pickColor(d, {0x3b4a6b, 0x8c3b5a, 0x2c2c34, 0xd9c27f, 0x5f8f7a});
    } else {
        l.hairStyle = d.pick({FigureHair::Short, FigureHair::Short, FigureHair::Bald});
        l.beard = d.chance(0.25f);
    }
}

// Kit for the men who shoot back: dark or uniform, a weapon, often something on the head.
void armedKit(FigureLook& l, Draw& d) {
    // Has to run before the role's own settings, since several roles replace the weapon or hair
    // chosen here. The sex is not looked at, so a woman can get a beard that figureLook removes
    // again.
    l.armed = true;
    l.weapon = d.chance(0.85f) ? FigureWeapon::Rifle : FigureWeapon::Pistol;
    l.shoes = pickColor(d, {0x1e1a16, 0x2b241c, 0x151515});
    l.hairStyle = d.pick({FigureHair::Short, FigureHair::Bald});
    l.beard = d.chance(0.35f);
}

// Sets the clothes of the armed roles. Roles without a branch fall through to the last one, which
// tells some of them apart by name.
void dress(FigureLook& l, std::string_view role, Draw& d) {
    if (role == "soldier") {  // desert kit
        armedKit(l, d);
        l.top = pickColor(d, {0xa8935e, 0xb9a574, 0x9c8456, 0x8e7a4e});
        l.bottom = pickColor(d, {0x7d6b45, 0x8e7a52, 0x6f5f3e});
        // Helmet half the time, cap and headscarf a quarter each. The headgear must be drawn
        // before the gear colour, which depends on it.
        l.headgear = d.pick(
            {FigureHeadgear::Helmet, FigureHeadgear::Helmet, FigureHeadgear::Cap, FigureHeadgear::Headscarf});
        l.gear = l.headgear == FigureHeadgear::Headscarf ? pickColor(d, {0xd9c9a0, 0xe8e2d0, 0xb8a27a})
                                                         : pickColor(d, {0x6b5a3a, 0x7d6b45, 0x5c5034});
        l.vest = true;
        l.vestColor = pickColor(d, {0x5a4a30, 0x4e4a36, 0x6b5a3a});
        l.gloves = d.chance(0.4f);
    } else if (role == "trooper") {  // the town's parade ground: olive uniforms
        armedKit(l, d);
        // Replaces the draw made in armedKit, so a trooper always carries a rifle.
        l.weapon = FigureWeapon::Rifle;
        l.top = pickColor(d, {0x4e5a36, 0x56603c, 0x485234}, 0.05f);
        l.bottom = l.top;
        l.headgear = d.pick({FigureHeadgear::Helmet, FigureHeadgear::Beret});
        // Only the beret's colour is drawn; helmets share one fixed colour, the same as the vest.
        l.gear =
            l.headgear == FigureHeadgear::Beret ? pickColor(d, {0x7a1f24, 0x2a2f5a}) : Color::rgb(0x3a4426);
        l.vest = true;
        l.vestColor = Color::rgb(0x3a4426);
    } else if (role == "officer") {
        armedKit(l, d);
        l.weapon = FigureWeapon::Pistol;
        l.top = pickColor(d, {0x4e5a36, 0x3c4a5a, 0x2f3a2a}, 0.04f);
        l.bottom = l.top;
        l.headgear = d.chance(0.7f) ? FigureHeadgear::Cap : FigureHeadgear::FurHat;
        // Taken from the finished tunic colour, so the hat matches the uniform with a slight
        // difference in shade. The top has to be set first.
        l.gear = d.vary(l.top, 0.1f);
        l.longCoat = d.chance(0.5f);
    } else if (role == "sentry" || role == "runner") {  // winter gear with white hoods over the snow
        armedKit(l, d);
        l.top = role == "runner" ? pickColor(d, {0xc0392b, 0xb03a2e, 0xa0432e})
                                 : pickColor(d, {0x4f6070, 0x3e4d5a, 0x4a5562, 0x3a4048});
        l.bottom = pickColor(d, {0x3a434d, 0x2f363e, 0x34495e});
        l.headgear = FigureHeadgear::Hood;
        // A runner's hood is a shade of the jacket, a sentry's is close to white.
        l.gear =
            role == "runner" ? d.vary(l.top, 0.06f) : pickColor(d, {0xe8ecef, 0xf2f4f5, 0xdfe5ea}, 0.03f);
        l.gloves = true;
        // A runner has a pack in any case and the chance is then not drawn at all, so the two
        // roles use different numbers of draws from here on.
        l.backpack = role == "runner" || d.chance(0.25f);
        l.pack = pickColor(d, {0x3b3f44, 0x4a4f56});
        l.vest = d.chance(0.4f);
        l.vestColor = Color::rgb(0x5a4a3a);
    } else if (role == "poacher") {
        armedKit(l, d);
        l.top = pickColor(d, {0x5a6b3a, 0x6b5a3a, 0x8c2f2f, 0x4a5a44});
        l.bottom = pickColor(d, {0x4a4234, 0x3a3a30, 0x5a5040});
        l.headgear = d.pick({FigureHeadgear::Beanie, FigureHeadgear::Cap});
        l.gear = pickColor(d, {0x3a3a2a, 0xd9661f, 0x2e3b2a});
        l.backpack = d.chance(0.4f);
        l.pack = Color::rgb(0x4a4234);
    } else if (role == "convict") {
        armedKit(l, d);
        // Half the convicts have no weapon in hand, yet `armed` stays true from armedKit; the flag
        // tells the role, not what is held.
        l.weapon = d.chance(0.5f) ? FigureWeapon::Pistol : FigureWeapon::None;
        l.top = pickColor(d, {0xe8731e, 0xf07f24, 0xd9661a}, 0.04f);
        l.bottom = l.top;
        l.hairStyle = d.pick({FigureHair::Bald, FigureHair::Short});
        l.headgear = FigureHeadgear::None;
    } else if (role == "gangster") {
        armedKit(l, d);
        l.weapon = FigureWeapon::Pistol;
        l.top = pickColor(d, {0x1e1e24, 0x2a2a34, 0x3a2a24, 0x24303a});
        // Varied from the top rather than drawn anew, so jacket and trousers read as a suit.
        l.bottom = d.vary(l.top, 0.05f);
        l.longCoat = d.chance(0.5f);
        l.headgear = d.chance(0.5f) ? FigureHeadgear::Cap : FigureHeadgear::None;
        l.gear = Color::rgb(0x1a1a1a);
    } else {  // the town's gunmen, robbers, kidnappers, thugs, snipers and couriers
        armedKit(l, d);
        l.top = pickColor(d, {0x23252b, 0x3a3f46, 0x4a3b30, 0x2f3a2f, 0x5a2a2a, 0x2a3344, 0x454545});
        l.bottom = pickColor(d, {0x23252b, 0x2f3a4f, 0x3a3a3a, 0x2a2a2a});
        // Seven in ten robbers and kidnappers wear a balaclava and the rest a beanie.
        if (role == "robber" || role == "kidnapper")
            l.headgear = d.chance(0.7f) ? FigureHeadgear::Balaclava : FigureHeadgear::Beanie;
        else if (role == "sniper")
            l.headgear = d.pick({FigureHeadgear::Cap, FigureHeadgear::Beanie, FigureHeadgear::Hood});
        else
            l.headgear = d.pick(
                {FigureHeadgear::None, FigureHeadgear::Cap, FigureHeadgear::Beanie, FigureHeadgear::Hood});
        l.gear = pickColor(d, {0x111111, 0x23252b, 0x2a2a34, 0x3a3f46});
        // A hood belongs to the jacket, so it replaces the dark colour just drawn with a shade of
        // the top.
        if (l.headgear == FigureHeadgear::Hood) l.gear = d.vary(l.top, 0.05f);
        l.vest = role == "sniper" || role == "gunman";
        l.vestColor = pickColor(d, {0x2a2a2a, 0x3a3f34});
        l.backpack = role == "courier";
        // The colour is drawn even when no pack is worn, which keeps the draws that follow the
        // same for every role in this branch.
        l.pack = pickColor(d, {0x2b2f36, 0x5a4636});
        l.gloves = d.chance(0.5f);
    }
}

// Sets the clothes of the unarmed roles on top of everyday. A bystander or a shopper matches no
// branch and keeps the everyday clothes as they are.
void dressInnocent(FigureLook& l, std::string_view role, Draw& d) {
    everyday(l, d);
    if (role == "civilian") {  // the desert outpost: robes and headscarves
        l.top = pickColor(d, {0xe8e2d0, 0xd9c9a0, 0x8fb0c8, 0xc7a27a, 0xb85c5c, 0x6b8e6b});
        // A skirt from everyday may still be set, but figureBody lets the coat win over it.
        l.longCoat = true;
        l.bottom = pickColor(d, {0x8a7a5a, 0xd9c9a0, 0x5a4a3a});
        // Women wear a headscarf without a draw; for men it is one in two.
        l.headgear =
            l.female ? FigureHeadgear::Headscarf : d.pick({FigureHeadgear::Headscarf, FigureHeadgear::None});
        l.gear = pickColor(d, {0xf2efe6, 0x3a6ab0, 0xb83a3a, 0xe8c547, 0x2f2f2f});
    } else if (role == "logger") {
        l.top = pickColor(d, {0xb83a2e, 0x3a6a4a, 0x2f4f8f, 0xd9822b});
        l.bottom = pickColor(d, {0x2f4f6f, 0x3b4a6b, 0x4a3b2c});
        l.longSleeves = true;
        // everyday may have chosen a skirt. The trousers above are drawn again as well, or they
        // could keep a skirt's colour.
        l.skirt = false;
        l.headgear = d.pick({FigureHeadgear::HardHat, FigureHeadgear::Beanie, FigureHeadgear::Cap});
        // Depends on the headgear drawn just before: safety colours for a hard hat, plainer ones
        // for a beanie or a cap.
        l.gear = l.headgear == FigureHeadgear::HardHat ? pickColor(d, {0xf2c12e, 0xf07f24, 0xf2f2ee})
                                                       : pickColor(d, {0xc0392b, 0x2f2f2f, 0x3a6a4a});
        l.vest = d.chance(0.4f);
        l.vestColor = Color::rgb(0xf2e22e);
        l.gloves = true;
    } else if (role == "worker") {
        l.top = pickColor(d, {0x3a5a8a, 0x5a5a5a, 0xe8e8e8});
        l.bottom = pickColor(d, {0x2f3a4f, 0x3a3a3a});
        l.skirt = false;
        l.headgear = FigureHeadgear::HardHat;
        l.gear = pickColor(d, {0xf2c12e, 0xf2f2ee, 0xf07f24});
        l.vest = true;
        l.vestColor = pickColor(d, {0xd9f23a, 0xf28c1e}, 0.03f);
    } else if (role == "mechanic" || role == "technician") {
        // Overalls in one colour, a cap or a fur-lined hat.
        l.top = role == "mechanic" ? pickColor(d, {0x2f5fa0, 0xd9661f, 0x3a6a4a})
                                   : pickColor(d, {0xd9822b, 0xc0392b, 0x2f5fa0});
        // Copies the exact colour, shade included, so top and trousers look like one garment.
        l.bottom = l.top;
        l.skirt = false;
        l.longSleeves = true;
        l.headgear = role == "mechanic" ? FigureHeadgear::Cap : FigureHeadgear::FurHat;
        l.gear = role == "mechanic" ? pickColor(d, {0x2a2a2a, 0xc0392b}) : Color::rgb(0x5a4a3a);
        l.gloves = true;
    } else if (role == "skier" || role == "skater") {
        l.top = pickColor(d, {0xe83a5a, 0x3a8ae8, 0xf2c12e, 0x2ec4a0, 0xa03ae8, 0xf2f2ee});
        l.bottom = pickColor(d, {0x23252b, 0x2f3a4f, 0xf2f2ee, 0x8c1e2e});
        l.skirt = false;
        l.longSleeves = true;
        l.headgear = d.pick({FigureHeadgear::Beanie, FigureHeadgear::Beanie, FigureHeadgear::Helmet});
        l.gear = pickColor(d, {0xf2f2ee, 0xe83a5a, 0x3a8ae8, 0xf2c12e});
        l.gloves = true;
        // Skaters never carry a pack, and the chance is not drawn for them.
        l.backpack = role == "skier" && d.chance(0.5f);
        l.pack = pickColor(d, {0x2f2f2f, 0xe83a5a});
    } else if (role == "villager" || role == "guest") {
        // Winter coats and knitted hats.
        l.top = pickColor(d, {0x8c2f2f, 0x2f5f8f, 0x5a7a4a, 0x7a5a3a, 0xd9c9a0, 0x6a3a6a, 0xe8e2d0});
        l.longSleeves = true;
        l.longCoat = d.chance(0.5f);
        l.headgear = d.pick({FigureHeadgear::Beanie, FigureHeadgear::FurHat, FigureHeadgear::None});
        l.gear = pickColor(d, {0xf2efe6, 0xc0392b, 0x2f2f2f, 0x3a6ab0, 0xe8c547});
        l.gloves = d.chance(0.6f);
        // Coat and skirt exclude each other here, so the coat has to be decided first.
        l.skirt = l.skirt && !l.longCoat;
    } else if (role == "hostage") {
        // Bare-headed; everything else stays as everyday chose it.
        l.headgear = FigureHeadgear::None;
    }
}

}  // namespace

// Unknown names are not refused by figureLook, which falls back to a bystander, so a caller that
// wants to report a wrong role asks here.
bool isFigureRole(std::string_view role) {
    return findRole(role) != nullptr;
}

// Lists the names in table order, parted by commas, for instance to show what a level may use.
std::string figureRoleNames() {
    std::string out;
    for (const Role& r : kRoles) {
        if (!out.empty()) out += ", ";
        out += r.name;
    }
    return out;
}

// The same role, sex and seed give the same look each time.
FigureLook figureLook(std::string_view role, std::string_view sex, std::uint32_t seed) {
    Draw d(seed);
    const Role* r = findRole(role);
    // This entry must stay in kRoles, because the pointer is used below without another check.
    if (!r) r = findRole("bystander");
    FigureLook l;
    // Any text but "male" or "female" leaves it to the role's chance. Naming the sex saves that
    // draw, so the same seed then gives different skin, hair and clothes than with an empty one.
    l.female = sex == "female" || (sex != "male" && d.chance(r->female));
    l.skin = pickColor(d, kSkinTones, 0.04f);
    l.hair = pickColor(d, kHairColours, 0.05f);
    // Men come out between 0.94 and 1.06, women between about 0.83 and 0.93, so the two ranges do
    // not overlap.
    l.build = (l.female ? 0.88f : 1.0f) * (0.94f + 0.12f * d.unit());
    // Passes the table's name and not the caller's, so an unknown role is dressed as the bystander
    // it was replaced with.
    if (r->armed)
        dress(l, r->name, d);
    else
        dressInnocent(l, r->name, d);
    // Has to come after the clothes, since armedKit draws a beard for either sex.
    if (l.female) l.beard = false;
    return l;
}

}  // namespace game
