/*
 * Reads an executable's bytes and, through the PE parser, lists the DLLs it imports and
 * delay-loads. A second helper checks a DLL name against the system DLL list.
 */
#include "bench/ImageFacts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "support/binary/BinaryRules.h"
#include "support/binary/PeImage.h"

namespace bench {

ImageFacts ReadImageFacts(const std::wstring& path) {
    ImageFacts facts;
    std::ifstream in(path.c_str(), std::ios::binary);
    // A file that cannot be opened leaves fileBytes at zero and readable false. One that opens but
    // does not parse keeps its size but stays unreadable.
    if (!in) return facts;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    facts.fileBytes = bytes.size();
    std::string error;
    const std::optional<support::binary::PeImage> image =
        support::binary::PeImage::Parse(std::move(bytes), &error);
    if (!image) return facts;
    facts.imports = image->ImportedDlls();
    facts.delayImports = image->DelayLoadedDlls();
    facts.readable = true;
    return facts;
}

bool ShippedWithEveryWindows(const std::string& dll) {
    std::string lower = dll;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::vector<std::string>& system = support::binary::SystemDlls();
    // The name is lower-cased first, so only an entry spelled in lower case can match it.
    return std::find(system.begin(), system.end(), lower) != system.end();
}

}  // namespace bench
