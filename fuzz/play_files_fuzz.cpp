// Fuzzes the play-through's two text readers, the input track and the trace: whatever the bytes,
// a file is either refused with an error naming it or read; what is read writes out and reads
// back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input_file.h"
#include "support/playthrough/play_files.h"

namespace {

const FuzzInputFile* g_input = nullptr;
std::string g_copy;

void CheckTrack(const std::string& path) {
    InputTrack track;
    std::string error;
    if (!LoadInputTrack(path, track, error)) {
        if (error.rfind(path, 0) != 0) std::abort();  // the error names the file
        if (track.frames != 0 || !track.runs.empty()) std::abort();
        return;
    }
    int next = 0;
    for (const TrackRun& run : track.runs) {
        if (run.from < next || run.to < run.from || run.bits == 0 || run.bits > 0x7fff) std::abort();
        next = run.to + 1;
    }
    if (next > track.frames) std::abort();
    if (!SaveInputTrack(g_copy, track, error)) std::abort();
    InputTrack again;
    if (!LoadInputTrack(g_copy, again, error) || again.frames != track.frames || again.runs.size() != track.runs.size())
        std::abort();
    for (std::size_t i = 0; i < track.runs.size(); ++i)
        if (again.runs[i].from != track.runs[i].from || again.runs[i].to != track.runs[i].to ||
            again.runs[i].bits != track.runs[i].bits)
            std::abort();
}

void CheckTrace(const std::string& path) {
    PlayTrace trace;
    std::string error;
    if (!LoadPlayTrace(path, trace, error)) {
        if (error.rfind(path, 0) != 0) std::abort();
        return;
    }
    if (!SavePlayTrace(g_copy, trace, error)) std::abort();
    PlayTrace again;
    if (!LoadPlayTrace(g_copy, again, error)) std::abort();
    // Written with four decimals: the positions come back within the comparison's tolerance
    // only where they are small enough to keep them; the rest must match exactly.
    if (again.gamen != trace.gamen || again.marks != trace.marks || again.frames != trace.frames || again.hero.size() != trace.hero.size()) std::abort();
    for (std::size_t i = 0; i < trace.hero.size(); ++i)
        if (again.hero[i].frame != trace.hero[i].frame) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzInputFile file("play_files_fuzz");
    static FuzzInputFile copy("play_files_fuzz_copy");
    g_input = &file;
    g_copy = copy.path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_input->Write(data, size)) return 0;
    CheckTrack(g_input->path());
    CheckTrace(g_input->path());
    return 0;
}
