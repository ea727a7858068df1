#include "task/game/objmons/mons_turtle.h"

#include "task/game/task_effect.h"
#include "task/game/task_mons.h"

namespace turtle {

namespace {

constexpr float DUST_RAISE = 0.25f;
constexpr float DUST_SCALE = 1.5f;
constexpr int DUST_TABLE = 1;
constexpr std::uint32_t DUST_COLOUR = 0xC8900028;
constexpr std::uint8_t DUST_ALPHA = 255;

}  // namespace

void Traits::Drops(Work&, Vector3 c) {
    DropItems(DROP_KIND, c.x, c.y, c.z, DROP_COUNT, DROP_SPEED);
    SpawnDustAt({c.x, c.y + DUST_RAISE, c.z}, DUST_SCALE, DUST_TABLE, DUST_COLOUR, DUST_ALPHA);
}

Handle CreateTurtle(const char* name, float x, float y, float z, Vector3 direction, const char* space, Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

}  // namespace turtle
