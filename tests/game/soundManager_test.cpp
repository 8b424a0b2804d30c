/*
 * Checks how named events on the engine's bus become sounds on channels, volumes and console
 * lines. The tests dispatch an event, move a headless driver's clock on with advance, then ask the
 * audio object what is playing where and how loud. Effects share channels 1 to 30 and tunes
 * alternate between 31 and 32, so channel numbers in the expectations follow from what was sent
 * before and what has ended since. The sound manager has to be initialized before it is sent
 * anything: the fixture does that in SetUp, while the tests outside it call initialize themselves
 * because they look at loading, restarting or dropping the manager.
 */
#include "sound/soundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "utility/events.h"
#include "utility/globals.h"
#include "game_fixture.h"
#include "utility/eventManager.h"

using eng::Event;
using game::events::PlaySound;
using game::events::StopSound;
using game::events::Toggle;

// Gives each test its own scratch files, game and driver. The member order matters: the game is
// built from the path of res, and d and audio are references into g, so they must be declared
// after it.
class SoundManagerTest : public ::testing::Test {
 protected:
  testutil::ScratchResources res;
  testutil::BareGame g{{res.path(), "", 1}};
  eng::headless::Driver& d = g.driver;
  eng::headless::HeadlessAudio& audio = d.audio();
  void SetUp() override {
    // Globals go back to their defaults before initialize, so a test starts with neither effects
    // nor music muted.
    g.game->globals() = game::Globals{};
    g.game->sounds().initialize();
  }
  void send(const Event& e) { d.engine().bus().dispatchEvent(e); }
  void send(const char* name) { send(Event(name)); }
  // Cuts the path of what is playing on a channel down to its file name, or gives an empty string
  // when the channel is silent. A path without a slash comes back whole, since npos + 1 wraps to
  // 0.
  std::string on(int ch) const {
    const std::string p = audio.playingPath(ch);
    return p.empty() ? "" : p.substr(p.find_last_of('/') + 1);
  }
};

TEST_F(SoundManagerTest, FirstFreeChannelAndReuseOfChannelOne) {
  send("button_sound");  // 100 ms
  EXPECT_EQ(on(1), "click.wav");
  send("pour_sound");  // 1500 ms
  EXPECT_EQ(on(2), "ingredients.mp3");
  // At 200 ms the 100 ms click is over but the 1500 ms pour still holds channel 2, so the next
  // effect must find channel 1 as the lowest free one.
  d.advance(200);
  EXPECT_EQ(on(1), "");
  send("pop_sound");
  EXPECT_EQ(on(1), "pop.mp3");
  EXPECT_EQ(g.game->sounds().rememberedChannel("pop_sound"), 1);
  EXPECT_TRUE(d.printed("pop_sound 1"));
  EXPECT_TRUE(d.printed("stop_pop_sound"));
}

TEST_F(SoundManagerTest, ThirtyFirstRequestIsDroppedSilently) {
  // No time passes between the sends, so none of the thirty ends and all effect channels are
  // taken.
  for (int i = 0; i < 30; ++i) send("pour_sound");
  for (int ch = 1; ch <= 30; ++ch) EXPECT_EQ(on(ch), "ingredients.mp3") << ch;
  d.clearConsole();
  const size_t plays = audio.plays().size();
  send("button_sound");
  EXPECT_EQ(audio.plays().size(), plays);
  EXPECT_EQ(on(31), "");  // never a music channel
  EXPECT_EQ(on(32), "");
  // The 1 printed here is not a channel, as the request got none; the remembered channel stays 0
  // for the same reason.
  EXPECT_EQ(d.console(), (std::vector<std::string>{"button_sound 1"}));
  EXPECT_EQ(g.game->sounds().rememberedChannel("button_sound"), 0);
}

TEST_F(SoundManagerTest, LoopsUntilStopped) {
  // A loop count of -1 repeats without end, so the sound still holds its channel ten seconds
  // later.
  send(Event("drink_sound", PlaySound{-1}));
  d.advance(10000);
  EXPECT_EQ(on(1), "drink1.mp3");
  d.clearConsole();
  send(Event("stop_sound", StopSound{"drink_sound"}));
  EXPECT_EQ(on(1), "");
  EXPECT_EQ(d.console(), (std::vector<std::string>{"STOPPING", "drink_sound", "1"}));
}

