/*
 * Implements the "@CAMERA" script command through a single global ScriptCommand object. IsMatch
 * claims lines headed "@CAMERA", Execute routes on token 1, and ListWords names every word the
 * command uses. Numbers are read with atof on each use. Look-at and script requests go through the
 * live camera's TargetRequest, while ADDPOS writes to the script camera work.
 */
#include "task/game/camera_command.h"

#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvservice.h"
#include "platform/debug_output.h"
#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "system/script/scriptcore.h"
#include "system/tools/geometry_vector.h"
#include "system/tools/util.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/camwork/camwork_lookat.h"
#include "task/game/camwork/camera_work.h"
#include "task/game/task_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// This word in the h or speed field turns the move into a cut, which is passed to RequestLookAt as
// 0 instead of 1.
constexpr const char* kCut = "HOKANOFF";

bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }
// The leading decimal number of a field; an empty or non-numeric field reads as 0.
float Number(const ScriptContext& context, int n) { return static_cast<float>(std::atof(context.Token(n))); }
// The field's number, or the default when the field is empty.
float NumberOr(const ScriptContext& context, int n, float fallback) {
    // Only an empty field falls back, so a written "0" overrides the default.
    return context.Token(n)[0] == '\0' ? fallback : Number(context, n);
}

// The camera, when one lives; else the line is reported with its file and line.
CameraObject* LiveCamera(const ScriptContext& context) {
    const CameraGlobals& globals = GetCameraGlobals();
    // A camera pointer whose task handle is no longer enabled counts as no camera.
    if (globals.pCamera != nullptr && PG::EnableTaskHandle(globals.hCameraTask)) return globals.pCamera;
    const ScriptText* text = context.core != nullptr ? context.core->Text() : nullptr;
    DebugPrintf("%s/%s(%d) : @CAMERA %s: there is no camera; the line does nothing\n", CurrentFolder(),
                text != nullptr ? text->name : "", static_cast<int>(context.line), context.token1);
    return nullptr;
}

// A view measured from the camera's target: eye and look-at of the view word; false for a word
// that names no view.
bool TargetView(CameraObject& camera, const char* word, float d, float h, Vector3& eye, Vector3& look) {
    const Vector3 p = camera.TargetPosition();
    const Vector3 dir = camera.TargetDirection();
    // Left is dir turned a quarter turn in XZ: dir (1, 0, 0) gives left (0, 0, 1). Up adds only h,
    // so FRONT with d 1 and h 1 puts the eye one unit along the target's facing and one unit up.
    const Vector3 left{-dir.z, 0.0f, dir.x};
    const Vector3 up{0.0f, h, 0.0f};
    look = p;
    if (Is(word, "HEAD")) {
        // HEAD looks at the position the target answers to MsgGetHeadPosition, and the eye is
        // measured from that point rather than from p.
        const Vector3* head = MsgGetHeadPosition.Send(camera.hTarget, 0, Handle());
        VM_VERIFY(head);
        look = *head;
        eye = *head + d * dir + up;
    } else if (Is(word, "FRONT")) {
        eye = p + d * dir + up;
    } else if (Is(word, "BACK")) {
        eye = p - d * dir + up;
    } else if (Is(word, "LEFT")) {
        eye = p + d * left + up;
    } else if (Is(word, "RIGHT")) {
        eye = p - d * left + up;
    } else if (Is(word, "TALK")) {
        // TALK puts the eye d behind p, along the unit mix of 70% facing and 30% left, raised by
        // h.
        eye = p - d * Normalized(0.7f * dir + 0.3f * left) + up;
    } else {
        return false;
    }
    return true;
}

