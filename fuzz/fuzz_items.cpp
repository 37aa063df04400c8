// A teacher's file of items on arbitrary bytes: the loader and every check of the content
// checker either refuse it with one line per fault, each naming the file, or pass it, and
// then each item builds in all nine forms.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "checks/item_forms.h"
#include "command_line.h"
#include "fuzz_folder.h"
#include "invariant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = input_file("items.txt", data, size);
    auto items = std::make_unique<ContentTables>();
    std::string messages;
    TextOut err = text_into(messages);
    const int status = load_items_file(file.string(), *items, err);
    if (status != kExitOk) {
        check(status == kExitFileError, "a refused file is a file error");
        check(!messages.empty() && messages.back() == '\n', "a refusal says why, line by line");
        std::istringstream lines(messages);
        for (std::string line; std::getline(lines, line);)
            check(line.starts_with(file.string()), "every message names the file");
        return 0;
    }
    check(messages.empty(), "a file that passes gives no message");
    check(items->item_count >= kMinItems && items->item_count <= kMaxItems,
          "a file that passes holds 20 to 999 items");
    for (int item = 1; item <= items->item_count; ++item)
        check(!item_forms(*items, item).empty(), "every item that passes has its forms");
    return 0;
}
