// What the people share beyond the monster pieces: their sphere and model settings, the facing
// test of the talk, the labels they run, the reading of their sphere's hit latches, the walk
// route's memory, and the messages by which "@GENERALPUB" lines steer a townsperson.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class Space;
struct MonsterWork;
struct ScriptContext;
struct TaskMessage;

constexpr int PERSON_CATEGORY = 1;
constexpr float PERSON_RADIUS = 0.5f;
constexpr int PERSON_GAME_TEXTURE = 1;
constexpr int PERSON_MAIN_PRIORITY = 14;
constexpr int PERSON_AI_PRIORITY = 5;
constexpr float PERSON_SHADOW_SIZE = 0.64f;
constexpr Vector3 PERSON_LIGHT{10.0f, 10.0f, 0.0f};
constexpr int PERSON_LABEL_SZ = 40;
constexpr int NPC_ROUTE_MAX = 20;

// The hit latches as the people read them.
constexpr std::uint32_t HIT_CATEGORY_HERO = 0x1;          // category 0: the hero's body
constexpr std::uint32_t HIT_CATEGORY_STRIKE = 0xA00;      // categories 9 and 11: blows and blasts
constexpr std::uint32_t HIT_ATTRIBUTE_SOMERSAULT = 0x1;   // the hero's body while he somersaults
constexpr std::uint32_t HIT_ATTRIBUTE_NEAR = 0x200000;    // the camera's 4-unit sphere: the hero is near
constexpr std::uint32_t HIT_ATTRIBUTE_DRAWN = 0x400000;   // the camera's 7-unit sphere: in drawing range

// One point of a walk route on the ground plane.
struct RoutePos {
    float x = 0.0f, z = 0.0f;
};

// The messages of "@GENERALPUB" to a townsperson.
extern TypedMessage<void, void*> MsgNpcGetWork;                 // the work record
extern TypedMessage<std::uint32_t, void> MsgNpcSetOption;       // replace the option word
extern TypedMessage<void, std::uint32_t> MsgNpcGetOption;       // the option word
extern TypedMessage<void, void> MsgNpcClearRoute;               // no route positions
extern TypedMessage<const RoutePos*, void> MsgNpcAddRoutePos;   // one more route position
extern TypedMessage<float, void> MsgNpcSetRouteSpeed;           // route parameter step a frame
extern TypedMessage<const char*, void> MsgNpcLoadMotion;        // the special motion's file

// (0, 0, 1) turned about the vertical axis by yaw + pi: the direction from the one the person
// faces to the person.
Vector3 ViewDirectionOfYaw(float yaw);
// 1 when the asker's direction and the view direction (each through NormalizeXZ) have a dot
// product above 0.5: the asker stands roughly in front of the person. 0 for a null direction.
int PersonFacingTest(const Vector3* askerDirection, Vector3 view);

// The parent space of a "VIEW" line: the named one, "Root" for an empty name. A name no space
// has stops on "pSpace".
Space* FindPersonSpace(const char* name);
// The sphere in category `category`, radius 0.5, centred on the point, in the space.
void AttachPersonSphere(MonsterWork& w, Space* space, int category, Handle hMain, Vector3 p);
// The hit test of the hero's probes: the sphere holds the point; query kind 1 tests within `probeRadius`.
int HitTestPerson(SpaceEntry& sphere, int queryKind, float x, float y, float z, float probeRadius);

// Starts "*" + name + suffix of the stage script as a talk and runs it at once.
void RunPersonLabel(const char* name, const char* suffix);

// The task of the person of that name among the game objects; a name none answers stops inside
// the lookup.
Handle FindPersonTask(const char* name);

// Room for 20 route positions in PG's memory (none: the stop "pRoute"); given back by FreeRoute.
RoutePos* NewRoute();
void FreeRoute(RoutePos*& route);
// Stores the position at index `count` and adds 1; 20 or more after it stops on
// "pO->nPosListNum<20".
void AddRoutePos(RoutePos* route, std::int32_t& count, RoutePos p);
// The point a fraction t of the way from route[from] to route[to].
Vector2 RoutePointBetween(const RoutePos* route, int from, int to, float t);
// route[to] - route[from] on the ground plane.
Vector2 RouteOffset(const RoutePos* route, int from, int to);

// Script operands: token n equals the word; token n as a decimal number (as atof reads it).
bool TokenIs(const char* token, const char* word);
float TokenNumber(const ScriptContext& line, int n);

// The answers every person gives alike: `MsgHitTest` (the sphere holds the point), `MsgGetPosition`
// (the position), `MsgIsName` and `MsgGetName` (the name). True with the reply in `reply` when the
// message is one of them.
bool AnswerPersonIdentity(const TaskMessage& message, const char* name, const Vector3* position, const SpaceEntry& sphere,
                          Param& reply);
// "Invalid State": the answer to a message the person does not know, -1.
Param InvalidPersonMessage();

// Phase + step, 0 once it passes 1.
float AdvancePhase(float phase, float step);
// The ground height under the point (the answer of the last query when there is no run).
float GroundHeightAt(Vector3 p);
