/*
 * Parses a Windows program file held wholly in memory into its headers, data directories and
 * section table, then answers questions about imports, delay-load descriptors and TLS callbacks by
 * reading the kept bytes on demand. Parse must succeed first. Every later read turns an RVA into a
 * file offset through the section table and reads through bounds-checked little-endian helpers. A
 * table or name that lies outside the file therefore gives a marker string, an empty result or
 * nothing. Delay imports are gathered from the directory and from a scan of every section, and
 * merged by descriptor address.
 */
#include "support/binary/PeImage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace support::binary {
namespace {

// Byte sizes of the COFF file header, one section header, one import descriptor and one delay-load
// descriptor, used as strides through their tables.
constexpr size_t kFileHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kImportDescriptorSize = 20;
constexpr size_t kDelayDescriptorSize = 32;
// Import or delay-import tables longer than this are damage, not a program.
constexpr size_t kMaxDescriptors = 4096;
// ReadName gives up on a name that runs past this many characters without its closing zero.
constexpr size_t kMaxNameLength = 256;

// Little-endian: bytes 0x34 then 0x12 give 0x1234.
bool Get16(const std::vector<uint8_t>& b, size_t at, uint16_t* v) {
    // The test is at > size, then size - at < 2, rather than at + 2 > size, so that an offset near
    // SIZE_MAX cannot wrap around and pass.
    if (at > b.size() || b.size() - at < 2) return false;
    *v = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
    return true;
}

bool Get32(const std::vector<uint8_t>& b, size_t at, uint32_t* v) {
    if (at > b.size() || b.size() - at < 4) return false;
    *v = static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
    return true;
}

// The low word comes first in the file, as the little-endian layout requires.
bool Get64(const std::vector<uint8_t>& b, size_t at, uint64_t* v) {
    uint32_t low = 0;
    uint32_t high = 0;
    if (!Get32(b, at, &low) || !Get32(b, at + 4, &high)) return false;
    *v = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool EndsWithDll(const std::string& name) {
    // At least one character must stand before the four-character suffix, and the suffix is
    // compared case-insensitively, so "KERNEL32.DLL" passes and ".dll" alone does not.
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".dll";
}

}  // namespace

// Reads the whole file into memory and hands it to Parse; a file that cannot be opened is reported
// as "cannot open" followed by the path.
std::optional<PeImage> PeImage::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(std::move(bytes), error);
}

