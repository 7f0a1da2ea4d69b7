#include "pc/pc.h"
#include "pc/src/announcer.h"
#include "pc/src/speech.h"
#include "pc/testing.h"
#include "pc/testkit/files.h"
#include "pc/testkit/spd_say.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using pc::Politeness;
using pc::testing::HeadlessMachine;
using pc::testkit::readText;
using pc::testkit::TempDir;

namespace {

// The stand-in, first on this process's PATH.
struct StandInSpdSay : pc::testkit::StandInSpdSay {
    // The base class puts the old PATH back when it goes, so a test need only keep this object
    // alive for as long as speech may be started.
    explicit StandInSpdSay(const std::string& body = kRecords) : pc::testkit::StandInSpdSay(body) {
        onPath();
    }
};

} // namespace

TEST(Announcements, TextIsUtf8WithControlsAsSingleSpaces) {
    // Some literals are cut in two because a hexadecimal escape takes every hex digit after it:
    // "\x03" followed directly by "Centred" would swallow the "Ce".
    struct Case {
        std::string cp437, text;
    } cases[] = {
        {"Survey Options", "Survey Options"},
        {"\x03"
         "Centred",
         "Centred"}, // the centring mark of a line
        {"  two\n lines \r\n", "two lines"},
        {"tab\there\x7f", "tab here"},
        {"caf\x82 \x9c"
         "5",
         "caf\xc3\xa9 \xc2\xa3"
         "5"},                                                // é, £
        {"\xe0\xb0\xfb", "\xce\xb1\xe2\x96\x91\xe2\x88\x9a"}, // α ░ √
        {"\x01\x02 ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp437);
        EXPECT_EQ(pc::announcementText(c.cp437), c.text);
    }
}

TEST(Announcements, TheLogHasALinePerAnnouncementWithItsTimeAndLevel) {
    TempDir dir("announce");
    auto s = pc::testing::headlessSettings();
    s.announceLog = (dir / "said.log").string();
    {
        HeadlessMachine m(s);
        EXPECT_TRUE(pc::announcing());
        pc::announce("Survey Options");
        // Moves the machine's clock on, which is where the 1500 in the next lines of the log comes
        // from.
        pc::delayMs(1500);
        pc::announce("Question 1 of 56", Politeness::Assertive);
        pc::announce("\x03  "); // nothing left to say: no line
        pc::announce("-C; rm -rf / \"$(x)\"");
    }
    EXPECT_EQ(readText(dir / "said.log"), "0 polite Survey Options\n"
                                          "1500 assertive Question 1 of 56\n"
                                          "1500 polite -C; rm -rf / \"$(x)\"\n");
}

TEST(Announcements, NobodyListensWithoutALogOrSpeechOrAMachine) {
    // Asked before any machine exists, then again with a machine whose settings name neither a log
    // nor speech.
    EXPECT_FALSE(pc::announcing());
    pc::announce("no machine: nothing happens");
    HeadlessMachine m;
    EXPECT_FALSE(pc::announcing());
    pc::announce("nobody hears this");
}

TEST(Announcements, SpeechIsAskedForWithPcSpeechOne) {
    struct Case {
        const char* text;
        bool speech;
    } cases[] = {
        {"PC_SPEECH=1\n", true}, {"PC_SPEECH=0\n", false}, {"PC_SPEECH=yes\n", false}, {"", false}};
    // Only the value 1 turns speech on; any other word here, or no setting, leaves it off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pc::Settings::fromText("test", c.text).speech, c.speech);
    }
    EXPECT_EQ(pc::Settings::fromText("test", "PC_ANNOUNCE_LOG=a.log\n").announceLog, "a.log");
}

TEST(Speech, EachSentenceIsOneArgumentOfItsOwnSpdSayInOrder) {
    StandInSpdSay spd;
    {
        pc::Speech speech("QUINTAV");
        speech.say("Survey Options", Politeness::Polite);
        // Begins with a dash and holds shell characters. The "--" in front keeps it from being
        // read as options, and the record shows `$HOME` and the backquotes unexpanded, so no shell
        // has touched it.
        speech.say("-w --cancel; echo \"$HOME\" `id`", Politeness::Polite);
        speech.say("Long, 3 of 3", Politeness::Polite);
        EXPECT_TRUE(speech.busy()); // the program goes on meanwhile
    }
    EXPECT_EQ(spd.said(), "-N|QUINTAV|-P|message|--|Survey Options|\n"
                          "-N|QUINTAV|-P|message|--|-w --cancel; echo \"$HOME\" `id`|\n"
                          "-N|QUINTAV|-P|message|--|Long, 3 of 3|\n");
}

