// 3dmaptool: converts a map mesh and its material set into the triangle cell set the ground
// queries read.
//
//   3dmaptool <map.mgy> <map.matgy> <out.tcs>
//
// The triangles come from the mesh's first item; their attribute bits from their slopes and from
// the surface letters of the materials' surface names.
#include <cstdio>

#include "fieldsystem/map_converter.h"
#include "platform/file.h"
#include "typesafeprocess/p_system/mcb.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: 3dmaptool <map.mgy> <map.matgy> <out.tcs>\n");
        return 2;
    }
    InitGlobalMcb();
    if (ConvertMapFiles(argv[1], argv[2], argv[3], gMCB) == 0) {
        std::fprintf(stderr, "3dmaptool: %s\n", FileErrorText().empty() ? "conversion failed" : FileErrorText().c_str());
        return 1;
    }
    std::printf("%s\n", argv[3]);
    return 0;
}
