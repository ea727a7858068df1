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
    // The size as the unsigned count it is: a failed size query can never pass as small.
    const std::uint32_t dwSize = static_cast<std::uint32_t>(file.GetReadFileSize());
    if (dwSize >= static_cast<std::uint32_t>(TEXTBUFF_SIZE))
        ReportFileError(fileName, "is too large for a script (102,400 bytes or more)");
    VM_VERIFY(dwSize<TEXTBUFF_SIZE);
    if (!file.ReadFileData(text.text, dwSize)) {
        ClearScriptText(text);
        return 0;
    }
    file.CloseReadFile();
    std::strncpy(text.name, fileName, sizeof text.name - 1);
    return 1;
}
