/*
 * Both public functions read the file afresh into lines, find the level's line by its key and
 * decode the run behind it; no state is held between calls. raceOfBestRun passes the decoded run
 * to checkRun before it becomes the rival, while keepBestRun compares run times and writes all
 * lines back with one replaced or appended.
 */
#include "app/best_runs.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_writing.h"
#include "platform/files.h"

namespace tromml::app {

namespace {

struct KeptRuns {
  std::vector<std::string> lines;  // the file's lines as they were
  // Stays true for a size of -1, which counts as no runs yet, so a first run can still be kept.
  bool readable = true;
};

KeptRuns readKeptRuns(std::ostream& errors) {
  KeptRuns kept;
  const std::int64_t size = platform::fileSizeOf(kBestRunsFile);
  if (size == -1) return kept;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (size >= 0 && static_cast<std::uint64_t>(size) <= kMaxBestRunsBytes) {
    bytes = platform::readWholeFile(kBestRunsFile, kMaxBestRunsBytes);
  }
  if (!bytes) {
    errors << "tromml: " << kBestRunsFile << ": not read (a folder, larger than " << (kMaxBestRunsBytes >> 20)
           << " MiB or unreadable); no best run is kept\n";
    kept.readable = false;
    return kept;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  while (!text.empty()) {
    // Without a final newline, substr takes the rest: "a\nb" and "a\nb\n" both give two lines.
    const std::size_t end = text.find('\n');
    kept.lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return kept;
}

// The index of the level's line, or the count of lines when it has none.
std::size_t lineOf(const KeptRuns& kept, const std::string& key) {
  for (std::size_t i = 0; i < kept.lines.size(); ++i) {
    // The length test guards the index after it, and the blank stops a key from matching a longer
    // one that begins alike. The first match wins.
    if (kept.lines[i].size() > key.size() && kept.lines[i].starts_with(key) && kept.lines[i][key.size()] == ' ') {
      return i;
    }
  }
  return kept.lines.size();
}

std::optional<game::Run> runOfLine(const KeptRuns& kept, std::size_t line, const std::string& key,
                                   std::string& reason) {
  if (line >= kept.lines.size()) return std::nullopt;
  game::Run run;
  // Needs a line found by lineOf with the same key: it is longer than the key, so skipping the
  // blank stays within it.
  if (!game::decodeRunCode(std::string_view(kept.lines[line]).substr(key.size() + 1), run, reason)) {
    return std::nullopt;
  }
  return run;
}

}  // namespace

std::optional<Race> raceOfBestRun(const game::SharedLevel& level, std::ostream& errors) {
  Race race;
  const KeptRuns kept = readKeptRuns(errors);
  const std::string key = game::levelContentKey(level);
  const std::size_t line = lineOf(kept, key);
  std::string reason;
  const std::optional<game::Run> run = runOfLine(kept, line, key, reason);
  if (run) race.rival = checkRun(level, *run, reason);
  if (line < kept.lines.size() && !race.rival) {
    errors << "tromml: the best run kept of this level is refused (" << reason << "); the level is raced alone\n";
  }
  return race;
}

bool keepBestRun(const game::SharedLevel& level, const game::Run& run, std::ostream& errors) {
  KeptRuns kept = readKeptRuns(errors);
  // Going on would replace the unread file with this single run.
  if (!kept.readable) return false;
  const std::string key = game::levelContentKey(level);
  const std::size_t line = lineOf(kept, key);
  std::string reason;
  const std::optional<game::Run> best = runOfLine(kept, line, key, reason);
  // A tie keeps the older run; a line that does not decode gives no best and is replaced.
  if (best && game::runTime(*best) <= game::runTime(run)) return false;
  const std::string keptLine = key + " " + game::encodeRunCode(run);
  if (line < kept.lines.size()) {
    kept.lines[line] = keptLine;
  } else {
    kept.lines.push_back(keptLine);
  }
  std::string text;
  for (const std::string& one : kept.lines) text += one + "\n";
  // The same limit as in reading, newlines included, so a written file can be read again.
  if (text.size() > kMaxBestRunsBytes) {
    errors << "tromml: " << kBestRunsFile << ": full (" << (kMaxBestRunsBytes >> 20) << " MiB); the run is not kept\n";
    return false;
  }
  std::string error;
  if (!platform::writeFileWhole(kBestRunsFile, std::vector<std::uint8_t>(text.begin(), text.end()), error)) {
    errors << "tromml: the best run is not kept: " << error << '\n';
    return false;
  }
  return true;
}

}  // namespace tromml::app
