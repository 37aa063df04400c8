// load_settings on arbitrary files: it either ends the program with a file error or
// leaves a settings record the program can use, and that record, written and read back,
// is the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "files/settings.h"
#include "fuzz_folder.h"
#include "invariant.h"

namespace {

bool is_praise_speed(float speed) {
    for (float value = kFastestPraiseSpeed; value <= kSlowestPraiseSpeed; value *= 2)
        if (speed == value) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = input_file("passdef", data, size);
    Settings settings;
    try {
        load_settings(settings, file);
    } catch (const FatalError&) {
        return 0;
    }
    check(!(settings.tenses == TenseSet{.on = {}}), "a tense is practised");
    check(settings.tense_rest.find_first_not_of("01") == std::string::npos,
          "past the tenses only 0s and 1s");
    check(settings.option_rest.find_first_not_of("0123456789") == std::string::npos,
          "past the options only digits");
    check(is_praise_speed(settings.praise_speed), "praise_speed is one of the thirteen");

    // What the program writes, it reads back unchanged.
    save_settings(settings, file);
    Settings again;
    load_settings(again, file);
    check(again == settings, "the written settings read back the same");
    return 0;
}
