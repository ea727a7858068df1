#include "system/script/script_text.h"

#include <cstring>

#include "common/report.h"
#include "platform/file.h"
#include "system/file/input_file.h"

void ClearScriptText(ScriptText& text) {
    std::memset(text.text, 0, sizeof text.text);
    std::memset(text.name, 0, sizeof text.name);
}

int LoadScriptFile(ScriptText& text, const char* fileName) {
    ClearScriptText(text);
    InputFile file;  // closes itself on every way out
    if (fileName == nullptr || !file.OpenReadFile(fileName)) return 0;
    // A failed size query stops as a size too large would: it can never pass as small.
    const std::int64_t size = file.GetReadFileSizeUpTo(TEXTBUFF_SIZE - 1);
    const std::uint64_t dwSize = size < 0 ? std::uint64_t{TEXTBUFF_SIZE} : static_cast<std::uint64_t>(size);
    VM_VERIFY(dwSize<TEXTBUFF_SIZE);
    if (!file.ReadFileData(text.text, dwSize)) {
        ClearScriptText(text);
        return 0;
    }
    file.CloseReadFile();
    std::strncpy(text.name, fileName, sizeof text.name - 1);
    return 1;
}
