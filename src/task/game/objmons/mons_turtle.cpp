/*
 * Gives the Turtle's death drops (magic pick-ups, then a dust cloud at the centre) and its
 * creation entry, which passes the creator flag 0.
 */
#include "task/game/objmons/mons_turtle.h"

#include "task/game/task_effect.h"
#include "task/game/task_mons.h"

namespace turtle {

void Traits::Drops(Work&, Vector3 c) {
    DropItems(DROP_KIND, c.x, c.y, c.z, DROP_COUNT, DROP_SPEED);
    SpawnMonsterDeathDust(c);
}

Handle CreateTurtle(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

}  // namespace turtle