std::optional<PeImage> PeImage::Parse(std::vector<uint8_t> bytes, std::string* error) {
    PeImage image;
    // The bytes are moved into the image before parsing so that b, and every later reader, works
    // on the copy the image keeps.
    image.m_bytes = std::move(bytes);
    const std::vector<uint8_t>& b = image.m_bytes;
    uint16_t mz = 0;
    uint32_t peOffset = 0;
    uint32_t signature = 0;
    // Checks the signature word at offset 0, reads the PE header's offset from 0x3c, then checks
    // the signature there; an offset outside the file fails the bounds check.
    if (!Get16(b, 0, &mz) || mz != 0x5a4d || !Get32(b, 0x3c, &peOffset) || !Get32(b, peOffset, &signature) ||
        signature != 0x00004550) {
        *error = "not a PE file";
        return std::nullopt;
    }
    // The COFF file header follows the 4-byte signature. Its machine is at +0, the section count
    // at +2, the symbol table at +8, the symbol count at +12, the optional header's size at +16
    // and the characteristics at +18.
    const size_t fh = static_cast<size_t>(peOffset) + 4;
    uint16_t sectionCount = 0;
    uint16_t optionalSize = 0;
    if (!Get16(b, fh, &image.m_machine) || !Get16(b, fh + 2, &sectionCount) ||
        !Get32(b, fh + 8, &image.m_symbolTableOffset) || !Get32(b, fh + 12, &image.m_symbolCount) ||
        !Get16(b, fh + 16, &optionalSize) || !Get16(b, fh + 18, &image.m_characteristics)) {
        *error = "truncated file header";
        return std::nullopt;
    }
    image.m_fileHeaderOffset = fh;
    const size_t oh = fh + kFileHeaderSize;
    image.m_optionalHeaderOffset = oh;
    uint16_t magic = 0;
    if (!Get16(b, oh, &magic) || (magic != 0x10b && magic != 0x20b)) {
        *error = "unknown optional header";
        return std::nullopt;
    }
    // 0x20b marks PE32+, which widens the image base to 8 bytes and moves the data directories 16
    // bytes further in.
    image.m_pe32Plus = magic == 0x20b;
    uint32_t directoryCount = 0;
    // The directory count is the 4-byte field just before the directories: at 92 for PE32, at 108
    // for PE32+.
    const size_t directoriesAt = oh + (image.m_pe32Plus ? 112 : 96);
    bool ok = Get32(b, oh + 16, &image.m_entryPointRva) && Get32(b, oh + 56, &image.m_sizeOfImage) &&
              Get16(b, oh + 68, &image.m_subsystem) && Get16(b, oh + 70, &image.m_dllCharacteristics) &&
              Get32(b, directoriesAt - 4, &directoryCount);
    // In PE32 the 4 bytes at 24 hold the data base, so the 4-byte image base sits at 28; PE32+ has
    // an 8-byte base at 24.
    if (image.m_pe32Plus) {
        ok = ok && Get64(b, oh + 24, &image.m_imageBase);
    } else {
        uint32_t base = 0;
        ok = ok && Get32(b, oh + 28, &base);
        image.m_imageBase = base;
    }
    // A PE32+ header with 16 directories needs oh + 112 + 128 = oh + 240 bytes, so its declared
    // optional header size must be at least 240.
    if (!ok || directoryCount > 16 || directoriesAt + directoryCount * 8 > oh + optionalSize) {
        *error = "truncated optional header";
        return std::nullopt;
    }
    for (uint32_t i = 0; i < directoryCount; ++i) {
        DataDirectory d;
        if (!Get32(b, directoriesAt + i * 8, &d.rva) || !Get32(b, directoriesAt + i * 8 + 4, &d.size)) {
            *error = "truncated data directories";
            return std::nullopt;
        }
        image.m_directories.push_back(d);
    }
    // The section table follows the optional header at its declared size, not at the end of the
    // directories read above.
    const size_t sectionsAt = oh + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const size_t at = sectionsAt + i * kSectionHeaderSize;
        // The whole 40-byte header is checked here, so the Get32 calls below, all within those
        // bytes, cannot fail.
        if (at + kSectionHeaderSize > b.size()) {
            *error = "truncated section table";
            return std::nullopt;
        }
        Section s;
        const auto nameBegin = b.begin() + static_cast<std::ptrdiff_t>(at);
        // A name takes up to 8 bytes and stops at the first zero; an 8-character name has no
        // terminator.
        s.name.assign(nameBegin, std::find(nameBegin, nameBegin + 8, uint8_t{0}));
        Get32(b, at + 8, &s.virtualSize);
        Get32(b, at + 12, &s.virtualAddress);
        Get32(b, at + 16, &s.rawSize);
        Get32(b, at + 20, &s.rawOffset);
        Get32(b, at + 36, &s.characteristics);
        image.m_sections.push_back(s);
    }
    return image;
}

DataDirectory PeImage::Directory(int index) const {
    // An index out of range gives an all-zero directory, which callers treat as absent because its
    // rva is 0.
    if (index < 0 || static_cast<size_t>(index) >= m_directories.size()) return {};
    return m_directories[static_cast<size_t>(index)];
}

// The first section that holds the RVA in its raw data wins. With virtualAddress 0x1000, rawOffset
// 0x400 and rawSize 0x200, RVA 0x1010 maps to offset 0x410, and RVA 0x1200 is not in that section.
std::optional<size_t> PeImage::RvaToOffset(uint32_t rva) const {
    for (const Section& s : m_sections) {
        // What lies past the section's raw data is zeros the loader adds: not
        // in the file, so nothing a name or a table can be read from.
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
            const size_t offset = static_cast<size_t>(s.rawOffset) + (rva - s.virtualAddress);
            // Only the start is checked against the file; the Get32 or name loop that follows
            // checks the length.
            if (offset < m_bytes.size()) return offset;
        }
    }
    return std::nullopt;
}

bool PeImage::ReadU32(uint32_t rva, uint32_t* value) const {
    const auto offset = RvaToOffset(rva);
    return offset && Get32(m_bytes, *offset, value);
}

// Reads 8 bytes in PE32+ and 4 bytes in PE32, widening the 4-byte value to 64 bits.
bool PeImage::ReadPointer(uint32_t rva, uint64_t* value) const {
    const auto offset = RvaToOffset(rva);
    if (!offset) return false;
    if (m_pe32Plus) return Get64(m_bytes, *offset, value);
    uint32_t v = 0;
    if (!Get32(m_bytes, *offset, &v)) return false;
    *value = v;
    return true;
}

