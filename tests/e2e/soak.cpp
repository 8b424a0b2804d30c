// The soak: the bot makes milkshakes of all nineteen flavors again and
// again on the headless engine, for hours of virtual play, and checks that
// memory stays flat after the first round and that the menu comes back each
// time with as many live tweens, timers, listeners and objects as at first.
//
//   whirlyshake_soak [--hours H | --rounds N]     (8 hours by default)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app.h"
#include "bot.h"
#include "engine/headless/headless.h"
#include "utility/flavors.h"

namespace {

// Resident memory in kB.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int usage() {
  std::fprintf(stderr, "usage: whirlyshake_soak [--hours H | --rounds N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 8;
  long rounds = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--hours" || a == "--rounds") && i + 1 < argc) {
      char* end = nullptr;
      const double v = std::strtod(argv[++i], &end);
      if (!end || *end != '\0' || v <= 0) return usage();
      if (a == "--hours")
        hours = v;
      else
        rounds = static_cast<long>(v);
    } else {
      return usage();
    }
  }

  eng::headless::Driver d(eng::headless::DriverOptions{WS_RESOURCE_DIR, "", 1});
  auto game = game::startup(d.engine());
  bot::Bot b(d.engine(), {[&] { d.frames(1); }, {}, {}});
  d.advance(1000);
  const auto baseline = d.engine().census();
  long firstRoundKb = 0, peakKb = 0;
  // Memory may settle a little after the first round (caches of pictures
  // and texts reach their size); beyond that it must not grow.
  constexpr long kSlackKb = 2048;
  for (long round = 1;; ++round) {
    if (rounds > 0 ? round > rounds : d.now() >= hours * 3600 * 1000) break;
    for (const std::string& flavor : flavors::names()) {
      if (!b.playMilkshake(flavor)) {
        std::fprintf(stderr, "round %ld, %s: %s\n", round, flavor.c_str(), b.failure().c_str());
        return 1;
      }
      d.clearConsole();
      d.clearEvents();
      b.clearLog();
      d.audio().clearPlays();
    }
    d.advance(1000);
    const auto now = d.engine().census();
    const long kb = residentKb();
    std::printf("round %ld: %.2f hours played, %ld kB resident, %zu objects, %zu tweens, %zu timers\n", round,
                d.now() / 3600000.0, kb, now.objects, now.tweens, now.timers);
    std::fflush(stdout);
    if (!(now == baseline)) {
      std::fprintf(stderr, "round %ld: the menu came back with other counts than at first\n", round);
      return 1;
    }
    if (round == 1) firstRoundKb = kb;
    peakKb = std::max(peakKb, kb);
    if (round > 1 && kb > firstRoundKb + kSlackKb) {
      std::fprintf(stderr, "round %ld: memory grew from %ld kB to %ld kB\n", round, firstRoundKb, kb);
      return 1;
    }
  }
  std::printf("soak passed: %.2f hours of play, memory %ld kB after the first round, %ld kB at most\n",
              d.now() / 3600000.0, firstRoundKb, peakKb);
  return 0;
}