TEST_F(SoundManagerTest, LoopsCountRepeatsAfterTheFirstPlay) {
  send(Event("button_sound", PlaySound{2}));  // three plays of 100 ms
  // Three plays last 300 ms in all: 266 ms falls inside the third, and 366 ms is past the end.
  d.advance(266);
  EXPECT_EQ(on(1), "click.wav");
  d.advance(100);
  EXPECT_EQ(on(1), "");
}

// A remembered channel number outlives its sound, so a stop has to check that the channel still
// plays that sound. Here both button_sound and mixer_sound were given channel 1, and only the stop
// for mixer_sound may silence it.
TEST_F(SoundManagerTest, StopLeavesAChannelThatAnotherSoundHasTaken) {
  send("button_sound");  // channel 1, 100 ms
  d.advance(200);
  send(Event("mixer_sound", PlaySound{-1}));  // takes channel 1
  ASSERT_EQ(on(1), "blender.mp3");
  send(Event("stop_sound", StopSound{"button_sound"}));
  // Sent twice because the first stop must not leave anything behind that lets a second one reach
  // the blender.
  send(Event("stop_sound", StopSound{"button_sound"}));
  EXPECT_EQ(on(1), "blender.mp3");
  send(Event("stop_sound", StopSound{"mixer_sound"}));
  EXPECT_EQ(on(1), "");
}

TEST_F(SoundManagerTest, StopForANameNeverPlayedOnlyPrints) {
  send(Event("mixer_sound", PlaySound{-1}));
  d.clearConsole();
  send(Event("stop_sound", StopSound{"drink_sound"}));
  EXPECT_EQ(on(1), "blender.mp3");
  // The word none stands where a stopped sound's channel number would be printed.
  EXPECT_EQ(d.console(), (std::vector<std::string>{"STOPPING", "drink_sound", "none"}));
}

TEST_F(SoundManagerTest, MutedEffectsStillTakeChannelsSilently) {
  send(Event("toggle_sound", Toggle{"off"}));
  EXPECT_TRUE(g.game->globals().SOUND_MUTED);
  send("button_sound");
  EXPECT_EQ(on(1), "click.wav");
  EXPECT_EQ(audio.plays().back().volume, 0.f);
  // Landing on channel 2 shows two things: the silent click still occupies channel 1, and
  // switching the effects off played no click of its own, which would have pushed this one to
  // channel 3.
  send("pop_sound");
  EXPECT_EQ(on(2), "pop.mp3");
  EXPECT_EQ(audio.volume(31), 1.f);  // the music channel is untouched
}

TEST_F(SoundManagerTest, SwitchingEffectsOnClicksAudibly) {
  send(Event("toggle_sound", Toggle{"off"}));
  d.advance(1000);
  send(Event("toggle_sound", Toggle{"on"}));
  EXPECT_FALSE(g.game->globals().SOUND_MUTED);
  // An assertion rather than an expectation, because back() on an empty list is undefined.
  ASSERT_FALSE(audio.plays().empty());
  EXPECT_NE(audio.plays().back().path.find("click.wav"), std::string::npos);
  // Full volume here means the effects are unmuted before the click is played; in the other order
  // it would be silent.
  EXPECT_EQ(audio.plays().back().volume, 1.f);
}

TEST_F(SoundManagerTest, ToggleMusicTouchesOnlyTheMusicChannels) {
  send(Event("toggle_music", Toggle{"off"}));
  EXPECT_TRUE(g.game->globals().MUSIC_MUTED);
  EXPECT_EQ(audio.volume(31), 0.f);
  EXPECT_EQ(audio.volume(32), 0.f);
  for (int ch = 1; ch <= 30; ++ch) EXPECT_EQ(audio.volume(ch), 1.f);
  ASSERT_EQ(audio.plays().size(), 1u);  // its click, heard
  EXPECT_EQ(audio.plays()[0].volume, 1.f);
  send(Event("toggle_music", Toggle{"on"}));
  EXPECT_FALSE(g.game->globals().MUSIC_MUTED);
  EXPECT_EQ(audio.volume(31), 1.f);
  EXPECT_EQ(audio.volume(32), 1.f);
}

