// Test support for the monsters: the people's game run (flat ground, a stand-in hero) with a step
// 0.5 high over x 20-22, z 10-30 and a pit 20 deep over x 40-50, z 40-50; the small two-bone test
// model written as the Zel and ZelHead sets; instances placed by "VIEW" and read back through
// their work records; the hit latches set as the hit pass would leave them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../effect_fixture.h"
#include "../objnpc/npc_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objmons/mons_bigeye.h"
#include "task/game/objmons/mons_kind.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mons.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

constexpr float kStepX0 = 20.0f, kStepZ0 = 10.0f, kStepX1 = 22.0f, kStepZ1 = 30.0f, kStepHeight = 0.5f;
constexpr float kPitX0 = 40.0f, kPitZ0 = 40.0f, kPitX1 = 50.0f, kPitZ1 = 50.0f, kPitDepth = -20.0f;

class MonsterTest : public NpcTest {
protected:
    TestGround Ground() const override {
        TestGround ground;
        ground.Floor(kStepX0, kStepZ0, kStepX1, kStepZ1, kStepHeight).Floor(kPitX0, kPitZ0, kPitX1, kPitZ1, kPitDepth);
        return ground;
    }
    void TearDown() override {
        zel::Kind::ReleaseDoc();
        zelhead::Kind::ReleaseDoc();
        bigeye::ReleaseDoc();
        NpcTest::TearDown();
    }

    void WriteZelSet() {
        WriteModel("mons/Zel/Zel00");
        WriteMotion("mons/Zel/Zel00.kgy");
    }
    void WriteTurtleSet() {
        WriteModel("mons/Turtle/Turtle000");
        WriteMotion("mons/Turtle/Turtle000.kgy", NPC_TEST_BONES, 1.0f);
        WriteMotion("mons/Turtle/Turtle001.kgy", NPC_TEST_BONES, 2.0f);
    }
    void WriteZelHeadSet() {
        WriteModel("mons/ZelHead/ZelHead00");
        WriteMotion("mons/ZelHead/ZelHead00.kgy", NPC_TEST_BONES, 1.0f);
        WriteMotion("mons/ZelHead/ZelHead01.kgy", NPC_TEST_BONES, 2.0f);
    }
    // The BigEye set: two items, a triangle each.
    void WriteBigEyeSet() {
        MeshFile mesh;
        mesh.Create(2, scratch);
        for (int i = 0; i < 2; ++i) {
            MeshItem& item = *mesh.Get(i);
            CreateMeshItem(item, 3, 1, scratch);
            for (int v = 0; v < 3; ++v) {
                item.pVertices[v].position = {0.1f * static_cast<float>(v), 0.1f * static_cast<float>(v % 2), 0.0f};
                item.pIndices[v] = static_cast<std::uint16_t>(v);
            }
        }
        folder.Write(bigeye::MESH_FILE, Bytes(EncodeMeshFile(mesh)));
        mesh.Release(scratch);
    }
    // Both sets written and loaded.
    void LoadSets() {
        WriteZelSet();
        WriteZelHeadSet();
        ASSERT_EQ(1, Run("@ZEL DOC CREATE"));
        ASSERT_EQ(1, Run("@ZELHEAD DOC CREATE"));
    }
    // The instance's main task; null for none.
    static Handle Task(const char* name) { return gServiceP0.FindSubTask(name, false); }
    // "@WORD VIEW name x y z" and the record of the new instance.
    template <class W>
    W& Place(const char* word, const char* name, float x, float y, float z) {
        const std::string line = std::string(word) + " VIEW " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                                 std::to_string(z);
        EXPECT_EQ(1, Run(line)) << line;
        return *MonsterWorkOf<W>(Task(name));
    }
    zel::Work& PlaceZel(const char* name, float x, float z) { return Place<zel::Work>("@ZEL", name, x, 0.0f, z); }
    zelhead::Work& PlaceHead(const char* name, float x, float y, float z) {
        return Place<zelhead::Work>("@ZELHEAD", name, x, y, z);
    }
    // A head made as a dying Zel makes it.
    zelhead::Work& SpawnHead(const char* name, float x, float y, float z) {
        const Handle h = CreateZelHeadNamed(name, x, y, z, "Root", 1);
        EXPECT_FALSE(h.IsNull());
        return *MonsterWorkOf<zelhead::Work>(h);
    }
    // Latches the frame's hit: categories on and new.
    static void Strike(SpaceEntry& sphere, std::uint32_t categories, std::uint32_t attributes = 0) {
        Latch(sphere, attributes, categories, categories);
    }
    // The skeleton of the model at `base` replaced: bone 0 the root, the other `count` - 1 bones
    // its children, each named and at its rest position (for kinds that look bones up by name).
    void WriteRootedBones(const std::string& base, const char* const names[], const Vector3 rest[], int count) {
        BoneDataSet bones;
        bones.Create(count, scratch);
        for (int i = 0; i < count; ++i) {
            std::strcpy(bones.Get(i)->name, names[i]);
            bones.Get(i)->position = rest[i];
        }
        folder.Write(base + ".bgy", Bytes(EncodeBoneDataSet(bones)));
        bones.Release(scratch);
        std::vector<std::int32_t> children;
        for (int i = 1; i < count; ++i) children.push_back(i);
        std::vector<MotionTreeNode> nodes(static_cast<std::size_t>(count));
        nodes[0] = {children.data(), count - 1};
        MotionTree tree;
        tree.pNodes = nodes.data();
        tree.nItemNum = count;
        folder.Write(base + ".tgy", Bytes(EncodeMotionTree(tree)));
    }
    static std::uint32_t Used(MCB* mcb) {
        std::uint32_t used = 0, free = 0;
        mcb->GetUsage(&used, &free);
        return used;
    }
};