// "LOOKAT" "TARGET" word d h: d and h have their view's defaults only when the field is empty;
// "HOKANOFF" in place of h cuts (h reads as 0).
int LookAtTarget(const ScriptContext& context, CameraObject& camera) {
    const char* word = context.Token(3);
    const bool head = Is(word, "HEAD");
    const bool cut = Is(context.Token(5), kCut);
    // Token 3 is the view, 4 is d and 5 is h. HEAD defaults d to 0.5 and uses h as written; other
    // views default d to 1 and add 1 to h, so "FRONT 2 0.5" gives d 2 and h 1.5.
    const float d = NumberOr(context, 4, head ? 0.5f : 1.0f);
    const float number = cut ? 0.0f : NumberOr(context, 5, 0.0f);
    const float h = head ? number : 1.0f + number;
    Vector3 eye, look;
    // An unknown view word returns 0 before any request is made.
    if (!TargetView(camera, word, d, h, eye, look)) return 0;
    camera.TargetRequest().RequestLookAt(eye.x, eye.y, eye.z, look.x, look.y, look.z, cut ? 0 : 1,
                                         LOOKAT_DEFAULT_SPEED);
    return 1;
}

int LookAt(const ScriptContext& context, CameraObject& camera) {
    if (Is(context.Token(2), "TARGET")) return LookAtTarget(context, camera);
    if (Is(context.Token(2), "END")) return camera.TargetRequest().RequestDefault();
    // Fields 2 to 7 are eye x, y, z and look-at x, y, z; field 8 is the speed. A speed of 0 or
    // below, or an empty field, becomes 0.05, and 1 or more reaches VM_STOP.
    const bool cut = Is(context.Token(8), kCut);
    float speed = LOOKAT_DEFAULT_SPEED;
    if (!cut) {
        speed = Number(context, 8);
        if (speed <= 0.0f) speed = LOOKAT_DEFAULT_SPEED;
        if (!(speed < 1.0f)) VM_STOP("fHokanSpeed<1.0f");
    }
    return camera.TargetRequest().RequestLookAt(Number(context, 2), Number(context, 3), Number(context, 4),
                                                Number(context, 5), Number(context, 6), Number(context, 7),
                                                cut ? 0 : 1, speed);
}

int Script(const ScriptContext& context, CameraObject& camera) {
    const char* what = context.Token(2);
    if (Is(what, "ADDPOS")) {
        // ADDPOS appends to the script camera work directly, but it still needs a live camera
        // because Execute checks for one first.
        GetScriptCameraWork().AddPosition(Vector3{Number(context, 3), Number(context, 4), Number(context, 5)});
        return 1;
    }
    if (Is(what, "START")) return camera.TargetRequest().RequestScript();
    if (Is(what, "END")) return camera.TargetRequest().RequestDefault();
    return 0;
}

class CameraCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, "@CAMERA") ? this : nullptr; }
    int Execute(ScriptContext& context) override {
        const char* what = context.token1;
        if (Is(what, "ITEM")) {
            if (!Is(context.token2, "CAMERA")) return 0;
            // ITEM is the only sub-command that runs without a live camera; the camera is made for
            // the subtask named in token 3.
            CreateCamera(gServiceP0.FindSubTask(context.Token(3), true));
            return 1;
        }
        if (Is(what, "WORK")) {
            (void)Number(context, 2);
            VM_STOP("0");
            return 1;
        }
        // An unknown sub-command returns 0, while SCRIPT or LOOKAT without a camera returns 1
        // after the report.
        if (!Is(what, "SCRIPT") && !Is(what, "LOOKAT")) return 0;
        CameraObject* camera = LiveCamera(context);
        if (camera == nullptr) return 1;
        return Is(what, "SCRIPT") ? Script(context, *camera) : LookAt(context, *camera);
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@CAMERA");
        words.Subs({"ITEM", "CAMERA", "WORK", "SCRIPT", "ADDPOS", "START", "END", "LOOKAT", "TARGET", "HEAD",
                    "FRONT", "BACK", "LEFT", "RIGHT", "TALK", kCut});
    }
};
// This is the single instance that GetCameraCommand hands out.
CameraCommand g_cameraCommand;

}  // namespace

ScriptCommand& GetCameraCommand() { return g_cameraCommand; }
