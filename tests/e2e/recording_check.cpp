// Judges a recording of the game's sound output (raw 16-bit stereo at
// 44100 Hz, as SDL's disk audio driver writes it) against the tour's log of
// what was asked for (FOLDER/sounds.txt, see tools/tour.cpp).
//
//   recording_check RECORDING SOUND_LOG music-on|music-off
//
// music-on: at least 95 % of the whole seconds carry sound (RMS above
// -45 dBFS); the tunes of every screen were asked for.
// music-off: the log shows the music switched off on the menu; from then on
// every sample outside the effects' own time is digital silence (the music
// is gone), and each effect asked for is heard (peaks above -40 dBFS within
// its time).
// Both: nothing reaches full scale, and while the blender runs the mix
// peaks below -1 dBFS.
//
//   recording_check switches RECORDING start=S music_off=S sound_off=S music_on=S sound_on=S end=S
//
// switches: the menu's switches tapped at those seconds of the recording
// (tests/sdl/switches_e2e.sh). The tune plays until the music switch; its
// click is heard and then nothing; the sound switch's click is not heard;
// the music switch brings the tune back without a click; the sound switch
// brings its click back and the tune plays on.
// Prints its figures; exits 1 if a check failed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100;
// The log's frame is the mixer's count when the game asked; the sound is
// mixed from the next buffer on (1024 frames), and the count starts a
// moment after the device.
constexpr std::int64_t kSlack = 4096;

struct Entry {
  std::int64_t frame;
  std::string kind, name;
  double longestMs = 0;
  int loops = 0;
};

double dbfs(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude / 32768.0) : -INFINITY; }

int failures = 0;
void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::vector<std::int16_t> readRecording(const char* path) {
  std::ifstream raw(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
  std::vector<std::int16_t> pcm(bytes.size() / 4 * 2);
  std::copy_n(bytes.data(), pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
  return pcm;
}

// Peak and RMS, in dBFS, of both channels between two times in seconds.
struct Level {
  double peak, rms;
};
Level levelOf(const std::vector<std::int16_t>& pcm, double from, double to) {
  const auto n = static_cast<std::int64_t>(pcm.size() / 2);
  const std::int64_t a = std::clamp<std::int64_t>(static_cast<std::int64_t>(from * kRate), 0, n);
  const std::int64_t b = std::clamp<std::int64_t>(static_cast<std::int64_t>(to * kRate), a, n);
  int peak = 0;
  double sum = 0;
  for (std::int64_t i = 2 * a; i < 2 * b; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(pcm[static_cast<size_t>(i)])));
    sum += double(pcm[static_cast<size_t>(i)]) * pcm[static_cast<size_t>(i)];
  }
  return {dbfs(peak), b > a ? dbfs(std::sqrt(sum / (2.0 * static_cast<double>(b - a)))) : -INFINITY};
}

