// The built Velmora.exe, read as the Windows loader reads it.
//
//   binary_check_tests --exe=path/to/Velmora.exe --arch=x64|x86 [--signed]
//
// --signed: the file is a signed release, which must carry its signature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/binary/BinaryRules.h"
#include "support/binary/PeImage.h"

namespace binary {
using namespace support::binary;
namespace {

// The executable under test and what it must be. main fills it from the command line before any
// test runs, and it stays x64 and unsigned when no flag says otherwise.
struct Subject {
    std::string path;
    Arch arch = Arch::X64;
    bool isSigned = false;
};

Subject& TheSubject() {
    static Subject subject;
    return subject;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Ends every line with a newline, so an empty list joins to the empty string and {"a", "b"} joins
// to "a\nb\n". Comparing the result with "" therefore prints every fault in one failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

// Whole-name match without regard to case: "KERNEL32.DLL" matches "kernel32.dll" but "kernel32"
// does not. The sizes are compared before std::equal, which also keeps std::equal from reading
// past the end of `name`.
bool HasDll(const std::vector<std::string>& dlls, const std::string& name) {
    return std::any_of(dlls.begin(), dlls.end(), [&](const std::string& d) {
        return d.size() == name.size() && std::equal(d.begin(), d.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

TEST(Binary, MeetsEveryRule) {
    std::string error;
    const auto image = PeImage::Load(TheSubject().path, &error);
    ASSERT_TRUE(image) << TheSubject().path << ": " << error;
    // The file passes only when Faults reports nothing for the expected architecture.
    EXPECT_EQ(Joined(Faults(*image, TheSubject().arch)), "");
}

TEST(Binary, CarriesASignatureOnlyWhereSigned) {
    std::string error;
    const auto image = PeImage::Load(TheSubject().path, &error);
    ASSERT_TRUE(image) << error;
    // A nonzero size in the certificate directory counts as a signature, and it must agree with
    // --signed both ways. An unsigned run therefore fails on a file that carries one.
    EXPECT_EQ(image->Directory(kDirectoryCertificates).size != 0, TheSubject().isSigned);
}

// The import rules would pass on a reader that finds nothing: it must find
// what the program is known to load, the delay-loaded DLLs included.
TEST(Binary, ReaderFindsTheImportsTheProgramHas) {
    std::string error;
    const auto image = PeImage::Load(TheSubject().path, &error);
    ASSERT_TRUE(image) << error;
    const auto imported = image->ImportedDlls();
    const auto delayed = image->DelayLoadedDlls();
    EXPECT_TRUE(HasDll(imported, "kernel32.dll")) << Joined(imported);
    EXPECT_TRUE(HasDll(imported, "user32.dll")) << Joined(imported);
    EXPECT_TRUE(HasDll(delayed, "shell32.dll")) << Joined(delayed);
    EXPECT_TRUE(HasDll(delayed, "comctl32.dll")) << Joined(delayed);
    EXPECT_TRUE(HasDll(delayed, "oleacc.dll")) << Joined(delayed);
    EXPECT_TRUE(HasDll(delayed, "oleaut32.dll")) << Joined(delayed);
    EXPECT_FALSE(HasDll(imported, "shell32.dll")) << "shell32 is to be loaded on the first click, not at start";
}

// The same file with one fault put in: each must be reported.
struct Alteration {
    const char* what;
    // Changes the bytes in place. The image is the one parsed from the unaltered bytes and is used
    // only to find offsets and values.
    std::function<void(std::vector<uint8_t>& bytes, const PeImage& image)> apply;
    // Searched for as a substring of all the reported faults, so a prefix such as "machine 0x" is
    // enough.
    const char* expectedFault;
    bool x64Only;
};

// Clears `bits` in a little-endian 16-bit field. The mask's low byte acts on b[at] and its high
// byte on b[at + 1], so 0x0140 clears 0x40 at `at` and 0x01 at `at + 1`.
void Clear16(std::vector<uint8_t>& b, size_t at, uint16_t bits) {
    b[at] &= static_cast<uint8_t>(~bits & 0xff);
    b[at + 1] &= static_cast<uint8_t>(~bits >> 8);
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t value) {
    b[at] = static_cast<uint8_t>(value & 0xff);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Overwrites every stored DLL name `from` with `to` (no longer than it).
void RenameDll(std::vector<uint8_t>& b, const std::string& from, const std::string& to) {
    size_t renamed = 0;
    // The bound keeps from.size() + 1 bytes in range because the comparison includes the closing
    // zero. A stored name that merely begins with `from` therefore does not match.
    for (size_t at = 0; at + from.size() < b.size(); ++at) {
        if (std::memcmp(&b[at], from.c_str(), from.size() + 1) == 0) {
            // The old name is zeroed first so that a shorter `to` stays terminated: "shell32.dll"
            // (11 characters) becomes "evil32.dll" (10) followed by a zero.
            std::fill(b.begin() + static_cast<std::ptrdiff_t>(at),
                      b.begin() + static_cast<std::ptrdiff_t>(at + from.size()), uint8_t{0});
            std::memcpy(&b[at], to.c_str(), to.size());
            ++renamed;
        }
    }
    ASSERT_GT(renamed, 0u) << from << " is not in the file";
}

// Writes `value` over slot `slot` of the import address table of the
// delay-loaded `dll` (slot = its name count: the closing zero).
void PutDelaySlot(std::vector<uint8_t>& b, const PeImage& image, const std::string& dll, size_t slot,
                  uint64_t value) {
    const auto imports = image.DelayImports();
    const auto d = std::find_if(imports.begin(), imports.end(), [&](const DelayImport& i) { return i.dll == dll; });
    ASSERT_NE(d, imports.end()) << dll << " is not delay-loaded";
    const size_t size = image.IsPe32Plus() ? 8 : 4;
    const auto at = image.FileOffsetOf(d->addressTableRva + static_cast<uint32_t>(slot * size));
    ASSERT_TRUE(at && *at + size <= b.size());
    for (size_t i = 0; i < size; ++i) b[*at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The value the parser found in `slot` of the delay-loaded `dll`, or 0 when that DLL or slot is
// not there.
uint64_t DelaySlot(const PeImage& image, const std::string& dll, size_t slot) {
    for (const DelayImport& d : image.DelayImports()) {
        if (d.dll == dll && slot < d.addressSlots.size()) return d.addressSlots[slot];
    }
    return 0;
}

// An address in the image that holds data, not code.
uint64_t DelayNameTableAddress(const PeImage& image, const std::string& dll) {
    for (const DelayImport& d : image.DelayImports()) {
        // Adding the image base turns the table's relative address into the full address that a
        // slot holds.
        if (d.dll == dll) return image.ImageBase() + d.nameTableRva;
    }
    return 0;
}

// The data directories start 112 bytes into a PE32+ optional header and 96 bytes into a PE32 one.
// Each entry is 8 bytes, a 32-bit address and a 32-bit size, hence the `* 8` in the alterations.
size_t DirectoriesOffset(const PeImage& image) {
    return image.OptionalHeaderOffset() + (image.IsPe32Plus() ? 112 : 96);
}

// The offsets follow the PE format. In the optional header, +70 is DllCharacteristics and +68 is
// the subsystem. In the file header, +0 is the machine and +18 the characteristics, while +9 is a
// byte of the symbol table pointer, which writing 0x10 there makes nonzero.
const Alteration kAlterations[] = {
    {"ASLR off",
     [](auto& b, const PeImage& i) { Clear16(b, i.OptionalHeaderOffset() + 70, kDllDynamicBase); },
     "no DYNAMIC_BASE", false},
    {"DEP off", [](auto& b, const PeImage& i) { Clear16(b, i.OptionalHeaderOffset() + 70, kDllNxCompat); },
     "no NX_COMPAT", false},
    {"high-entropy ASLR off",
     [](auto& b, const PeImage& i) { Clear16(b, i.OptionalHeaderOffset() + 70, kDllHighEntropyVa); },
     "no HIGH_ENTROPY_VA", true},
    {"relocations stripped flag",
     [](auto& b, const PeImage& i) { b[i.FileHeaderOffset() + 18] |= kFileRelocsStripped; }, "relocations stripped",
     false},
    {"no relocation table",
     [](auto& b, const PeImage& i) {
         std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(DirectoriesOffset(i) + kDirectoryBaseReloc * 8), 8, 0);
     },
     "no base relocations", false},
    {"console program", [](auto& b, const PeImage& i) { Put16(b, i.OptionalHeaderOffset() + 68, 3); }, "subsystem 3",
     false},
    {"other machine",
     [](auto& b, const PeImage& i) {
         Put16(b, i.FileHeaderOffset(), i.Machine() == kMachineAmd64 ? kMachineI386 : kMachineAmd64);
     },
     "machine 0x", false},
    {"runtime DLL imported", [](auto& b, const PeImage&) { RenameDll(b, "msvcrt.dll", "zlib1.dll"); },
     "imports zlib1.dll", false},
    {"runtime DLL delay-loaded", [](auto& b, const PeImage&) { RenameDll(b, "shell32.dll", "evil32.dll"); },
     "delay-loads evil32.dll", false},
    {"certificate table past the end",
     [](auto& b, const PeImage& i) {
         const size_t at = DirectoriesOffset(i) + kDirectoryCertificates * 8;
         // Rounds past the end to a multiple of 8. A 1000-byte file gives (1000 + 15) / 8 * 8 =
         // 1008, and the result always lies at least 8 bytes beyond the last byte.
         const uint32_t offset = static_cast<uint32_t>((b.size() + 15) / 8 * 8);
         for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(offset >> (8 * k));
         Put16(b, at + 4, 0x100);
         Put16(b, at + 6, 0);
     },
     "does not end the file", false},
    {"symbol table left in", [](auto& b, const PeImage& i) { b[i.FileHeaderOffset() + 9] = 0x10; },
     "not stripped", false},
    // What the 32-bit linker once made of every delay-loaded function: a
    // slot of 0, which the first call (the first hover, the first click)
    // jumped to.
    {"delay-load slot of 0", [](auto& b, const PeImage& i) { PutDelaySlot(b, i, "comctl32.dll", 0, 0); },
     "delay-load of comctl32.dll: address slot 0 holds 0x0, not code in the image", false},
    {"delay-load slot into data",
     [](auto& b, const PeImage& i) { PutDelaySlot(b, i, "shell32.dll", 1, DelayNameTableAddress(i, "shell32.dll")); },
     "delay-load of shell32.dll: address slot 1 holds", false},
    {"delay-load slot without a name",
     [](auto& b, const PeImage& i) { PutDelaySlot(b, i, "shell32.dll", 2, DelaySlot(i, "shell32.dll", 0)); },
     "delay-load of shell32.dll: 2 names but ", false},
};

class BinaryAlteredTest : public testing::TestWithParam<Alteration> {};

TEST_P(BinaryAlteredTest, TheFaultIsReported) {
    const Alteration& alteration = GetParam();
    if (alteration.x64Only && TheSubject().arch != Arch::X64) GTEST_SKIP() << "a 64-bit flag";
    std::vector<uint8_t> bytes = ReadFile(TheSubject().path);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    // The unaltered file must parse first, since the alteration reads its offsets from this image.
    const auto original = PeImage::Parse(bytes, &error);
    ASSERT_TRUE(original) << error;
    alteration.apply(bytes, *original);
    const auto altered = PeImage::Parse(bytes, &error);
    // The altered file must still parse, so each alteration reaches Faults instead of being
    // stopped by the parser.
    ASSERT_TRUE(altered) << alteration.what << ": " << error;
    const std::string faults = Joined(Faults(*altered, TheSubject().arch));
    EXPECT_NE(faults.find(alteration.expectedFault), std::string::npos) << alteration.what << ":\n" << faults;
}

// Test names keep only the letters and digits of `what`, as gtest allows no spaces in them: "DEP
// off" becomes "DEPoff".
INSTANTIATE_TEST_SUITE_P(Faults, BinaryAlteredTest, testing::ValuesIn(kAlterations),
                         [](const testing::TestParamInfo<Alteration>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// A damaged file is reported as such, never read past its end.
TEST(Binary, TruncatedFilesAreRejectedNotOverread) {
    const std::vector<uint8_t> whole = ReadFile(TheSubject().path);
    ASSERT_GT(whole.size(), 4096u);
    for (size_t size : {size_t{0}, size_t{2}, size_t{0x40}, size_t{0x90}, size_t{0x120}, size_t{0x200}, size_t{1024},
                        whole.size() / 2, whole.size() - 1}) {
        std::string error;
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        const auto image = PeImage::Parse(std::move(part), &error);
        // A cut that still parses must still let every list be read. The results are discarded,
        // because only the reading itself is under test.
        if (image) {
            // Headers intact, data cut off: the lists may be short, but reading them is safe.
            image->ImportedDlls();
            image->DelayLoadedDlls();
            image->TlsCallbackCount();
        } else {
            EXPECT_FALSE(error.empty()) << size;
        }
    }
}

}  // namespace
}  // namespace binary

int main(int argc, char** argv) {
    // Runs first because it removes the flags gtest knows from argv, so the loop below sees only
    // the test's own flags. Any other argument is ignored.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--exe=", 0) == 0) binary::TheSubject().path = arg.substr(6);
        if (arg == "--arch=x86") binary::TheSubject().arch = binary::Arch::X86;
        if (arg == "--signed") binary::TheSubject().isSigned = true;
    }
    if (binary::TheSubject().path.empty()) {
        std::fprintf(stderr, "usage: %s --exe=Velmora.exe --arch=x64|x86\n", argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