// The two switches differ on an unknown value: the music switch plays its click whatever the
// value, while the effects switch clicks only on being turned on.
TEST_F(SoundManagerTest, OtherToggleValuesDoNothing) {
  send(Event("toggle_sound", Toggle{"maybe"}));
  send(Event("toggle_music", Toggle{"maybe"}));
  EXPECT_FALSE(g.game->globals().SOUND_MUTED);
  EXPECT_FALSE(g.game->globals().MUSIC_MUTED);
  EXPECT_EQ(audio.plays().size(), 1u);  // only the music switch's click
}

TEST_F(SoundManagerTest, NamesOutsideTheTablesPlayNothing) {
  send("jingle_sound");
  send("credits_music");
  EXPECT_TRUE(audio.plays().empty());
}

TEST_F(SoundManagerTest, EveryActionHasASoundOfItsOwn) {
  std::map<std::string, std::string> owner;  // file -> event
  for (const auto& entry : soundManager::soundTable()) {
    for (const auto& file : entry.files) {
      // emplace refuses a file already in the map, so a file listed twice fails, and owner[file]
      // then names the event that had it first.
      EXPECT_TRUE(owner.emplace(file, entry.event).second) << file << " is shared by " << entry.event << " and "
                                                             << owner[file];
    }
    const size_t before = audio.plays().size();
    send(Event(entry.event));
    // An entry may list several files, yet one event must start exactly one play.
    ASSERT_EQ(audio.plays().size(), before + 1) << entry.event;
    EXPECT_LE(audio.plays().back().channel, soundManager::kEffectChannels) << entry.event;
    d.advance(1000);
  }
}

// ---- the music -----------------------------------------------------------------------

TEST_F(SoundManagerTest, AScreensTuneLoopsOnTheMusicChannelFadingIn) {
  send("menu_music");
  EXPECT_EQ(on(31), "music_menu.ogg");
  EXPECT_EQ(g.game->sounds().currentTune(), "menu_music");
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.plays()[0].loops, -1);
  EXPECT_EQ(audio.plays()[0].volume, 0.f);  // it comes in from silence
  // The fade in is still under way at 250 ms and complete by 550 ms, where the volume must be
  // exactly 1.
  d.advance(250);
  EXPECT_GT(audio.volume(31), 0.3f);
  EXPECT_LT(audio.volume(31), 1.f);
  d.advance(300);
  EXPECT_EQ(audio.volume(31), 1.f);
  d.advance(10000);  // past its end: it goes round
  EXPECT_EQ(on(31), "music_menu.ogg");
  EXPECT_TRUE(d.printed("menu_music"));
}

TEST_F(SoundManagerTest, EachScreensTuneFadesInOverTheLastOne) {
  send("menu_music");
  d.advance(1000);
  send("picker_music");
  EXPECT_EQ(on(31), "music_menu.ogg");
  EXPECT_EQ(on(32), "music_picker.ogg");
  d.advance(250);
  // Half way, both are heard, the two together as loud as one.
  const float out = audio.volume(31), in = audio.volume(32);
  // This rules out a linear cross-fade, which would give 0.5 and 0.5 half way and squares adding
  // up to only 0.5. At equal power both are near 0.71, and the squares add up to about 1.
  EXPECT_GT(out, 0.5f);
  EXPECT_GT(in, 0.5f);
  EXPECT_NEAR(out * out + in * in, 1.f, 0.1f);
  d.advance(300);
  EXPECT_EQ(on(31), "");  // faded out and stopped
  EXPECT_EQ(audio.volume(32), 1.f);
  // The next takes the free channel again.
  send("ingredients_music");
  EXPECT_EQ(on(31), "music_ingredients.ogg");
  d.advance(600);
  EXPECT_EQ(on(32), "");
  EXPECT_EQ(g.game->sounds().currentTune(), "ingredients_music");
}