// Accepts only printable ASCII up to a zero byte. An empty name, a control or non-ASCII byte, a
// missing terminator or an overlong name all give nothing.
std::optional<std::string> PeImage::ReadName(uint32_t rva) const {
    const auto offset = RvaToOffset(rva);
    if (!offset) return std::nullopt;
    std::string name;
    for (size_t at = *offset; at < m_bytes.size() && name.size() <= kMaxNameLength; ++at) {
        const uint8_t c = m_bytes[at];
        if (c == 0) return name.empty() ? std::nullopt : std::optional<std::string>(name);
        if (c < 0x20 || c > 0x7e) return std::nullopt;
        name.push_back(static_cast<char>(c));
    }
    return std::nullopt;
}

// Walks 20-byte descriptors until one has a zero lookup table, name and first thunk. An unreadable
// descriptor adds a marker and stops, and an unreadable name adds a marker so the DLL is still
// counted.
std::vector<std::string> PeImage::ImportedDlls() const {
    std::vector<std::string> dlls;
    const DataDirectory d = Directory(kDirectoryImport);
    if (d.rva == 0) return dlls;
    for (size_t i = 0; i < kMaxDescriptors; ++i) {
        const uint32_t at = d.rva + static_cast<uint32_t>(i * kImportDescriptorSize);
        uint32_t lookup = 0;
        uint32_t nameRva = 0;
        uint32_t firstThunk = 0;
        if (!ReadU32(at, &lookup) || !ReadU32(at + 12, &nameRva) || !ReadU32(at + 16, &firstThunk)) {
            dlls.push_back("<damaged import directory>");
            break;
        }
        if (lookup == 0 && nameRva == 0 && firstThunk == 0) break;
        dlls.push_back(ReadName(nameRva).value_or("<unreadable name>"));
    }
    return dlls;
}

// A delay-load descriptor (ImgDelayDescr) in its RVA form: attributes 1, then
// the RVAs of the DLL's name, its module handle, its import address table and
// its name table, then the bound and unload tables (optional) and a time stamp.
std::optional<DelayImport> PeImage::DelayDescriptor(uint32_t rva) const {
    // All eight 4-byte fields must lie in the file, or the candidate is dropped.
    uint32_t f[8] = {};
    for (uint32_t i = 0; i < 8; ++i) {
        if (!ReadU32(rva + i * 4, &f[i])) return std::nullopt;
    }
    // Attributes must be 1, the name, handle, address-table and name-table RVAs must be nonzero
    // and below SizeOfImage, the optional tables must be zero or inside, and the time stamp must
    // be zero. These checks keep the section scan in DelayImports from taking arbitrary data for a
    // descriptor.
    if (f[0] != 1 || !InImage(f[1]) || !InImage(f[2]) || !InImage(f[3]) || !InImage(f[4])) return std::nullopt;
    if ((f[5] != 0 && !InImage(f[5])) || (f[6] != 0 && !InImage(f[6])) || f[7] != 0) return std::nullopt;
    // The first name-table entry is an ordinal or the RVA of a hint and a
    // readable function name.
    uint64_t first = 0;
    if (!ReadPointer(f[4], &first)) return std::nullopt;
    // The top bit marks an import by ordinal: bit 63 in PE32+, bit 31 in PE32.
    const uint64_t ordinalFlag = m_pe32Plus ? uint64_t{1} << 63 : uint64_t{1} << 31;
    if (first == 0) return std::nullopt;
    // An import by name points to a 2-byte hint followed by the name, so the name is read at +2; a
    // value above 32 bits cannot be an RVA.
    if ((first & ordinalFlag) == 0 && (first > UINT32_MAX || !ReadName(static_cast<uint32_t>(first) + 2))) {
        return std::nullopt;
    }
    auto name = ReadName(f[1]);
    if (!name || !EndsWithDll(*name)) return std::nullopt;
    DelayImport import;
    import.dll = *name;
    import.descriptorRva = rva;
    import.addressTableRva = f[3];
    import.nameTableRva = f[4];
    import.nameEntries = PointerTable(f[4]);
    import.addressTableLength = PointerTable(f[3]).size();
    import.addressSlots = PointerTable(f[3], import.nameEntries.size());
    return import;
}

