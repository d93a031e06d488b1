/*
 * These tests check how names are mapped to paths below the data folder, that the folders exist
 * afterwards, and which names count as plain file names. Expected paths are built from the
 * fixture's temporary folder, and the folders are examined with POSIX stat.
 */
#include "DataFolder.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <sys/stat.h>

using Vantrel::Text::FromUtf8;

class DataFolderTest : public TempDataFolder {
protected:
    std::wstring data() const { return FromUtf8(dataDir()); }
};

TEST_F(DataFolderTest, ResolvesRelativeNamesBelowTheDataFolderAndCreatesIt) {
    struct Case {
        std::wstring name;
        std::wstring expected; // empty: the name unchanged
    };
    // Two backslashes or a leading slash make a name a full path, which comes back unchanged.
    // Other names go below the data folder with backslashes turned into slashes.
    const Case cases[] = {
        {L"mainlog.txt", L"/mainlog.txt"},
        {L"Settings\\Vantrel.ini", L"/Settings/Vantrel.ini"},
        {L"C:\\x.txt", L"/C:/x.txt"},     // one backslash counts as relative
        {L"Folder\\", L"/Folder/"},       // so does a name ending in its only backslash
        {L"a/b/c.txt", L"/a/b/c.txt"},    // forward slashes are not counted
        {L"C:\\Data\\x.txt", L""},        // two backslashes: a full path
        {L"/home/op/test.vnttestdef", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToAppDataPath(c.name), c.expected.empty() ? c.name : data() + c.expected) << c.name;

    struct stat info {};
    ASSERT_EQ(::stat(dataDir().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Other users must not have write permission on the folder.
    EXPECT_EQ(info.st_mode & S_IWOTH, 0u);
}

TEST_F(DataFolderTest, SubfoldersAreCreated) {
    CreateDataSubfolder(L"Diagnostics");
    // Asking for the path is enough to create Runs; no separate CreateDataSubfolder call is made.
    EXPECT_EQ(CommonDataFolderPath(L"Runs"), data() + L"/Runs");
    struct stat info {};
    EXPECT_EQ(::stat((dataDir() + "/Diagnostics").c_str(), &info), 0);
    EXPECT_EQ(::stat((dataDir() + "/Runs").c_str(), &info), 0);
}

TEST(PlainFileName, RefusesNamesThatLeaveTheirFolder) {
    // A backslash is refused like a slash, although POSIX allows it in names. Two dots are refused
    // as a whole name or path step, but not inside "x..y".
    for (const wchar_t* bad : {L"", L".", L"..", L"../x", L"a/b", L"a\\b", L"/etc/passwd"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    for (const wchar_t* good : {L"Tensile 1", L"x..y", L"Prüfung.vnttestdef"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
}
