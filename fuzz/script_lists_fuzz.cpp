// Feeds arbitrary text to the parsers of the bit list "BIT(a,b,...)" and the float list
// "RGB(r,g,b)". A list without its ")" and a float list of the wrong form are meant to stop; those
// stops are caught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/report.h"
#include "orvservice_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = (SetStopAction(StopAction::Throw), true);
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first zero by the parsers

    ReportCapture quiet;  // keeps the reports off the output
    std::uint32_t mask = 0;
    try {
        ParseBitList(mask, text.c_str());
    } catch (const StopError&) {
    }
    BitNameToMask(mask, text.c_str());
    float rgb[3];
    try {
        ParseFloatList(rgb, 3, "RGB(", text.c_str());
    } catch (const StopError&) {
    }
    return 0;
}
