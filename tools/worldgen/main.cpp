// The sample-world generator: writes every asset the scripts and the code load by name into
// the folder given, which the game then runs in. With "--map" it draws the map of a world it
// generated before instead (docs/world-map.png comes from it: scripts/draw_world_map.sh).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "audio_world.h"
#include "bomb_models.h"
#include "models_bflower.h"
#include "common_bitmap.h"
#include "effect_pictures.h"
#include "equipment_world.h"
#include "effect_models.h"
#include "field_models.h"
#include "field_pictures.h"
#include "front_models.h"
#include "front_pictures.h"
#include "ground_map.h"
#include "map_dressing.h"
#include "menu_pictures.h"
#include "models.h"
#include "models_cannon_drago.h"
#include "models_lurkers.h"
#include "models_blacktonton.h"
#include "models_eyes_brumbo.h"
#include "models_monsters.h"
#include "models_people.h"
#include "models_turtle.h"
#include "models_snails.h"
#include "models_giant.h"
#include "sky_world.h"
#include "world_map.h"
#include "status_pictures.h"
#include "water_pictures.h"
#include "system/resource/bmp_writer.h"

// Exit codes are 0 when everything is written, 1 when a step fails and 2 on a wrong argument
// count.
int main(int argc, char** argv) {
    // The map mode needs exactly three arguments, so "--map" with any other count falls through to
    // the usage message, and a lone "--map" argument is taken as an output folder.
    if (argc == 4 && std::string(argv[1]) == "--map") return WriteWorldMap(argv[2], argv[3]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vm_worldgen <output folder>\n       vm_worldgen --map <world folder> <picture.bmp>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    // A folder that already exists leaves error clear, so a run over earlier output carries on;
    // this check comes before any writer runs.
    std::filesystem::create_directories(out / "common", error);
    if (error) {
        std::fprintf(stderr, "vm_worldgen: cannot make \"%s\": %s\n", (out / "common").c_str(), error.message().c_str());
        return 1;
    }
    // The status pictures are drawn into the common bitmap before it is saved as a square 24-bit
    // BMP, COMMON_BITMAP_SIZE on each side.
    auto common = MakeCommonBitmap();
    DrawStatusPictures(common);
    if (!WriteBmp24((out / "common" / "common.bmp").string(), COMMON_BITMAP_SIZE, COMMON_BITMAP_SIZE, common.data()))
        return 1;
    // The writers run in this order, and the first that returns false ends the run with 1; files
    // written by earlier ones stay on disk and later ones are not attempted.
    if (!WriteModels(out)) return 1;
    if (!WriteGround(out)) return 1;
    if (!WriteAudio(out)) return 1;
    if (!WriteEquipment(out)) return 1;
    if (!WriteFrontModels(out)) return 1;
    if (!WriteFrontPictures(out)) return 1;
    if (!WriteMenuPictures(out)) return 1;
    if (!WriteEffectPictures(out)) return 1;
    if (!WriteEffectModels(out)) return 1;
    if (!WritePeople(out)) return 1;
    if (!WriteMonsters(out)) return 1;
    if (!WriteSnails(out)) return 1;
    if (!WriteLurkers(out)) return 1;
    if (!WriteEyesAndBrumbo(out)) return 1;
    if (!WriteMapDressing(out)) return 1;
    if (!WriteFieldPictures(out)) return 1;
    if (!WriteTreeModels(out)) return 1;
    if (!WriteBombModels(out)) return 1;
    if (!WriteWaterPictures(out)) return 1;
    if (!WriteSkyWorld(out)) return 1;
    if (!WriteTurtle(out)) return 1;
    if (!WriteBlackTonton(out)) return 1;
    if (!WriteBFlower(out)) return 1;
    if (!WriteCannonDrago(out)) return 1;
    if (!WriteGiant(out)) return 1;
    return 0;
}
