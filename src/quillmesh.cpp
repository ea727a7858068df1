// The program's entry point: the game on the SDL backend, in the world folder it is started in.
#include "platform/sdl/sdl_backend.h"
#include "quillmesh_app.h"
#include "quillmesh_cmdline.h"

namespace {

class SdlGameBackend : public GameBackend {
public:
    bool Initialize() override { return backend_.Initialize(); }
    Platform& GetGamePlatform() override { return backend_.platform(); }

private:
    SdlBackend backend_;
};

}  // namespace

int main(int argc, char** argv) {
    SetGameCommandLine(ParseCommandLine(argc - 1, argv + 1));
    SdlGameBackend backend;
    return RunGame(backend);
}
