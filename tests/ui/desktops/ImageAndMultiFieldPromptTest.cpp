// The image prompt (one press or Enter acknowledges, the missing picture, stretched or natural size)
// and the multi-field prompt of the sample step (rows, lengths, accept writes every edit before its
// answer, cancel writes none).

#include "PromptPopupsTestSupport.h"

#include "BaseException.h"
#include "FormPromptImage.h"
#include "FormPromptMultiField.h"
#include "NimbralOSXPImage.h"
#include "PopupOpeners.h"
#include "SamplePromptFields.h"
#include "ZendalData.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"

#include <cstdint>
#include <fstream>
#include <tuple>

namespace {

using Texts = std::vector<std::wstring>;

// Pictures from files, and the client area the openers centre in.
class PictureOSMain : public KeysOSMain {
public:
    // The image is handed back whatever became of the load, so whoever asked for it has to find
    // out from the image itself whether there is a picture to draw.
    SmartCountedPtr<NimbralOSImage> newImageFromFile(const std::wstring& path) override {
        SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
        image->loadFile(path);
        return image;
    }
    // A fixed size keeps the opener's sizes and positions independent of the machine the tests run
    // on.
    int clientWidth() const override { return 1280; }
    int clientHeight() const override { return 1024; }
};

// Writes its own bitmaps instead of relying on stored ones, so that the size and the colour at a
// given point are known exactly. The file name carries the size, so two sizes in one test do not
// overwrite each other.
class ImagePromptTest : public PromptPopupFixture {
protected:
    // A 24-bit bitmap file of the size, blue with a red top-left quarter, in the data folder.
    std::wstring picture(int width, int height) const {
        // Needs the data folder to exist already; the stream below does not create folders.
        const std::string path =
            dataDir() + "/picture" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
        // A bitmap row is padded to a multiple of four bytes. A width of 5 needs 15 bytes and
        // takes (15 + 3) / 4 * 4 = 16, while a width of 100 needs 300 and gets no padding.
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        // 54 bytes are the 14 of the file header and the 40 of the info header. Filling with zeros
        // also sets the fields not written below, among them the compression, where 0 means plain
        // pixels.
        std::string file(54 + static_cast<std::size_t>(rowBytes) * height, '\0');
        // Writes the lowest byte first, as the bitmap format wants it, whatever the byte order of
        // the machine. 54 in four bytes becomes 54, 0, 0, 0.
        const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        file[0] = 'B';
        file[1] = 'M';
        put(2, static_cast<std::uint32_t>(file.size()), 4);
        // Where the pixels start; it has to agree with the 54 used for the file size and the pixel
        // positions.
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, static_cast<std::uint32_t>(width), 4);
        // A positive height declares the rows as bottom first, which the flipped row test in the
        // loop depends on.
        put(22, static_cast<std::uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, 24, 2);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                // Rows are stored bottom first; pixels as blue, green, red.
                const bool red = column < width / 2 && height - 1 - row < height / 2;
                // Steps by the padded row length, not by width * 3, or rows with padding would
                // drift sideways.
                const std::size_t at = 54 + static_cast<std::size_t>(row) * rowBytes + column * 3;
                // With the lowest byte first, 0xFF0000 is stored as 0, 0, 255, which is red in
                // blue, green, red order, and 0x0000FF as 255, 0, 0, which is blue.
                put(at, red ? 0xFF0000u : 0x0000FFu, 3);
            }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller can open the path.
        std::ofstream(path, std::ios::binary) << file;
        return std::wstring(path.begin(), path.end());
    }

    // Declared before the scope that installs it, so it is built first and outlives the
    // installation.
    SmartCountedPtr<PictureOSMain> m_pictures{new PictureOSMain};
    OSMainAccess::Scoped m_usePictures{m_pictures};
};