TEST_F(SoundManagerTest, TheTuneAskedForAgainGoesOnWhereItWas) {
  send("menu_music");
  d.advance(1000);
  send("menu_music");
  // A repeated request for the current tune neither starts a new play nor restarts the fade, so
  // the volume is still 1 straight after it.
  EXPECT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.volume(31), 1.f);
  // Back to the menu in the middle of a fade: the menu's tune comes back up
  // from where it had got to, not from its start.
  send("picker_music");
  d.advance(200);
  send("menu_music");
  // The two plays are the first menu_music and picker_music; coming back turns the fades round on
  // the channels already playing.
  EXPECT_EQ(audio.plays().size(), 2u);
  d.advance(600);
  EXPECT_EQ(on(31), "music_menu.ogg");
  EXPECT_EQ(audio.volume(31), 1.f);
  EXPECT_EQ(on(32), "");
}

// Switches 100 ms apart come faster than a fade ends, so a third tune arrives while both music
// channels are still busy. Which channel the last tune ends on is left open; what counts is that
// it is alone.
TEST_F(SoundManagerTest, QuickSwitchesEndWithTheLastTuneAlone) {
  for (const char* tune : {"menu_music", "picker_music", "ingredients_music", "mix_music"}) {
    send(tune);
    d.advance(100);
  }
  d.advance(600);
  EXPECT_EQ(g.game->sounds().currentTune(), "mix_music");
  int playing = 0;
  for (int ch : soundManager::kMusicChannels) playing += on(ch).empty() ? 0 : 1;
  EXPECT_EQ(playing, 1);
  EXPECT_TRUE(on(31) == "music_mix.ogg" || on(32) == "music_mix.ogg");
}

// A decoded tune is megabytes. Held are the menu's, the one heard and the
// next screen's, loaded ahead; one fading out is held until it is silent.
TEST_F(SoundManagerTest, HeldTunesAreTheMenusTheOneHeardAndTheNext) {
  // Picks the tunes out of everything the audio holds, and sorts them so that the comparison does
  // not depend on the order of holding.
  auto held = [&] {
    std::vector<std::string> tunes;
    for (const std::string& p : audio.heldPaths())
      if (p.find("music_") != std::string::npos) tunes.push_back(p.substr(p.find_last_of('/') + 1));
    std::sort(tunes.begin(), tunes.end());
    return tunes;
  };
  auto has = [](const std::vector<std::string>& v, const std::string& f) { return std::find(v.begin(), v.end(), f) != v.end(); };
  struct Case {
    const char* tune;
    const char* before;  // still fading out at first
    std::vector<std::string> held;
  };
  // The rows run in sequence on one game, each starting from the tune the row above left playing.
  // The tunes follow the order menu, picker, ingredients, mix, decorate; decorate has no next, so
  // just two are held there. Where the tune before is the menu's, the field is empty, because that
  // one stays held anyway and its release cannot be seen.
  const Case cases[] = {
      {"menu_music", "", {"music_menu.ogg", "music_picker.ogg"}},
      {"picker_music", "", {"music_ingredients.ogg", "music_menu.ogg", "music_picker.ogg"}},
      {"ingredients_music", "music_picker.ogg", {"music_ingredients.ogg", "music_menu.ogg", "music_mix.ogg"}},
      {"mix_music", "music_ingredients.ogg", {"music_decorate.ogg", "music_menu.ogg", "music_mix.ogg"}},
      {"decorate_music", "music_mix.ogg", {"music_decorate.ogg", "music_menu.ogg"}},
      {"menu_music", "music_decorate.ogg", {"music_menu.ogg", "music_picker.ogg"}},
      {"decorate_music", "", {"music_decorate.ogg", "music_menu.ogg"}},  // a jump, not the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tune);
    send(c.tune);
    d.advance(100);
    if (*c.before) {
      EXPECT_TRUE(has(held(), c.before));
    }
    // 600 ms after the switch the fade is over, so the old tune must have been let go.
    d.advance(500);
    EXPECT_EQ(held(), c.held);
  }
  EXPECT_EQ(on(31).empty() ? on(32) : on(31), "music_decorate.ogg");
}

