// The recipes of the effects that answer each action of the game with a sound
// of its own (ice into the cup, a drawer opening, a decoration placed, ...),
// for the table in effects.cpp. Variants of one action differ in pitch and
// timing, so that the tenth clink is not the same as the ninth.
#pragma once

#include "dsp.hpp"

namespace ws::synth::actions {

// Ice cubes tumbling into the cup: a few soft, glassy taps.
Signal clink(int variant);
// A ball of ice cream landing in the cup: a soft, low plop.
Signal plop(int variant);
// A scoop digging its load out of the bucket or the tub.
Signal scoop();
// A mix-in or a piece landing in the drink: a small wet tap.
Signal land(int variant);
// Coffee beans falling from the bag, one after the other: a patter.
Signal beans();
// The cup locking into the machine: a click, a clunk and a small chime.
Signal lock();
// The whipped topping coming out of its nozzle: a soft, creamy hiss.
Signal whip();
// A drawer sliding open (rising) or shut (falling), with its little tune.
Signal drawer(bool open);
// A decoration set on the drink: a soft pop with a sparkle.
Signal place(int variant);
// A decoration taken off again: a light whisk of air.
Signal remove();
// The glass drunk empty: a last gurgle, then a small rising chime.
Signal empty();
// The glass filling up again: bubbles that rise as the level does.
Signal refill();

}  // namespace ws::synth::actions
