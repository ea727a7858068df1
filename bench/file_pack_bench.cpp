// The containers' read costs: a pack lookup re-reads the entry table from the file one entry
// per read, so finding the last of many entries is the expensive case; an archive open
// unscrambles and sums the whole image.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/file/archive.h"
#include "system/file/linkage.h"
#include "system/file/linkage_builder.h"

namespace {

// A temporary folder removed (with the files the benchmark made) at the end.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/vm_bench_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~BenchFolder() {
        for (const std::string& file : files_) unlink(file.c_str());
        if (!path_.empty()) rmdir(path_.c_str());
    }
    std::string File(const std::string& name, const std::string& bytes = std::string()) {
        std::string full = path_ + "/" + name;
        files_.push_back(full);
        if (!bytes.empty()) {
            std::FILE* f = std::fopen(full.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return full;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

void BM_PackFindLastEntry(benchmark::State& state) {
    BenchFolder folder;
    std::string source = folder.File("source.txt", "@END\r\n");
    LinkageBuilder builder;
    std::string pack = folder.File("Linkage.dat");
    folder.File("LHTemp.tmp");
    folder.File("LDTemp.tmp");
    builder.Init(pack.c_str());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) builder.AddFile(source.c_str(), ("entry" + std::to_string(i) + ".txt").c_str());
    builder.Write();
    LinkageFile file;
    file.Open(pack.c_str());
    std::string last = "ENTRY" + std::to_string(count - 1) + ".TXT";
    for (auto _ : state) benchmark::DoNotOptimize(file.OpenEntry(last.c_str()));
}
BENCHMARK(BM_PackFindLastEntry)->Arg(10)->Arg(500);

void BM_ArchiveOpen(benchmark::State& state) {
    BenchFolder folder;
    std::string source = folder.File("data.bin", std::string(static_cast<std::size_t>(state.range(0)), 'd'));
    std::string archive = folder.File("data.arc");
    ArchiveWriter writer;
    writer.SetKey("Velmora");
    writer.AddFile(source.c_str());
    writer.Write(archive.c_str());
    ArchiveReader reader;
    reader.SetKey("Velmora");
    for (auto _ : state) benchmark::DoNotOptimize(reader.Open(archive.c_str()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ArchiveOpen)->Arg(1 << 20);

}  // namespace