TEST_F(SoundManagerTest, WithTheMusicOffANewScreensTuneStaysSilent) {
  send("menu_music");
  d.advance(1000);
  send(Event("toggle_music", Toggle{"off"}));
  send("decorate_music");
  d.advance(1000);
  // The cross-fade runs while muted, and its steps must not lift either channel above 0.
  for (int ch : soundManager::kMusicChannels) EXPECT_EQ(audio.volume(ch), 0.f) << ch;
  EXPECT_TRUE(g.game->globals().MUSIC_MUTED);
  // The tune went on, unheard: switched on, it is heard where it has got to.
  send(Event("toggle_music", Toggle{"on"}));
  // The tune is on 32 because the menu's still held 31 when it was asked for.
  EXPECT_EQ(on(32), "music_decorate.ogg");
  EXPECT_EQ(audio.volume(32), 1.f);
  for (int ch = 1; ch <= soundManager::kEffectChannels; ++ch) EXPECT_EQ(audio.volume(ch), 1.f) << ch;
}

TEST_F(SoundManagerTest, TheEffectsSwitchLeavesTheMusicPlaying) {
  send(Event("toggle_sound", Toggle{"off"}));
  send("menu_music");
  d.advance(600);
  EXPECT_EQ(audio.volume(31), 1.f);
  EXPECT_EQ(audio.volume(1), 0.f);
}

TEST_F(SoundManagerTest, TheMusicStepsBackWhileTheBlenderRuns) {
  send("mix_music");
  d.advance(1000);
  send(Event("mixer_sound", PlaySound{-1}));
  // The dip is gradual: 150 ms in, the volume lies between full and kMusicDip. The way back is
  // gradual too, unfinished at 400 ms and complete by 900 ms.
  d.advance(150);
  EXPECT_LT(audio.volume(31), 1.f);
  EXPECT_GT(audio.volume(31), soundManager::kMusicDip);
  d.advance(4000);
  EXPECT_EQ(audio.volume(31), soundManager::kMusicDip);
  send(Event("stop_sound", StopSound{"mixer_sound"}));
  d.advance(400);
  EXPECT_GT(audio.volume(31), soundManager::kMusicDip);
  EXPECT_LT(audio.volume(31), 1.f);
  d.advance(500);
  EXPECT_EQ(audio.volume(31), 1.f);
}

// A blender that another sound has pushed off its channel no longer holds the
// music back.
TEST_F(SoundManagerTest, TheDipEndsWithTheBlendersChannel) {
  send("mix_music");
  send(Event("mixer_sound", PlaySound{-1}));
  d.advance(1000);
  ASSERT_EQ(audio.volume(31), soundManager::kMusicDip);
  // The channel is stopped directly, with no stop_sound event, so the manager can only learn of it
  // by looking at the channel itself.
  audio.stop(g.game->sounds().rememberedChannel("mixer_sound"));
  d.advance(1000);
  EXPECT_EQ(audio.volume(31), 1.f);
}

// Both the dip and the recovery set the music's volume, so each has to respect the mute; the
// recovery would otherwise bring the tune up to full.
TEST_F(SoundManagerTest, MutedMusicStaysSilentThroughTheDip) {
  send(Event("toggle_music", Toggle{"off"}));
  send("mix_music");
  send(Event("mixer_sound", PlaySound{-1}));
  d.advance(500);
  send(Event("stop_sound", StopSound{"mixer_sound"}));
  d.advance(1000);
  EXPECT_EQ(audio.volume(31), 0.f);
}

// Dropped, the sound manager takes its music with it and leaves no step
// behind on the engine.
TEST(SoundManagerLifeTest, DroppingItStopsTheMusic) {
  testutil::ScratchResources res;
  testutil::BareGame g{{res.path(), "", 1}};
  // Counted before initialize, so that the step it adds must be gone again at the end.
  const size_t steps = g.driver.engine().frames().count();
  g.game->sounds().initialize();
  g.driver.engine().bus().dispatchEvent(Event("menu_music"));
  g.driver.advance(100);
  ASSERT_FALSE(g.driver.audio().playingPath(31).empty());
  // Only the game is dropped; the driver lives on, which is what lets its audio and its step count
  // be examined afterwards.
  g.game.reset();
  EXPECT_TRUE(g.driver.audio().playingPath(31).empty());
  EXPECT_EQ(g.driver.engine().frames().count(), steps);
}