// Each case gets a fresh popup and its own mark, so an answer posted by one case cannot count for
// the next.
TEST_F(ImagePromptTest, APressOrEnterAcknowledgesAndOtherInputDoesNot) {
    const struct {
        const char* name;
        std::vector<ScriptStep> script;
        Texts posts;
    } cases[] = {
        {"press", {Press(30, 40)}, {L"RemovePopups", L"AskDone"}},
        {"enter", {Key(13)}, {L"RemovePopups", L"AskDone"}},
        {"other keys", {Key(27), Key(u' ')}, {}},
        {"release alone", {Release(30, 40)}, {}},
        {"right press", {{ZendalLayoutEvent::kRightDown, 30, 40}}, {}},
    };
    for (const auto& c : cases) {
        FormPromptImage popup(0, 0, 420, 420, 20, L"missing.png");
        const std::size_t mark = postMark();
        play(popup, c.script);
        EXPECT_EQ(answersSince(mark), c.posts) << c.name;
    }
    FormPromptImage popup(0, 0, 420, 420, 20, L"missing.png");
    const std::size_t mark = postMark();
    // This event posts the answer alone, without the RemovePopups that a press or the Enter key
    // posts first.
    EXPECT_EQ(popup.handleEvent(ZendalDataGuid(L"KeyboardEnterField"), 300, {}, {}, {}, {}, {}), 6200);
    EXPECT_EQ(answersSince(mark), Texts{L"AskDone"}) << "the keypad's enter";
}

// The popup is the picture plus 44 pixels each way, but at least 420: 600 by 500 gives 644 by 544,
// and 100 by 80 would give 144 by 124 and is raised. The 900 by 450 picture is shrunk to 776 by
// 388, which keeps its 2 to 1 shape and gives 820 by 432. A missing picture gets a fixed 844
// square.
TEST_F(ImagePromptTest, TheOpenerSizesFromThePictureAndScalesLargeOnes) {
    const struct {
        std::wstring file;
        int width;
        int height;
        bool scaled;
    } cases[] = {
        {picture(100, 80), 420, 420, false},
        {picture(600, 500), 644, 544, false},
        {picture(900, 450), 820, 432, true},
        {L"/nowhere/none.png", 844, 844, false},
    };
    for (const auto& c : cases) {
        ShowAskImagePrompt(c.file);
        // The loop does not close the popups it opens, so the one of this case has to be found as
        // the newest.
        const FormPromptImage* shown = newestForm<FormPromptImage>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::make_tuple(shown->width(), shown->height(), shown->scaled()),
                  std::make_tuple(c.width, c.height, c.scaled));
    }
}

// The point 30, 30 falls in the red quarter both ways. The point 300, 300 lies beyond a 100 by 80
// picture at its natural size and shows the white ground, but falls in the blue part once the
// picture is stretched over the popup.
TEST_F(ImagePromptTest, APictureIsDrawnStretchedOnlyWhenScaledAndAMissingOneSaysSo) {
    const std::wstring file = picture(100, 80);
    for (const bool scaled : {false, true}) {
        FormPromptImage popup(0, 0, 420, 420, 20, file);
        popup.setScaled(scaled);
        TestSurface surface(420, 420);
        popup.paint(ZendalLayoutWindow::DeviceContext(new NimbralOSXPDeviceContext(surface.surface())));
        EXPECT_EQ(surface.rgb(30, 30), 0xFF0000u) << scaled;
        EXPECT_EQ(surface.rgb(300, 300), scaled ? 0x0000FFu : 0xFFFFFFu) << scaled;
    }
    FormPromptImage missing(0, 0, 420, 420, 20, L"/nowhere/none.png");
    EXPECT_FALSE(missing.hasPicture());
    EXPECT_EQ(lookOf(missing, "ImagePromptCannotLoad"), "");
}

