/*
 * Tests that button presses and test results are heard only when their switches in the sound
 * catalogue allow it. A player function asks the installed catalogue and, if the switch is on,
 * passes a file name to the installed requester. Most tests install a requester that merely
 * records names, so the recorded list is the whole result. Others send the request through a
 * layout host or a real sound thread with a fake player. The last tests save the catalogue to the
 * settings file and load it again.
 */
#include "RecordFieldTable.h"
#include "CasePrinting.h"
#include "SettingsFileFixture.h"

#include "DefaultLayoutHost.h"
#include "LayoutHost.h"
#include "OperatorSounds.h"
#include "QuorbitSoundManager.h"
#include "SoundPlayer.h"
#include "SoundRequester.h"
#include "SoundThread.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Takes the files the players hand on, in order, in place of the sound thread.
class RecordingRequester : public SoundRequester {
public:
    // Runs on the caller's thread and needs no lock, so a test may read the list as soon as the
    // player returns.
    void requestSound(const std::wstring& fileName) override { m_requested.push_back(fileName); }

    std::vector<std::wstring> m_requested;
};

using Files = std::vector<std::wstring>;

// A fresh sound catalogue and a recording sound thread in place of the process-wide ones.
class Sounds : public ::testing::Test {
protected:
    // Expects a record under the key. The test that removes the button-press record therefore uses
    // this only for the pass switch.
    void setSwitch(const wchar_t* key, const std::wstring& value) {
        m_sounds.record(key)->setFieldText(QuorbitSound::kEnabledKey, value);
    }

    QuorbitSoundManager m_sounds;
    RecordingRequester m_requester;

private:
    // The seams are declared after the objects they point to, so they are released first and never
    // refer to a destroyed catalogue or requester.
    ZendalInstanceSeam<QuorbitSoundManager>::Scoped m_useSounds{&m_sounds};
    ZendalInstanceSeam<SoundRequester>::Scoped m_useRequester{&m_requester};
};

TEST_F(Sounds, AFreshCatalogueHoldsTheThreeSwitchesInOrder) {
    EXPECT_EQ(m_sounds.elementName(), L"soundManager");
    const std::wstring keys[] = {L"SoundButtonPress", L"TestPassSound", L"TestFailSound"};
    const std::wstring values[] = {L"Yes", L"No", L"No"};
    ASSERT_EQ(m_sounds.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QuorbitSound& sound = *m_sounds.at(i);
        EXPECT_EQ(sound.elementName(), L"sound");
        EXPECT_EQ(sound.recordKey(), ZendalDataGuid(keys[i]));
        // Compares the complete list of fields, so an additional field or a changed order fails as
        // well as a wrong value.
        EXPECT_EQ(FieldRows(sound), (std::vector<FieldRow>{{L"cId", keys[i], 0, L"", 0, 0},
                                                           {L"SoundEnabled", values[i], 1, L"", 500, 0}}));
    }
}

TEST_F(Sounds, AFreshInstallationClicksOnEveryPressAndPlaysNoTestSound) {
    PlayEnabledButtonPressSound();
    PlayEnabledButtonPressSound();
    PlayTestStopSound(false);
    PlayTestStopSound(true);
    // Two presses give two requests, so repeats are not merged. Both test sounds start switched
    // off and add nothing.
    EXPECT_EQ(m_requester.m_requested, (Files{L"Press.wav", L"Press.wav"}));
}

struct SwitchCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    const wchar_t* key;
    const wchar_t* value;
    // Called from the test body once the switches are set, not while the table of cases is built.
    std::function<void()> play;
    Files expected;
};
// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// SwitchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class OneSwitch : public Sounds, public ::testing::WithParamInterface<SwitchCase> {};

// Each player plays its own file exactly when its own switch is "Yes", compared unit by unit.
TEST_P(OneSwitch, PlaysOnlyWhenItsSwitchIsExactlyYes) {
    // All three switches start on, so a player that asks the wrong one is caught. In the PressOff
    // case, a press that consulted the pass switch would still record Press.wav.
    for (const wchar_t* key : {QuorbitSoundManager::kButtonPressKey, QuorbitSoundManager::kTestPassKey,
                               QuorbitSoundManager::kTestFailKey})
        setSwitch(key, L"Yes");
    // Has to follow the loop, which would otherwise overwrite the value under test.
    setSwitch(GetParam().key, GetParam().value);
    GetParam().play();
    EXPECT_EQ(m_requester.m_requested, GetParam().expected);
}