// With the default count, reading stops at the first zero entry. With an explicit count, zeros are
// kept: count 3 over slots A, 0, B gives {A, 0, B}. Both forms stop at an unreadable slot and at
// 4096 entries.
std::vector<uint64_t> PeImage::PointerTable(uint32_t rva, size_t count) const {
    std::vector<uint64_t> entries;
    const uint32_t size = m_pe32Plus ? 8 : 4;
    const size_t limit = std::min(count, kMaxDescriptors);
    for (uint32_t at = rva; entries.size() < limit; at += size) {
        uint64_t entry = 0;
        if (!ReadPointer(at, &entry) || (entry == 0 && count == SIZE_MAX)) break;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<DelayImport> PeImage::DelayImports() const {
    std::vector<DelayImport> imports;
    // The first entry for a descriptor address is kept. The directory is walked first, so its
    // entry, marker or not, wins over the same descriptor found by the scan.
    auto add = [&](DelayImport import) {
        const bool seen = std::any_of(imports.begin(), imports.end(), [&](const DelayImport& i) {
            return i.descriptorRva == import.descriptorRva;
        });
        if (!seen) imports.push_back(std::move(import));
    };
    const DataDirectory d = Directory(kDirectoryDelayImport);
    if (d.rva != 0) {
        for (size_t i = 0; i < kMaxDescriptors; ++i) {
            const uint32_t at = d.rva + static_cast<uint32_t>(i * kDelayDescriptorSize);
            uint32_t nameRva = 0;
            // Only the name field is read to find the end; a descriptor whose name RVA is zero
            // closes the table.
            if (!ReadU32(at + 4, &nameRva)) {
                add(DelayImport{"<damaged delay-import directory>", at, 0, 0, {}, 0, {}});
                break;
            }
            if (nameRva == 0) break;
            // A descriptor that fails validation still appears, as a marker at its address.
            add(DelayDescriptor(at).value_or(DelayImport{"<unreadable delay-load descriptor>", at, 0, 0, {}, 0, {}}));
        }
    }
    // GNU ld links dlltool's descriptors without filling in the directory:
    // find them where they lie.
    for (const Section& s : m_sections) {
        const uint32_t end = s.virtualAddress + s.rawSize;
        // Candidates start every 4 bytes where a whole 32-byte descriptor fits in the section's
        // raw data. A section at 0x2000 with rawSize 0x40 gives the 9 starts 0x2000 through
        // 0x2020.
        for (uint32_t at = s.virtualAddress; at + kDelayDescriptorSize <= end; at += 4) {
            if (auto import = DelayDescriptor(at)) add(std::move(*import));
        }
    }
    return imports;
}

// Names appear in first-seen order and only once, even when several descriptors, or markers, share
// a name.
std::vector<std::string> PeImage::DelayLoadedDlls() const {
    std::vector<std::string> dlls;
    for (const DelayImport& import : DelayImports()) {
        if (std::find(dlls.begin(), dlls.end(), import.dll) == dlls.end()) dlls.push_back(import.dll);
    }
    return dlls;
}

// Example: with base 0x140000000, address 0x140001234 becomes RVA 0x1234. It counts as code if a
// section flagged code or executable spans it, measured by the larger of the virtual and raw
// sizes.
bool PeImage::IsCodeAddress(uint64_t address) const {
    if (address < m_imageBase || address - m_imageBase >= m_sizeOfImage) return false;
    const auto rva = static_cast<uint32_t>(address - m_imageBase);
    return std::any_of(m_sections.begin(), m_sections.end(), [&](const Section& s) {
        const bool code = (s.characteristics & (kSectionCode | kSectionExecute)) != 0;
        return code && rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize);
    });
}

// The TLS directory stores virtual addresses. The callback array's address is checked against the
// image, turned into an RVA, and counted up to its zero entry, with at most 4096 entries.
size_t PeImage::TlsCallbackCount() const {
    const DataDirectory d = Directory(kDirectoryTls);
    if (d.rva == 0) return 0;
    // AddressOfCallBacks follows the start, end and index addresses.
    const uint32_t pointerSize = m_pe32Plus ? 8 : 4;
    uint64_t callbacks = 0;
    // Three pointers in, the offset is 24 in PE32+ and 12 in PE32.
    if (!ReadPointer(d.rva + 3 * pointerSize, &callbacks) || callbacks == 0) return 0;
    if (callbacks < m_imageBase || callbacks - m_imageBase >= m_sizeOfImage) return 0;
    size_t count = 0;
    for (uint32_t at = static_cast<uint32_t>(callbacks - m_imageBase); count < kMaxDescriptors; at += pointerSize) {
        uint64_t callback = 0;
        if (!ReadPointer(at, &callback) || callback == 0) break;
        ++count;
    }
    return count;
}

}  // namespace support::binary
