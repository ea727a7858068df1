// The options file "opt.dat" in the current folder: the option record behind the version
// "VMOPT1.2" and its byte sum, 232 bytes in all, read and written through the record files.
#pragma once

#include "system/option/optiondata.h"

constexpr const char* OPTION_FILE_NAME = "opt.dat";

// Replaces the record with the file's contents; true then. A file longer than 232 bytes is read by
// its first 232. A missing, shorter, wrong-version or wrong-checksum file leaves the record as it
// was (the defaults at start-up).
bool LoadOptions(OptionData& option);
// Writes the record to the file in place of the old one. True when written; a failure is reported
// with the file's name and keeps the old file.
bool SaveOptions(const OptionData& option);