// Keeps what the list held when the accept event was posted.
class SnoopingProduct : public RecordingProduct {
public:
    // Keeps a reference, not a copy, so it sees edits made after construction; the list must
    // outlive this object.
    explicit SnoopingProduct(const std::vector<std::wstring>& values) : m_values(values) {}
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Keys with a hyphen and the focus events are left out, so the recorded answers hold just
        // what the buttons post.
        const std::wstring& key = id.text();
        if (key.find(L'-') == std::wstring::npos && key != L"GotFocus" && key != L"LostFocus")
            m_answers.push_back(key);
        // Copies the list at the moment of the post. Comparing afterwards could not tell whether
        // the edits were written before or after the answer.
        if (key == L"SampleDone")
            m_valuesAtAnswer = m_values;
        RecordingProduct::postMessage(id, code, text1, text2, text3, text4, text5);
    }
    const std::vector<std::wstring>& m_values;
    std::vector<std::wstring> m_answers;
    std::vector<std::wstring> m_valuesAtAnswer;
};

// The prompt writes accepted edits straight into m_values, so the list belongs to the fixture and
// outlives the popups, which are locals of the tests.
class MultiFieldPromptTest : public PromptPopupFixture {
protected:
    void SetUp() override {
        PromptPopupFixture::SetUp();
        m_values = {L"12.5", L"3", L"40", L"250"};
    }
    SmartCountedPtr<FormPromptMultiField> samplePrompt() {
        SmartCountedPtr<FormPromptMultiField> popup(new FormPromptMultiField(
            0, 0, 500, 330, 20, L"EnterSampleInfo",
            {L"CoefShapeWidth", L"CoefShapeThickness", L"CoefShapeLength", L"Gauge length"}, m_values,
            {0, 0, 0, 0}, L"AskDone", L"AskCancel", L"SampleDone", L"SampleCancel"));
        // The boxes are the popup's children and have to be built before a test can type into
        // them.
        popup->build();
        return popup;
    }
    // Types into the row's box as the keyboard does: the box takes the focus, then the keys.
    static void typeInto(FormPromptMultiField& popup, int row, const std::u16string& text) {
        // Focus comes first because it decides what the keys do to the old text: the tests expect
        // 7.5 to replace 12.5, not to be added to it.
        popup.focusNthChild(row);
        ZendalLayoutWindow& box = *popup.children().at(static_cast<std::size_t>(row));
        int close = 0;
        for (const char16_t c : text)
            box.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, c), &close);
    }

    std::vector<std::wstring> m_values;
};

// Rows start at 60 and are 45 apart, so the boxes stand at 60, 105, 150 and 195. The last one ends
// at 235, above the button band at 248.
TEST_F(MultiFieldPromptTest, FourDimensionsStandInRowsOf45WithTenCharacterBoxes) {
    SamplePromptFields& fields = SamplePromptFields::instance();
    // The fields are a shared instance that outlives a test, so they are emptied before use and
    // again at the end.
    fields.clear();
    fields.values = m_values;
    ShowSamplePrompt(L"EnterSampleInfo", {L"A", L"B", L"C", L"D"}, {2, 2, 2, 2},
                     {L"SampleCancel", L"SampleDone", L"AskCancel", L"AskDone"});
    FormPromptMultiField* popup = newestForm<FormPromptMultiField>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::make_pair(popup->width(), popup->height()), std::make_pair(500, 330));
    EXPECT_EQ(popup->bandTop(), 248);
    ASSERT_EQ(popup->children().size(), 4u);
    for (std::size_t row = 0; row < 4; ++row) {
        // The cast to a reference throws if the child is not an edit box, which fails the test
        // instead of reading a wrong type.
        const auto& box = dynamic_cast<const ZendalLayoutEditBox&>(*popup->children()[row]);
        EXPECT_EQ(std::make_tuple(box.x(), box.y(), box.width(), box.height()),
                  std::make_tuple(200, 60 + 45 * static_cast<int>(row), 232, 40));
        EXPECT_EQ(box.editor()->maxLength(), 10);
        EXPECT_EQ(box.value()->toWideString(), m_values[row]);
    }
    EXPECT_TRUE(popup->children().front()->isFocused());
    fields.clear();
}

