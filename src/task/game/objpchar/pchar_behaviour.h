// The parameter objects of the hero's rows: static objects whose operations tune the state process
// that runs a row (how high a jump starts, how far a side flip goes, when a walk-in ends ...).
#pragma once

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"

struct MoveProcResult;
struct PlayerResources;
struct PlayerWork;

// Begin sets fUpSpeed from the move check. Each subclass fixes the forward speed: 0.04, 0.02,
// 0.16, 0.12, -0.02 and 0.16 for jumps 1 to 6.
class JumpBehaviour {
public:
    virtual ~JumpBehaviour() = default;
    virtual void Begin(const MoveProcResult& chk) = 0;  // sets fUpSpeed
    // Does nothing unless overridden; none of the six jumps overrides it.
    virtual void OnFall() {}
    virtual float GetForwardSpeed() const = 0;
    // Written by each subclass's Begin, as the starting upward speed.
    float fUpSpeed = 0.0f;
};
class JumpBehaviour1 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return 0.04f; }
};
class JumpBehaviour2 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return 0.02f; }
};
class JumpBehaviour3 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return 0.16f; }
};
class JumpBehaviour4 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return 0.12f; }
};
class JumpBehaviour5 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return -0.02f; }  // a hop backwards
};
class JumpBehaviour6 : public JumpBehaviour {
public:
    void Begin(const MoveProcResult& chk) override;
    float GetForwardSpeed() const override { return 0.16f; }
};

class ItemUseBehaviour {
public:
    virtual ~ItemUseBehaviour() = default;
    // An int flag telling whether the item's camera work is running.
    virtual int IsActive() const = 0;
};
class ItemUseBehaviour1 : public ItemUseBehaviour {
public:
    int IsActive() const override;  // the look camera work runs
};
class ItemUseBehaviour2 : public ItemUseBehaviour {
public:
    int IsActive() const override;  // the telescope camera work runs
};

class CarryBehaviour {
public:
    virtual ~CarryBehaviour() = default;
    virtual float GetSpeed() const = 0;
};
class CarryBehaviour1 : public CarryBehaviour {
public:
    float GetSpeed() const override { return 0.02f; }
};
class CarryBehaviour2 : public CarryBehaviour {
public:
    float GetSpeed() const override { return 0.16f; }
};

// OnEvent does nothing here, and neither subclass overrides it, so the two objects differ only as
// separate instances.
class FrontFlipBehaviour {
public:
    virtual ~FrontFlipBehaviour() = default;
    virtual void OnEvent(int) {}
};
class FrontFlipBehaviour1 : public FrontFlipBehaviour {};
class FrontFlipBehaviour2 : public FrontFlipBehaviour {};

class BackFlipBehaviour {
public:
    virtual ~BackFlipBehaviour() = default;
    // 1 for both back flips, since neither subclass overrides it.
    virtual float GetDirectionScale() const { return 1.0f; }
    virtual void OnEvent(int) {}
};
class BackFlipBehaviour1 : public BackFlipBehaviour {};
class BackFlipBehaviour2 : public BackFlipBehaviour {};

// Aim sets vAim, vToAim and fDistance; Advance moves fPhase each frame, and Pose shows that phase.
// GetYaw, GetAimDirection and GetSideDirection all read vToAim as the last Aim left it.
class SideFlipBehaviour {
public:
    virtual ~SideFlipBehaviour() = default;
    void Aim(Handle hTarget, Handle hSender);
    float GetYaw() const;
    Vector3 GetAimDirection() const;
    // Each side direction is vToAim turned a quarter turn in the horizontal plane. For vToAim
    // (1,0,0), right gives (0,0,-1) and left gives (0,0,1).
    virtual Vector3 GetSideDirection() const = 0;
    // Clears only the phase. vAim, vToAim and fDistance carry over, so the next Aim can fall back
    // to the last direction.
    void Reset() { fPhase = 0.0f; }
    // The phase grows by 0.02; 1 while the flip goes on (or starts again while run and the flip's
    // direction are held), 0 once it is over.
    int Advance();
    virtual void Pose(PlayerWork& work, const PlayerResources& resources) = 0;

