/*
 * Checks how pictures are found by name in a library file and how the search and the PCX decoder
 * behave when the file is damaged. The first tests build small libraries in memory and look at
 * names, layout and every possible cut. The later ones take the corpus files and the shipped
 * library, cut or altered at random, through exercise(), which looks up and decodes what it can.
 * While that runs, AllocationWatch records the largest block requested, through counters at
 * namespace scope, so only one watch may be active at a time.
 */
#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"
#include "pc/testkit/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace game::gfx {
namespace {

std::string text(const LibraryName& n) {
    return std::string(n.begin(), n.end());
}

TEST(Library, NamesInTheLibrarysForm) {
    // A name has twelve characters: eight for the stem and three for the extension, both filled
    // with blanks, with a dot between them. Letters become capitals and anything too long is cut,
    // so "waytoolongname.pcxx" becomes "WAYTOOLO.PCX".
    const std::pair<const char*, const char*> cases[] = {
        {"titr.pcx", "TITR    .PCX"},  {"game_lib.pcx", "GAME_LIB.PCX"},
        {"Field.Pcx", "FIELD   .PCX"}, {"a.b", "A       .B  "},
        {"noext", "NOEXT   .   "},     {"waytoolongname.pcxx", "WAYTOOLO.PCX"},
    };
    for (auto [name, form] : cases)
        EXPECT_EQ(text(libraryName(name)), form) << name;
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> v) {
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

TEST(Library, FindsEntriesByNameInAnyCase) {
    // label.pcx has no data on purpose: it must be found as an empty picture, which is different
    // from not being found.
    const std::vector<LibraryEntry> entries = {
        {"titr.pcx", bytes({1, 2, 3})}, {"label.pcx", {}}, {"field.pcx", bytes({9})}};
    const auto lib = buildLibrary(entries);
    // The 4 is the data of all three entries: 3 + 0 + 1 bytes.
    ASSERT_EQ(lib.size(), kLibraryHeaderSize + 3 * kEntryHeaderSize + 4);
    EXPECT_EQ(lib[0], 0x70);
    // Every entry header begins with the mark 1, and its length is held in four bytes from offset
    // 14.
    EXPECT_EQ(lib[kLibraryHeaderSize], 1);
    EXPECT_EQ(lib[kLibraryHeaderSize + 14], 3); // length, little-endian
    for (const auto& e : entries) {
        auto found = findImage(lib, e.name);
        ASSERT_TRUE(found) << e.name;
        EXPECT_EQ(std::vector<std::uint8_t>(found->begin(), found->end()), e.data);
    }
    EXPECT_TRUE(findImage(lib, "FIELD.PCX"));
    EXPECT_FALSE(findImage(lib, "game_lib.pcx"));
}

TEST(Library, DamageEndsTheSearchWithoutReadingBeyondTheFile) {
    const auto lib = buildLibrary({{"a.pcx", bytes({1, 2, 3, 4})}, {"b.pcx", bytes({5, 6})}});
    // Every cut: an entry is found only when its header is complete, and
    // then with the part of its data that is there.
    for (std::size_t n = 0; n <= lib.size(); ++n) {
        // The copy is exactly n bytes long, so the address sanitizer notices a read even one byte
        // past the cut.
        const std::vector<std::uint8_t> cut(lib.begin(), lib.begin() + static_cast<long>(n));
        const auto a = findImage(cut, "a.pcx");
        const std::size_t aData = kLibraryHeaderSize + kEntryHeaderSize;
        EXPECT_EQ(static_cast<bool>(a), n >= aData) << n;
        if (a) {
            // With two bytes left after a's header the result has size 2; from four bytes on it
            // stays at 4, although b's header follows.
            EXPECT_EQ(a->size(), std::min<std::size_t>(4, n - aData));
        }
        const auto b = findImage(cut, "b.pcx");
        // b is reached by stepping over a's header and all 4 bytes of its data, and then needs its
        // own header complete.
        EXPECT_EQ(static_cast<bool>(b), n >= aData + 4 + kEntryHeaderSize) << n;
    }
    auto badMark = lib;
    badMark[0] = 0x71;
    EXPECT_FALSE(findImage(badMark, "a.pcx"));
    auto badEntry = lib;
    // A wrong mark on the first entry ends the search there, so the intact second entry is not
    // found either.
    badEntry[kLibraryHeaderSize] = 0;
    EXPECT_FALSE(findImage(badEntry, "b.pcx"));
    auto hugeLength = lib;
    // The length becomes 0xFFFFFFFF. a's data must then be limited to the rest of the file, and b
    // lies beyond the end. A position added up in 32 bits would wrap round and step backwards
    // instead.
    for (int i = 14; i < 18; ++i)
        hugeLength[kLibraryHeaderSize + i] = 0xFF;
    ASSERT_TRUE(findImage(hugeLength, "a.pcx"));
    EXPECT_EQ(findImage(hugeLength, "a.pcx")->size(),
              lib.size() - kLibraryHeaderSize - kEntryHeaderSize);
    EXPECT_FALSE(findImage(hugeLength, "b.pcx"));
}

void exerciseUnwatched(std::span<const std::uint8_t> data);

// The largest block allocated while a watch is armed, seen through the
// address sanitizer's allocation hook (no watch without it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*))
    __attribute__((weak));

// The hooks are plain function pointers and cannot capture anything, so their state lives here. It
// is atomic because an allocation may come from any thread.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

// Measures from construction to destruction. The symbol is weak, so without the sanitizer its
// address is null, available stays false and callers skip their check. The hooks are installed
// once for the whole process and stay in place; between watches they return at once because
// watching is false.
struct AllocationWatch {
    AllocationWatch() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks &&
            __sanitizer_install_malloc_and_free_hooks(
                [](const volatile void*, std::size_t n) {
                    if (!watching) return;
                    std::size_t seen = largest;
                    // A failed exchange loads the current value into seen, so the loop ends when n
                    // is stored or when another thread has stored something at least as large.
                    while (n > seen && !largest.compare_exchange_weak(seen, n)) {}
                },
                [](const volatile void*) {}) != 0;
        available = installed;
        // The old maximum is cleared before the watch is armed, so allocations made earlier do not
        // count.
        largest = 0;
        watching = true;
    }
    ~AllocationWatch() { watching = false; }
    bool available;
};

// Nothing the game decodes needs more than a screen's picture (224,000
// bytes) in one block.
constexpr std::size_t kLargestDecodingBlock = 256 * 1024;

// Looks at everything a damaged file offers the game; the sanitizers catch
// any read out of bounds, and the watch any allocation that a header's
// claims, not the picture, would size.
void exercise(std::span<const std::uint8_t> data) {
    const AllocationWatch watch;
    exerciseUnwatched(data);
    if (watch.available) {
        EXPECT_LE(largest.load(), kLargestDecodingBlock);
    }
}

// A function of its own because a failed ASSERT returns from the function it stands in; exercise()
// then still goes on to check the allocations.
void exerciseUnwatched(std::span<const std::uint8_t> data) {
    for (std::span<const std::uint8_t> picture : {data}) {
        if (auto image = decodePcx(picture)) {
            ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
            // Pixels are used as indices into a palette of 16 colours, so even damaged data must
            // not give a larger value.
            for (std::uint8_t p : image->pixels)
                ASSERT_LT(p, 16);
        }
        (void)pcxPalette(picture);
    }
    for (const char* name : {"titr.pcx", "label.pcx", "game_lib.pcx", "field.pcx"})
        if (auto entry = findImage(data, name)) {
            // The entry must be a view into data itself, with both ends inside it, whatever length
            // the damaged header claims.
            ASSERT_GE(entry->data(), data.data());
            ASSERT_LE(entry->data() + entry->size(), data.data() + data.size());
            if (auto image = decodePcx(*entry)) {
                ASSERT_EQ(image->pixels.size(),
                          static_cast<std::size_t>(image->width) * image->height);
            }
        }
}

std::vector<std::uint8_t> load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DamagedFiles, TheRegressionCorpus) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        exercise(load(entry.path()));
        ++files;
    }
    // Without a minimum, an empty corpus directory would pass.
    EXPECT_GE(files, 20);
}