TEST(SoundManagerLifeTest, StartingAgainStopsTheTuneAndKeepsOneStep) {
  testutil::ScratchResources res;
  testutil::BareGame g{{res.path(), "", 1}};
  g.game->sounds().initialize();
  // Counted after the first initialize, so a second one that added a step without removing the old
  // would show as one more.
  const size_t steps = g.driver.engine().frames().count();
  g.driver.engine().bus().dispatchEvent(Event("menu_music"));
  g.game->sounds().initialize();
  EXPECT_TRUE(g.driver.audio().playingPath(31).empty());
  EXPECT_EQ(g.game->sounds().currentTune(), "");
  EXPECT_EQ(g.driver.engine().frames().count(), steps);
  g.driver.engine().bus().dispatchEvent(Event("menu_music"));
  // One play from before the restart and one after it; a listener left over from the first
  // initialize would make it three.
  EXPECT_EQ(g.driver.audio().plays().size(), 2u);  // one listener: one play
}

TEST(SoundManagerLoadTest, DrawsThreeRandomNumbersAtLoad) {
  testutil::ScratchResources res;
  testutil::BareGame g{{res.path(), "", 42}};
  g.driver.engine().random().seed(42);
  for (int i = 0; i < 3; ++i) g.driver.engine().random().next();
  // The fourth number after seeding with 42. Reseeding and then initializing must leave the
  // generator at that same place, so anything random that follows does not shift.
  const double expected = g.driver.engine().random().next();
  g.driver.engine().random().seed(42);
  g.game->sounds().initialize();
  EXPECT_EQ(g.driver.engine().random().next(), expected);
}

TEST(SoundManagerLoadTest, MissingTuneIsReportedAndLeavesTheOthers) {
  auto lengths = testutil::ScratchResources::defaultLengths();
  // Taking the name out of the lengths keeps the scratch folder from containing that file.
  lengths.erase("music_menu.ogg");
  testutil::ScratchResources res(lengths);
  testutil::BareGame g{{res.path(), "", 1}};
  auto& d = g.driver;
  g.game->sounds().initialize();
  EXPECT_TRUE(d.printed("sound missing or unreadable: assets/sound/music_menu.ogg"));
  d.engine().bus().dispatchEvent(Event("menu_music"));
  EXPECT_TRUE(d.audio().plays().empty());
  // A tune that failed to load must not block the next one, even though it was the last one asked
  // for.
  d.engine().bus().dispatchEvent(Event("picker_music"));
  EXPECT_EQ(d.audio().plays().size(), 1u);
}

TEST(SoundManagerLoadTest, MissingFileIsReportedAndPlaysNothing) {
  auto lengths = testutil::ScratchResources::defaultLengths();
  lengths.erase("pop.mp3");
  testutil::ScratchResources res(lengths);
  testutil::BareGame g{{res.path(), "", 1}};
  auto& d = g.driver;
  g.game->sounds().initialize();
  EXPECT_TRUE(d.printed("sound missing or unreadable: assets/sound/pop.mp3"));
  d.engine().bus().dispatchEvent(Event("pop_sound"));
  EXPECT_TRUE(d.audio().plays().empty());
}

TEST(SoundManagerLoadTest, ACutOffFileIsSaidOnceAndPlaysAsFarAsItGoes) {
  testutil::ScratchResources res;
  // Ten MPEG-1 layer III frames (417 bytes each) and the first 100 bytes of
  // an eleventh.
  std::string mp3;
  for (int i = 0; i < 10; ++i) mp3 += std::string{char(0xFF), char(0xFB), char(0x90), char(0x44)} + std::string(413, '\0');
  mp3 += std::string{char(0xFF), char(0xFB), char(0x90), char(0x44)} + std::string(96, '\0');
  // The stream is a temporary, so it is closed and its bytes written out at the end of this
  // statement, before initialize reads the file.
  std::ofstream(std::filesystem::path(res.path()) / "assets/sound/pop.mp3", std::ios::binary) << mp3;
  testutil::BareGame g{{res.path(), "", 1}};
  auto& d = g.driver;
  g.game->sounds().initialize();
  EXPECT_EQ(d.countPrinted("sound cut off: assets/sound/pop.mp3 - it plays as far as it goes"), 1u);
  d.engine().bus().dispatchEvent(Event("pop_sound"));
  EXPECT_EQ(d.audio().plays().size(), 1u);
}
