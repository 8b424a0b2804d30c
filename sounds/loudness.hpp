// Loudness measurement after ITU-R BS.1770-4 (the measure behind EBU R128).
//
// Each channel is K-weighted (a high-shelf of about +4 dB above 2 kHz and a
// high-pass near 38 Hz); the mean squares of the channels are summed with
// weight 1 (left, right, or a single mono channel) and expressed as
// -0.691 + 10 log10(sum) in LUFS.
//
// Integrated loudness uses 400 ms blocks overlapping by 75 %, an absolute gate
// at -70 LUFS and a relative gate 10 LU below the loudness of the blocks that
// pass the absolute gate.
//
// Sound effects are often shorter than one block. For a signal shorter than
// 400 ms the whole signal is taken as the single block (that is, its K-weighted
// mean square over its own length). Longer signals are measured exactly as the
// recommendation says, on complete blocks only.
#pragma once

#include <vector>

namespace ws::synth {

// Integrated loudness of `channels` (all of the same length) at `sampleRate`.
// Returns -infinity for silence or an empty signal.
double integratedLoudness(const std::vector<std::vector<float>>& channels, int sampleRate);

// Loudness of a mono signal reproduced on both loudspeakers of a stereo pair
// ("dual mono"), which is how the game plays every effect: 3.01 LU above the
// mono reading.
double dualMonoLoudness(const std::vector<float>& mono, int sampleRate);

}  // namespace ws::synth
