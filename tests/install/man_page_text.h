// The manual page an install must hold: the page the build made (SATZ_MAN_PAGE, naming the
// folder SATZ_MAN_SHARED_DIR of the build's prefix), naming the folder of the shipped files
// under the prefix it is installed with instead.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace install_check {

// A folder as the page names it: a hyphen is a minus sign in roff.
inline std::string roff_folder(const std::string& folder) {
    std::string text;
    for (char c : folder + "/") text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

// The build's page with every mention of its own shared folder replaced by `shared`; empty
// when the build's page does not name its folder.
inline std::string man_page_naming(const std::string& shared) {
    std::ifstream in(SATZ_MAN_PAGE, std::ios::binary);
    std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string from = roff_folder(SATZ_MAN_SHARED_DIR), to = roff_folder(shared);
    size_t at = page.find(from);
    if (at == std::string::npos) return "";
    for (; at != std::string::npos; at = page.find(from, at + to.size()))
        page.replace(at, from.size(), to);
    return page;
}

}  // namespace install_check
