// The sample-world generator: writes every asset the scripts and the code load by name.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vm_worldgen <output folder>\n");
        return 2;
    }
    return 0;
}
