// Little chip-tune voices: a square wave with a triangle an octave below, shaped by
// an attack-and-decay envelope, laid note after note into one buffer.
#include "art_sounds.h"

#include <algorithm>
#include <cmath>

namespace tromml::tools::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Note {
  double startSeconds = 0.0;
  double lengthSeconds = 0.0;
  double frequency = 0.0;
  double volume = 0.0;
  double slide = 0.0;    // relative pitch rise over the note, 0 = steady
  double vibrato = 0.0;  // relative depth of a 6 Hz vibrato
};

double square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }

double triangle(double phase) {
  const double fraction = phase - std::floor(phase);
  return 4.0 * std::abs(fraction - 0.5) - 1.0;
}

void addNote(std::vector<double>& mix, const Note& note) {
  const std::size_t first = static_cast<std::size_t>(note.startSeconds * kSampleRate);
  const std::size_t count = static_cast<std::size_t>(note.lengthSeconds * kSampleRate);
  if (mix.size() < first + count) mix.resize(first + count, 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double along = static_cast<double>(i) / static_cast<double>(count);
    const double pitch =
        note.frequency * (1.0 + note.slide * along) * (1.0 + note.vibrato * std::sin(2.0 * kPi * 6.0 * t));
    phase += pitch / kSampleRate;
    const double attack = std::min(t / 0.004, 1.0);
    const double release = std::min((1.0 - along) * note.lengthSeconds / 0.012, 1.0);
    const double decay = std::exp(-3.0 * along);
    const double voice = 0.65 * square(phase, 0.25) + 0.35 * triangle(phase * 0.5);
    mix[first + i] += voice * note.volume * attack * release * decay;
  }
}

std::vector<std::int16_t> toSamples(const std::vector<double>& mix) {
  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  for (const double value : mix) {
    samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0)));
  }
  return samples;
}

}  // namespace

std::vector<std::int16_t> synthEat() {
  std::vector<double> mix;
  addNote(mix, {0.000, 0.045, 987.77, 0.45, 0.08, 0.0});  // B5
  addNote(mix, {0.040, 0.090, 1318.5, 0.45, 0.05, 0.0});  // E6
  return toSamples(mix);
}

std::vector<std::int16_t> synthFinish() {
  std::vector<double> mix;
  const double step = 0.085;
  addNote(mix, {0 * step, 0.11, 523.25, 0.38, 0.0, 0.0});    // C5
  addNote(mix, {1 * step, 0.11, 659.26, 0.38, 0.0, 0.0});    // E5
  addNote(mix, {2 * step, 0.11, 783.99, 0.38, 0.0, 0.0});    // G5
  addNote(mix, {3 * step, 0.11, 1046.5, 0.38, 0.0, 0.0});    // C6
  addNote(mix, {4 * step, 0.38, 1318.5, 0.34, 0.0, 0.012});  // E6, held with a little vibrato
  addNote(mix, {4 * step, 0.38, 1046.5, 0.20, 0.0, 0.012});  // C6 under it
  return toSamples(mix);
}

}  // namespace tromml::tools::art