TEST_F(MultiFieldPromptTest, AcceptWritesEveryEditBeforeSampleDoneAndCancelWritesNone) {
    const auto accepted = samplePrompt();
    typeInto(*accepted, 0, u"7.5");
    typeInto(*accepted, 3, u"99");
    // The answer finds the edits in place when the desktop hands it to the step.
    SnoopingProduct snoop(m_values);
    {
        // The inner block limits the replacement to the press and release, so the later part of
        // the test posts to the fixture's product again.
        ZendalInstanceSeam<TarvishProduct>::Scoped useSnoop(&snoop);
        // Both points lie below 248, in the button band, and right of the middle at 250: the
        // accept side.
        play(*accepted, {Press(400, 300), Release(400, 300)});
    }
    EXPECT_EQ(snoop.m_answers, (Texts{L"RemovePopups", L"SampleDone"}));
    EXPECT_EQ(m_values, (Texts{L"7.5", L"3", L"40", L"99"}));
    EXPECT_EQ(snoop.m_valuesAtAnswer, m_values);

    // The accepted prompt has overwritten the list, so it is set back before the cancel is tried.
    m_values = {L"12.5", L"3", L"40", L"250"};
    const auto cancelled = samplePrompt();
    typeInto(*cancelled, 1, u"8");
    // Leaving the box before the cancel shows that an edit which lost the focus is still not
    // written to the list.
    cancelled->clearFocusInTree();
    const std::size_t mark = postMark();
    // Press and release are far apart but both on the cancel side; 250 still belongs to it.
    play(*cancelled, {Press(10, 320), Release(250, 320)});
    EXPECT_EQ(answersSince(mark), (Texts{L"RemovePopups", L"SampleCancel"}));
    EXPECT_EQ(m_values, (Texts{L"12.5", L"3", L"40", L"250"}));
}

TEST_F(MultiFieldPromptTest, TheFieldsAreaTheKeypadsEnterAndKeysPostNothing) {
    const auto popup = samplePrompt();
    const std::size_t mark = postMark();
    // The press starts among the fields and moves through the band, and the release at 247 is one
    // pixel above it, so no button may be taken as pressed.
    play(*popup, {Press(300, 100), Move(400, 300), Release(300, 247), Key(13)});
    EXPECT_FALSE(popup->isPressed());
    EXPECT_EQ(popup->pressedButton(), PromptPopupWindow::kNoButton);
    EXPECT_EQ(popup->handleEvent(ZendalDataGuid(L"Done"), 300, {}, {}, {}, {}, {}), 6200);
    EXPECT_FALSE(popup->children().front()->isFocused());
    EXPECT_TRUE(answersSince(mark).empty());
    EXPECT_EQ(m_values, (Texts{L"12.5", L"3", L"40", L"250"}));
}

TEST_F(MultiFieldPromptTest, NoLabelsGiveTitleAndButtonsAndAnUnknownKindFails) {
    std::vector<std::wstring> none;
    FormPromptMultiField empty(0, 0, 500, 130, 20, L"EnterSampleInfo", {}, none, {}, L"AskDone", L"AskCancel",
                               L"SampleDone", L"SampleCancel");
    empty.build();
    EXPECT_TRUE(empty.children().empty());
    EXPECT_EQ(lookOf(empty, "MultiFieldNoLabels"), "");
    // Kind 19 is accepted by the constructor and refused when build makes the box for it.
    FormPromptMultiField unknown(0, 0, 500, 180, 20, L"EnterSampleInfo", {L"A"}, none, {19}, L"AskDone",
                                 L"AskCancel", L"SampleDone", L"SampleCancel");
    EXPECT_THROW(unknown.build(), BaseException);
}

} // namespace