    // Last known target position; kept when the target returns none.
    Vector3 vAim;
    // Direction toward vAim. A zero horizontal part makes the next Aim fall back to the hero's
    // yaw.
    Vector3 vToAim;
    // Distance in 3D from the hero to vAim at the last Aim.
    float fDistance = 0.0f;
    float fPhase = 0.0f;

protected:
    // The right flip checks the right button and the left flip the left one; Advance uses it to
    // decide whether the flip repeats.
    virtual bool IsFlipDirectionHeld() const = 0;
};
class SideFlipBehaviourRight : public SideFlipBehaviour {
public:
    Vector3 GetSideDirection() const override { return {vToAim.z, 0.0f, -vToAim.x}; }
    void Pose(PlayerWork& work, const PlayerResources& resources) override;

protected:
    bool IsFlipDirectionHeld() const override;
};
class SideFlipBehaviourLeft : public SideFlipBehaviour {
public:
    Vector3 GetSideDirection() const override { return {-vToAim.z, 0.0f, vToAim.x}; }
    void Pose(PlayerWork& work, const PlayerResources& resources) override;

protected:
    bool IsFlipDirectionHeld() const override;
};

// Steer turns the move direction from input; Strike fixes vTarget and asks the sword's task to
// swing toward it.
class AttackBehaviour {
public:
    virtual ~AttackBehaviour() = default;
    virtual void Steer() = 0;
    virtual void Strike(Handle hSender) = 0;
    // Kept as a member because SendSwing passes its address with the message.
    Vector3 vTarget;
};
class AttackBehaviour1 : public AttackBehaviour {
public:
    void Steer() override;
    void Strike(Handle hSender) override;
};
class AttackBehaviour2 : public AttackBehaviour {
public:
    void Steer() override;
    void Strike(Handle hSender) override;
};

// The combo windows of the attack: stages 1 to 3 close at frames 20, 40 and 80 of "attack5".
class AttackComboWindow {
public:
    virtual ~AttackComboWindow() = default;
    void Reset() { bQueued = 0; }
    // Virtual so AttackComboWindow4 can stay open on every phase.
    virtual int Check(float phase);
    // Set by Check on an attack press while the window is open; cleared only by Reset.
    int bQueued = 0;

protected:
    // A frame of MOTION_ATTACK5 that Check converts into a phase.
    virtual int ClosingFrame() const = 0;
};
class AttackComboWindow1 : public AttackComboWindow {
protected:
    int ClosingFrame() const override { return 20; }
};
class AttackComboWindow2 : public AttackComboWindow {
protected:
    int ClosingFrame() const override { return 40; }
};
class AttackComboWindow3 : public AttackComboWindow {
protected:
    int ClosingFrame() const override { return 80; }
};
class AttackComboWindow4 : public AttackComboWindow {
public:
    // Never closes and never queues: returns 1 without reading input, so its ClosingFrame of 0
    // goes unused.
    int Check(float) override { return 1; }

protected:
    int ClosingFrame() const override { return 0; }
};

class WalkInBehaviour {
public:
    virtual ~WalkInBehaviour() = default;
    // The state's counter has passed the walk-in's length.
    virtual int IsDone() const = 0;
};
class WalkInBehaviour1 : public WalkInBehaviour {
public:
    int IsDone() const override;  // past 20 frames
};
class WalkInBehaviour2 : public WalkInBehaviour {
public:
    int IsDone() const override;  // past 4 frames
};

extern JumpBehaviour1 s_cJumpBehaviour1;
extern JumpBehaviour2 s_cJumpBehaviour2;
extern JumpBehaviour3 s_cJumpBehaviour3;
extern JumpBehaviour4 s_cJumpBehaviour4;
extern JumpBehaviour5 s_cJumpBehaviour5;
extern JumpBehaviour6 s_cJumpBehaviour6;
extern ItemUseBehaviour1 s_cItemUseBehaviour1;
extern ItemUseBehaviour2 s_cItemUseBehaviour2;
extern CarryBehaviour1 s_cCarryBehaviour1;
extern CarryBehaviour2 s_cCarryBehaviour2;
extern FrontFlipBehaviour1 s_cFrontFlipBehaviour1;
extern FrontFlipBehaviour2 s_cFrontFlipBehaviour2;
extern BackFlipBehaviour1 s_cBackFlipBehaviour1;
extern BackFlipBehaviour2 s_cBackFlipBehaviour2;
extern SideFlipBehaviourRight s_cSideFlipBehaviourRight;
extern SideFlipBehaviourLeft s_cSideFlipBehaviourLeft;
extern AttackBehaviour1 s_cAttackBehaviour1;
extern AttackBehaviour2 s_cAttackBehaviour2;
extern AttackComboWindow1 s_cAttackComboWindow1;
extern AttackComboWindow2 s_cAttackComboWindow2;
extern AttackComboWindow3 s_cAttackComboWindow3;
extern AttackComboWindow4 s_cAttackComboWindow4;
extern WalkInBehaviour1 s_cWalkInBehaviour1;
extern WalkInBehaviour2 s_cWalkInBehaviour2;