// One placed monster of a kind under test (`hMain`, its main task), driven frame by frame with the
// latches the hit pass would leave.
template <class W>
class MonsterKindTest : public MonsterTest {
protected:
    W& Mons() const { return *MonsterWorkOf<W>(hMain); }
    TaskProc State() const { return AiState(Mons().hAI); }
    // The AI task put into the state (its entry run).
    void Enter(TaskProc state) { PG::ChangeTaskProcess(Mons().hAI, state); }
    // One frame with the categories new in the latch.
    void Hit(std::uint32_t categories, std::uint32_t attributes = MONS_ATTR_DRAWN) {
        Latch(Mons().cSphere, attributes, categories, categories);
        Frames(1);
    }
    // n frames in drawing range (by default), nothing else touching.
    void Quiet(int n, std::uint32_t attributes = MONS_ATTR_DRAWN, std::uint32_t categories = 0) {
        FramesLatched(Mons().cSphere, n, attributes, categories);
    }
    // Frames until the state is left (at most `limit`): how many ran; -1 when it never was.
    int FramesIn(TaskProc state, int limit = 400, std::uint32_t attributes = MONS_ATTR_DRAWN) {
        for (int n = 1; n <= limit; ++n) {
            Quiet(1, attributes);
            if (State() != state) return n;
        }
        return -1;
    }

    Handle hMain;
};

// Stands in for game data as the owner of the spell field "GAMEDATA" while it lives, and keeps
// what the world held when it heard of a defeat: the gold pick-ups, the dust clouds and the
// sounds played so far.
class DefeatWitness {
public:
    explicit DefeatWitness(const PlayedSounds& sounds) {
        sounds_ = &sounds;
        goldAtNotice = dustAtNotice = -1;
        soundsAtNotice.clear();
        task_ = PG::CreateTask(&Proc, 14, nullptr);
        SpellcastingSystem& spells = GetSystemCore().spellSystem;
        field_ = FindSpellField(spells, "GAMEDATA");
        made_ = field_ == nullptr;
        if (made_) field_ = CreateSpellField(spells, "GAMEDATA", task_);
        owner_ = field_->owner;
        field_->owner = task_;
    }
    ~DefeatWitness() {
        field_->owner = owner_;
        if (made_) RemoveSpellField(GetSystemCore().spellSystem, field_);
        PG::KillTask(task_);
    }
    DefeatWitness(const DefeatWitness&) = delete;
    DefeatWitness& operator=(const DefeatWitness&) = delete;
    static inline int goldAtNotice = -1;
    static inline int dustAtNotice = -1;
    static inline std::vector<int> soundsAtNotice;

private:
    static Param Proc(Handle self) {
        if (PG::GetTaskMessage(self).GetType() == MsgMonsterDefeated.GetId()) {
            goldAtNotice = CountProcess(&FieldItemGoldBounceProc);
            dustAtNotice = CountProcess(&DustProc);
            soundsAtNotice = sounds_->slots;
        }
        return 0;
    }
    static inline const PlayedSounds* sounds_ = nullptr;
    Handle task_, owner_;
    SpellField* field_ = nullptr;
    bool made_ = false;
};
