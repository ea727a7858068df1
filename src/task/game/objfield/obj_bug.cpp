/*
 * The bug crawls through WanderStep until its counter passes 150 and then switches to burrowing.
 * Burrowing sinks it 0.005 a frame until the counter reaches 30, and then deletes it. Both states
 * redraw it each frame with a picture that depends on which way it faces from the camera.
 */
#include "task/game/objfield/obj_bug.h"

#include "render_camera.h"
#include "system/tools/geometry_vector.h"

const SpriteImageRec kBugImages[8] = {{9, 0, 0, 16, 16},  {9, 16, 0, 16, 16},  {9, 0, 16, 16, 16},  {9, 16, 16, 16, 16},
                                      {9, 32, 0, 16, 16}, {9, 48, 0, 16, 16}, {9, 32, 16, 16, 16}, {9, 48, 16, 16, 16}};

namespace {

const SpriteImageRec& Picture(const InsectWork& w) {
    const Vector3 view = Normalized(gRenderCamera.GetLookAt() - gRenderCamera.GetEye());
    // The facing is found from the bug's heading against the camera's view line, eye to look-at,
    // so the same heading shows a different row as the camera turns.
    const int facing = QuadrantOf(w.direction, view);
    // Two pictures per facing: facing 2 with toggle 1 picks entry 5.
    return kBugImages[facing * 2 + w.toggle];
}

void Crawl(Handle self, InsectWork& w) {
    if (++w.counter > BUG_CRAWL_FRAMES) {
        PG::ChangeTaskProcess(self, &BugBurrowingState);
        return;
    }
    WanderStep(w, BUG_SPEED);
    // While crawling, the picture flips on every even counter value.
    if (w.counter % 2 == 0) w.toggle ^= 1;
    PlaceInsect(w, BUG_LIFT, Picture(w));
}

void Burrow(Handle, InsectWork& w) {
    if (++w.counter >= BUG_BURROW_FRAMES) {
        DeleteGameObject(w.entry);
        return;
    }
    w.position.y -= BUG_SINK;
    // While burrowing, the flip happens only when bit 1 of the counter is clear. Counters 4 and 5
    // flip and 6 and 7 do not, which slows the legs.
    if ((w.counter & 2) == 0) w.toggle ^= 1;
    PlaceInsect(w, BUG_LIFT, Picture(w));
}

}  // namespace

Handle CreateBug(float x, float y, float z, const char* parent) {
    return CreateInsect(&BugCrawlingState, x, y, z, parent, kBugImages[0]);
}

Param BugCrawlingState(Handle self) { return AnswerInsect(self, &Crawl); }
Param BugBurrowingState(Handle self) { return AnswerInsect(self, &Burrow); }
