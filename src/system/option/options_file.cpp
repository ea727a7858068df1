/*
 * Reads and writes the option record through the game data file calls, tagged with its version
 * string.
 */
#include "system/option/options_file.h"

#include "system/file/record_file.h"

bool LoadOptions(OptionData& option) { return ReadGameDataFile(OPTION_FILE_NAME, &option, OptionData::FILE_VERSION); }

bool SaveOptions(const OptionData& option) {
    return WriteGameDataFile(OPTION_FILE_NAME, &option, OptionData::FILE_VERSION);
}
