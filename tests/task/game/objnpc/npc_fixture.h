// Test support for the people: a game run on the null backend over flat ground whose stage holds
// the labels the people run ("*P0+" sets LFLG01 (bit 1), "*P0~" LFLG02, "*P0" LFLG03), a stand-in
// hero, small skinned
// models written for the body types, the pig and the townswoman (two bones, three materials with
// four vertices each; the face's vertices have u 0), and the hit latches set as the hit pass would
// leave them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../objpchar/pchar_fixture.h"
#include "task/game/npc_manager.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objnpc/npc_buta.h"
#include "task/game/objnpc/npc_generalpublic.h"
#include "task/game/objnpc/npc_naviy.h"
#include "task/game/objnpc/npc_womana.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

constexpr int NPC_TEST_BONES = 2;
constexpr int NPC_TEST_MATERIALS = 3;
constexpr int NPC_TEST_VERTICES_PER_MATERIAL = 4;

inline std::string Bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

// A stand-in for the hero: a game object named "PCHR" that answers where it stands and its flag
// word, registered while it lives.
struct FakeHero {
    GameObjectEntry entry;
    Vector3 position;
    std::uint32_t flags = 0;
    Handle hTask;

    explicit FakeHero(Vector3 p) : position(p) {
        hTask = PG::CreateTask(&Proc, 14, this);
        RegisterGameObject(entry, hTask);
    }
    ~FakeHero() { DeleteGameObject(entry); }
    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto* hero = static_cast<FakeHero*>(PG::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "PCHR") == 0 ? 1 : 0;
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(static_cast<const Vector3*>(&hero->position));
        if (type == MsgGetFlags.GetId()) return static_cast<Param>(hero->flags);
        if (type == MsgDelete.GetId()) PG::KillTask(self);
        return 0;
    }
};

class NpcTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        scratch.Init(memory_, memory_ + sizeof memory_, 9, 9, 9, 9);
        folder.Write("ground.tcs", Ground().Image());
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@GAME HEIGHTFIELD0 LOAD ground.tcs",
                    "@GAME SPACE Root HEIGHTFIELD 0", "@END", "*P0+", "@LFLG01 ON", "@END", "*P0~", "@LFLG02 ON", "@END",
                    "*P0", "@LFLG03 ON", "@END", "*exit", "@END"});
        StartRun();
        Frames(1);
    }
    // The root space's ground: flat at 0 unless a fixture lays features.
    virtual TestGround Ground() const { return {}; }
    void TearDown() override {
        for (int type = 0; type < GENERALPUBLICDOC_TYPE_MAX; ++type) {
            ReleaseGeneralPublicDoc(type);
            GeneralPubDocTable[type] = {};
        }
        ReleaseButaDoc();
        g_ButaDoc = {};
        ReleaseWomanaDoc();
        g_WomanaDoc = {};
        PlayerTest::TearDown();
    }

    // The model files under base (".mgy" ... ".avbgy").
    void WriteModel(const std::string& base) {
        const int vertices = NPC_TEST_MATERIALS * NPC_TEST_VERTICES_PER_MATERIAL;
        MeshFile mesh;
        mesh.Create(1, scratch);
        MeshItem& item = *mesh.Get(0);
        CreateMeshItem(item, vertices, NPC_TEST_MATERIALS * 2, scratch);
        for (int i = 0; i < vertices; ++i) {
            item.pVertices[i].position = {0.1f * static_cast<float>(i % 4), 0.5f * static_cast<float>(i / 4), 0.0f};
            item.pVertices[i].u = 0.0f;
            item.pVertices[i].v = 0.25f;
        }
        for (int f = 0; f < NPC_TEST_MATERIALS * 2; ++f)
            for (int k = 0; k < 3; ++k)
                item.pIndices[3 * f + k] = static_cast<std::uint16_t>((f / 2) * 4 + (f % 2 == 0 ? k : (k == 0 ? 0 : k + 1)));
        folder.Write(base + ".mgy", Bytes(EncodeMeshFile(mesh)));
        BoneDataSet bones;
        bones.Create(NPC_TEST_BONES, scratch);
        std::strcpy(bones.Get(0)->name, "root");
        std::strcpy(bones.Get(1)->name, "top");
        bones.Get(1)->position = {0.0f, 0.5f, 0.0f};
        folder.Write(base + ".bgy", Bytes(EncodeBoneDataSet(bones)));
        MotionTree tree;
        MotionTreeNode nodes[NPC_TEST_BONES];
        std::int32_t child = 1;
        nodes[0] = {&child, 1};
        tree.pNodes = nodes;
        tree.nItemNum = NPC_TEST_BONES;
        folder.Write(base + ".tgy", Bytes(EncodeMotionTree(tree)));
        MaterialSet materials;
        materials.Create(NPC_TEST_MATERIALS, scratch);
        for (int m = 0; m < NPC_TEST_MATERIALS; ++m) {
            Material& material = *materials.Get(m);
            material.nStartVertex = m * NPC_TEST_VERTICES_PER_MATERIAL;
            material.nVertexCount = NPC_TEST_VERTICES_PER_MATERIAL;
            material.nStartIndex = m * 6;
            material.nFaceCount = 2;
            material.material.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
        }
        folder.Write(base + ".matgy", Bytes(EncodeMaterialSet(materials)));
        AttachSet attach;
        attach.Create(vertices, scratch);
        for (int i = 0; i < vertices; ++i) {
            attach.Get(i)->weight[0] = 1.0f;
            attach.Get(i)->bone[0] = static_cast<std::uint8_t>(i / NPC_TEST_VERTICES_PER_MATERIAL == 1 ? 1 : 0);
        }
        folder.Write(base + ".avbgy", Bytes(EncodeAttachFile(attach)));
        attach.Release(scratch);
        materials.Release(scratch);
        bones.Release(scratch);
        mesh.Release(scratch);
    }
    // A motion of `tracks` tracks over 10 time units whose top bone rises by `rise` at the end.
    void WriteMotion(const std::string& path, int tracks = NPC_TEST_BONES, float rise = 1.0f) {
        KeyFile keys;
        CreateKeyFile(keys, tracks, 10, scratch);
        for (int t = 0; t < tracks; ++t) {
            keys.pTracks[t].Create(2, scratch);
            keys.pTracks[t].Get(1)->time = 10.0f;
            for (int k = 0; k < 2; ++k) keys.pTracks[t].Get(k)->scale = {1, 1, 1};
            if (t == 1) {
                keys.pTracks[t].Get(0)->translation = {0.0f, 0.5f, 0.0f};
                keys.pTracks[t].Get(1)->translation = {0.0f, 0.5f + rise, 0.0f};
            }
        }
        folder.Write(path, Bytes(EncodeKeyFile(keys)));
        ReleaseKeyFile(keys, scratch);
    }
    // A body type's files from the table.
    void WriteBodyType(int type) {
        const GeneralPubFiles& files = GeneralPubFileTable[type];
        WriteModel(files.base);
        WriteMotion(files.idleMotion, NPC_TEST_BONES, 1.0f);
        WriteMotion(files.walkMotion, NPC_TEST_BONES, 2.0f);
    }

    // "@GENERALPUB DOC CREATE 0" and a townsperson "P0" of type 0 at (x, 0, z) facing `yaw`, with
    // the option bits; its record.
    GeneralPubWork& PlacePerson(float x, float z, float yaw, const std::string& bits = "", int type = 0) {
        WriteBodyType(type);
        EXPECT_EQ(1, Run("@GENERALPUB DOC CREATE " + std::to_string(type)));
        EXPECT_EQ(1, Run("@GENERALPUB VIEW " + std::to_string(type) + " P0 " + std::to_string(x) + " 0 " + std::to_string(z) +
                         " " + std::to_string(yaw) + (bits.empty() ? "" : " Root " + bits)));
        return Person("P0");
    }
    static Handle Task(const char* name) { return gServiceP0.FindSubTask(name, true); }
    static GeneralPubWork& Person(const char* name) {
        return *static_cast<GeneralPubWork*>(MsgNpcGetWork.Send(Task(name), Handle()));
    }
    static TaskProc AiState(Handle hAI) {
        const TaskRecord* task = RESTCB::GetTask(hAI);
        return task != nullptr ? task->process : nullptr;
    }

    // The latches the next frame reads: attribute bits on, category bits on (and new).
    static void Latch(SpaceEntry& sphere, std::uint32_t attributes, std::uint32_t categories = 0, std::uint32_t fresh = 0) {
        sphere.hitAttributes.current = attributes;
        sphere.hitCategories.current = categories;
        sphere.hitCategories.trigger = fresh;
    }
    // Runs n frames, the latches set before each one.
    void FramesLatched(SpaceEntry& sphere, int n, std::uint32_t attributes, std::uint32_t categories = 0) {
        for (int i = 0; i < n; ++i) {
            Latch(sphere, attributes, categories);
            Frames(1);
        }
    }
    // The face cell the mesh copy shows: the u of the face's first vertex over an eighth.
    static int FaceCell(const GeneralPubWork& w) {
        const int face = GeneralPubFileTable[w.nType].faceMaterial;
        MeshFile* own = MeshFileServicePG::GetData(w.hMesh);
        return static_cast<int>(own->Get(0)->pVertices[face * NPC_TEST_VERTICES_PER_MATERIAL].u / GENERALPUB_FACE_CELL + 0.5f);
    }
    // The y of a vertex of material 1, bound to the top bone, in the mesh copy (how far the pose
    // raised it).
    static float PosedTop(const MonsterWork& w) {
        MeshFile* own = MeshFileServicePG::GetData(w.hMesh);
        return own->Get(0)->pVertices[4].position.y;
    }

    MCB scratch;

private:
    alignas(MCB_UNIT_SIZE) static inline std::byte memory_[1u << 20];
};
