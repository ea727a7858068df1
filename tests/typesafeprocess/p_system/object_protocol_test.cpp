/*
 * Tests the typed message kinds. Every kind, including the game-data requests, must have its own
 * id at or above 1000. Each kind's Send/ToParam/FromParam must carry an argument or a reply
 * through the single Param word. A process answers from the global g_player record, so the test
 * can see what each message delivered.
 */
#include "typesafeprocess/p_system/object_protocol.h"

#include <gtest/gtest.h>

#include <set>

#include "task_system_fixture.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

// The list has 56 entries, and the set must keep all 56, so no two kinds share an id.
TEST(ObjectProtocol, EveryKindIsADistinctMessageAboveThePlainNumbers) {
    const Param ids[] = {
        MsgPush.GetId(), MsgLockOn.GetId(), MsgSetVisible.GetId(), MsgQueryString.GetId(), MsgLiftDone.GetId(),
        MsgGetPosition2D.GetId(), MsgDrop.GetId(), MsgHitTest.GetId(), MsgIsVisible.GetId(), MsgPutAt.GetId(),
        MsgSetColor.GetId(), MsgSetOverlayFade.GetId(), MsgHeldLost.GetId(), MsgSetDirection.GetId(),
        MsgGetPitch.GetId(), MsgSetYaw.GetId(), MsgGetPosition.GetId(), MsgGetHeadPosition.GetId(),
        MsgSetPitch.GetId(), MsgFindFlag.GetId(), MsgGetYaw.GetId(), MsgSetPosition.GetId(),
        MsgGetDirection.GetId(), MsgLiftProbe.GetId(), MsgGetName.GetId(), MsgPickUp.GetId(), MsgDelete.GetId(),
        MsgLift.GetId(), MsgGetLabel.GetId(), MsgAddWalkPoint.GetId(), MsgFindCommand.GetId(),
        MsgGetValue.GetId(), MsgIsName.GetId(), MsgGetFlags.GetId(), MsgGetSector.GetId(), MsgThrow.GetId(),
        MsgSetWorldMatrix.GetId(), MsgCanExamine.GetId(), MsgCollect.GetId(), MsgServiceNotice.GetId(),
        // the game-data requests
        MsgAddGold.GetId(), MsgEquipShield.GetId(), MsgLoadSlot.GetId(), MsgEquipMask.GetId(),
        MsgResetAndSaveSlot.GetId(), MsgGetGameData.GetId(), MsgEquipSword.GetId(), MsgAddMagic.GetId(),
        MsgSelectItem.GetId(), MsgSaveCurrent.GetId(), MsgReadSlot.GetId(), MsgMonsterDefeated.GetId(),
        MsgSetStagePath.GetId(), MsgAddBombs.GetId(), MsgAddLife.GetId(), MsgAddMaxLife.GetId(),
    };
    const std::set<Param> distinct(std::begin(ids), std::end(ids));
    EXPECT_EQ(56u, distinct.size());
    for (Param id : ids) EXPECT_GE(id, 1000);
}

// A stand-in player answering a few kinds of different classes from its own record.
struct PlayerRecord {
    Vector3 position{1.0f, 2.0f, 3.0f};
    float yaw = 0.0f;
    int lastEquip = 0;
    Handle lastSender;
};
// Written by StandInPlayerProc and reset at the start of the test.
PlayerRecord g_player;

// Dispatches on the message type. GetPosition replies with the address of g_player.position.
// SetYaw stores the float and the sender from GetParam2. GetValue replies 0.8 only for
// VALUE_EYE_HEIGHT. EquipSword stores the index and replies 1. Any other type gets 0.
Param StandInPlayerProc(Handle self) {
    const TaskMessage message = RESTCB::GetTask(self)->message;
    const Param type = message.GetType();
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&g_player.position);
    if (type == MsgSetYaw.GetId()) {
        g_player.yaw = MsgSetYaw.FromParam(message);
        g_player.lastSender = message.GetParam2();
        return 0;
    }
    if (type == MsgGetValue.GetId())
        return MsgGetValue.ToParam(MsgGetValue.FromParam(message) == VALUE_EYE_HEIGHT ? 0.8f : 0.0f);
    if (type == MsgEquipSword.GetId()) {
        g_player.lastEquip = MsgEquipSword.FromParam(message);
        return MsgEquipSword.ToParam(1);
    }
    return 0;
}

TEST_F(TaskSystemTest, KindsCarryTheirArgumentsAndRepliesThroughOneWord) {
    g_player = PlayerRecord{};
    const Handle hPlayer = PG::CreateTask(&StandInPlayerProc, 14, nullptr);
    // A second task running the same process, in another pool; it serves only as the sender
    // handle.
    const Handle hCamera = P0::CreateTask(&StandInPlayerProc, 14, nullptr);

    // The reply word is unpacked back into the pointer into the answerer's own record.
    EXPECT_EQ(&g_player.position, MsgGetPosition.Send(hPlayer, hCamera));  // into the answerer's record
    MsgSetYaw.Send(hPlayer, 1.5f, hCamera);
    EXPECT_FLOAT_EQ(1.5f, g_player.yaw);
    EXPECT_EQ(hCamera, g_player.lastSender);
    EXPECT_FLOAT_EQ(0.8f, MsgGetValue.Send(hPlayer, VALUE_EYE_HEIGHT, hCamera));
    // A one-byte index: only the low byte of the word counts.
    EXPECT_EQ(1, SendTaskMessage(hPlayer, MsgEquipSword.GetId(), 0x12FF, Handle()));
    EXPECT_EQ(-1, g_player.lastEquip);
}

}  // namespace