int switches(int argc, char** argv) {
  const std::vector<std::int16_t> pcm = readRecording(argv[2]);
  std::map<std::string, double> at;
  for (int i = 3; i < argc; ++i) {
    const std::string m = argv[i];
    const auto eq = m.find('=');
    if (eq != std::string::npos) at[m.substr(0, eq)] = std::stod(m.substr(eq + 1));
  }
  for (const char* name : {"start", "music_off", "sound_off", "music_on", "sound_on", "end"})
    if (!at.count(name)) {
      std::fprintf(stderr, "recording_check: no time for %s\n", name);
      return 2;
    }
  std::printf("%.1f s recorded\n", static_cast<double>(pcm.size() / 2) / kRate);
  check(static_cast<double>(pcm.size() / 2) / kRate >= at["sound_on"] + 1.5, "the recording goes on after the last tap");
  auto say = [](const char* what, Level l) {
    std::printf("  %s: peak %.1f dBFS, RMS %.1f dBFS\n", what, l.peak, l.rms);
    return l;
  };
  // A tap is heard within a quarter second: the frame that takes it and the
  // mixer's next buffer.
  constexpr double kTap = 0.25;
  Level l = say("the menu's tune", levelOf(pcm, at["start"], at["music_off"]));
  check(l.rms > -45, "the tune plays on the menu");
  l = say("the music switch's click", levelOf(pcm, at["music_off"], at["music_off"] + kTap));
  check(l.peak > -8, "the music switch clicks (the effects are on)");
  l = say("after it", levelOf(pcm, at["music_off"] + kTap + 0.35, at["sound_off"]));
  check(l.peak == -INFINITY, "the music switched off is gone: silence");
  l = say("the sound switch off, and after", levelOf(pcm, at["sound_off"], at["music_on"]));
  check(l.peak == -INFINITY, "the sound switch off makes no click, and the music stays off");
  // The tune fades back in at once, so the first moments are not silent:
  // a click stands out by its peak. The switch's click peaks about -4 to
  // -6 dBFS; the tune, even at full level, below -12.
  l = say("the music switch on", levelOf(pcm, at["music_on"], at["music_on"] + kTap));
  check(l.peak < -9, "the music switch on makes no click with the effects off");
  l = say("the tune back", levelOf(pcm, at["music_on"] + 0.8, at["sound_on"]));
  check(l.rms > -45, "the music switched on plays again, with the effects off");
  l = say("the sound switch's click", levelOf(pcm, at["sound_on"], at["sound_on"] + kTap));
  check(l.peak > -8, "the sound switch on clicks");
  l = say("the tune after it", levelOf(pcm, at["sound_on"] + kTap + 0.35, at["end"]));
  check(l.rms > -45, "the tune plays on with the effects on again");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "switches") return switches(argc, argv);
  if (argc != 4 || (std::string(argv[3]) != "music-on" && std::string(argv[3]) != "music-off")) {
    std::fprintf(stderr,
                 "usage: recording_check RECORDING SOUND_LOG music-on|music-off\n"
                 "       recording_check switches RECORDING NAME=SECONDS...\n");
    return 2;
  }
  const bool musicOn = std::string(argv[3]) == "music-on";

  const std::vector<std::int16_t> pcm = readRecording(argv[1]);
  const std::int64_t frames = static_cast<std::int64_t>(pcm.size() / 2);
  auto at = [&](std::int64_t f) {
    return std::max(std::abs(static_cast<int>(pcm[2 * f])), std::abs(static_cast<int>(pcm[2 * f + 1])));
  };

  std::vector<Entry> log;
  std::ifstream in(argv[2]);
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    Entry e;
    ls >> e.frame >> e.kind >> e.name;
    if (e.kind == "play") ls >> e.longestMs >> e.loops;
    if (ls.fail() && e.kind.empty()) continue;
    log.push_back(e);
  }
  std::printf("%.1f s recorded, %zu sounds and tunes asked for\n", frames / kRate, log.size());
  check(frames > 20 * kRate, "a recording of a whole milkshake");
  check(!log.empty() && log.back().frame <= frames, "the recording reaches the log's last line");
  if (failures) return 1;

  // Each effect's time: from its request to its end (or to its stop for one
  // that repeats until stopped), with the slack.
  struct Span {
    std::int64_t from, to;
    std::string name;
  };
  std::vector<Span> effects;
  std::map<std::string, size_t> playing;  // a repeating sound's span
  std::int64_t musicOffAt = -1;
  std::set<std::string> tunes;
  for (const Entry& e : log) {
    if (e.kind == "play") {
      const std::int64_t len = e.loops < 0 ? frames : static_cast<std::int64_t>(e.longestMs * (e.loops + 1) / 1000 * kRate);
      effects.push_back({e.frame, std::min(frames, e.frame + len + kSlack), e.name});
      if (e.loops < 0) playing[e.name] = effects.size() - 1;
    } else if (e.kind == "stop") {
      auto it = playing.find(e.name);
      if (it != playing.end()) effects[it->second].to = std::min(effects[it->second].to, e.frame + kSlack);
    } else if (e.kind == "music") {
      tunes.insert(e.name);
    } else if (e.kind == "toggle_music" && e.name == "off" && musicOffAt < 0) {
      musicOffAt = e.frame;
    }
  }
  std::vector<char> busy(static_cast<size_t>(frames), 0);
  for (const Span& s : effects)
    std::fill(busy.begin() + std::max<std::int64_t>(0, s.from), busy.begin() + s.to, 1);

  // Peaks: nowhere at full scale, and the blender's mix well below it.
  int peak = 0;
  for (std::int64_t f = 0; f < frames; ++f) peak = std::max(peak, at(f));
  int blenderPeak = 0;
  bool blended = false;
  for (const Span& s : effects)
    if (s.name == "mixer_sound") {
      blended = true;
      for (std::int64_t f = std::max<std::int64_t>(0, s.from); f < s.to; ++f) blenderPeak = std::max(blenderPeak, at(f));
    }
  std::printf("peak %.2f dBFS; while the blender runs %.2f dBFS\n", dbfs(peak), dbfs(blenderPeak));
  check(peak < 32767, "no sample at full scale");
  check(blended && dbfs(blenderPeak) < -1.0, "the blender with everything else peaks below -1 dBFS");

  if (musicOn) {
    int carried = 0, seconds = 0;
    std::string silent;
    for (std::int64_t s = 0; (s + 1) * 44100 <= frames; ++s, ++seconds) {
      double sum = 0;
      for (std::int64_t f = s * 44100; f < (s + 1) * 44100; ++f)
        sum += double(pcm[2 * f]) * pcm[2 * f] + double(pcm[2 * f + 1]) * pcm[2 * f + 1];
      const double rms = std::sqrt(sum / (2 * 44100.0));
      if (dbfs(rms) > -45)
        ++carried;
      else
        silent += " " + std::to_string(s);
    }
    std::printf("%d of %d seconds carry sound (silent:%s)\n", carried, seconds, silent.empty() ? " none" : silent.c_str());
    check(carried >= 0.95 * seconds, "at least 95 % of the seconds carry sound");
    for (const char* tune : {"menu_music", "picker_music", "ingredients_music", "mix_music", "decorate_music"})
      check(tunes.count(tune) == 1, std::string("the screen's tune was asked for: ") + tune);
  } else {
    check(musicOffAt >= 0, "the music was switched off");
    if (failures) return 1;
    std::int64_t quiet = 0, loud = 0, firstLoud = -1;
    for (std::int64_t f = musicOffAt + kSlack; f < frames; ++f) {
      if (busy[static_cast<size_t>(f)]) continue;
      ++quiet;
      if (at(f) != 0) {
        if (firstLoud < 0) firstLoud = f;
        ++loud;
      }
    }
    std::printf("%.1f s outside the effects after the switch, of which %lld frames not silent", quiet / kRate,
                static_cast<long long>(loud));
    if (firstLoud >= 0) std::printf(" (the first at %.2f s)", firstLoud / kRate);
    std::printf("\n");
    check(quiet > 5 * kRate, "long stretches without effects, where the music would be heard");
    check(loud == 0, "the music is gone: digital silence outside the effects");
    std::map<std::string, int> heard, asked;
    for (const Span& s : effects) {
      // Before the switch, or cut off where the tour ended.
      if (s.from < musicOffAt || s.to >= frames) continue;
      ++asked[s.name];
      int p = 0;
      for (std::int64_t f = s.from; f < s.to; ++f) p = std::max(p, at(f));
      if (dbfs(p) > -40) ++heard[s.name];
    }
    for (const auto& [name, n] : asked)
      check(heard[name] == n, name + " heard " + std::to_string(heard[name]) + " of " + std::to_string(n) + " times");
  }
  return failures ? 1 : 0;
}