TEST(Speech, AnAssertiveSentenceDropsThoseWaitingAndCancels) {
    StandInSpdSay spd;
    {
        pc::Speech speech("globrain");
        speech.say("Score 120", Politeness::Polite); // out at once
        speech.say("Score 240", Politeness::Polite); // waits behind it
        // Drops the waiting "Score 240" and passes -C, spd-say's option to cancel. The "Score 240"
        // in the record is the one said afterwards: had the first survived, there would be four
        // lines.
        speech.say("Game over", Politeness::Assertive);
        speech.say("Score 240", Politeness::Polite);
    }
    EXPECT_EQ(spd.said(), "-N|globrain|-P|message|--|Score 120|\n"
                          "-N|globrain|-P|message|-C|--|Game over|\n"
                          "-N|globrain|-P|message|--|Score 240|\n");
}

TEST(Speech, WithoutSpdSayItIsSaidOnceAndTheProgramCarriesOn) {
    // An empty folder becomes the whole PATH, so a real spd-say on the host cannot be found
    // either.
    TempDir empty("no-spd-say");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.path.c_str(), 1);
    auto s = pc::testing::headlessSettings();
    s.speech = true;
    s.title = "QUINTAV";
    ::testing::internal::CaptureStderr();
    {
        HeadlessMachine m(s);
        EXPECT_TRUE(pc::announcing()); // until it is tried
        // The first announcement is what tries to start spd-say; its failure turns announcing()
        // false, and the second adds no further message.
        pc::announce("one");
        pc::announce("two");
        EXPECT_FALSE(pc::announcing()); // nothing listens any more: texts cost nothing
        pc::delayMs(100);
    }
    // Read after the machine has ended, so that a message written at its end would be caught as
    // well.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(said, "QUINTAV: no speech: spd-say cannot be started (No such file or directory); "
                    "install speech-dispatcher\n");
}

TEST(Speech, AFailingSpdSayIsSaidOnceAndSpeechGoesOn) {
    // Records its arguments with spaces between them and then fails, unlike the default body,
    // which ends well.
    StandInSpdSay spd("echo \"$@\" >> \"$(dirname \"$0\")/said\"\nexit 1\n");
    ::testing::internal::CaptureStderr();
    {
        pc::Speech speech("QUINTAV");
        speech.say("one", Politeness::Polite);
        speech.say("two", Politeness::Polite);
        speech.say("three", Politeness::Polite);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "QUINTAV: speech-dispatcher did not take an announcement (spd-say ended with status "
              "1)\n");
    // All three were tried: a spd-say that starts and fails does not stop speech, unlike one that
    // cannot be started.
    EXPECT_EQ(spd.said(), "-N QUINTAV -P message -- one\n-N QUINTAV -P message -- two\n"
                          "-N QUINTAV -P message -- three\n");
}

TEST(Speech, TheMachineHandsItsAnnouncementsToSpeechFromItsPump) {
    // Declared before the machine and so destroyed after it: the script and PATH outlast every
    // call the machine makes.
    StandInSpdSay spd;
    auto s = pc::testing::headlessSettings();
    s.speech = true;
    s.title = "QUINTAV";
    HeadlessMachine m(s);
    pc::announce("first");
    pc::announce("second");
    // The machine's waits hand the second over once the first has gone:
    // nothing waits for the end of the program. (The virtual clock does not
    // sleep: the test gives spd-say its time.)
    for (int i = 0; i < 500 && spd.said().find("second") == std::string::npos; ++i) {
        // Real time for the script to finish, then a virtual millisecond for the machine to
        // notice. 500 rounds make about five seconds before the test gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pc::delayMs(1);
    }
    // Checked with the machine still alive, which shows that the second sentence did not wait for
    // its end.
    EXPECT_EQ(spd.said(), "-N|QUINTAV|-P|message|--|first|\n-N|QUINTAV|-P|message|--|second|\n");
}