const auto kPress = [] { PlayEnabledButtonPressSound(); };
const auto kPass = [] { PlayTestPassSound(); };
const auto kFail = [] { PlayTestFailSound(); };

// The silent cases are near misses of Yes: other letter case, a blank before or after, and an
// empty value. None may be trimmed or folded into a match.
INSTANTIATE_TEST_SUITE_P(
    Players, OneSwitch,
    ::testing::Values(SwitchCase{"PressOn", L"SoundButtonPress", L"Yes", kPress, {L"Press.wav"}},
                      SwitchCase{"PressOff", L"SoundButtonPress", L"No", kPress, {}},
                      SwitchCase{"PressLowerCase", L"SoundButtonPress", L"yes", kPress, {}},
                      SwitchCase{"PressLeadingBlank", L"SoundButtonPress", L" Yes", kPress, {}},
                      SwitchCase{"PressEmpty", L"SoundButtonPress", L"", kPress, {}},
                      SwitchCase{"PassOn", L"TestPassSound", L"Yes", kPass, {L"TestComplete.wav"}},
                      SwitchCase{"PassUpperCase", L"TestPassSound", L"YES", kPass, {}},
                      SwitchCase{"FailOn", L"TestFailSound", L"Yes", kFail, {L"TestFail.wav"}},
                      SwitchCase{"FailTrailingBlank", L"TestFailSound", L"Yes ", kFail, {}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// Every combination of the two switches, for a stop with and without an error: the stop asks exactly the
// switch of its own outcome, so it plays at most one file and never the other's.
TEST_F(Sounds, ATestStopPlaysOnlyTheSoundOfItsOutcomeAndOnlyWhenThatIsOn) {
    for (const bool withError : {false, true}) {
        for (const wchar_t* pass : {L"Yes", L"No"}) {
            for (const wchar_t* fail : {L"Yes", L"No"}) {
                // Stays on in every combination, so a test stop that consulted the button switch
                // would show up as an unexpected file.
                setSwitch(QuorbitSoundManager::kButtonPressKey, L"Yes");
                setSwitch(QuorbitSoundManager::kTestPassKey, pass);
                setSwitch(QuorbitSoundManager::kTestFailKey, fail);
                // All eight combinations share one requester, so the files of the previous round
                // have to go first.
                m_requester.m_requested.clear();

                PlayTestStopSound(withError);

                // With an error, pass Yes and fail No, the stop's own switch is No and the
                // expected list is empty. Without the error the same switches give
                // TestComplete.wav.
                const std::wstring own = withError ? fail : pass;
                const Files expected =
                    own == L"Yes" ? Files{withError ? L"TestFail.wav" : L"TestComplete.wav"} : Files{};
                // The wide strings go through PrintToString because a narrow stream does not print
                // them as text.
                EXPECT_EQ(m_requester.m_requested, expected)
                    << "error " << withError << " pass " << testing::PrintToString(std::wstring(pass))
                    << " fail " << testing::PrintToString(std::wstring(fail));
            }
        }
    }
}

TEST_F(Sounds, ASwitchChangedInMemoryTakesEffectAtTheNextPress) {
    PlayEnabledButtonPressSound();
    setSwitch(QuorbitSoundManager::kButtonPressKey, L"No");
    PlayEnabledButtonPressSound();
    // The single file comes from the first press. The second finds the switch off, with no saving
    // or reloading in between.
    EXPECT_EQ(m_requester.m_requested, Files{L"Press.wav"});
}

// A catalogue that lost a record or a switch answers the fixed default instead of throwing on every
// press, and asking leaves no empty entry behind.
TEST_F(Sounds, AMissingRecordOrSwitchFallsBackToItsDefault) {
    // Two kinds of loss are set up: the button press loses its whole record, while the fail sound
    // keeps its record and loses only the switch field.
    m_sounds.removeKey(QuorbitSoundManager::kButtonPressKey);
    m_sounds.record(QuorbitSoundManager::kTestFailKey)->removeKey(QuorbitSound::kEnabledKey);
    setSwitch(QuorbitSoundManager::kTestPassKey, L"Yes");

    EXPECT_NO_THROW(PlayEnabledButtonPressSound());
    EXPECT_NO_THROW(PlayTestStopSound(true));
    EXPECT_NO_THROW(PlayTestStopSound(false));

    // The missing button switch counts as on and the missing fail switch as off, so only the press
    // and the passed test are heard.
    EXPECT_EQ(m_requester.m_requested, (Files{L"Press.wav", L"TestComplete.wav"}));
    EXPECT_FALSE(m_sounds.containsKey(QuorbitSoundManager::kButtonPressKey));
    EXPECT_FALSE(m_sounds.record(QuorbitSoundManager::kTestFailKey)->holdsField(QuorbitSound::kEnabledKey));
    // A key that belongs to none of the three switches is answered with off rather than an
    // exception.
    EXPECT_FALSE(m_sounds.isSoundEnabled(ZendalDataGuid(L"NoSuchSound")));
}

// The product's host answers the framework's press sound with the catalogue's player.
class SwitchedHost : public DefaultLayoutHost {
public:
    void playButtonPressSound() override { PlayEnabledButtonPressSound(); }
};

TEST_F(Sounds, AHostThatAnswersWithThePlayerMakesEveryWidgetPressFollowTheSwitch) {
    SwitchedHost host;
    ZendalInstanceSeam<LayoutHost>::Scoped useHost(&host);
    // This is the framework's call, not the catalogue's player. It reaches the installed host,
    // whose override then asks the switch, so the same call falls silent once the switch is off.
    PlayButtonPressSound();
    setSwitch(QuorbitSoundManager::kButtonPressKey, L"No");
    PlayButtonPressSound();
    EXPECT_EQ(m_requester.m_requested, Files{L"Press.wav"});
}

// Records what it plays; the sound thread calls it on its own thread.
class FakeSoundPlayer final : public SoundPlayer {
public:
    bool play(const std::string& path) override {
        // Guards the list, which the sound thread fills while the test thread waits for it.
        const std::lock_guard<std::mutex> hold(m_lock);
        m_played.push_back(path);
        m_changed.notify_all();
        return true;
    }
    std::vector<std::string> waitForOne() {
        std::unique_lock<std::mutex> hold(m_lock);
        // The condition is tested before the first wait, so a sound played earlier is not missed.
        // If nothing arrives within 20 seconds the list returns empty, and the caller's comparison
        // fails instead of hanging.
        m_changed.wait_for(hold, std::chrono::seconds(20), [this] { return !m_played.empty(); });
        // The copy is made while the lock is still held, so the caller can use it without locking.
        return m_played;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_played;
};

class ThreadRequester : public SoundRequester {
public:
    explicit ThreadRequester(SoundThread& thread) : m_thread(thread) {}
    void requestSound(const std::wstring& fileName) override { m_thread.request(fileName); }

private:
    // Not owned: the thread has to outlive this requester.
    SoundThread& m_thread;
};

TEST(SoundsOnTheSoundThread, AnEnabledClickIsPlayedFromTheSoundsFolder) {
    QuorbitSoundManager sounds;
    ZendalInstanceSeam<QuorbitSoundManager>::Scoped useSounds(&sounds);
    auto owned = std::make_unique<FakeSoundPlayer>();
    // Taken before ownership moves into the thread, because the unique_ptr is empty afterwards.
    // The reference is usable while the thread keeps the player alive.
    FakeSoundPlayer& player = *owned;
    SoundThread thread(std::move(owned));
    ThreadRequester requester(thread);
    ZendalInstanceSeam<SoundRequester>::Scoped useRequester(&requester);
    thread.start();

    PlayEnabledButtonPressSound();

    // The request names only Press.wav; the folder is added on the way to the player.
    EXPECT_EQ(player.waitForOne(), std::vector<std::string>{"sounds/Press.wav"});
    // Ends the thread's work while the catalogue, the seams and the requester still exist.
    thread.join();
}

class SoundsFile : public SettingsFileTest {};

TEST_F(SoundsFile, TheSectionHoldsTheThreeSwitchesInOrderAndSurvivesARestart) {
    QuorbitSoundManager stored;
    // Button press and fail sound are both set against their defaults, so a load that changed
    // nothing could not pass the checks at the end.
    stored.record(QuorbitSoundManager::kButtonPressKey)->setFieldText(QuorbitSound::kEnabledKey, L"No");
    stored.record(QuorbitSoundManager::kTestFailKey)->setFieldText(QuorbitSound::kEnabledKey, L"Yes");
    ASSERT_TRUE(Save(stored));

    // Builds the expected text of one record. The comparison is exact, so field order, line
    // endings and the attributes written for each field all matter.
    const auto sound = [](const std::wstring& key, const std::wstring& enabled) {
        return L"<sound>\r\n<moduleVersion>3</moduleVersion>\r\n<cId><data>" + key +
               L"</data>\r\n<maxLen>0</maxLen>\r\n<textType>0</textType>\r\n</cId>\r\n<SoundEnabled><data>" +
               enabled +
               L"</data>\r\n<controlType>1</controlType>\r\n<textType>0</textType>\r\n"
               L"</SoundEnabled>\r\n</sound>\r\n";
    };
    EXPECT_EQ(SavedSection(settingsFileText(), L"soundManager"),
              L"<soundManager>\r\n<moduleVersion>3</moduleVersion>\r\n" + sound(L"SoundButtonPress", L"No") +
                  sound(L"TestPassSound", L"No") + sound(L"TestFailSound", L"Yes") + L"</soundManager>\r\n");

    QuorbitSoundManager loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_FALSE(loaded.isSoundEnabled(ZendalDataGuid(QuorbitSoundManager::kButtonPressKey)));
    EXPECT_FALSE(loaded.isSoundEnabled(ZendalDataGuid(QuorbitSoundManager::kTestPassKey)));
    EXPECT_TRUE(loaded.isSoundEnabled(ZendalDataGuid(QuorbitSoundManager::kTestFailKey)));
}

// An older or cut-off section: the records keep the stored rows, a record without its switch gets the
// default one back (so the page can show it), and the main log says what was missing.
TEST_F(SoundsFile, ASectionLackingASwitchGetsItsDefaultAndIsLogged) {
    // Three states in one section: a record without its switch, a complete record with a changed
    // value, and a record missing altogether.
    QuorbitSoundManager stored;
    stored.record(QuorbitSoundManager::kButtonPressKey)->removeKey(QuorbitSound::kEnabledKey);
    stored.record(QuorbitSoundManager::kTestPassKey)->setFieldText(QuorbitSound::kEnabledKey, L"Yes");
    stored.removeKey(QuorbitSoundManager::kTestFailKey);
    ASSERT_TRUE(Save(stored));

    QuorbitSoundManager loaded;
    ASSERT_TRUE(Load(loaded));
    // A missing record is not put back, so two remain. A missing switch inside an existing record
    // is, as the Yes in the first record shows.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_FALSE(loaded.containsKey(QuorbitSoundManager::kTestFailKey));
    EXPECT_EQ(FieldRows(*loaded.at(0)), (std::vector<FieldRow>{{L"cId", L"SoundButtonPress", 0, L"", 0, 0},
                                                               {L"SoundEnabled", L"Yes", 1, L"", 500, 0}}));
    EXPECT_EQ(loaded.at(1)->fieldText(QuorbitSound::kEnabledKey), L"Yes");
    // Answered from the fixed default, since the loaded catalogue holds no such record.
    EXPECT_FALSE(loaded.isSoundEnabled(ZendalDataGuid(QuorbitSoundManager::kTestFailKey)));

    const std::wstring log = mainLogText();
    // The message names a lost record by its key alone and a lost field as record key, dot, field
    // key.
    EXPECT_NE(log.find(L"Settings section soundManager lacked TestFailSound, SoundButtonPress.SoundEnabled"),
              std::wstring::npos)
        << log;
}

} // namespace
