#include "MissingPictures.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPImage.h"
#include "PictureNumbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using PictureNumbers::Kind;

// The bitmaps made from icons, by number.
std::set<int> BitmapsFromIcons(const fs::path& root) {
    std::ifstream list(root / "resources/bitmaps/from-icons.txt");
    std::set<int> numbers;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream row(line);
        int number = 0;
        if (line.empty() || line[0] == '#' || !(row >> number))
            continue;
        numbers.insert(number);
    }
    return numbers;
}

bool HasSource(const fs::path& root, const std::set<int>& fromIcons, int number, Kind kind) {
    const fs::path icon = root / "resources/icons" / (std::to_string(number) + ".svg");
    if (kind == Kind::kIcon)
        return fs::exists(icon);
    return fs::exists(root / "resources/bitmaps" / (std::to_string(number) + ".bmp")) ||
           (fromIcons.count(number) && fs::exists(icon));
}

bool Loads(int number, Kind kind) {
    if (kind == Kind::kIcon) {
        NimbralOSXPIcon icon;
        icon.load(number, 0, 48, 48);
        return icon.handle() != 0;
    }
    NimbralOSXPImage image;
    image.loadResource(number, 48, 48);
    return image.handle() != 0;
}

} // namespace

// Each picture number that the code's tables and constants ask for has its source in the repository and
// a picture in the resource folder the programs read; a missing one is named with the button or step
// class that asks for it.
TEST(DeliveredPicturesTest, EveryPictureTheCodeAsksForHasItsSourceAndLoads) {
    const fs::path root = PictureNumbers::SourceRoot();
    const PictureNumbers::Collected collected = PictureNumbers::Collect(root.string());
    for (const std::string& problem : collected.problems)
        ADD_FAILURE() << problem;
    // The toolbars, popups, keypads and step kinds together ask for well over a hundred.
    ASSERT_GT(collected.asked.size(), 200u);

    const std::set<int> fromIcons = BitmapsFromIcons(root);
    std::set<std::pair<int, Kind>> seen;
    for (const PictureNumbers::Asked& asked : collected.asked) {
        if (!seen.insert({asked.number, asked.kind}).second)
            continue;
        const std::string what = std::string(PictureNumbers::KindName(asked.kind)) + " " +
                                 std::to_string(asked.number) + ", asked for by " + asked.asker + " (" +
                                 asked.file + ")";
        EXPECT_TRUE(HasSource(root, fromIcons, asked.number, asked.kind)) << what << ": no source";
        EXPECT_TRUE(Loads(asked.number, asked.kind)) << what << ": not in the resource folder";
    }
}

// A picture that is not there is recorded once however often it is asked for, icons and bitmaps apart.
TEST(DeliveredPicturesTest, AMissingPictureIsRecordedOnceByKindAndNumber) {
    MissingPictures::clear();
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(Loads(99001, Kind::kIcon));
        EXPECT_FALSE(Loads(99001, Kind::kBitmap));
        EXPECT_FALSE(Loads(99002, Kind::kIcon));
    }
    EXPECT_TRUE(Loads(156, Kind::kIcon));
    EXPECT_EQ(MissingPictures::recorded(),
              (std::vector<std::string>{"icon 99001", "bitmap 99001", "icon 99002"}));
    MissingPictures::clear();
    EXPECT_TRUE(MissingPictures::recorded().empty());
}
