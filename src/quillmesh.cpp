// The program's entry point: the game on the SDL backend, in the world folder it is started in.
#include "platform/heap_pages.h"
#include "quillmesh_app.h"
#include "quillmesh_cmdline.h"
#include "quillmesh_sdl.h"

int main(int argc, char** argv) {
    PlaceHeapOnHugePages(GAME_HEAP_RESERVE);
    SetGameCommandLine(ParseCommandLine(argc - 1, argv + 1));
    SdlGameBackend backend;
    return RunGame(backend);
}
