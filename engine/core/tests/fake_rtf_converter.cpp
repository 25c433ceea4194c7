// A stand-in RTF converter for tests: checks the call it is given and writes "Ab" plus two more
// units (which the engine drops) as UTF-16LE.
#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) int RtfconvStringEx(const char* rtf, void* out, int reserved,
                                                                       int codePage, void* options, int outSize) {
    std::uint32_t head[2];
    std::memcpy(head, options, sizeof head);
    if (!rtf || std::strncmp(rtf, "{\\rtf", 5) != 0 || reserved != 0 || codePage != 1200 || outSize != 10000 ||
        head[0] != 48 || head[1] != 0x20000)
        return -5;
    const std::uint8_t units[] = {'A', 0, 'b', 0, '\r', 0, '\n', 0, 0, 0};
    std::memcpy(out, units, sizeof units);
    return 1;
}
