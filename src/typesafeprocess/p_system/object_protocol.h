// The object protocol: the typed messages by which game objects, people, monsters, the player,
// the camera, the screens and the resident services ask each other for information and give each
// other orders. Every kind is delivered program-wide (`SendTaskMessage`), so any task can send it
// to any task whose handle it holds; the sender passes its own handle, and an answerer that must
// talk back addresses the sender through it.
//
// Pointer arguments point at the sender's memory and are valid only during the delivery (an
// answerer that keeps the data copies it); pointer replies point into the answerer's own record
// and stay valid while the answerer lives. A kind without reply is answered with 0.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/typedmessage.h"

class ScriptCommand;        // a module's script command object
class ScriptVariable;       // a module's script variable object
struct ScriptCommandRecord; // one tokenised script line
struct PushParam;           // the push record of the player's push action
class Space;                // a space of the space tree or a sector's space

// The argument of `MsgThrow`: the throw direction and its strength.
struct ThrowParam {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float strength = 1.0f;
};

// The argument of `MsgHitTest`: a probe point with the probe's code.
struct HitTestParam {
    std::int32_t code = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The argument of `MsgSetOverlayFade`; mode 0 is the only one there is.
struct OverlayFadeParam {
    std::int32_t mode = 0;
    float value = 0.0f;
};

// The argument of `MsgSetColor`: colour and alpha, each 0 to 255.
struct ColorParam {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// The kinds, in their order of declaration.
extern TypedMessage<PushParam*, int> MsgPush;                       // the sender pushes you; write the result
extern TypedMessage<int, int> MsgLockOn;                            // 1 locked on, 0 released, 2 may talk?
extern TypedMessage<int, void> MsgSetVisible;                       // 1 show, 0 hide your sprites
extern TypedMessage<const char*, int> MsgQueryString;               // the value of a named property ("open")
extern TypedMessage<void, void> MsgLiftDone;                        // the carrier's lift motion ended
extern TypedMessage<void, const Vector2*> MsgGetPosition2D;         // your screen position
extern TypedMessage<void, void> MsgDrop;                            // the carrier lets go
extern TypedMessage<const HitTestParam*, int> MsgHitTest;           // non-zero when the probe hits you
extern TypedMessage<void, int> MsgIsVisible;                        // 1 when you are visible
extern TypedMessage<const Vector3*, void> MsgPutAt;                 // you are put down at this point
extern TypedMessage<const ColorParam*, void> MsgSetColor;           // take this colour and alpha
extern TypedMessage<const OverlayFadeParam*, void> MsgSetOverlayFade;  // fade the overlay
extern TypedMessage<void, void> MsgHeldLost;                        // the object you carry is gone
extern TypedMessage<const Vector3*, void> MsgSetDirection;          // face this direction
extern TypedMessage<void, float> MsgGetPitch;                       // your pitch
extern TypedMessage<float, void> MsgSetYaw;                         // face this angle
extern TypedMessage<void, const Vector3*> MsgGetPosition;           // your position
extern TypedMessage<int, const Vector3*> MsgGetHeadPosition;        // your head position (argument 0)
extern TypedMessage<float, void> MsgSetPitch;                       // take this pitch
extern TypedMessage<const char*, ScriptVariable*> MsgFindFlag;      // your script variable of that name, or null
extern TypedMessage<void, float> MsgGetYaw;                         // your facing angle
extern TypedMessage<const Vector3*, void> MsgSetPosition;           // move to this point
extern TypedMessage<void, const Vector3*> MsgGetDirection;          // your facing direction
extern TypedMessage<const Vector3*, int> MsgLiftProbe;              // may the asker lift you from there?
extern TypedMessage<void, const char*> MsgGetName;                  // your registered name
extern TypedMessage<int, void> MsgPickUp;                           // a pick-up: 100 heart ... 104 heart container
extern TypedMessage<void, void> MsgDelete;                          // release your parts and yourself
extern TypedMessage<void, void> MsgLift;                            // you are being lifted
extern TypedMessage<void, const char*> MsgGetLabel;                 // your script label, "*" and your name
extern TypedMessage<const Vector3*, void> MsgAddWalkPoint;          // add this point to your walk route
extern TypedMessage<ScriptCommandRecord*, ScriptCommand*> MsgFindCommand;  // your command for the line, or null
extern TypedMessage<int, float> MsgGetValue;                        // a numbered value; 666 is the eye height
extern TypedMessage<const char*, int> MsgIsName;                    // 1 when the string is your name, else 0
extern TypedMessage<void, int> MsgGetFlags;                         // your state flags
extern TypedMessage<void, Space*> MsgGetSector;                     // the space (or sector) you stand in
extern TypedMessage<const ThrowParam*, int> MsgThrow;               // you are thrown
extern TypedMessage<const Matrix4*, void> MsgSetWorldMatrix;        // draw your model with this matrix
extern TypedMessage<const Vector3*, int> MsgCanExamine;             // may the asker examine you from there?
extern TypedMessage<void, void> MsgCollect;                         // you were collected (by the sender)
extern TypedMessage<void, void> MsgServiceNotice;                   // accepted and ignored by resident services

// The pick-up codes of `MsgPickUp`.
constexpr int PICKUP_HEART = 100;
constexpr int PICKUP_GOLD = 101;
constexpr int PICKUP_MAGIC = 102;
constexpr int PICKUP_BOMB = 103;
constexpr int PICKUP_HEART_CONTAINER = 104;
// The code of `MsgGetValue` that asks for the eye height.
constexpr int VALUE_EYE_HEIGHT = 666;