TEST(DamagedFiles, HeadersThatClaimMoreThanTheScreenAreRefused) {
    struct Case {
        const char* file;
        bool decodes;
    };
    const Case cases[] = {
        {"lib_size_bomb.dat", false},   // 4096 x 4096 in lines of 65535 bytes
        {"pcx_huge_window.pcx", false}, // wider than the screen
        {"pcx_padded_lines.pcx", true}, // 640 x 350, the padding passed over
        {"pcx_raw_no_runs.pcx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = load(std::filesystem::path(GAME_CORPUS_DIR) / c.file);
        const auto entry = findImage(bytes, "titr.pcx");
        // The .dat file is a library and the picture is its titr.pcx entry. A bare PCX file has no
        // library mark, so findImage gives nothing and the whole file is decoded. Both spans point
        // into bytes, which must outlive them.
        const auto picture = entry ? *entry : std::span<const std::uint8_t>(bytes);
        // Armed after the file has been loaded, so that the decoder's blocks are measured and not
        // the file's own buffer.
        const AllocationWatch watch;
        const auto image = decodePcx(picture);
        EXPECT_EQ(static_cast<bool>(image), c.decodes);
        if (image) {
            EXPECT_LE(image->width, kPcxMaxWidth);
            EXPECT_LE(image->height, kPcxMaxHeight);
        }
        if (watch.available) {
            EXPECT_LE(largest.load(), kLargestDecodingBlock);
        }
    }
}

TEST(DamagedFiles, CutsAndCorruptionsOfTheShippedLibrary) {
    const auto lib = load(pc::testkit::builtFile("globrain.dat"));
    // load() gives an empty vector for a file it cannot open. Stopping here also keeps random() %
    // lib.size() below from dividing by zero.
    ASSERT_GT(lib.size(), 10000u);
    for (const char* name : {"titr.pcx", "label.pcx", "game_lib.pcx", "field.pcx"}) {
        const auto entry = findImage(lib, name);
        ASSERT_TRUE(entry) << name;
        const auto image = decodePcx(*entry);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 350);
        EXPECT_TRUE(image->complete);
    }
    // A fixed seed gives the same cuts and changes in every run, so a failure can be repeated.
    std::mt19937 random(8);
    for (int i = 0; i < 16; ++i) {
        const std::size_t n = random() % lib.size();
        exercise(std::span(lib.data(), n));
    }
    for (int i = 0; i < 24; ++i) {
        // Each round damages a new copy, so changes do not pile up from one round to the next.
        auto damaged = lib;
        // Flip bytes, often in the headers where they do most harm.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f) {
            // About half of the positions fall in the first 400 bytes, the others anywhere in the
            // file.
            const std::size_t at = random() % 2 ? random() % 400 : random() % damaged.size();
            damaged[at] = static_cast<std::uint8_t>(random());
        }
        exercise(damaged);
    }
}

} // namespace
} // namespace game::gfx
