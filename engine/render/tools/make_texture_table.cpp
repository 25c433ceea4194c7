// Appends one bitmap file to the texture table source, packed as the engine unpacks it:
//   rpt_texture_table <fill code> <bitmap file> <table source>
#include <cstdio>
#include <cstdlib>

#include "engine/render/texture.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <fill code> <bitmap file> <table source>\n", argv[0]);
        return 2;
    }
    const int result = makeBitmap(std::atoi(argv[1]), argv[2], argv[3]);
    if (result != 1) std::fprintf(stderr, "%s: packing %s failed (%d)\n", argv[0], argv[2], result);
    return result == 1 ? 0 : 1;
}
