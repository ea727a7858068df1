#include "task/game/objmons/mons_bigeye.h"

#include <cstring>

#include "common/report.h"
#include "platform/file.h"
#include "system/file/input_file.h"
#include "xgy/mesh.h"

namespace bigeye {

namespace {

class Command : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@BIGEYE") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& line) override {
        if (std::strcmp(line.Token(1), "DOC") == 0) {
            if (std::strcmp(line.Token(2), "CREATE") == 0) {
                LoadDoc();
                return 1;
            }
            if (std::strcmp(line.Token(2), "RELEASE") == 0) {
                ReleaseDoc();
                return 1;
            }
        }
        // "VIEW" places the floating eye once it is built; until then it is a syntax error.
        return 0;
    }
    int Update() override { return 0; }
};
Command g_command;

}  // namespace

ScriptCommand* CommandObject() { return &g_command; }

void LoadDoc() {
    ReleaseDoc();
    doc.hMesh = MeshFileServiceP2::Create();
    InputFile probe;
    if (probe.OpenReadFile(MESH_FILE) && MeshFileServiceP2::Load(doc.hMesh, MESH_FILE) != 0) return;
    ReportFileError(MESH_FILE, "cannot be read: the eyes go without it");
    ReleaseDoc();
}

void ReleaseDoc() {
    MeshFileServiceP2::Release(doc.hMesh);
    doc.hMesh = {};
}

MeshFile* DocMesh() {
    if (doc.hMesh.IsNull() || !MeshFileServiceP2::IsValid(doc.hMesh)) return nullptr;
    MeshFile* mesh = MeshFileServiceP2::GetData(doc.hMesh);
    return mesh != nullptr && mesh->GetNum() > 0 ? mesh : nullptr;
}

bool HasItem(int item) {
    const MeshFile* mesh = DocMesh();
    return mesh != nullptr && item >= 0 && item < mesh->GetNum();
}

}  // namespace bigeye
